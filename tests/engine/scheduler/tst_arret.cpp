// The shutdown actions of the real program: when the session ends (SIGTERM, or Windows' end of the
// session at its windows), each active one is started and waited for in turn before the program
// ends; what cannot start is logged.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "Outils.h"
#include "platform/Boites.h"
#include "platform/Registre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include <cerrno>

using namespace Plateforme;
using namespace Noyau;

namespace {
QStringList Lignes(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList l = QString::fromLocal8Bit(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    l.removeAll(QString());
    return l;
}
}

class TestArret : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void actionsAvantArret_data()
    {
        QTest::addColumn<bool>("refuseeDabord");
        QTest::newRow("fin") << false;
        // Another program refused a first end: the program, asked, goes on, and nothing of the end runs.
        QTest::newRow("refusée d'abord") << true;
    }
    void actionsAvantArret()
    {
        QFETCH(bool, refuseeDabord);
        if (refuseeDabord && !FinDeSessionRefusable())
            QSKIP("the end of the session is never asked first here");
        QString absent;
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        ParametreEcrit(QStringLiteral("RépertoireMessagerie"), b.messagerie(), QStringLiteral("TAV Soft"), true);
        // Already started with the session: no question at start.
        Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"), QStringLiteral("/x/Korvani"));

        // Each run writes when it begins and, a moment later, when it ends. The fourth one's parameters
        // hold quotes: its field is quoted, each quote doubled.
        const QByteArray etape = KORVANI_ETAPE;
        const QString journal = b.racine() + QStringLiteral("/etapes.txt");
        const QByteArray j = journal.toUtf8();
        absent = b.racine() + QStringLiteral("/absent");
        const QByteArray jamais = "30.12.1899\t00:00\t00:00\r\n";
        Banc::Ecrit(b.programme() + QStringLiteral("Automatismes.dat"),
                    etape + "\tun " + j + "\t1\tA\t-1\t30.12.1899\t00:00\t" + jamais +
                    etape + "\tinactif " + j + "\t1\tA\t0\t\t\t" + jamais +
                    absent.toUtf8() + "\t-x\t4\tA\t-1\t30.12.1899\t00:00\t" + jamais +
                    etape + "\t\"\"\"deux mots\"\" \"\"" + j + "\"\"\"\t1\tA\t-1\t30.12.1899\t00:00\t" + jamais +
                    etape + "\tjour " + j + "\t1\tJ\t-1\t01.01.2099\t08:00\t" + jamais);

        const QString tmp = b.racine() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(tmp));
        QProcess p;
        QProcessEnvironment env = b.Environnement(tmp);
        // With its windows on the display, as on a desktop: Qt's own hear the question too.
        if (refuseeDabord)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("windows"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(KORVANI_BINAIRE), {});
        QVERIFY(p.waitForStarted());
        // Its inbox is copied once its main window is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(b.programme() + QStringLiteral("AL")).isDir(), 30000);
        QTest::qWait(500);
        QVERIFY(Lignes(journal).isEmpty());
        if (refuseeDabord) {
            QVERIFY(FinDeSessionRefuseeEnvoyee(p));
            QTest::qWait(1000);
            QCOMPARE(p.state(), QProcess::Running);
            QVERIFY(Lignes(journal).isEmpty());
        }
        QVERIFY(FinDeSessionEnvoyee(p));
        QVERIFY2(p.waitForFinished(30000), "the program goes on after the end of the session");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // Read the moment it has ended: each was waited for, the next one started after it.
        QCOMPARE(Lignes(journal), (QStringList{"debut un", "fin un", "debut deux mots", "fin deux mots"}));

        const QStringList log = Lignes(b.programme() + QStringLiteral("Korvani.log"));
        QCOMPARE(log.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d ")).match(log.at(0)).hasMatch(),
                 qPrintable(log.at(0)));
        // The system's words as the program gives them, in French.
        QTranslator francais;
        QVERIFY(francais.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(&francais);
        QCOMPARE(log.at(0).mid(15), qt_error_string(ENOENT) + QStringLiteral(" : Shell (\"") + absent + QStringLiteral(" -x\", 4)"));

        // The last runs of those that ran are saved; the others keep "never".
        const QStringList actions = Lignes(b.programme() + QStringLiteral("Automatismes.dat"));
        QCOMPARE(actions.size(), 5);
        for (int i : {0, 3})
            QVERIFY2(!actions.at(i).endsWith(QLatin1String("\t30.12.1899\t00:00\t00:00")), qPrintable(actions.at(i)));
        for (int i : {1, 2, 4})
            QVERIFY2(actions.at(i).endsWith(QLatin1String("\t30.12.1899\t00:00\t00:00")), qPrintable(actions.at(i)));
    }
};

QTEST_GUILESS_MAIN(TestArret)
#include "tst_arret.moc"
