// The system's font configuration, read on a thread of its own while the program starts, where the
// system has one to read: the first text the windows draw no longer waits for it.
#pragma once

namespace Plateforme {
// Starts reading it (once, at the very start of the program).
void PolicesPrepare();
// Waits until it is read: before the first window, and before the program ends.
void PolicesAttend();
}
