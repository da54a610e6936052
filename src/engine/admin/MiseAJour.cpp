#include "MiseAJour.h"

namespace Noyau {
bool MiseAJourVerifie() { return true; }
}
