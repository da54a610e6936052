// The agenda as an iCalendar file beside the agenda file, so that any calendar program can subscribe
// to it read-only. The agenda file stays the one source; this copy is only ever rewritten whole.
#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace Noyau {
// The iCalendar copy's extension.
inline const QString kExtensionIcal = QStringLiteral(".ics");
// Program folder + logon name + ".ics".
QString AgendaFichierIcal();
// TableAgenda (elements 1 on) as an RFC 5545 calendar, its repeats running from `jour` on:
// one component per appointment with a UID that stays while the appointment is not changed.
// Times are floating (the wall-clock time of wherever the calendar is read), as the agenda's own.
// Empty, with the reason, when the iCalendar module cannot be loaded.
QByteArray AgendaIcal(const QDate &jour, const QDateTime &horodatage, QString *erreur = nullptr);
// Writes AgendaIcal of today in its file; false with the reason when it could not.
bool AgendaExporte(QString *erreur = nullptr);
}
