// The running session, the program's identity, and the first shape of every global.
#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

namespace Noyau {

struct TSession
{
    QString NomUtilisateur;
    QString Initiales;
    QString Email;
    QString DossierMessagerie;
    QString DossierProgramme;
    qint16 DelaiVeille = 0;
    bool AfficherNouveau = false;
    bool BeepNouveau = false;
    qint16 OrdreAffichage = 0;
    QDateTime Demarrage;
    qint16 FacteurImpression = 0;
    bool MessageExecution = false;
};
extern TSession Session;
// "-": a folder or initials that stand for none (no mailbox, the mailbox given up).
inline const QString kAucun = QStringLiteral("-");
// A folder value that names a folder: neither empty (not chosen yet) nor "-".
bool DossierDefini(const QString &dossier);
// The user has no mailbox: its folder is "-".
bool SansMessagerie();

// "1.2.3"
QString NumeroVersion();
// "(Korvani v1.2.3)"
QString TitreVersion();
QString UtilisateurWindows();
// Gives every global table and record its first shape (start-up, and before each test).
void EtatReinitialise();
}
