// Elsewhere the system's fonts are known to it already: nothing to read ahead.
#include "Polices.h"

namespace Plateforme {
void PolicesPrepare() {}
void PolicesAttend() {}
}
