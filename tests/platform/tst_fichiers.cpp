// The listing of a folder's plain files that each poll makes of the inbox.
#include "Outils.h"
#include "platform/Fichiers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Plateforme;

namespace {
enum class Genre { Fichier, Vide, Dossier, Lien, LienCasse, LienDossier, Tube };

bool Ecrit(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// One entry of that kind named `nom` in `d`; its targets, when it has any, go to `dehors`.
bool Cree(const QString &d, const QString &dehors, Genre genre, const QString &nom)
{
    const QString c = d + QLatin1Char('/') + nom;
    switch (genre) {
    case Genre::Fichier: return Ecrit(c, "Bonjour");
    case Genre::Vide: return Ecrit(c, QByteArray());
    case Genre::Dossier: return QDir().mkdir(c);
    case Genre::Lien: return Ecrit(dehors + QStringLiteral("/cible"), "x") && LienCree(dehors + QStringLiteral("/cible"), c);
    case Genre::LienCasse: return LienCree(dehors + QStringLiteral("/absente"), c);
    case Genre::LienDossier: return LienCree(dehors, c);
    case Genre::Tube: return TubeCree(c);
    }
    return false;
}
}
Q_DECLARE_METATYPE(Genre)

class TestFichiers : public QObject
{
    Q_OBJECT
private slots:
    // Each kind of entry alone in the folder: listed, under its own name, or left out.
    void uneEntree_data()
    {
        QTest::addColumn<Genre>("genre");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("liste");
        QTest::newRow("message") << Genre::Fichier << QStringLiteral("IAB.001") << true;
        QTest::newRow("empty file") << Genre::Vide << QStringLiteral("IAB.002") << true;
        QTest::newRow("accented name") << Genre::Fichier << QStringLiteral("Réunion été.txt") << true;
        QTest::newRow("spaces and case") << Genre::Fichier << QStringLiteral("  Fichier.Doc ") << true;
        QTest::newRow("hidden file") << Genre::Fichier << QStringLiteral(".korvani-copie") << false;
        QTest::newRow("folder") << Genre::Dossier << QStringLiteral("AB") << false;
        if (LiensPossibles()) {
            QTest::newRow("link to a file") << Genre::Lien << QStringLiteral("IAB.003") << false;
            QTest::newRow("broken link") << Genre::LienCasse << QStringLiteral("IAB.004") << false;
            QTest::newRow("link to a folder") << Genre::LienDossier << QStringLiteral("IAB.005") << false;
        }
        if (TubesPossibles())
            QTest::newRow("pipe") << Genre::Tube << QStringLiteral("IAB.006") << false;
    }
    void uneEntree()
    {
        QFETCH(Genre, genre);
        QFETCH(QString, nom);
        QFETCH(bool, liste);
        QTemporaryDir d, dehors;
        QVERIFY(Cree(d.path(), dehors.path(), genre, nom));
        QCOMPARE(FichiersDuDossier(d.path()), liste ? QStringList{nom} : QStringList{});
        // With a separator at the end, as the program's folders are written.
        QCOMPARE(FichiersDuDossier(d.path() + QLatin1Char('/')), liste ? QStringList{nom} : QStringList{});
    }

    // A folder of every kind at once lists what QDir lists of its plain files, no more, no less.
    void commeQDir()
    {
        QTemporaryDir d, dehors;
        QList<Genre> genres{Genre::Fichier, Genre::Vide, Genre::Dossier};
        if (LiensPossibles())
            genres << Genre::Lien << Genre::LienCasse << Genre::LienDossier;
        if (TubesPossibles())
            genres << Genre::Tube;
        for (Genre g : genres)
            for (int i = 0; i < 40; ++i)
                QVERIFY(Cree(d.path(), dehors.path(), g, QStringLiteral("I%1.%2").arg(int(g)).arg(i, 3, 10, QLatin1Char('0'))));
        for (int i = 0; i < 10; ++i)
            QVERIFY(Cree(d.path(), dehors.path(), Genre::Fichier, QStringLiteral(".cache%1").arg(i)));
        QStringList obtenus = FichiersDuDossier(d.path());
        obtenus.sort();
        const QStringList attendus =
            QDir(d.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        QCOMPARE(attendus.size(), 80);
        QCOMPARE(obtenus, attendus);
    }

    // A folder that is not there, a file, no name at all: no name.
    void illisible()
    {
        QTemporaryDir d;
        QVERIFY(Ecrit(d.path() + QStringLiteral("/f"), "x"));
        QVERIFY(FichiersDuDossier(d.path() + QStringLiteral("/absent")).isEmpty());
        QVERIFY(FichiersDuDossier(d.path() + QStringLiteral("/f")).isEmpty());
        QVERIFY(FichiersDuDossier(QString()).isEmpty());
    }

    // A folder that may be entered but not read: no name, and no crash.
    void sansDroitDeLire()
    {
        if (!CommeUtilisateur())
            return;
        QTemporaryDir d;
        QVERIFY(Ecrit(d.path() + QStringLiteral("/IAB.001"), "x"));
        QVERIFY(QFile::setPermissions(d.path(), QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(FichiersDuDossier(d.path()).isEmpty());
        QVERIFY(QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(FichiersDuDossier(d.path()), QStringList{QStringLiteral("IAB.001")});
    }
};

QTEST_GUILESS_MAIN(TestFichiers)
#include "tst_fichiers.moc"
