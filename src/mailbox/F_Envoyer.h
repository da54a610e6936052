// The compose window.
#pragma once
#include <QString>

class F_Envoyer;

namespace Noyau {
// Shows the compose window (not modal), loading it when needed; an open one comes forward as it is.
F_Envoyer *EnvoyerMontre();
F_Envoyer *EnvoyerOuvert(); // nullptr when not loaded
QString FichierChoisit(const QString &titre = QString(), const QString &nom = QString(), const QString &filtre = QString());
QString DossierExtrait(const QString &chemin);
QString NomFichierExtrait(const QString &chemin);
}
