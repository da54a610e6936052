// One copy per user: a later copy is refused and asks the first to come forward.
#include "Systeme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A second copy of alice's in `dossier` is refused and its call reaches `premiere`.
void SecondeAppelle(Plateforme::InstanceUnique &premiere, const QString &dossier)
{
    QSignalSpy devant(&premiere, &Plateforme::InstanceUnique::AuPremierPlan);
    Plateforme::InstanceUnique seconde(QStringLiteral("alice"), dossier);
    QVERIFY(!seconde.Premiere());
    QVERIFY(seconde.DemandeAuPremier());
    QTRY_COMPARE(devant.count(), 1);
}
}

class TestSysteme : public QObject
{
    Q_OBJECT
private slots:
    void instanceUnique()
    {
        QTemporaryDir d;
        Plateforme::InstanceUnique premiere(QStringLiteral("alice"), d.path());
        QVERIFY(premiere.Premiere());
        SecondeAppelle(premiere, d.path());
        if (QTest::currentTestFailed())
            return;
        // Another user, or another program folder, is another copy.
        Plateforme::InstanceUnique bob(QStringLiteral("bob"), d.path());
        QVERIFY(bob.Premiere());
        Plateforme::InstanceUnique ailleurs(QStringLiteral("alice"), d.path() + QStringLiteral("/autre"));
        QVERIFY(ailleurs.Premiere());
    }
    void canalApresUnArret()
    {
        // A copy that died left its channel behind: the next first copy listens all the same.
        QTemporaryDir d;
        const QString nom = Plateforme::InstanceUnique(QStringLiteral("alice"), d.path()).Nom();
        QFile reste(QDir::tempPath() + QLatin1Char('/') + nom);
        QVERIFY(reste.open(QIODevice::WriteOnly));
        reste.close();
        {
            Plateforme::InstanceUnique premiere(QStringLiteral("alice"), d.path());
            QVERIFY(premiere.Premiere());
            SecondeAppelle(premiere, d.path());
            if (QTest::currentTestFailed())
                return;
        }
        // Gone with the copy: nothing is left to ask.
        Plateforme::InstanceUnique plusTard(QStringLiteral("alice"), d.path());
        QVERIFY(!plusTard.DemandeAuPremier());
        QFile::remove(reste.fileName());
    }
    void canalPrive()
    {
        // Only the user himself may knock: the socket's rights are his alone.
        QTemporaryDir d;
        Plateforme::InstanceUnique premiere(QStringLiteral("alice"), d.path());
        QVERIFY(premiere.Premiere());
        const QFileInfo canal(QDir::tempPath() + QLatin1Char('/') + premiere.Nom());
        if (!canal.exists())
            QSKIP("the local server of this system is no file");
        QCOMPARE(canal.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);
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
