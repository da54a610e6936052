// Start-up rules: the user's settings, his initials in the directory, his record on this machine,
// the start with the session.
#pragma once

namespace Noyau {
// The session's first shape, its user (by his logon name; a user without one is offered to set one
// up, and the program ends), the machine's mailbox folder, the program folder (made when it is
// missing) and the user's settings. False when the program is to end.
bool SessionOuvre();
// The first start: asks whether the user joins or creates a mailbox.
bool MessageriePropose();
// The user wants no mailbox, or gave up choosing one.
void MessagerieRenonce();
// The main window is shown: the poll countdown starts and the session's start is noted.
void DemarrageTermine();
// The user's settings, read and clamped.
void ReglagesCharge();
// The directory of the mailbox (its copy when the mailbox is away), and the initials of a user it
// does not know yet, asked for until they are given or the mailbox is given up.
void Identification();
// The machine-wide record of the user, which the uninstall reads.
void UtilisateurEnregistre();
// Offers to start the program with the session when it does not yet.
void DemarrageAutomatique();
}
