/*
 * Gives the current time cut to whole seconds, or the frozen moment for as long as g_fixe holds a
 * valid one.
 */
#include "Horloge.h"

namespace Plateforme {
namespace {
QDateTime g_fixe;
}

QDateTime Maintenant()
{
    if (g_fixe.isValid())
        return g_fixe;
    QDateTime m = QDateTime::currentDateTime();
    // Stored date-times carry minutes or seconds at most.
    QTime t = m.time();
    m.setTime(QTime(t.hour(), t.minute(), t.second()));
    return m;
}

void MaintenantFixe(const QDateTime &moment) { g_fixe = moment; }
void MaintenantLibre() { g_fixe = QDateTime(); }
}
