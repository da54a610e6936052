// The advanced dialog: status report, suggested functions, gateway orders.
#pragma once

namespace Noyau {
// Refreshes the status report of the open advanced dialog. Not built yet: does nothing.
void AfficherStatut();
}
