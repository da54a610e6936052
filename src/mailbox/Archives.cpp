#include "Archives.h"

namespace Noyau {
void MessageArchive(bool, const QString &, const QDateTime &, const QString &, const QString &) {}
}
