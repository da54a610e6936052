// Delivery into an inbox or the local outbox, the outbox flush, the deletions that waited for the
// mailbox, and the folders all of them need.
#pragma once
#include "engine/common/Erreur.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class QTextDocument;

namespace Noyau {
// The outbox: in the program folder, one folder per recipient.
inline const QString kDossierEnvois = QStringLiteral("Envoyer/");
// In the program folder: the deletions of inbox files that wait for the mailbox, one path a line.
inline const QString kFichierDestructions = QStringLiteral("Détruire.dat");

// What became of a message for one recipient.
enum class EtatRemise {
    Livree,         // in the recipient's inbox
    EnAttente,      // in the outbox (local mode): it leaves when the mailbox is back
    Gardee,         // the inbox refused it: kept in the outbox
    Refusee,        // written nowhere
    SansMessagerie, // no mailbox: written nowhere, nothing to say
};
struct Remise
{
    QString Destinataire; // the initials as the caller gave them
    EtatRemise Etat = EtatRemise::Refusee;
    std::optional<Noyau::Echec> Echec; // what the user is told; none when all went well
};

// Delivers one message; a failure is said in its box, and the outcome returned.
Remise MessageEnvoie(const QString &destinataire, const QString &objet, const QString &texte, const QString &annexe,
                     qint16 rendezVous);

// The message of the compose window, for the rows `rangees` of TableUtilisateurs (in that order).
// With more than one recipient the text begins with the recipients line, underlined ("à AB, CD :");
// the message is archived as sent once when asked, each recipient gets the rich text and the
// appointment being sent (RendezVousEnvoi) when his copy reads rich text, the plain text alone
// otherwise, and the appointment sent records its recipients (RendezVousEnvoye). No delivery shows
// a box (an archive that cannot be written says so itself): each recipient's outcome is returned,
// in the order of `rangees`.
QVector<Remise> MessageDiffuse(const QVector<int> &rangees, const QString &objet, const QTextDocument &texte,
                               const QString &annexe, bool archiver);
// The recipients line of those rows: "à" and the initials, comma separated; empty for none.
QString DestinatairesLigne(const QVector<int> &rangees);
void EnvoisVide();
// The message with the appointment being sent (RendezVousEnvoi) went to `destinataires`: they are
// added to its detail ("Envoyé à ...") and the agenda is written. Its element, or -1 when none was
// being sent. None is being sent any more.
int RendezVousEnvoye(const QString &destinataires);
// The compose window prepares another message, or closes: no appointment is being sent.
void RendezVousEnvoiAbandonne();
// The compose window is prepared to send the appointment `element` of TableAgenda (the editor's
// "Envoyer", the main window's send button).
void RendezVousEnvoiPrend(int element);
void DossierCree(const QString &chemin);
bool DossierExiste(const QString &chemin);
// Carries out the deletions recorded in "Détruire.dat" while the mailbox was away.
void DestructionsTraite();
// Remove the "$" files left by a crash more than a day ago (by Maintenant()): in the program folder,
// the outbox, the local copy and the archives (at start); in the mailbox, the user's inbox, the
// directory's rewrite and the gateway folder `passerelle` (once it can be reached). A fresh one,
// which another copy may be writing, stays; messages claimed in the outbox stay.
void TemporairesLocauxNettoie();
void TemporairesNettoie(const QString &passerelle);

// The lowest number from `depuis` up to 999 whose message name (souche + three digits, souche being
// letter + initials + ".") and, for "W" and "Z", companion name are absent from `noms` (one listing
// of the folder; names compared without case). -1 when every number is taken.
int NumeroLibre(const QStringList &noms, const QString &souche, int depuis = 0);
// How many times a target folder has been listed to choose a number (one per delivery attempt).
int ListagesCompte();
}
