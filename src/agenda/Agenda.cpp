/*
 * Defines the agenda's shared table, which starts with one element.
 */
#include "Agenda.h"

namespace Noyau {
QVector<RendezVous> TableAgenda(1);
qint16 RendezVousEnvoi = -1;

void AgendaCharge() {}
void AgendaSauve() {}
void AgendaSurveille() {}
}
