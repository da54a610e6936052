// The program's modules: loaded from the program's folder only, and only when they belong to this
// build; one of another build is refused as a missing one, with the reason in French.
#include "platform/Modules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestModules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Plateforme::ModulesDossierFixe(QString()); }

    void construction_data()
    {
        QTest::addColumn<QString>("source"); // the file put as the sound module; empty: none
        QTest::addColumn<bool>("charge");
        QTest::addColumn<QString>("raison");
        const QString son = Plateforme::ModulesFichiers().filter(QStringLiteral("korvani_son")).value(0);
        const QString refus = QStringLiteral("le module \"%1\" n'est pas celui de cette version du programme ; réinstallez le "
                                             "programme ou attendez sa mise à jour")
                                  .arg(son);
        QTest::newRow("de cette construction") << QStringLiteral(KORVANI_MODULES "/") + son << true << QString();
        QTest::newRow("d'une autre construction") << QStringLiteral(KORVANI_MODULE_ETRANGER) << false << refus;
        QTest::newRow("d'une construction qui ne le dit pas") << QStringLiteral(KORVANI_MODULE_ANCIEN) << false << refus;
        QTest::newRow("absent") << QString() << false << QString();
    }
    void construction()
    {
        QFETCH(QString, source);
        QFETCH(bool, charge);
        QFETCH(QString, raison);
        QTemporaryDir d;
        const QString son = Plateforme::ModulesFichiers().filter(QStringLiteral("korvani_son")).value(0);
        QVERIFY(!son.isEmpty());
        if (!source.isEmpty())
            QVERIFY(QFile::copy(source, QDir(d.path()).filePath(son)));
        Plateforme::ModulesDossierFixe(d.path());
        QString erreur;
        const QFunctionPointer f = Plateforme::ModuleFonction(QStringLiteral("korvani_son"), "korvani_lecteur_son", &erreur);
        QCOMPARE(f != nullptr, charge);
        if (!raison.isEmpty())
            QCOMPARE(erreur, raison);
        if (!charge)
            QVERIFY(!erreur.isEmpty());
        // Refused for good: asked again, the same answer, never the foreign function.
        if (!charge)
            QVERIFY(!Plateforme::ModuleFonction(QStringLiteral("korvani_son"), "korvani_lecteur_son"));
    }

    // The whole program's files: each module of the build, and the updater.
    void fichiers()
    {
        const QStringList m = Plateforme::ModulesFichiers();
        for (const char *nom : {"korvani_son", "korvani_impression", "korvani_ical"})
            QCOMPARE(m.filter(QLatin1String(nom)).size(), 1);
        for (const QString &f : m + QStringList{Plateforme::OvalixFichier()})
            QVERIFY2(QFile::exists(QStringLiteral(KORVANI_MODULES "/") + f), qPrintable(f));
    }
};

QTEST_GUILESS_MAIN(TestModules)
#include "tst_modules.moc"
