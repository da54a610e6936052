/*
 * Gives its callers one shared signal object, built at the first call.
 */
#include "Moteur.h"

namespace Noyau {
Moteur &moteur()
{
    static Moteur m;
    return m;
}
}
