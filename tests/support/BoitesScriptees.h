// Test double of the boxes: records each box shown and answers from a script.
#pragma once
#include "platform/Boites.h"

#include <QStringList>
#include <QVector>
#include <deque>

struct BoiteVue
{
    QString genre; // "message", "saisie", "ouvrir", "enregistrer"
    Plateforme::Icone icone = Plateforme::Icone::Aucune;
    QString titre;
    QString texte;
    Plateforme::Boutons boutons = Plateforme::Boutons::Ok;
    QString defaut; // input boxes: the pre-filled value; file boxes: the proposed name
    QString dossier; // file boxes
    QString demandeur; // the objectName of the window it speaks for (Plateforme::Demandeur), empty: none
};

class BoitesScriptees final : public Plateforme::Boites
{
public:
    BoitesScriptees();
    ~BoitesScriptees() override;

    // Answers, taken in order by the boxes as they come.
    void Repond(Plateforme::Reponse r);
    void Saisit(const QString &valeur);      // an input box: OK with this text
    void SaisieAnnulee();                    // an input box: Cancel
    void Choisit(const QString &chemin);     // a file box: this path (empty: cancelled)

    QVector<BoiteVue> vues;   // every box shown, in order
    QStringList erreurs;      // boxes that came without a scripted answer, wrong kinds
    bool ScriptEpuise() const { return m_reponses.empty(); }
    // Empty when exactly one box came, the exclamation box "Korvani - Erreur" whose text is `debut`
    // followed by the system's reason and ")"; otherwise what differs.
    QString ErreurUnique(const QString &debut) const;

    Plateforme::Reponse Message(Plateforme::Icone icone, const QString &titre, const QString &texte,
                                Plateforme::Boutons boutons) override;
    std::optional<QString> Saisie(const QString &titre, const QString &invite, const QString &defaut) override;
    QString FichierOuvrir(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre) override;
    QString FichierEnregistrer(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre) override;

private:
    struct Reponse
    {
        QString genre;
        Plateforme::Reponse r = Plateforme::Reponse::Ok;
        std::optional<QString> texte;
    };
    std::optional<Reponse> Prend(const QString &genre, const BoiteVue &vue);
    std::deque<Reponse> m_reponses;
};
