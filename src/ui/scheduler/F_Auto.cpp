#include "F_Auto.h"

namespace Noyau {
void AutoMontre() {}
}
