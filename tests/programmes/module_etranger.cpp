// A module as another build of the program made it (or an old build, that says no build at all):
// the program must refuse it as it refuses a missing one.
#include <QtGlobal>

#ifdef KORVANI_ESSAI_CONSTRUCTION
extern "C" Q_DECL_EXPORT const char *korvani_construction() { return KORVANI_ESSAI_CONSTRUCTION; }
#endif
extern "C" Q_DECL_EXPORT int korvani_lecteur_son() { return 42; }
