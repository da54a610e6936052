// The door every box goes through, and what answers while no window layer stands behind it.
#include "Boites.h"

#include <QDebug>
#include <QPointer>

namespace Plateforme {
namespace {
// Without windows (a tool, an engine test without a script) nobody can answer: each box is
// answered as by a user who closes it, and said on the console.
class SansFenetres final : public Boites
{
public:
    Reponse Message(Icone, const QString &titre, const QString &texte, Boutons boutons) override
    {
        qWarning().noquote() << "Korvani :" << titre << ":" << texte;
        switch (boutons) {
        case Boutons::Ok: return Reponse::Ok;
        case Boutons::OuiNon: return Reponse::Non;
        default: return Reponse::Annuler;
        }
    }
    std::optional<QString> Saisie(const QString &titre, const QString &invite, const QString &) override
    {
        qWarning().noquote() << "Korvani :" << titre << ":" << invite;
        return std::nullopt;
    }
    QString FichierOuvrir(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString FichierEnregistrer(const QString &, const QString &, const QString &, const QString &) override { return {}; }
};

SansFenetres g_sans;
Boites *g_boites = &g_sans;
QPointer<QObject> g_demandeur;
}

QObject *Demandeur() { return g_demandeur.data(); }

void DemandeurFixe(QObject *fenetre) { g_demandeur = fenetre; }

Boites &boites() { return *g_boites; }

void BoitesInstalle(Boites *b) { g_boites = b ? b : &g_sans; }
}
