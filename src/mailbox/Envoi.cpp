/*
 * Delivery, flushing and folder creation do nothing here, and DossierExiste answers false for any
 * path.
 */
#include "Envoi.h"

namespace Noyau {
void MessageEnvoie(const QString &, const QString &, const QString &, const QString &, qint16) {}
void EnvoisVide() {}
void DossierCree(const QString &) {}
bool DossierExiste(const QString &) { return false; }
void DestructionsTraite() {}
}
