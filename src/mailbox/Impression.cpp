/*
 * Accepts a message with its two lines and prints nothing.
 */
#include "Impression.h"

namespace Noyau {
void MessageImprime(BoiteRiche *, const QString &, const QString &) {}
}
