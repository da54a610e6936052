#include "F_Avance.h"

namespace Noyau {
void AfficherStatut() {}
}
