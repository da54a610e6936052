// The rules of the mailbox dialog: initials that can name an inbox, and joining, creating or giving
// up a mailbox, each one operation that either commits everything or changes nothing.
#pragma once
#include "Utilisateurs.h"

#include <QString>

namespace Noyau {
// Why typed initials cannot name an inbox folder, or empty when they can (or when there are none).
QString InitialesRefus(const QString &initiales);
// An address is one field of one directory line: no tab, no line break, no blank around it.
QString EmailPropre(const QString &texte);
// True for the user's own logon name (case aside).
bool EstMonNom(const QString &nom);

// The dialog's look into the folders the user browses: each folder shown has its directory read
// into the tables, the session's initials and address with it, as a load does; when the dialog
// closes without a choice, the initials and address it opened with and the directory of the folder
// in use come back.
class Consultation
{
public:
    Consultation();
    void Examine(const QString &dossier);
    void Annule();

private:
    QString m_initiales, m_email;
};
// The row of another user whose key is `cle`; 0 when the initials are free.
int InitialesPrises(const QVector<Abonne> &table, const QString &cle);

// What joining a mailbox came to.
struct Adhesion
{
    enum class Issue {
        Faite,        // the mailbox is the user's, his row written when it had to be
        SansAnnuaire, // the folder holds no directory (any more)
        Prises,       // another user has these initials: Par names him
        Echec,        // the directory could not be written; the box said why
    };
    Issue Resultat = Issue::Faite;
    QString Par;
};
// Joins the mailbox of `dossier` with these initials and address: its directory looked at again
// (others may have joined meanwhile), the user's row written when his initials, address or
// registration change (his former row kept when it was his, the administrator's marker following
// it), then Session.DossierMessagerie, the folder in use, Session.Initiales and Email and the
// machine's setting. Anything but Faite changes none of them.
Adhesion MessagerieRejoint(const QString &dossier, const QString &initiales, const QString &email);
// Creates a mailbox in `dossier` whose administrator and only user is the user: the directory made
// there (never over one that appeared meanwhile), then the session, the tables, the folder in use
// and the machine's setting. False after the error box, nothing changed and no file left.
bool MessagerieCree(const QString &dossier, const QString &initiales, const QString &email);
// Gives the mailbox up: no mailbox folder, an empty directory; the initials kept when they can name
// a folder (or were read from a directory: `inscrites`), the address kept.
void MessagerieQuitte(const QString &initiales, const QString &email, bool inscrites);
}
