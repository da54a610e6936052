#include "F_Param.h"

namespace Noyau {
void ParamMontre() {}
}
