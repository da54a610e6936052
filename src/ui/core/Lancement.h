// The start-up sequence, from the single-instance test to the main window shown.
#pragma once
#include "platform/Systeme.h"
#include <optional>

namespace Fenetres {
// False when the program is to end at once.
bool Main();
// False when another copy runs (it has been asked to come forward).
bool InstanceUnique(std::optional<bool> avertir = std::nullopt);
// The guard of this copy, made by InstanceUnique.
Plateforme::InstanceUnique *Garde();
}
