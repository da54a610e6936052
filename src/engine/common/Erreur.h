// One way to fail: what could not be done and why, and the one box that says it.
#pragma once
#include <QString>
#include <optional>

namespace Noyau {

// A failure as the user reads it: its opening ("Je ne peux pas enregistrer l'agenda \"…\""), " !",
// the system's reason in brackets, then what happens now. An operation that can fail returns
// false (or a result holding one of these) once the box has said it.
struct Echec
{
    QString Debut;                 // "Je ne peux pas " and what could not be done
    std::optional<QString> Raison; // the system's reason, in brackets even when it says nothing
    QString Suite;                 // what happens now ("Je le garde dans la boîte d'envoi..."); none when empty
    QString Texte() const;
};
// The failure of an operation on a file or folder: `debut` ("Je ne peux pas effacer le fichier "),
// the path in double quotes, and the reason.
Echec EchecFichier(const QString &debut, const QString &chemin, const QString &raison);

// The one box of every failure: the exclamation icon, one OK button, the title "Korvani - Erreur"
// unless the failure has a title of its own.
void ErreurMontre(const Echec &echec, const QString &titre = QStringLiteral("Korvani - Erreur"));
// ErreurMontre(EchecFichier(debut, chemin, raison)).
void FichierErreur(const QString &debut, const QString &chemin, const QString &raison);
}
