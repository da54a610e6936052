// The alarm check of a tick without a window: which appointments are due at the moment the clock says.
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Alarmes.h"
#include "engine/core/Moteur.h"
#include "Fiches.h"
#include "platform/Horloge.h"
#include "platform/Systeme.h"

#include <QTest>

using namespace Noyau;

namespace {
RendezVous Rdv(const QDateTime &quand, int delai, const QString &code, const QString &motCle = "Mot")
{
    return RendezVousFait(quand, code, motCle, delai);
}
}

class TestAlarmes : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test function and each data row. The table is global, so it is put back to
    // its working element 0 alone and no row sees the appointments of another.
    void cleanup() { TableAgenda = QVector<RendezVous>(1); }

    void due_data()
    {
        QTest::addColumn<QDateTime>("quand");
        QTest::addColumn<int>("delai");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDateTime>("maintenant");
        QTest::addColumn<bool>("due");
        // 14:00 with 15 minutes: from 13:45 to the end of the day.
        QTest::newRow("une seconde trop tôt") << M(1998, 3, 11, 14, 0) << 15 << "-" << M(1998, 3, 11, 13, 44, 59) << false;
        // The lower limit is included: 14:00 less 15 minutes is 13:45:00, and the alarm is due at
        // that very second.
        QTest::newRow("à l'heure moins le délai") << M(1998, 3, 11, 14, 0) << 15 << "-" << M(1998, 3, 11, 13, 45) << true;
        QTest::newRow("le soir même") << M(1998, 3, 11, 14, 0) << 15 << "-" << M(1998, 3, 11, 23, 59, 59) << true;
        // 13:50 would be inside the ringing span by its time of day, so only the date can make
        // this row false.
        QTest::newRow("le lendemain") << M(1998, 3, 11, 14, 0) << 15 << "-" << M(1998, 3, 12, 13, 50) << false;
        // Started late: rings at the first tick, however late in the day.
        QTest::newRow("démarré à 16 h") << M(1998, 3, 11, 9, 0) << 0 << "-" << M(1998, 3, 11, 16, 0) << true;
        // 16:00 is well past 9:00, so the delay of -1 alone keeps this one silent.
        QTest::newRow("sans alarme") << M(1998, 3, 11, 9, 0) << -1 << "-" << M(1998, 3, 11, 16, 0) << false;
        // 180 minutes is three hours: 9:00 becomes 6:00, due at 6:00 and not at 5:59.
        QTest::newRow("délai de 180") << M(1998, 3, 11, 9, 0) << 180 << "-" << M(1998, 3, 11, 6, 0) << true;
        QTest::newRow("délai de 180, trop tôt") << M(1998, 3, 11, 9, 0) << 180 << "-" << M(1998, 3, 11, 5, 59) << false;
        // The delay never reaches back over midnight.
        QTest::newRow("00:10 moins 30, la veille") << M(1998, 3, 11, 0, 10) << 30 << "-" << M(1998, 3, 10, 23, 50) << false;
        // 00:10 less 30 minutes would be 23:40 the day before. The start is held at midnight
        // instead, so 23:50 finds nothing and 00:00:05 finds the alarm.
        QTest::newRow("00:10 moins 30, à minuit") << M(1998, 3, 11, 0, 10) << 30 << "-" << M(1998, 3, 11, 0, 0, 5) << true;
        QTest::newRow("toute la journée, délai 0") << M(1998, 3, 11, 0, 0) << 0 << "-" << M(1998, 3, 11, 0, 0, 1) << true;
        QTest::newRow("toute la journée, délai 20") << M(1998, 3, 11, 0, 0) << 20 << "-" << M(1998, 3, 11, 0, 0) << true;
        // Repeats: on the days they occur.
        QTest::newRow("chaque jour, un an après") << M(1997, 3, 11, 9, 0) << 0 << "J" << M(1998, 3, 11, 9, 0) << true;
        // A daily repeat has no first day: its own date is a year ahead of the clock here, and it
        // still rings.
        QTest::newRow("chaque jour, avant son jour") << M(1999, 3, 11, 9, 0) << 0 << "J" << M(1998, 3, 11, 9, 0) << true;
        // 14 March 1998 is a Saturday. The clock is set an hour past the appointment, so the
        // weekday is the only reason for false.
        QTest::newRow("ouvrés, samedi") << M(1998, 3, 11, 9, 0) << 0 << "O" << M(1998, 3, 14, 10, 0) << false;
        QTest::newRow("ouvrés, dimanche") << M(1998, 3, 11, 9, 0) << 0 << "O" << M(1998, 3, 15, 10, 0) << false;
        QTest::newRow("ouvrés, lundi") << M(1998, 3, 11, 9, 0) << 0 << "O" << M(1998, 3, 16, 10, 0) << true;
        // 11 March and 1 April 1998 are both Wednesdays, three weeks apart; the next row is the
        // Thursday.
        QTest::newRow("semaine, son jour de la semaine") << M(1998, 3, 11, 9, 0) << 5 << "S" << M(1998, 4, 1, 9, 0) << true;
        QTest::newRow("semaine, un autre jour") << M(1998, 3, 11, 9, 0) << 5 << "S" << M(1998, 4, 2, 9, 0) << false;
        // April has no 31st, so the repeat falls on the month's last day, the 30th, and not on the
        // 29th.
        QTest::newRow("mois du 31, le 30 avril") << M(1998, 1, 31, 9, 0) << 0 << "M" << M(1998, 4, 30, 9, 0) << true;
        QTest::newRow("mois du 31, le 29 avril") << M(1998, 1, 31, 9, 0) << 0 << "M" << M(1998, 4, 29, 9, 0) << false;
        // A kept appointment of an earlier day counts as today's, with its own time and delay:
        // 9:00 less 10 minutes is 8:50.
        QTest::newRow("conservé de la semaine dernière") << M(1998, 3, 4, 9, 0) << 10 << "C" << M(1998, 3, 11, 8, 50) << true;
        QTest::newRow("conservé, avant l'heure") << M(1998, 3, 4, 9, 0) << 10 << "C" << M(1998, 3, 11, 8, 49) << false;
        // Still in the table since yesterday: never rings for a past day.
        QTest::newRow("ponctuel d'hier") << M(1998, 3, 10, 9, 0) << 0 << "-" << M(1998, 3, 11, 10, 0) << false;
    }
    void due()
    {
        QFETCH(QDateTime, quand);
        QFETCH(int, delai);
        QFETCH(QString, code);
        QFETCH(QDateTime, maintenant);
        QFETCH(bool, due);
        // The appointment goes in at index 1 because element 0 is the working element and is not
        // searched; the result holds table indices, hence {1} when due.
        TableAgenda = {RendezVous(), Rdv(quand, delai, code)};
        QCOMPARE(AlarmesDues(maintenant), due ? QVector<int>{1} : QVector<int>{});
        // Rung once, it is never due again in this run.
        TableAgenda[1].AlarmeDonnee = -1;
        QVERIFY(AlarmesDues(maintenant).isEmpty());
    }

    // Several due at one tick: each of them, in table order; the working element 0 never.
    void plusieurs()
    {
        // At 16:00 element 0 would be due if it were searched, element 2 is an hour away and
        // element 4 has no alarm, which leaves 1 and 3.
        const QDateTime maintenant = M(1998, 3, 11, 16, 0);
        TableAgenda = {Rdv(M(1998, 3, 11, 9, 0), 0, "-", "Travail"), Rdv(M(1998, 3, 11, 15, 0), 0, "-", "Un"),
                       Rdv(M(1998, 3, 11, 17, 0), 0, "-", "Plus tard"), Rdv(M(1998, 3, 11, 10, 0), 30, "J", "Deux"),
                       Rdv(M(1998, 3, 11, 11, 0), -1, "-", "Muet")};
        QCOMPARE(AlarmesDues(maintenant), (QVector<int>{1, 3}));
    }

    // The tick's check: each alarm due marked rung and told once, with a beep; the next tick finds
    // none; a window that listens reads the appointment already marked.
    void surveille()
    {
        // AgendaSurveille takes no time as argument, so the clock itself is fixed for the test and
        // released at the end.
        Plateforme::MaintenantFixe(M(1998, 3, 11, 16, 0));
        TableAgenda = {Rdv(M(1998, 3, 11, 9, 0), 0, "-", "Travail"), Rdv(M(1998, 3, 11, 15, 0), 0, "-", "Un"),
                       Rdv(M(1998, 3, 11, 17, 0), 0, "-", "Plus tard"), Rdv(M(1998, 3, 11, 10, 0), 30, "J", "Deux")};
        QVector<int> sonnees;
        QVector<qint16> marques;
        // The lambda reads the mark while the signal is being handled, which proves that -1 is
        // written before the signal goes out and not after it.
        const QMetaObject::Connection c = connect(&moteur(), &Moteur::AlarmeSonne, this, [&](int element) {
            sonnees << element;
            marques << TableAgenda.at(element).AlarmeDonnee;
        });
        // The beep counter is compared by difference, so beeps counted earlier do not matter.
        const int bips = Plateforme::BipsEntendus();
        AgendaSurveille();
        QCOMPARE(sonnees, (QVector<int>{1, 3}));
        QCOMPARE(marques, (QVector<qint16>{-1, -1}));
        QCOMPARE(Plateforme::BipsEntendus(), bips + 2);
        QCOMPARE(TableAgenda.at(2).AlarmeDonnee, qint16(0));
        AgendaSurveille();
        QCOMPARE(sonnees.size(), 2);
        QCOMPARE(Plateforme::BipsEntendus(), bips + 2);
        // 17:00 comes: the third rings alone.
        Plateforme::MaintenantFixe(M(1998, 3, 11, 17, 0));
        AgendaSurveille();
        QCOMPARE(sonnees, (QVector<int>{1, 3, 2}));
        // The lambda holds references to local lists, so the connection must be gone before they
        // are.
        disconnect(c);
        Plateforme::MaintenantLibre();
    }

    void texte()
    {
        // The hour has no leading zero here, unlike in the day list. The blank line after the
        // keyword stays even when the detail is empty, as the second case shows.
        RendezVous r = Rdv(M(1998, 3, 11, 9, 5), 0, "-", "Dentiste");
        r.Detail = QStringLiteral("Cabinet Martin\r\n2e étage");
        QCOMPARE(AlarmeTexte(r), QStringLiteral("9:05 : Dentiste\r\n\r\nCabinet Martin\r\n2e étage"));
        r.DateHeure = M(1998, 3, 11, 14, 30);
        r.Detail.clear();
        QCOMPARE(AlarmeTexte(r), QStringLiteral("14:30 : Dentiste\r\n\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestAlarmes)
#include "tst_alarmes.moc"
