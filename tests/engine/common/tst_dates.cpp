// Dates and times typed or read day first, and the stored moments counted on the wall clock.
#include "Banc.h"
#include "engine/common/Dates.h"
#include "Outils.h"
#include "platform/Horloge.h"

#include <QTest>

using namespace Plateforme;
using namespace Noyau;

// QTest runs each slot once per row of the matching _data slot, and a row whose expected value is
// an invalid QDate or QTime is one that the reader must refuse.
class TestDates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void date_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDate>("attendue"); // invalid: refused
        QTest::newRow("jj.mm.aaaa") << "01.10.1996" << QDate(1996, 10, 1);
        QTest::newRow("sans zéros") << "1.9.1996" << QDate(1996, 9, 1);
        QTest::newRow("blancs autour") << "  25.12.2030 " << QDate(2030, 12, 25);
        QTest::newRow("barres obliques") << "25/12/1997" << QDate(1997, 12, 25);
        QTest::newRow("tirets") << "25-12-1997" << QDate(1997, 12, 25);
        // 98 falls inside the window as 1998, so the year is not simply put into the current or
        // the next century.
        QTest::newRow("deux chiffres, ce siècle") << "25.12.98" << QDate(1998, 12, 25);
        // The clock stands in 1997: the window of two-digit years is 1947 to 2046.
        QTest::newRow("deux chiffres, siècle suivant") << "01.01.30" << QDate(2030, 1, 1);
        // The window runs from 50 years before the clock's year to 49 after it: 1997 - 50 = 1947
        // is the first year, and 46 already means 1997 + 49 = 2046.
        QTest::newRow("deux chiffres, limite basse") << "01.01.47" << QDate(1947, 1, 1);
        QTest::newRow("deux chiffres, limite haute") << "31.12.46" << QDate(2046, 12, 31);
        // Day zero of the stored count is still a date that can be typed, and must not be mistaken
        // for an empty one.
        QTest::newRow("jour de l'an 0") << "30.12.1899" << QDate(1899, 12, 30);
        QTest::newRow("31 février") << "31.02.1997" << QDate();
        QTest::newRow("29 février bissextile") << "29.02.2000" << QDate(2000, 2, 29);
        // 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 has one.
        QTest::newRow("29 février non bissextile") << "29.02.1900" << QDate();
        QTest::newRow("séparateurs mêlés") << "25.12/1997" << QDate();
        QTest::newRow("trois chiffres d'année") << "25.12.997" << QDate();
        QTest::newRow("lettres") << "abc" << QDate();
        QTest::newRow("vide") << "" << QDate();
        QTest::newRow("jour et mois seuls") << "25.12" << QDate();
        QTest::newRow("quatre parties") << "1.2.3.4" << QDate();
        QTest::newRow("signe") << "+1.10.1996" << QDate();
    }
    void date()
    {
        QFETCH(QString, texte);
        QFETCH(QDate, attendue);
        // It must exist before DateLit is called, since the two-digit rows depend on the current
        // year.
        Banc b; // the clock at 24.12.1997
        // A valid date that no row expects, so a DateLit that returned true without writing its
        // result would fail the second comparison.
        QDate d(1, 1, 1);
        QCOMPARE(DateLit(texte, d), attendue.isValid());
        if (attendue.isValid())
            QCOMPARE(d, attendue);
    }

    void heure_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QTime>("attendue");
        QTest::newRow("hh:mm") << "08:30" << QTime(8, 30);
        QTest::newRow("h:mm") << "8:30" << QTime(8, 30);
        QTest::newRow("hh:mm:ss") << "00:05:00" << QTime(0, 5);
        // QTime(0, 0) is valid and QTime() is not, which keeps midnight apart from a refusal.
        QTest::newRow("minuit") << "00:00" << QTime(0, 0);
        QTest::newRow("dernière seconde") << "23:59:59" << QTime(23, 59, 59);
        QTest::newRow("24 h") << "24:00" << QTime();
        QTest::newRow("60 minutes") << "10:60" << QTime();
        QTest::newRow("trois chiffres") << "100:00" << QTime();
        QTest::newRow("sans deux-points") << "0830" << QTime();
        QTest::newRow("lettres") << "8h30" << QTime();
        QTest::newRow("vide") << "" << QTime();
        QTest::newRow("secondes vides") << "08:30:" << QTime();
    }
    void heure()
    {
        QFETCH(QString, texte);
        QFETCH(QTime, attendue);
        QTime t(1, 2, 3);
        QCOMPARE(HeureLit(texte, t), attendue.isValid());
        if (attendue.isValid())
            QCOMPARE(t, attendue);
    }

    // The files count on the wall clock: a day is always 86,400 seconds, even the day the clocks
    // change, and an hour the clocks skip is kept as written.
    void horlogeMurale()
    {
        // In this zone the clocks went from 02:00 straight to 03:00 on 31 March 2024, so 02:30
        // does not exist that day.
        Fuseau paris("Europe/Paris");
        const QDateTime avant(QDate(2024, 3, 30), QTime(2, 30));
        const qint64 s = Secondes(avant);
        // 02:30 is 9,000 seconds into the day. The whole count is about 3.9 billion, too large for
        // a signed 32-bit integer.
        QCOMPARE(s, (QDate(2024, 3, 30).toJulianDay() - kJourZero) * 86400 + 9000);
        const QDateTime saute = Moment(s + 86400);
        QCOMPARE(saute.date(), QDate(2024, 3, 31));
        QCOMPARE(saute.time(), QTime(2, 30));
        QCOMPARE(Secondes(saute), s + 86400);
        QCOMPARE(Moment(s + 2 * 86400), QDateTime(QDate(2024, 4, 1), QTime(2, 30)));
        // No moment and day zero at midnight both count as 0, so the count alone cannot tell them
        // apart.
        QCOMPARE(Secondes(QDateTime()), qint64(0));
        QCOMPARE(Secondes(QDateTime(JourZero(), QTime(0, 0))), qint64(0));
        QCOMPARE(Moment(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        QCOMPARE(JourDe(QDateTime()), QDate(1899, 12, 30));
        QCOMPARE(HeureDe(QDateTime()), QTime(0, 0));
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
