// Every message, input and file box of the program goes through here; tests install a scripted double.
#pragma once
#include <QString>
#include <optional>

class QWidget;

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
void BoitesInstalle(Boites *b); // nullptr: back to Qt's boxes
// The window a box stands over: the active one, else the start-up splash while it shows (the
// window manager keeps a box above the window it belongs to).
QWidget *FenetreDesBoites();
// Qt's own texts in French (buttons, file dialogs, the menus of text boxes, the sound player's
// errors), and French the default locale (the types of the files in the file dialogs).
void FrancaisInstalle();

// Shorthands.
inline Reponse Message(Icone i, const QString &titre, const QString &texte, Boutons b = Boutons::Ok)
{
    return boites().Message(i, titre, texte, b);
}
inline bool Question(const QString &titre, const QString &texte)
{
    return boites().Message(Icone::Question, titre, texte, Boutons::OuiNon) == Reponse::Oui;
}
// "Description|motif|..." to Qt's "Description (motif);;..."; "*.*" means every file.
QString FiltreQt(const QString &filtre);
}
