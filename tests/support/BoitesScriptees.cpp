/*
 * Stands in for the program's dialog boxes while a test runs. The test queues answers first; each
 * box the program then opens is described in a BoiteVue and passed to Prend, which records it and
 * takes the next answer from the front of the queue. A box with no answer, or with one of another
 * kind, is noted in `erreurs` and gets a cancelling or neutral reply, so the program goes on and
 * the test finds the mistake afterwards.
 */
#include "BoitesScriptees.h"

#include <QObject>

BoitesScriptees::BoitesScriptees() { Plateforme::BoitesInstalle(this); }
BoitesScriptees::~BoitesScriptees() { Plateforme::BoitesInstalle(nullptr); }

// The kind stored with each answer must match the one the box asks Prend for. "fichier" serves
// both the open and the save box, though `vues` tells them apart as "ouvrir" and "enregistrer".
void BoitesScriptees::Repond(Plateforme::Reponse r) { m_reponses.push_back({QStringLiteral("message"), r, std::nullopt}); }
void BoitesScriptees::Saisit(const QString &valeur) { m_reponses.push_back({QStringLiteral("saisie"), Plateforme::Reponse::Ok, valeur}); }
void BoitesScriptees::SaisieAnnulee() { m_reponses.push_back({QStringLiteral("saisie"), Plateforme::Reponse::Annuler, std::nullopt}); }
void BoitesScriptees::Choisit(const QString &chemin) { m_reponses.push_back({QStringLiteral("fichier"), Plateforme::Reponse::Ok, chemin}); }

QString BoitesScriptees::ErreurUnique(const QString &debut) const
{
    if (vues.size() != 1)
        return QStringLiteral("%1 boîtes au lieu d'une").arg(vues.size());
    const BoiteVue &v = vues.constFirst();
    if (v.icone != Plateforme::Icone::Exclamation || v.titre != QStringLiteral("Korvani - Erreur"))
        return QStringLiteral("boîte « %1 » d'une autre sorte").arg(v.titre);
    // The added 2 asks for at least one character of reason before the closing parenthesis: with
    // `debut` "Lu (" of 4 characters, "Lu ()" has 5 and is refused, "Lu (x)" has 6 and passes.
    if (!v.texte.startsWith(debut) || !v.texte.endsWith(QLatin1Char(')')) || v.texte.size() < debut.size() + 2)
        return QStringLiteral("texte « %1 », attendu « %2…) »").arg(v.texte, debut);
    return QString();
}

std::optional<BoitesScriptees::Reponse> BoitesScriptees::Prend(const QString &genre, const BoiteVue &vue)
{
    // Recorded before the script is looked at, so `vues` also holds the boxes that had no answer.
    vues.append(vue);
    // The requester's name is set on the stored copy; the caller's `vue` keeps an empty one.
    if (const QObject *d = Plateforme::Demandeur())
        vues.last().demandeur = d->objectName();
    if (m_reponses.empty()) {
        erreurs << QStringLiteral("boîte inattendue (%1) « %2 » : %3").arg(vue.genre, vue.titre, vue.texte);
        return std::nullopt;
    }
    Reponse r = m_reponses.front();
    // The answer is used up even when its kind is wrong, so the next box gets the following answer
    // and not this one again.
    m_reponses.pop_front();
    if (r.genre != genre) {
        erreurs << QStringLiteral("la boîte « %1 » (%2) attendait une réponse de genre %3").arg(vue.titre, vue.genre, r.genre);
        return std::nullopt;
    }
    return r;
}

Plateforme::Reponse BoitesScriptees::Message(Plateforme::Icone icone, const QString &titre, const QString &texte,
                                             Plateforme::Boutons boutons)
{
    BoiteVue v{QStringLiteral("message"), icone, titre, texte, boutons, {}, {}, {}};
    const auto r = Prend(QStringLiteral("message"), v);
    // An OK-only box has no Cancel to return, so it gets Ok; with other buttons an unscripted box
    // is cancelled.
    if (!r)
        return boutons == Plateforme::Boutons::Ok ? Plateforme::Reponse::Ok : Plateforme::Reponse::Annuler;
    return r->r;
}

std::optional<QString> BoitesScriptees::Saisie(const QString &titre, const QString &invite, const QString &defaut)
{
    BoiteVue v{QStringLiteral("saisie"), Plateforme::Icone::Aucune, titre, invite, Plateforme::Boutons::OkAnnuler, defaut, {}, {}};
    const auto r = Prend(QStringLiteral("saisie"), v);
    if (!r || r->r == Plateforme::Reponse::Annuler)
        return std::nullopt;
    return r->texte;
}

QString BoitesScriptees::FichierOuvrir(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre)
{
    BoiteVue v{QStringLiteral("ouvrir"), Plateforme::Icone::Aucune, titre, filtre, Plateforme::Boutons::OkAnnuler, nom, dossier, {}};
    const auto r = Prend(QStringLiteral("fichier"), v);
    // An empty path means cancelled, whether it comes from Choisit with an empty text or from a
    // box without a usable answer.
    return r ? r->texte.value_or(QString()) : QString();
}

QString BoitesScriptees::FichierEnregistrer(const QString &titre, const QString &dossier, const QString &nom,
                                            const QString &filtre)
{
    BoiteVue v{QStringLiteral("enregistrer"), Plateforme::Icone::Aucune, titre, filtre, Plateforme::Boutons::OkAnnuler, nom, dossier, {}};
    const auto r = Prend(QStringLiteral("fichier"), v);
    return r ? r->texte.value_or(QString()) : QString();
}
