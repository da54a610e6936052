// What killed writes and a killed update left behind, removed at each start.
#pragma once

namespace Noyau {
// Once the lock of this copy is held and the user known: the "$" files more than a day old of the
// program folder (the outbox, the local copies and the archives with it) and of the autostart
// entry; beside the program's file, the copies of an update whatever their age (no updater works
// while this copy holds the lock). The mailbox's wait until it can be reached (TemporairesNettoie).
void RestesRetire();
}
