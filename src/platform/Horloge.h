// The program's one clock: everything that asks "now" asks here, so tests can set it.
#pragma once
#include <QDateTime>

namespace Plateforme {
QDateTime Maintenant();
void MaintenantFixe(const QDateTime &moment); // tests: freeze the clock
void MaintenantLibre();                       // back to the real clock
}
