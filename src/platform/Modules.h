// The program's modules: libraries beside the program that carry what only some uses need (printing,
// sound), each loaded at its first use so that no start pays for the Qt modules they link.
#pragma once
#include <QString>

namespace Plateforme {
// The function `fonction` of the module `nom` (a name without prefix or suffix: "korvani_impression"),
// loaded at the first call and kept to the end; nullptr, with the reason, when the module cannot be
// loaded or lacks the function.
QFunctionPointer ModuleFonction(const QString &nom, const char *fonction, QString *erreur = nullptr);
// Where the modules are: the folder of the program's file, or this one (tests and benchmarks, whose
// executables stand elsewhere in the build); empty gives the program's folder back.
void ModulesDossierFixe(const QString &dossier);
QString ModulesDossier();
}
