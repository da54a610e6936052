// Dates and times read as people and the files write them, and moments counted as the files count them.
#include "Dates.h"
#include "platform/Horloge.h"

namespace Noyau {
// Digits are tested against '0' to '9' and not with isDigit(), which would let in the digits of
// other scripts. The length is checked first, so the callers here, who ask for at most 4 digits,
// cannot overflow the int.
int Chiffres(QStringView t, int min, int max)
{
    if (t.size() < min || t.size() > max)
        return -1;
    int v = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

namespace {
bool Separateur(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-'); }
}

bool DateLit(const QString &texte, QDate &date)
{
    const QString t = texte.trimmed();
    qsizetype p1 = -1, p2 = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!Separateur(t.at(i)))
            continue;
        if (p1 < 0)
            p1 = i;
        else if (p2 < 0)
            p2 = i;
        else
            return false;
    }
    // With no separator at all p2 is still -1, so this test ends before t.at(p1) is reached. Both
    // separators must be the same: "1.2/2024" is refused.
    if (p2 < 0 || t.at(p1) != t.at(p2))
        return false;
    const QStringView v(t);
    const int j = Chiffres(v.left(p1), 1, 2);
    const int m = Chiffres(v.mid(p1 + 1, p2 - p1 - 1), 1, 2);
    const QStringView an = v.mid(p2 + 1);
    int a = an.size() == 2 ? Chiffres(an, 2, 2) : Chiffres(an, 4, 4);
    if (j < 0 || m < 0 || a < 0)
        return false;
    // The window runs from 50 years before the current year to 49 after. In 2024, "30" gives 2030,
    // while "80" gives 2080, past 2073, and becomes 1980. In 2060, "05" gives 2005, before 2010,
    // and becomes 2105.
    if (an.size() == 2) {
        const int courante = Plateforme::Maintenant().date().year();
        a += (courante / 100) * 100;
        if (a > courante + 49)
            a -= 100;
        else if (a < courante - 50)
            a += 100;
    }
    if (!QDate::isValid(a, m, j))
        return false;
    date = QDate(a, m, j);
    return true;
}

bool HeureLit(const QString &texte, QTime &heure)
{
    const QString t = texte.trimmed();
    const QStringView v(t);
    const qsizetype d1 = v.indexOf(QLatin1Char(':'));
    if (d1 < 0)
        return false;
    const qsizetype d2 = v.indexOf(QLatin1Char(':'), d1 + 1);
    const int h = Chiffres(v.left(d1), 1, 2);
    const int m = Chiffres(d2 < 0 ? v.mid(d1 + 1) : v.mid(d1 + 1, d2 - d1 - 1), 1, 2);
    // A third colon lands in the seconds and makes Chiffres refuse them.
    const int s = d2 < 0 ? 0 : Chiffres(v.mid(d2 + 1), 1, 2);
    if (h < 0 || m < 0 || s < 0 || !QTime::isValid(h, m, s))
        return false;
    heure = QTime(h, m, s);
    return true;
}

qint64 Secondes(const QDateTime &moment)
{
    const QDate d = moment.date();
    if (!d.isValid())
        return 0;
    const QTime t = moment.time();
    // Milliseconds are dropped. 31 December 1899 at 01:00 is 1 * 86400 + 3600 = 90000.
    return (d.toJulianDay() - kJourZero) * 86400 + (t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0);
}

QDateTime Moment(qint64 secondes)
{
    qint64 jours = secondes / 86400, reste = secondes % 86400;
    // Division truncates towards zero, so a moment before day 0 leaves a negative remainder: -1
    // gives day 0 and -1, turned here into day -1 and 86399, which is 23:59:59 on 29 December
    // 1899.
    if (reste < 0) {
        reste += 86400;
        --jours;
    }
    return QDateTime(QDate::fromJulianDay(kJourZero + jours), QTime::fromMSecsSinceStartOfDay(int(reste * 1000)));
}

// The day alone is tested and not the whole QDateTime, so a moment in an hour the clocks skip
// keeps its day.
QDate JourDe(const QDateTime &moment) { return moment.date().isValid() ? moment.date() : JourZero(); }

QTime HeureDe(const QDateTime &moment)
{
    return moment.date().isValid() && moment.time().isValid() ? moment.time() : QTime(0, 0);
}
}
