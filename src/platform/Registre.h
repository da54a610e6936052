// The settings store: the Windows registry on Windows; INI files and the XDG autostart entry elsewhere.
#pragma once
#include <QString>

class QDateTime;
class QVariant;

namespace Plateforme {

enum class Racine { Utilisateur, Machine }; // HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE

// What a value that is not a single string reads as.
inline const QString TexteValeurNonTexte =
    QStringLiteral("La valeur du registre recherchée n'est pas de type STRING !");
inline const QString CleDemarrage = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");

QString RegistreLit(Racine racine, const QString &cle, const QString &nom);
// False when the value could not be written.
bool RegistreEcrit(Racine racine, const QString &cle, const QString &nom, const QString &texte);
void RegistreDetruit(Racine racine, const QString &cle, const QString &nom);
}

namespace Plateforme {
// True for the key of the programs started with the session (the Run key).
bool EstCleDemarrage(const QString &cle);
// What a value read from the store gives: its text, nothing, or TexteValeurNonTexte.
QString ValeurLue(const QVariant &v);
// Where each root lives off Windows; tests point them at temporary folders.
QString RacineDossier(Plateforme::Racine racine);
// The file that holds a key off Windows (for the Run key: the autostart entry's folder).
QString FichierCle(Plateforme::Racine racine, const QString &cle);
// Removes what a killed rewrite of the store left before `avant`: off Windows, the "$" copies of the
// autostart entries; the registry leaves nothing.
void RegistreRestesRetire(const QDateTime &avant);
}
