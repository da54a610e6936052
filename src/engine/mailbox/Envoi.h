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
