// The build a module belongs to, asked by the program before it uses the module.
#include "Construction.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const char *korvani_construction() { return KORVANI_CONSTRUCTION; }
