// The scheduler window: the list of scheduled actions and their editor.
#pragma once

namespace Noyau {
// Shows the scheduler window (not modal). Not built yet: does nothing.
void AutoMontre();
}
