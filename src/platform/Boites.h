// Every message, input and file box of the program goes through this door: an interface of
// texts only, which the windows fill with Qt's boxes and tests with a scripted double.
#pragma once
#include <QString>
#include <optional>

class QObject;

namespace Plateforme {

enum class Icone { Aucune, Question, Information, Exclamation, Critique };
enum class Boutons { Ok, OuiNon, OkAnnuler, OuiNonAnnuler };
enum class Reponse { Ok, Oui, Non, Annuler };

class Boites
{
public:
    virtual ~Boites() = default;
    virtual Reponse Message(Icone icone, const QString &titre, const QString &texte, Boutons boutons) = 0;
    // std::nullopt when the user cancels.
    virtual std::optional<QString> Saisie(const QString &titre, const QString &invite, const QString &defaut) = 0;
    // The chosen path, or empty when the user cancels. filtre: "description|motif|description|motif...".
    virtual QString FichierOuvrir(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre) = 0;
    virtual QString FichierEnregistrer(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre) = 0;
};

Boites &boites();
// The windows install their boxes (BoitesQt), tests a scripted double; nullptr: none, every box
// answered as closed.
void BoitesInstalle(Boites *b);

// The window a box speaks for: the one whose click, key or timer is being handled, as the windows'
// layer follows it. A box stands over it when no window of ours is active; nullptr: none known.
QObject *Demandeur();
void DemandeurFixe(QObject *fenetre);

// Shorthands.
inline Reponse Message(Icone i, const QString &titre, const QString &texte, Boutons b = Boutons::Ok)
{
    return boites().Message(i, titre, texte, b);
}
inline bool Question(const QString &titre, const QString &texte)
{
    return boites().Message(Icone::Question, titre, texte, Boutons::OuiNon) == Reponse::Oui;
}
}
