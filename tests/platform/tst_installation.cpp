// An installed program: told apart by a folder the user cannot write, it keeps his files in his own
// data folder and is started by its command.
#include "Outils.h"
#include "platform/Installation.h"
#include "platform/Systeme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {
// Read and enter for owner, group and others, 0555 in octal: a folder with these rights can be
// listed and crossed, but an ordinary user can create nothing in it, not even its owner.
const QFile::Permissions kLecture = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::ExeOther;
// The same with write for all three, 0777.
const QFile::Permissions kTous = kLecture | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
}

// Checks how an installed program is told from a build folder, and what follows from it: where its
// files go and which path starts it. Each test has a _data method that fills a table, and QTest
// runs the test once per row, with init before each. Rows that need another identity ask a helper
// first and end there if it answers false. Folders come from a QTemporaryDir made inside the test,
// and the environment is set through local Variable objects.
class TestInstallation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before each row, so a row does not start from a folder fixed by the one
    // before it.
    void init() { Plateforme::DossierProgrammeFixe(QString()); }

    // The rights of the process decide, the super-user's included once he has dropped them.
    void dossierInscriptible_data()
    {
        // The first column picks what is put at the tested path, the second whether the row must
        // run without privileges, the third the expected answer.
        QTest::addColumn<QString>("genre");
        QTest::addColumn<bool>("sansDroits");
        QTest::addColumn<bool>("inscriptible");
        QTest::newRow("le sien") << "ouvert" << false << true;
        QTest::newRow("ouvert à tous, sans droits") << "ouvert" << true << true;
        // Rights are dropped here because root passes over permission bits: to him a 0555 folder
        // is still writable, and the row would fail.
        QTest::newRow("en lecture seule") << "lecture" << true << false;
        // The parent folder is writable in this row and the next, so the answer must come from the
        // path itself: one that names no folder is not writable, even if a folder could be made
        // there.
        QTest::newRow("absent") << "absent" << false << false;
        QTest::newRow("un fichier") << "fichier" << false << false;
    }
    void dossierInscriptible()
    {
        QFETCH(QString, genre);
        QFETCH(bool, sansDroits);
        QFETCH(bool, inscriptible);
        // Asked before the temporary folder exists, so that the identity in force from here on is
        // the one that makes the folder and then tries it.
        if (sansDroits && !CommeUtilisateur())
            return;
        QTemporaryDir d;
        // QTemporaryDir gives its folder owner-only rights; 0755 lets other users cross it to
        // reach the folder under test.
        QVERIFY(QFile::setPermissions(d.path(), kLecture | QFile::WriteOwner));
        const QString dossier = d.path() + QStringLiteral("/programme");
        if (genre == QLatin1String("fichier")) {
            QFile f(dossier);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (genre != QLatin1String("absent")) {
            QVERIFY(QDir().mkpath(dossier));
            // Set explicitly because the rights mkpath gives depend on the process's umask.
            QVERIFY(QFile::setPermissions(dossier, genre == QLatin1String("lecture") ? kLecture : kTous));
        }
        // Kept in a variable and compared last: a failing QCOMPARE returns from the method, and
        // the rights would not be given back.
        const bool vu = Plateforme::DossierInscriptible(dossier);
        // A folder left at 0555 could hinder the clean-up of the temporary folder. Nothing is
        // there to change in the absent row, so the result is ignored.
        QFile::setPermissions(dossier, kTous);
        QCOMPARE(vu, inscriptible);
    }

    // The build folder is the developer's; to a user without rights on it, it is an installed program.
    void programmeInstalle_data()
    {
        QTest::addColumn<bool>("autre");
        QTest::newRow("le développeur") << false;
        QTest::newRow("un autre utilisateur") << true;
    }
    void programmeInstalle()
    {
        QFETCH(bool, autre);
        if (autre && !CommeAutreUtilisateur())
            return;
        // The column is also the expected answer: false for the developer, who can write in the
        // build folder, true for the user who cannot.
        QCOMPARE(Plateforme::ProgrammeInstalle(), autre);
    }

    // The package's folder is an installed program's, whoever runs it, root included (who can write
    // it): root's data then go to his own data folder and he gets no self-update.
    void dansLeDossierDuPaquet_data()
    {
        QTest::addColumn<QString>("dossier"); // @ the test's folder
        QTest::addColumn<bool>("installe");
        QTest::newRow("dossier du paquet") << "/usr/lib/korvani" << true;
        QTest::newRow("avec séparateur") << "/usr/lib/korvani/" << true;
        QTest::newRow("écrit autrement") << "/usr/lib/../lib/korvani" << true;
        QTest::newRow("par un lien") << "@/lien" << true;
        // It begins with the package folder's whole path, so a plain comparison of prefixes would
        // take it for the package's.
        QTest::newRow("nom voisin") << "/usr/lib/korvani-essai" << false;
        QTest::newRow("dossier parent") << "/usr/lib" << false;
        QTest::newRow("dossier à soi") << "@/programme" << false;
    }
    void dansLeDossierDuPaquet()
    {
        QFETCH(QString, dossier);
        QFETCH(bool, installe);
        if (!Freedesktop())
            QSKIP("the package's folder is the Linux build's");
        QTemporaryDir d;
        QVERIFY(QDir().mkpath(d.path() + QStringLiteral("/programme")));
        // A symbolic link can be made even if its target does not exist, so this succeeds on a
        // machine without the package.
        QVERIFY(QFile::link(QStringLiteral("/usr/lib/korvani"), d.path() + QStringLiteral("/lien")));
        // "@/lien" becomes the link inside the temporary folder; the rows with an absolute path
        // hold no @ and stay as they are.
        dossier.replace(QLatin1Char('@'), d.path());
        // isSymLink looks at the link and exists at its target, so the two together mean a link
        // that leads nowhere.
        if (QFileInfo(dossier).isSymLink() && !QFileInfo::exists(dossier))
            QSKIP("the package is not installed here: a link cannot lead to its folder");
        // Compared even when the folder is missing. ProgrammeInstalle, below, is asked only about
        // a real folder, and where false is expected only if this user can write in it: /usr/lib
        // is not the package's, yet to an ordinary user it would count as installed for want of
        // rights.
        QCOMPARE(Plateforme::DossierDuSysteme(dossier), installe);
        // Whoever can write it: the rule alone decides.
        if (QFileInfo(dossier).isDir() && (installe || Plateforme::DossierInscriptible(dossier)))
            QCOMPARE(Plateforme::ProgrammeInstalle(dossier), installe);
    }

    // Under a folder, as Windows tells the programs' folder apart: whole names, case ignored there.
    void dossierDans_data()
    {
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<QString>("parent");
        // True compares with case, false without.
        QTest::addColumn<bool>("casse");
        QTest::addColumn<bool>("dedans");
        QTest::newRow("dessous") << "C:\\Program Files\\Korvani" << "C:\\Program Files" << false << true;
        // The parent itself counts as inside, and a final separator changes nothing.
        QTest::newRow("lui-même, barre finale") << "C:\\Program Files\\" << "C:\\Program Files" << false << true;
        QTest::newRow("autre casse") << "c:\\PROGRAM FILES\\Korvani\\" << "C:\\Program Files" << false << true;
        QTest::newRow("autre casse, sensible") << "/usr/LIB/korvani" << "/usr/lib" << true << false;
        // The parent's text is a prefix of this path, but the name goes on with " (x86)", so it is
        // another folder.
        QTest::newRow("nom qui commence pareil") << "C:\\Program Files (x86)\\Korvani" << "C:\\Program Files" << false << false;
        QTest::newRow("par-utilisateur") << "C:\\Users\\a\\AppData\\Local\\Programs\\Korvani" << "C:\\Program Files" << false
                                         << false;
        // An empty parent holds nothing; taken as a prefix it would match every path.
        QTest::newRow("parent inconnu") << "C:\\Program Files\\Korvani" << "" << false << false;
    }
    void dossierDans()
    {
        QFETCH(QString, dossier);
        QFETCH(QString, parent);
        QFETCH(bool, casse);
        QFETCH(bool, dedans);
        // Windows' separators are plain characters here: compare as Windows would, with its separator.
        dossier.replace(QLatin1Char('\\'), QLatin1Char('/'));
        parent.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QCOMPARE(Plateforme::DossierDans(dossier, parent, casse ? Qt::CaseSensitive : Qt::CaseInsensitive), dedans);
    }

    void dossierDonnees_data()
    {
        // Optional, so that a variable that is not set and one set to nothing are two different
        // rows; both lead to .local/share in the home.
        QTest::addColumn<std::optional<QString>>("xdg");
        QTest::addColumn<QString>("attendu"); // relative to the test's home
        QTest::newRow("XDG_DATA_HOME") << std::optional<QString>(QStringLiteral("@/donnees")) << "/donnees/Korvani/";
        QTest::newRow("terminé par /") << std::optional<QString>(QStringLiteral("@/donnees/")) << "/donnees/Korvani/";
        QTest::newRow("absent") << std::optional<QString>() << "/.local/share/Korvani/";
        QTest::newRow("vide") << std::optional<QString>(QString()) << "/.local/share/Korvani/";
        // A relative path would depend on the current folder, so it is passed over as if the
        // variable were not set.
        QTest::newRow("relatif, donc ignoré") << std::optional<QString>(QStringLiteral("donnees")) << "/.local/share/Korvani/";
    }
    void dossierDonnees()
    {
        QFETCH(std::optional<QString>, xdg);
        QFETCH(QString, attendu);
        if (!Freedesktop())
            QSKIP("the user's data folder is Windows' local application data, not XDG_DATA_HOME");
        QTemporaryDir maison;
        if (xdg)
            xdg->replace(QLatin1Char('@'), maison.path());
        // The home is the empty temporary folder, so the default path falls inside it and the last
        // check can see anything created there.
        const Variable home("HOME", maison.path());
        const Variable donnees("XDG_DATA_HOME", xdg);
        QCOMPARE(Plateforme::DossierDonnees(), maison.path() + attendu);
        // Asking makes nothing: the first start does.
        QVERIFY(QDir(maison.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    // Where the program keeps its files: its own folder, the user's data folder once it is installed,
    // or the folder KORVANI_DOSSIER_PROGRAMME names, whatever the install.
    void dossierProgramme_data()
    {
        QTest::addColumn<bool>("installe");
        QTest::addColumn<bool>("variable");
        // A word for the expected folder, turned into a path in the test, since the temporary
        // folder is not known yet.
        QTest::addColumn<QString>("attendu");
        QTest::newRow("dossier de construction") << false << false << "programme";
        QTest::newRow("installé") << true << false << "donnees";
        QTest::newRow("variable") << false << true << "variable";
        QTest::newRow("installé, variable") << true << true << "variable";
    }
    void dossierProgramme()
    {
        QFETCH(bool, installe);
        QFETCH(bool, variable);
        QFETCH(QString, attendu);
        if (installe && !CommeAutreUtilisateur())
            return;
        QTemporaryDir d;
        // Set in each row, also where it must not be used, so that the three possible answers are
        // three different paths.
        const Variable donnees("XDG_DATA_HOME", d.path() + QStringLiteral("/donnees"));
        const Variable dossier("KORVANI_DOSSIER_PROGRAMME",
                               variable ? std::optional<QString>(d.path() + QStringLiteral("/autre")) : std::nullopt);
        const QString programme = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        const QString vu = Plateforme::DossierProgrammeSysteme();
        // The answer ends with a separator even though the variable is given without one: d/autre
        // is expected back as d/autre/.
        const QString chemin = attendu == QLatin1String("programme") ? programme
                               : attendu == QLatin1String("donnees") ? d.path() + QStringLiteral("/donnees/Korvani/")
                                                                      : d.path() + QStringLiteral("/autre/");
        QCOMPARE(vu, chemin);
    }

    // The session starts the program by the command that leads to it, else by its file.
    void fichierLancement_data()
    {
        QTest::addColumn<QString>("lien");
        QTest::addColumn<bool>("commande");
        QTest::newRow("commande vers le programme") << "programme" << true;
        QTest::newRow("commande vers un autre") << "autre" << false;
        QTest::newRow("pas de commande") << "" << false;
    }
    void fichierLancement()
    {
        QFETCH(QString, lien);
        QFETCH(bool, commande);
        QTemporaryDir d;
        const QString bin = d.path() + QStringLiteral("/bin");
        QVERIFY(QDir().mkpath(bin));
        if (!lien.isEmpty()) {
            // The link leads to the running test program, the one that the command must be
            // recognised as starting.
            QString cible = QCoreApplication::applicationFilePath();
            if (lien == QLatin1String("autre")) {
                cible = d.path() + QStringLiteral("/autre");
                QFile autre(cible);
                QVERIFY(autre.open(QIODevice::WriteOnly));
                autre.write("#!/bin/sh\n");
                autre.close();
                // Made executable, so that the only thing wrong with this command is where it
                // leads.
                QVERIFY(autre.setPermissions(kLecture | QFile::WriteOwner));
            }
            LIEN_CREE(cible, bin + QStringLiteral("/korvani"));
        }
        // The search path is this one folder, so a korvani command installed on the machine cannot
        // be found instead.
        const Variable chemin("PATH", bin);
        // The path of the link is expected, not the file that it leads to.
        QCOMPARE(Plateforme::FichierLancement(),
                 commande ? bin + QStringLiteral("/korvani") : Plateforme::FichierProgramme());
    }
};

// Supplies the QCoreApplication that applicationDirPath and applicationFilePath need, without a
// display.
QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
