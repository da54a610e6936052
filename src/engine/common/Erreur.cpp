/*
 * Builds the text of a failure from its parts and shows it in one message box; FichierErreur goes
 * through EchecFichier, then ErreurMontre.
 */
#include "Erreur.h"
#include "platform/Boites.h"
#include "platform/Texte.h"

namespace Noyau {

QString Echec::Texte() const
{
    const QString saut = Plateforme::CRLF + Plateforme::CRLF;
    QString t = Debut + QStringLiteral(" !");
    // An empty reason still prints "()"; the brackets go away when the optional holds nothing.
    if (Raison)
        t += saut + QLatin1Char('(') + *Raison + QLatin1Char(')');
    if (!Suite.isEmpty())
        t += saut + Suite;
    return t;
}

Echec EchecFichier(const QString &debut, const QString &chemin, const QString &raison)
{
    return {debut + QLatin1Char('"') + chemin + QLatin1Char('"'), raison, {}};
}

void ErreurMontre(const Echec &echec, const QString &titre)
{
    Plateforme::Message(Plateforme::Icone::Exclamation, titre, echec.Texte());
}

void FichierErreur(const QString &debut, const QString &chemin, const QString &raison)
{
    ErreurMontre(EchecFichier(debut, chemin, raison));
}
}
