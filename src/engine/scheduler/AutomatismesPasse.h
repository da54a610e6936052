// The engine's pass over the scheduled actions and the running of their targets; what a pass
// changes is told through Moteur's signals.
#pragma once

namespace Noyau {
// Runs the target of a row as the pass does: the reminder sent to the user, the sound played, the
// program started without waiting; what fails is written to the log.
void CibleExecute(int rangee);
}
