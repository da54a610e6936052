// The uninstall: what the program left on this machine for its users, removed after two confirmations.
#pragma once
#include <QString>

namespace Noyau {
// The two questions; true when both are answered Yes.
bool DesinstallationConfirmee();
// The users recorded on this machine ("Utilisateur 1", 2, ... of the machine-wide section), each
// offered the deletion of his local folder, their agenda files, the local copy of the directory, the
// program's settings (the start with the session, the machine-wide section, the user's own), then
// the final box. The machine's settings can be written by every user: an entry whose initials or
// logon name would name anything but a name inside the program folder is passed over whole.
void DesinstallationEffectue();
}
