// Start-up: one copy, identification, settings, the user's record, then the main window.
#pragma once
#include <QString>
#include <optional>

namespace Plateforme {
class InstanceUnique;
}

namespace Noyau {
// False when the program is to end at once.
bool Main();
// False when another copy runs (it has been asked to come forward).
bool InstanceUnique(std::optional<bool> avertir = std::nullopt);
// Step 8: the user's settings, read and clamped.
void ReglagesCharge();
// The guard of this copy, made by InstanceUnique.
Plateforme::InstanceUnique *Garde();
}
