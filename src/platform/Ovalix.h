// What the program and its updater Ovalix tell each other beside the command line. Ovalix takes this
// header and the opening of the update folder's files (Ouverture.h): it links none of the program's
// libraries.
#pragma once

namespace Plateforme {
// The update folder the program checked, and from which alone the updater takes the new files
// (never from where its own file leads, were it a link).
inline constexpr char kOvalixDossier[] = "KORVANI_MISE_A_JOUR_DOSSIER";
// The updater waits until the lock file named here is free: the copy that started it has ended.
inline constexpr char kOvalixVerrou[] = "KORVANI_VERROU";
// What marks the updater's copies beside the program: "$" + the file's name + this + random. A
// killed update leaves them; the program's next start removes them.
inline constexpr char kOvalixCopie[] = "~ovalix~";
// Why an update failed, set by the updater for the old program it starts again, which says it in a
// box and starts without looking for an update this once.
inline constexpr char kOvalixEchec[] = "KORVANI_MISE_A_JOUR_ECHEC";
}
