/*
 * Opens no window: callers get nullptr for the compose window and an empty string for any path.
 */
#include "F_Envoyer.h"

namespace Noyau {
F_Envoyer *EnvoyerMontre() { return nullptr; }
F_Envoyer *EnvoyerOuvert() { return nullptr; }
QString FichierChoisit(const QString &, const QString &, const QString &) { return QString(); }
QString DossierExtrait(const QString &) { return QString(); }
QString NomFichierExtrait(const QString &) { return QString(); }
}
