// Where an installed program stands: whether its folder is the user's, where his data go, how it is started.
#pragma once
#include <QString>
#include <Qt>

namespace Plateforme {
// True for a program installed by the system: its file stands in the package's folder (Unix) or
// under the programs' folder an administrator manages (Windows), whoever runs it, root included;
// or its folder is one the user cannot write. Its data then live in the user's own data folder, and
// it is the package manager, not the self-update, that replaces it.
bool ProgrammeInstalle();
bool ProgrammeInstalle(const QString &dossierProgramme);
// True when `dossier` is the system's place for installed programs (one file per system).
bool DossierDuSysteme(const QString &dossier);
// True when `dossier` is `parent` or lies below it, the names compared as the file system does.
bool DossierDans(const QString &dossier, const QString &parent, Qt::CaseSensitivity casse);
// What tells the user how the system's own means remove an installed program (ProgrammeInstalle()):
// Debian's package manager on Linux, the installed programs of Windows' settings.
QString RetraitProgramme();
// True when this process can create files in that folder, with the rights its writes will have.
bool DossierInscriptible(const QString &dossier);
// The user's data folder: $XDG_DATA_HOME, else ~/.local/share (the local application data on
// Windows), without a trailing separator; empty when no absolute home is known.
QString DonneesUtilisateur();
// The program folder of an installed program: <the user's data folder>/Korvani/, with a trailing
// separator; empty when the user has no data folder.
QString DossierDonnees();
// The path that starts this program: the command of its name found in PATH when it leads to the
// program's file (the package's /usr/bin/korvani), else the program's file itself.
QString FichierLancement();
// What the entry that starts the program with the session holds: on Windows the command line that
// runs this program file, elsewhere FichierLancement().
QString CommandeDemarrage();
// The file name of a program of that name on this system: "Korvani.exe" on Windows, "Korvani" elsewhere.
QString NomExecutable(const QString &nom);
// The file box's filter for a program to start or a sound to play ("description|motif|..."): programs
// and batch files on Windows; elsewhere, where a program has no extension, every file and shell scripts.
QString FiltreProgrammes();
}
