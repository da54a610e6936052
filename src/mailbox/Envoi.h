// Message files, delivery into an inbox or the local outbox, and the outbox flush.
#pragma once
#include <QString>

namespace Noyau {
void MessageEnvoie(const QString &destinataire, const QString &objet, const QString &texte, const QString &annexe,
                   qint16 rendezVous);
void EnvoisVide();
void DossierCree(const QString &chemin);
bool DossierExiste(const QString &chemin);
// Carries out the deletions recorded in "Détruire.dat" while the mailbox was away.
void DestructionsTraite();
}
