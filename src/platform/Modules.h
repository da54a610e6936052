// The program's modules: libraries beside the program that carry what only some uses need (printing,
// sound), each loaded at its first use so that no start pays for the Qt modules they link.
#pragma once
#include <QString>
#include <QStringList>

namespace Plateforme {
// The function `fonction` of the module `nom` (a name without prefix or suffix: "korvani_impression"),
// loaded at the first call and kept to the end; nullptr, with the reason, when the module cannot be
// loaded, lacks the function, or belongs to another build of the program (an update that brought
// the program without it): such a module is never used.
QFunctionPointer ModuleFonction(const QString &nom, const char *fonction, QString *erreur = nullptr);
// Where the modules are: the folder of the program's file, or this one (tests and benchmarks, whose
// executables stand elsewhere in the build); empty gives the program's folder back.
void ModulesDossierFixe(const QString &dossier);
QString ModulesDossier();
// This build's name, which each of its modules answers (korvani_construction).
QString Construction();
// The file names of the modules ("libkorvani_son.so"), and of the updater: with the program's file,
// what the update folder holds and the self-update brings in.
QStringList ModulesFichiers();
QString OvalixFichier();
}
