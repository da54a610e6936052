// Delivery into an inbox or the local outbox, the outbox flush, the deletions that waited for the
// mailbox, and the folders all of them need.
#pragma once
#include <QString>
#include <QStringList>

namespace Noyau {
void MessageEnvoie(const QString &destinataire, const QString &objet, const QString &texte, const QString &annexe,
                   qint16 rendezVous);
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
// Removes the "$" files left by a crash more than a day ago (by Maintenant()) in the user's inbox, the
// outbox, the program folder, the local copy and the archives; messages claimed in the outbox stay.
void TemporairesNettoie();

// The lowest number from `depuis` up to 999 whose message name (souche + three digits, souche being
// letter + initials + ".") and, for "W" and "Z", companion name are absent from `noms` (one listing
// of the folder; names compared without case). -1 when every number is taken.
int NumeroLibre(const QStringList &noms, const QString &souche, int depuis = 0);
// How many times a target folder has been listed to choose a number (one per delivery attempt).
int ListagesCompte();
}
