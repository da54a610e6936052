// Programs started as the system starts them: the command line cut as a shell would, never run by
// one; started and left to run, or waited for; the system's words when a start fails.
#include "platform/Processus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#ifdef KORVANI_ESSAIS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Plateforme;

namespace {
// A script that writes each of its arguments on a line of the file named first, `attente` seconds
// after it started.
QString Script(const QString &dossier, const QString &nom, const QString &attente = QStringLiteral("0"))
{
    const QString chemin = dossier + QLatin1Char('/') + nom;
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The first argument is taken off as the output file, and the others are written after the
    // sleep, one per line. The quotes around $a keep a word with spaces on its line. The closing
    // "fin" shows that the script reached its end: the single argument "un" gives the lines "un"
    // and "fin".
    f.write("#!/bin/sh\nsortie=\"$1\"\nshift\nsleep " + attente.toLatin1() +
            "\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$sortie\"; done\necho fin >> \"$sortie\"\n");
    // Closed before it is run: Linux refuses to execute a file that is still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return chemin;
}

QStringList Lignes(const QString &chemin)
{
    QFile f(chemin);
    // A file not there yet gives an empty list, so a caller can poll until the script has written
    // it.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The text ends with a line break, so "a\nfin\n" splits into "a", "fin" and an empty piece,
    // which is dropped.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Asked while running and not while compiling, so init can skip the cases on Windows.
bool Windows() { return QSysInfo::productType() == QLatin1String("windows"); }
}

// Checks the cutting of a command line, then the two ways to start it: ProgrammeDemarre, which
// leaves the program running, and ProgrammeExecute, which waits for its end. The started programs
// are small shell scripts that report through a file, since what they received can only be seen
// from what they write.
class TestProcessus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A skip in init keeps the body of the test from running.
        if (Windows())
            QSKIP("these cases are the rules of a POSIX shell");
    }

    // The words of a POSIX shell, nothing expanded.
    void decoupe_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("sans paramètres, l'espace final") << "/bin/prog " << "/bin/prog" << QStringList();
        QTest::newRow("blancs multiples et tabulation") << "  prog  a\tb " << "prog" << QStringList{"a", "b"};
        QTest::newRow("guillemets doubles") << "prog \"deux mots\" x" << "prog" << QStringList{"deux mots", "x"};
        // Quoted pieces that touch make one word, so 'l''été' gives lété, while '' alone is an
        // empty argument that must not be lost.
        QTest::newRow("apostrophes") << "prog 'l''été' ''" << "prog" << QStringList{"lété", ""};
        QTest::newRow("barre oblique inverse") << "prog deux\\ mots \\\"x\\\"" << "prog" << QStringList{"deux mots", "\"x\""};
        QTest::newRow("échappements entre guillemets") << "prog \"a\\\"b\\\\c\\d$\"" << "prog" << QStringList{"a\"b\\c\\d$"};
        // Bare, double-quoted and single-quoted pieces join into one word while nothing separates
        // them: a, then "b c", then 'd' make "ab cd".
        QTest::newRow("mots collés") << "prog a\"b c\"'d'" << "prog" << QStringList{"ab cd"};
        QTest::newRow("rien n'est développé")
            << "prog $HOME `id` $(id) *.txt ~ ; rm -rf x | y > z && w" << "prog"
            << QStringList{"$HOME", "`id`", "$(id)", "*.txt", "~", ";", "rm", "-rf", "x", "|", "y", ">", "z", "&&", "w"};
        QTest::newRow("programme entre guillemets") << "\"/opt/mon prog\" -v" << "/opt/mon prog" << QStringList{"-v"};
    }
    void decoupe()
    {
        QFETCH(QString, ligne);
        QFETCH(QString, programme);
        QFETCH(QStringList, arguments);
        const LigneDeCommande l = CommandeDecoupe(ligne);
        // Checked first, so that a refused line fails with its reason and not with a difference in
        // the words.
        QVERIFY2(l.Valide, qPrintable(l.Erreur));
        QCOMPARE(l.Programme, programme);
        QCOMPARE(l.Arguments, arguments);
    }

    void decoupeRefusee_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("erreur");
        // Blanks alone name no program, which is told as the system's "no such file" error.
        QTest::newRow("vide") << "   " << qt_error_string(ENOENT);
        QTest::newRow("guillemet ouvert") << "prog \"a b" << "Guillemet non fermé dans la ligne de commande.";
        QTest::newRow("apostrophe ouverte") << "prog 'a b" << "Apostrophe non fermée dans la ligne de commande.";
    }
    void decoupeRefusee()
    {
        QFETCH(QString, ligne);
        QFETCH(QString, erreur);
        const LigneDeCommande l = CommandeDecoupe(ligne);
        QVERIFY(!l.Valide);
        QCOMPARE(l.Erreur, erreur);
        // The start must refuse the line with the very message of the cutting.
        const Lancement r = ProgrammeDemarre(ligne, 1);
        QVERIFY(!r.Reussi);
        QCOMPARE(r.Erreur, erreur);
    }

    // A path picked in the file box holds spaces and no quotes: like CreateProcess, the shortest
    // run of words that names a file is the program.
    void cheminAvecEspaces()
    {
        QTemporaryDir d;
        QVERIFY(QDir().mkpath(d.path() + "/Mes scripts/très utiles"));
        // Three spaces in the path make four runs to try: up to "Mes", then "très", then "sauve",
        // and only the run up to "tout.sh" names a file. The script must exist before the line is
        // cut, because the cutting depends on what is on the disk.
        const QString script = Script(d.path() + "/Mes scripts/très utiles", "sauve tout.sh");
        const QString sortie = d.path() + "/sortie";
        const LigneDeCommande l = CommandeDecoupe(script + " " + sortie + " un");
        QVERIFY(l.Valide);
        QCOMPARE(l.Programme, script);
        QCOMPARE(l.Arguments, (QStringList{sortie, "un"}));
        const Lancement r = ProgrammeExecute(script + " " + sortie + " un", 1);
        QVERIFY2(r.Reussi, qPrintable(r.Erreur));
        QCOMPARE(Lignes(sortie), (QStringList{"un", "fin"}));
    }

    // Left to run: the start returns at once, the program goes on and does its work.
    void demarreSansAttendre()
    {
        QTemporaryDir d;
        const QString script = Script(d.path(), "lent.sh", "1");
        const QString sortie = d.path() + "/sortie";
        QElapsedTimer t;
        t.start();
        // In a shell the semicolon would end the command and touch would create the file pirate.
        // Here all of it must reach the script as plain arguments.
        const Lancement r = ProgrammeDemarre(script + " " + sortie + " \"deux mots\" ; touch " + d.path() + "/pirate", 4);
        QVERIFY2(r.Reussi, qPrintable(r.Erreur));
        QVERIFY(r.Processus > 0);
        // The limit lies below the script's sleep of one second, so a start that waited for the
        // end would exceed it.
        QVERIFY(t.elapsed() < 900); // the script sleeps one second before it writes
        QVERIFY(!QFileInfo::exists(sortie));
        // Polled for up to ten seconds. Once "fin" is there the script is done, so the missing
        // pirate file, checked next, is final.
        QTRY_COMPARE_WITH_TIMEOUT(Lignes(sortie), (QStringList{"deux mots", ";", "touch", d.path() + "/pirate", "fin"}), 10000);
        QVERIFY(!QFileInfo::exists(d.path() + "/pirate"));
    }

    // Waited for: it returns once the program has ended, with its process's identifier.
    void attend()
    {
        QTemporaryDir d;
        const QString script = Script(d.path(), "lent.sh", "0.5");
        const QString sortie = d.path() + "/sortie";
        const Lancement r = ProgrammeExecute(script + " '" + sortie + "' a", 1);
        QVERIFY2(r.Reussi, qPrintable(r.Erreur));
        QVERIFY(r.Processus > 0);
        // Read at once, without polling: had the call returned before the end of the half-second
        // sleep, the file would not be there.
        QCOMPARE(Lignes(sortie), (QStringList{"a", "fin"}));
    }

