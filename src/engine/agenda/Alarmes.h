// Which alarms of the agenda are due at a moment, and what their window says.
#pragma once
#include "Agenda.h"

#include <QDateTime>
#include <QVector>

namespace Noyau {
// The indexes (1 on, in table order) of the appointments whose alarm is due at `maintenant` and has
// not rung yet: an alarm is due on a day the appointment occurs, from its time minus its delay (never
// reaching back over midnight) to the end of that day.
QVector<int> AlarmesDues(const QDateTime &maintenant);
// The alarm's text: the time "h:mm", " : ", the keyword, two line breaks, the detail.
QString AlarmeTexte(const RendezVous &r);
}
