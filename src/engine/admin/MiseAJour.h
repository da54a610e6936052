// The self-update from the update folder.
#pragma once

namespace Noyau {
// False when the program must end here (the updater takes over). Not built yet: always true.
bool MiseAJourVerifie();
}
