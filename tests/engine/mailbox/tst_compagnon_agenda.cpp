// The appointment file that travels with a "Z" message: what the sender writes, the receiver reads back.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/mailbox/Envoi.h"
#include "engine/mailbox/Messages.h"
#include "engine/mailbox/Recus.h"
#include "Outils.h"
#include "platform/Texte.h"

#include <QTest>
#include <ctime>

using namespace Noyau;

// Writes an appointment to a file as a sender would, reads it into a second, blank one and
// compares them field by field. The data rows vary the time, the time zone and the characters; the
// repetition stays "S" throughout.
class tst_CompagnonAgenda : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allerRetour_data()
    {
        QTest::addColumn<QDate>("jour");
        QTest::addColumn<QTime>("heure");
        QTest::addColumn<QByteArray>("fuseau"); // empty: the machine's own
        QTest::addColumn<QString>("motCle");
        QTest::addColumn<QString>("detail");
        const QString motCle = QStringLiteral("Réunion");
        // The line break inside the detail has to survive too, in a file that is itself made of
        // lines.
        const QString detail = QStringLiteral("Salle 2\r\nPrévoir café");
        QTest::newRow("heure ordinaire") << QDate(1999, 3, 5) << QTime(14, 30) << QByteArray() << motCle << detail;
        // Midnight must come back as 00:00, not as a missing time.
        QTest::newRow("toute la journée") << QDate(1999, 3, 5) << QTime(0, 0) << QByteArray() << motCle << detail;
        // The clocks of Paris go from 02:00 to 03:00 that night.
        QTest::newRow("heure sautée au passage à l'heure d'été")
            << QDate(2024, 3, 31) << QTime(2, 30) << QByteArray("Europe/Paris") << motCle << detail;
        // Lines the code page cannot hold travel in UTF-8 and come back whole.
        QTest::newRow("hors de la page de code") << QDate(1999, 3, 5) << QTime(14, 30) << QByteArray()
                                                 << QStringLiteral("łódź ✓") << QStringLiteral("Встреча\r\nPrévoir café");
    }
    void allerRetour()
    {
        QFETCH(QDate, jour);
        QFETCH(QTime, heure);
        QFETCH(QByteArray, fuseau);
        QFETCH(QString, motCle);
        QFETCH(QString, detail);
        // Set before the first QDateTime is built and kept until the function ends, so writing and
        // reading happen in the same zone.
        const Fuseau f(fuseau);
        Banc b;
        RendezVous envoye;
        envoye.DateHeure = QDateTime(jour, heure);
        envoye.MotCle = motCle;
        envoye.Repetition = QStringLiteral("S");
        envoye.Detail = detail;
        const QString chemin = b.programme() + QStringLiteral("Agenda.000");
        Banc::Ecrit(chemin, Plateforme::EncodeLignes(CompagnonAgendaTexte(envoye)));

        RendezVous recu;
        QString erreur;
        QVERIFY2(RendezVousLit(chemin, recu, &erreur), qPrintable(erreur));
        // Compared with the row's own values, not with envoye.DateHeure: a 02:30 moved to another
        // hour while building it would otherwise match itself.
        QCOMPARE(recu.DateHeure.date(), jour);
        QCOMPARE(recu.DateHeure.time(), heure);
        QCOMPARE(recu.MotCle, envoye.MotCle);
        QCOMPARE(recu.Repetition, envoye.Repetition);
        QCOMPARE(recu.Detail, envoye.Detail);
    }
};

QTEST_GUILESS_MAIN(tst_CompagnonAgenda)
#include "tst_compagnon_agenda.moc"
