// The files of the update folder, opened as the program and its updater open them: a regular file
// that only its owner may change, in a folder that only its owner may change; nothing else.
#include "Banc.h"
#include "Outils.h"
#include "platform/Ouverture.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Puts one entry named Korvani in a maj folder of a fresh bench, a different kind for each row,
// and asks two functions about it. FichierDeConfiance only gives a verdict; OuvreDeConfiance must
// give the same one and, when it accepts, leave the file open for reading. A refusal comes with a
// reason, an acceptance with none.
class TestOuverture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deConfiance_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<bool>("accepte");
        QTest::newRow("fichier ordinaire") << "ordinaire" << true;
        QTest::newRow("fichier modifiable par tous") << "fichier ouvert" << false;
        QTest::newRow("dossier modifiable par tous") << "dossier ouvert" << false;
        QTest::newRow("lien") << "lien" << false;
        QTest::newRow("tube") << "tube" << false;
        QTest::newRow("dossier") << "dossier" << false;
        QTest::newRow("absent") << "absent" << false;
    }
    void deConfiance()
    {
        QFETCH(QString, cas);
        QFETCH(bool, accepte);
        Banc b;
        const QString dossier = b.racine() + QStringLiteral("/maj/");
        QVERIFY(QDir().mkpath(dossier));
        const QString fichier = dossier + QStringLiteral("Korvani");
        // The target is an ordinary file, so the link itself is the only ground for refusal.
        if (cas == QLatin1String("lien")) {
            Banc::Ecrit(b.racine() + QStringLiteral("/ailleurs"), "autre programme");
            LIEN_CREE(b.racine() + QStringLiteral("/ailleurs"), fichier);
        } else if (cas == QLatin1String("tube")) {
            TUBE_CREE(fichier);
        } else if (cas == QLatin1String("dossier")) {
            QVERIFY(QDir().mkpath(fichier));
        } else if (cas != QLatin1String("absent")) {
            Banc::Ecrit(fichier, "programme");
        }
        // Rights are widened last, on a complete file, so this row differs from the ordinary one
        // in nothing else.
        if (cas == QLatin1String("fichier ouvert"))
            QVERIFY(OuvreATous(fichier));
        if (cas == QLatin1String("dossier ouvert"))
            QVERIFY(OuvreATous(dossier));

        QString raison;
        QCOMPARE(Plateforme::FichierDeConfiance(dossier, QStringLiteral("Korvani"), &raison), accepte);
        QCOMPARE(raison.isEmpty(), accepte);
        QFile f;
        // Emptied so that the reason checked below comes from the second call and not from the
        // first.
        raison.clear();
        QCOMPARE(Plateforme::OuvreDeConfiance(f, dossier, QStringLiteral("Korvani"), &raison), accepte);
        if (accepte)
            QCOMPARE(f.readAll(), QByteArray("programme"));
        else
            QVERIFY2(!raison.isEmpty() && !f.isOpen(), qPrintable(raison));
    }
};

QTEST_GUILESS_MAIN(TestOuverture)
#include "tst_ouverture.moc"
