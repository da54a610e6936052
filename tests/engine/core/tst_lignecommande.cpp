// `Korvani --version` and `Korvani --help` answer on the console and end before anything else starts;
// every other argument leaves the start-up alone.
#include "engine/core/LigneCommande.h"
#include "engine/core/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Noyau::LigneCommandeReponse;

class TestLigneCommande : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reponse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("genre"); // "version", "aide" or "" (the program starts)
        QTest::newRow("rien") << QStringList{"Korvani"} << "";
        QTest::newRow("--version") << QStringList{"Korvani", "--version"} << "version";
        QTest::newRow("-v") << QStringList{"Korvani", "-v"} << "version";
        QTest::newRow("--help") << QStringList{"korvani", "--help"} << "aide";
        QTest::newRow("-h") << QStringList{"korvani", "-h"} << "aide";
        // The version option comes first here, so taking the first match would fail this row.
        QTest::newRow("l'aide l'emporte") << QStringList{"korvani", "--version", "--help"} << "aide";
        QTest::newRow("après d'autres arguments") << QStringList{"Korvani", "-platform", "offscreen", "--version"} << "version";
        // Qt's one-dash options are words: -reverse holds a v but asks no version.
        QTest::newRow("-reverse") << QStringList{"Korvani", "-reverse"} << "";
        QTest::newRow("-platform xcb") << QStringList{"Korvani", "-platform", "xcb"} << "";
        QTest::newRow("option inconnue") << QStringList{"Korvani", "--inconnue", "fichier.txt"} << "";
        // What follows "--" is no longer an option, so this --version gets no answer.
        QTest::newRow("après --") << QStringList{"Korvani", "--", "--version"} << "";
    }
    void reponse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, genre);
        const std::optional<QString> r = LigneCommandeReponse(arguments);
        if (genre.isEmpty()) {
            // value_or builds the failure text without dereferencing r, which is empty when the
            // check passes.
            QVERIFY2(!r, qPrintable(r.value_or(QString())));
            return;
        }
        // A failed QVERIFY leaves the method, so the dereferences below have a value.
        QVERIFY(r);
        if (genre == QLatin1String("version")) {
            QCOMPARE(*r, QStringLiteral("Korvani ") + Noyau::NumeroVersion() + QLatin1Char('\n'));
            return;
        }
        // The usage line has korvani in lower case, as the help rows give it in their first
        // argument; the sentence under it keeps the capital.
        const QString attendu =
            QStringLiteral("Utilisation : korvani [options]\n\n"
                           "Korvani %1 : messagerie partagée, agenda et programmateur d'un petit bureau.\n\n"
                           "Options :\n"
                           "  -h, --help     Affiche cette aide et termine.\n"
                           "  -v, --version  Affiche la version de Korvani et termine.\n")
                .arg(Noyau::NumeroVersion());
        QCOMPARE(*r, attendu);
    }

    // The real program answers without a display, and leaves no trace: no setting, no guard, no file.
    void programme_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("debut");
        QTest::newRow("--version") << "--version" << "Korvani ";
        // The program's file as it is named: Korvani.exe on Windows.
        QTest::newRow("--help") << "--help"
                                << "Utilisation : " + QFileInfo(QStringLiteral(KORVANI_BINAIRE)).fileName() + " [options]\n";
    }
    void programme()
    {
        QFETCH(QString, option);
        QFETCH(QString, debut);
        QTemporaryDir d;
        for (const char *s : {"/maison", "/config", "/donnees", "/programme", "/tmp"})
            QVERIFY(QDir().mkpath(d.path() + QLatin1String(s)));
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("USER"), QStringLiteral("alice"));
        env.insert(QStringLiteral("HOME"), d.path() + QStringLiteral("/maison"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), d.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), d.path() + QStringLiteral("/donnees"));
        env.insert(QStringLiteral("KORVANI_DOSSIER_PROGRAMME"), d.path() + QStringLiteral("/programme"));
        env.insert(QStringLiteral("TMPDIR"), d.path() + QStringLiteral("/tmp"));
        // A platform that does not exist: making the application would end the program in error.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("aucune"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KORVANI_BINAIRE), {option});
        QVERIFY(p.waitForFinished(60000));
        // The console's code page and line ends: CR LF on Windows.
        QString sortie = QString::fromLocal8Bit(p.readAllStandardOutput());
        sortie.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromUtf8(p.readAllStandardError())));
        QVERIFY2(sortie.startsWith(debut), qPrintable(sortie));
        QCOMPARE(sortie, *LigneCommandeReponse({QStringLiteral(KORVANI_BINAIRE), option}));
        for (const char *s : {"/maison", "/config", "/donnees", "/programme", "/tmp"})
            QVERIFY2(QDir(d.path() + QLatin1String(s)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), s);
    }
};

QTEST_GUILESS_MAIN(TestLigneCommande)
#include "tst_lignecommande.moc"
