// Dates and times as people and the program's files write them (day first, 24-hour clock), and the
// stored moments counted as the files count them: wall-clock seconds from day 0, 30 December 1899.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

namespace Noyau {
// The value of `min` to `max` ASCII digits and nothing else; -1 otherwise.
int Chiffres(QStringView t, int min, int max);
// "d.m.yyyy" or "d.m.yy", one or two digits for the day and the month, points, slashes or dashes
// between them, blanks around; false when it is no day of the calendar. A two-digit year is taken
// in the hundred years around the current one (Maintenant()), so that "01.01.30" stays in reach.
bool DateLit(const QString &texte, QDate &date);
// "h:m" or "h:m:s" (one or two digits each) on the 24-hour clock, blanks around; false otherwise.
bool HeureLit(const QString &texte, QTime &heure);

// Day 0 of the stored date-times.
inline constexpr qint64 kJourZero = 2415019; // QDate(1899, 12, 30).toJulianDay()
inline QDate JourZero() { return QDate::fromJulianDay(kJourZero); }

// A moment as seconds of the wall clock since day 0 at midnight: no time zone, no daylight saving,
// as the files count. A moment without a valid day is 0. The day and the time are taken apart, so an
// hour the clocks skip (which Qt holds as an invalid QDateTime) counts as written.
qint64 Secondes(const QDateTime &moment);
// Back: the day and the time of the wall clock (the QDateTime may be invalid in an hour the clocks
// skip, yet holds both).
QDateTime Moment(qint64 secondes);
inline qint64 Secondes(const QTime &duree) { return duree.isValid() ? duree.msecsSinceStartOfDay() / 1000 : 0; }
// The day and the time of a moment, day 0 at midnight when it has none (a stored 0).
QDate JourDe(const QDateTime &moment);
QTime HeureDe(const QDateTime &moment);
}