#ifdef KORVANI_ESSAIS_UNIX
    // The program gets standard input, output and error and nothing else of ours, even what this
    // process holds without close-on-exec (a launcher's pipe, a file a library opened).
    void descripteurs_data()
    {
        QTest::addColumn<bool>("attendre");
        QTest::newRow("attendu") << true;
        QTest::newRow("laissé à lui-même") << false;
    }
    void descripteurs()
    {
        QFETCH(bool, attendre);
        QTemporaryDir d;
        const QString script = d.path() + "/fd.sh";
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The list is written under a temporary name and then renamed, so the file appears under
        // its final name only when it is complete; the loop below relies on that.
        f.write("#!/bin/sh\nfor f in /proc/$$/fd/*; do echo \"${f##*/}\"; done > \"$1.part\"\nmv \"$1.part\" \"$1\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto liste = [&](const QString &nom) {
            const QString sortie = d.path() + QLatin1Char('/') + nom;
            const Lancement r = attendre ? ProgrammeExecute(script + " " + sortie, 1) : ProgrammeDemarre(script + " " + sortie, 1);
            // The error takes the place of the list, so a failed start shows up in the comparison.
            if (!r.Reussi)
                return QStringList{r.Erreur};
            QElapsedTimer t;
            t.start();
            // Matters when the program was left to run: its file may come later. The twenty
            // seconds keep a script that never answers from blocking the test.
            while (!QFileInfo::exists(sortie) && t.elapsed() < 20000)
                QTest::qWait(20);
            return Lignes(sortie);
        };
        // The reference is taken before anything extra is opened. The shell may hold descriptors
        // of its own beyond 0, 1 and 2, so the second list is compared with this one and not with
        // a fixed set.
        const QStringList propre = liste("propre");
        QVERIFY(propre.contains("0") && propre.contains("1") && propre.contains("2"));

        // Neither pipe nor this open sets close-on-exec, so a plain fork and exec would hand all
        // three descriptors to the script.
        int tube[2];
        QVERIFY(::pipe(tube) == 0);
        const int fichier = ::open(QFile::encodeName(script).constData(), O_RDONLY);
        QVERIFY(fichier >= 0);
        const QStringList vu = liste("tenus");
        ::close(tube[0]);
        ::close(tube[1]);
        ::close(fichier);
        for (int fd : {tube[0], tube[1], fichier})
            QVERIFY2(!vu.contains(QString::number(fd)), qPrintable(vu.join(' ')));
        QCOMPARE(vu, propre);
    }
