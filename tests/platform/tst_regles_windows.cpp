// How Windows reads a command line and which names it keeps: the rules the Windows files apply,
// checked on every system.
#include "platform/ReglesWindows.h"

#include <QTest>

using namespace Plateforme;

// Runs two functions over Qt Test data tables: CommandeDecoupeWindows, which cuts a command line
// into a program and its arguments, and NomSystemeWindows, which tells whether a name is reserved.
// A slot ending in _data fills the rows, and the slot of the same name runs once per row, fetching
// the columns by name. Refused lines have a table of their own, since they leave no program or
// arguments to compare.
class TestReglesWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The program as CreateProcess finds it, the arguments as the C runtime cuts them.
    void decoupe_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("programme seul, blancs autour") << " \tC:\\Outils\\prog.exe  " << "C:\\Outils\\prog.exe" << QStringList();
        QTest::newRow("programme entre guillemets, barres gardées")
            << "\"C:\\Program Files\\Mon prog\\p.exe\" -v" << "C:\\Program Files\\Mon prog\\p.exe" << QStringList{"-v"};
        // The closing quote ends the program even with no blank after it; inside an argument it
        // would only end the quoted part, as a"b c"d gives ab cd.
        QTest::newRow("programme collé à son premier argument") << "\"p.exe\"a b" << "p.exe" << QStringList{"a", "b"};
        QTest::newRow("guillemet du programme jamais fermé") << "\"C:\\a b\\p.exe" << "C:\\a b\\p.exe" << QStringList();
        QTest::newRow("blancs entre guillemets") << "p.exe \"deux mots\"\t\"trois  mots là\"" << "p.exe"
                                                << QStringList{"deux mots", "trois  mots là"};
        QTest::newRow("argument vide") << "p.exe \"\" x" << "p.exe" << QStringList{"", "x"};
        QTest::newRow("barres sans guillemet, telles quelles") << "p.exe C:\\a\\\\b\\" << "p.exe" << QStringList{"C:\\a\\\\b\\"};
        QTest::newRow("barre puis guillemet échappé") << "p.exe a\\\"b" << "p.exe" << QStringList{"a\"b"};
        // Two backslashes before a quote give one, and the quote still delimits: here it closes
        // the argument, so x stands apart.
        QTest::newRow("deux barres puis guillemet ouvrant") << "p.exe \"C:\\dossier\\\\\" x" << "p.exe"
                                                           << QStringList{"C:\\dossier\\", "x"};
        // Of the three backslashes, the first two give one and the third escapes the quote: a\"b.
        QTest::newRow("trois barres puis guillemet") << "p.exe a\\\\\\\"b" << "p.exe" << QStringList{"a\\\"b"};
        // A doubled quote inside quotes gives one quote and the quoted part goes on, so the blanks
        // after it do not cut.
        QTest::newRow("deux guillemets entre guillemets") << "p.exe \"un \"\"mot\"\" cité\"" << "p.exe"
                                                         << QStringList{"un \"mot\" cité"};
        QTest::newRow("mots collés aux guillemets") << "p.exe a\"b c\"d" << "p.exe" << QStringList{"ab cd"};
        QTest::newRow("guillemet jamais fermé") << "p.exe \"a b" << "p.exe" << QStringList{"a b"};
        QTest::newRow("rien n'est développé") << "p.exe %PATH% *.txt & del x" << "p.exe"
                                             << QStringList{"%PATH%", "*.txt", "&", "del", "x"};
    }
    void decoupe()
    {
        QFETCH(QString, ligne);
        QFETCH(QString, programme);
        QFETCH(QStringList, arguments);
        const LigneDeCommande l = CommandeDecoupeWindows(ligne);
        // QVERIFY leaves the slot on failure, so a refused line is never compared further.
        QVERIFY(l.Valide);
        QCOMPARE(l.Programme, programme);
        QCOMPARE(l.Arguments, arguments);
    }

    void sansProgramme_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::newRow("vide") << "";
        QTest::newRow("blancs") << " \t ";
        // An empty program is refused even when an argument follows, whereas an empty argument is
        // kept.
        QTest::newRow("guillemets vides") << "\"\" a";
    }
    void sansProgramme()
    {
        QFETCH(QString, ligne);
        QVERIFY(!CommandeDecoupeWindows(ligne).Valide);
    }

    void nomSysteme_data()
    {
        QTest::addColumn<QString>("nom");
        // True when Windows would not keep the name as written.
        QTest::addColumn<bool>("reserve");
        QTest::newRow("initiales") << "AB" << false;
        QTest::newRow("point au milieu") << "a.b" << false;
        QTest::newRow("appareil") << "CON" << true;
        // Case and extension do not matter: the part before the dot is what names the device.
        QTest::newRow("appareil en minuscules, extension") << "nul.txt" << true;
        QTest::newRow("port") << "COM9" << true;
        QTest::newRow("port zéro") << "LPT0" << false;
        QTest::newRow("nom plus long qu'un appareil") << "CONSOLE" << false;
        // Windows drops a final dot or space, so "ab." would end up as "ab".
        QTest::newRow("point final") << "ab." << true;
        QTest::newRow("espace final") << "ab " << true;
        QTest::newRow("étoile") << "a*b" << true;
        QTest::newRow("guillemet") << "a\"b" << true;
        QTest::newRow("chevron") << "a<b" << true;
        QTest::newRow("barre verticale") << "a|b" << true;
        QTest::newRow("point d'interrogation") << "a?" << true;
    }
    void nomSysteme()
    {
        QFETCH(QString, nom);
        QFETCH(bool, reserve);
        QCOMPARE(NomSystemeWindows(nom), reserve);
    }
};

// Needs no display: this main creates a QCoreApplication only.
QTEST_GUILESS_MAIN(TestReglesWindows)
#include "tst_regles_windows.moc"
