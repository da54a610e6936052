// The file of scheduled actions: a save that cannot be made keeps the old file and says so.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/scheduler/Automatismes.h"
#include "Outils.h"

#include <QTest>

using namespace Noyau;


// Saves one action normally, changes it in memory, then saves again with the disk made full, and
// compares the file's bytes from before and after the failure.
class TestAutomatismes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void disquePlein_data()
    {
        DisquePleinLignes();
    }
    void disquePlein()
    {
        Banc b;
        DISQUE_PLEIN(plein, b.programme());
        Automatisme a;
        a.Programme = QStringLiteral("/usr/bin/calendrier");
        a.Repetition = QStringLiteral("J");
        a.Actif = true;
        a.Echeance = QDateTime(QDate(1997, 12, 25), QTime(8, 30));
        TableAutomatismes.append(a);
        QVERIFY(AutomatismesSauve());
        const QString chemin = b.programme() + QStringLiteral("Automatismes.dat");
        const QByteArray ancien = Banc::Lit(chemin);
        // The active flag true is written as -1, and the due time as two fields, 25.12.1997 and
        // 08:30.
        QVERIFY(ancien.startsWith("/usr/bin/calendrier\t\t1\tJ\t-1\t25.12.1997\t08:30\t"));

        // Row 1 is the action just appended, as the table already holds a row 0. The new name
        // makes the second save differ from the bytes kept in ancien.
        TableAutomatismes[1].Programme = QStringLiteral("/usr/bin/un-autre-programme-au-nom-plus-long");
        b.boites.Repond(Plateforme::Reponse::Ok);
        plein.Active();
        // The result is kept and checked only after Desactive, because a failing QVERIFY returns
        // at once and would skip that call.
        const bool sauve = AutomatismesSauve();
        plein.Desactive();
        QVERIFY(!sauve);
        QCOMPARE(Banc::Lit(chemin), ancien);
        BANC_ERREUR_VERIFIE(b, QStringLiteral("Je ne peux pas enregistrer les automatismes \"") + chemin +
                                   QStringLiteral("\" !\r\n\r\n("));
        // The failed save drops no row from memory: row 0 and the action remain.
        QCOMPARE(TableAutomatismes.size(), 2);
        BANC_BOITES_VERIFIE(b);
    }
};

QTEST_GUILESS_MAIN(TestAutomatismes)
#include "tst_automatismes.moc"
