// One copy per user: a later copy is refused and asks the first to come forward.
#include "Systeme.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSysteme : public QObject
{
    Q_OBJECT
private slots:
    void instanceUnique()
    {
        QTemporaryDir d;
        Plateforme::InstanceUnique premiere(QStringLiteral("alice"), d.path());
        QVERIFY(premiere.Premiere());
        QSignalSpy devant(&premiere, &Plateforme::InstanceUnique::AuPremierPlan);
        Plateforme::InstanceUnique seconde(QStringLiteral("alice"), d.path());
        QVERIFY(!seconde.Premiere());
        QVERIFY(seconde.DemandeAuPremier());
        QTRY_COMPARE(devant.count(), 1);
        // Another user, or another program folder, is another copy.
        Plateforme::InstanceUnique bob(QStringLiteral("bob"), d.path());
        QVERIFY(bob.Premiere());
        Plateforme::InstanceUnique ailleurs(QStringLiteral("alice"), d.path() + QStringLiteral("/autre"));
        QVERIFY(ailleurs.Premiere());
    }
    void nomsSurs()
    {
        // Whatever the logon name holds, the guard's name is a plain one.
        Plateforme::InstanceUnique g(QStringLiteral("../a b/é"), QStringLiteral("/x"));
        QVERIFY(g.Nom().startsWith(QStringLiteral("Korvani-")));
        QVERIFY(!g.Nom().contains(QLatin1Char('/')));
    }
};

QTEST_GUILESS_MAIN(TestSysteme)
#include "tst_systeme.moc"