#endif

    // What cannot be started is told in the system's own words.
    void echec_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("erreur");
        QTest::newRow("absent") << "absent" << ENOENT;
        // The empty name stands for a bare command, looked up in PATH and not at a given path.
        QTest::newRow("absent du PATH") << "" << ENOENT;
        // The file exists but was made without the execute right, so the system answers
        // "permission denied" and not "no such file".
        QTest::newRow("non exécutable") << "texte" << EACCES;
        QTest::newRow("un dossier") << "dossier" << EACCES;
    }
    void echec()
    {
        QFETCH(QString, nom);
        QFETCH(int, erreur);
        QTemporaryDir d;
        QFile texte(d.path() + "/texte");
        QVERIFY(texte.open(QIODevice::WriteOnly));
        texte.write("rien\n");
        texte.close();
        QVERIFY(QDir().mkpath(d.path() + "/dossier"));
        const QString commande = nom.isEmpty() ? QStringLiteral("korvani-aucun-programme-de-ce-nom -x") : d.path() + "/" + nom + " -x";
        // Both ways of starting must fail with the same message.
        for (const Lancement &r : {ProgrammeDemarre(commande, 1), ProgrammeExecute(commande, 1)}) {
            QVERIFY(!r.Reussi);
            QCOMPARE(r.Erreur, qt_error_string(erreur));
        }
    }

    void executable()
    {
        QTemporaryDir d;
        const QString script = Script(d.path(), "prog");
        QVERIFY(ProgrammeExecutable(script));
        // The same file loses only its execute right, so that right alone changes the answer.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(!ProgrammeExecutable(script));
        // A folder usually has execute bits too, which there mean the right to cross it; they must
        // not make it a program.
        QVERIFY(!ProgrammeExecutable(d.path()));
        QVERIFY(!ProgrammeExecutable(d.path() + "/absent"));
    }
};

QTEST_GUILESS_MAIN(TestProcessus)
#include "tst_processus.moc"
