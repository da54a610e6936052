/*
 * Both functions have empty bodies, so calling them changes nothing on screen.
 */
#include "F_Archives.h"

namespace Noyau {
void ArchivesMontre() {}
void ArchivesRafraichit(bool) {}
}
