// The sentences that name the system: Windows and its registry where the program runs on Windows,
// the user's session and the computer's settings elsewhere.
#pragma once
#include <QString>

namespace Plateforme {
enum class Libelle {
    DemarrageQuestion,    // the offer to start the program with the session
    IdentificationRaison, // why a user with no logon name cannot use the mailbox
    ArretSession,         // the scheduler's choice "at each end of the session"
    ArretSessionAide,     // its help line
    LancementSession,     // the scheduler's choice "at each start, after a delay of"
    ReglagesMemorises,    // where the new mailbox's folder is kept
    NomReserveRefus,      // after the quoted initials that name a device on Windows
};
QString LibelleSysteme(Libelle l);
}
