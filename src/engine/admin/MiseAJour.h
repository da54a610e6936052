// The self-update from the update folder: the updater taken from there, or on the maker's machine the
// newer build published there, whole (the program, its modules and the updater).
#pragma once
#include <QString>
#include <QStringList>

namespace Noyau {
// The extension of the development marker, the project file beside the program file on the maker's
// machine ("Korvani.pro"): there the program publishes itself into the update folder.
inline const QString kMarqueDeveloppement = QStringLiteral(".pro");

// The first step of the start. False when the program must end here (the updater takes over, or it
// runs from the update folder). An installed program (Plateforme::ProgrammeInstalle) is the package
// manager's to replace: nothing is asked nor started. The updater is started only when it and the
// newer copy are files of the update folder itself that only their owner can change (Ouverture.h),
// and is told that folder, from which alone it takes the new files. The old program that the updater starts again
// after a failure says why, and looks for no update this once. `verrou` is the single-instance lock
// this copy holds: the updater waits until it is free before it replaces the program file.
bool MiseAJourVerifie(const QString &verrou);
// The same for the program file `programme` started with `arguments` (its own, without its name).
bool MiseAJourVerifie(const QString &programme, const QStringList &arguments, const QString &verrou);
}
