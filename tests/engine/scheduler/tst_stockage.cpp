// The two "Automatismes.dat" files: what a round trip keeps and loses, how lines of other hands are
// read, the bytes written, the mailbox's file read safely, and the line of the scheduler's list.
#include "ActionsBanc.h"
#include "Banc.h"
#include "engine/common/Dates.h"
#include "engine/core/Session.h"
#include "engine/scheduler/Automatismes.h"
#include "engine/scheduler/AutomatismesFichiers.h"
#include "Fiches.h"
#include "Outils.h"

#include <QDir>
#include <QFile>
#include <QTest>


using namespace Noyau;
using Noyau::Secondes;

// QTest keeps table columns in QVariants, so both structs must be declared as metatypes before
// addColumn and QFETCH can carry them. The macro belongs at global scope, hence the qualified
// names.
Q_DECLARE_METATYPE(Noyau::Automatisme)
Q_DECLARE_METATYPE(Noyau::Suggestion)

namespace {
// A delay after the start, as the record holds it.

// Every field, moments on the wall clock (0 however written), for comparisons that say what differs.
QString Texte(const Automatisme &a)
{
    // Each arg call fills the lowest numbers still open, so the order of the chain must follow the
    // order of the numbers. The two-string form fills %1 and %2 in one pass, so a "%2" inside the
    // program's name is not taken for a place to fill.
    return QStringLiteral("«%1» «%2» fenêtre %3 code %4 %5 échéance %6 fait %7 max %8")
        .arg(a.Programme, a.Parametres)
        .arg(a.Fenetre)
        .arg(a.Repetition, a.Actif ? QStringLiteral("actif") : QStringLiteral("inactif"))
        .arg(Secondes(a.Echeance))
        .arg(Secondes(a.DerniereExecution))
        .arg(Secondes(a.DelaiMaximum));
}

// The same idea for a suggestion: one string holding each compared value, so a failed comparison
// prints both rows whole and the differing field can be spotted.
QString Texte(const Suggestion &s)
{
    // Here the start delay comes before the limit, as in S below; the file has them the other way
    // round.
    return QStringLiteral("«%1» «%2» «%3» code «%4» fenêtre %5 démarrage %6 max %7")
        .arg(s.Description, s.Programme, s.Parametres, s.Repetition)
        .arg(s.Fenetre)
        .arg(Secondes(s.DelaiDemarrage))
        .arg(Secondes(s.DelaiMaximum));
}

// The last two arguments are both QTime, so the compiler will not notice a swap: the start delay
// comes first, then the limit.
Suggestion S(const QString &description, const QString &programme, const QString &parametres, const QString &code,
             qint16 fenetre, const QTime &demarrage, const QTime &max)
{
    return SuggestionFaite(description, programme, parametres, code, fenetre, demarrage, max);
}

// The byte tables spell this path out again in their expected lines, so the two must change
// together.
const QString kCalc = QStringLiteral("C:\\WINDOWS\\CALC.EXE");
}

// Row 0 of both tables is a placeholder and real entries start at 1, which is why one loaded entry
// gives a size of 2 throughout. The tables are globals, so each test makes its own Banc before
// touching them.
class TestStockage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Written and read back, an action keeps every field but these: the seconds of the due time,
    // of the last run and of the délai maximum, an "l" that comes back "L", an inactive action's
    // due time (it has none), and a tab or a line break, which would cut the line, made a space.
    void allerRetour_data()
    {
        // The first column is what goes into the table, the second what must come out after a save
        // and a load. Rows where the two are equal lose nothing.
        QTest::addColumn<Automatisme>("ecrit");
        QTest::addColumn<Automatisme>("lu");
        // The arguments run: target, code, active, due time, last run, longest delay, then window
        // and parameters. The line in the file has another order, with parameters and window right
        // after the target.
        const Automatisme calc = Action(kCalc, "J", true, M(1996, 10, 1, 8, 30), M(1996, 9, 30, 8, 30), QTime(0, 15));
        QTest::newRow("l'exemple") << calc << calc;
        // Seconds are cut off, not rounded: a last run at 08:30:59 comes back as 08:30, so the
        // plain example serves as the expected value.
        QTest::newRow("secondes perdues") << Action(kCalc, "J", true, M(1996, 10, 1, 8, 30, 45), M(1996, 9, 30, 8, 30, 59),
                                                    QTime(0, 15, 30))
                                          << calc;
        // A launch action stores a delay where the others store a date and time. It is written as
        // hours, minutes and seconds, so the 7 seconds of 00:05:07 survive.
        QTest::newRow("« l » revient « L », le délai garde ses secondes")
            << Action("/usr/bin/courrier", "l", true, D(0, 5, 7), M(1997, 12, 24, 14, 0))
            << Action("/usr/bin/courrier", "L", true, D(0, 5, 7), M(1997, 12, 24, 14, 0));
        // Texte shows a zero delay and an absent moment as the same number, so this row accepts
        // either form from the reader.
        QTest::newRow("délai de démarrage nul")
            << Action("/usr/bin/x", "L", true, D(0, 0, 0)) << Action("/usr/bin/x", "L", true, QDateTime());
        // The due time is the one thing lost here: its two fields are left empty for an inactive
        // action, while the last run and the 30-minute limit are written as usual.
        QTest::newRow("inactif : ni échéance, délai maximum gardé")
            << Action(kCalc, "S", false, M(1997, 1, 2, 3, 4), M(1996, 9, 30, 8, 30), QTime(0, 30))
            << Action(kCalc, "S", false, QDateTime(), M(1996, 9, 30, 8, 30), QTime(0, 30));
        // An action before shutdown has no due time, yet it must come back active. This row also
        // carries a window and parameters other than the defaults.
        QTest::newRow("avant arrêt") << Action("/usr/bin/sauve", "A", true, QDateTime(), QDateTime(), QTime(0, 0), 6, "--tout -v")
                                     << Action("/usr/bin/sauve", "A", true, QDateTime(), QDateTime(), QTime(0, 0), 6,
                                               "--tout -v");
        // The quotes belong to the value: a target that begins with one is a reminder, not a
        // program. If they were lost on the way, the text would come back as a program to run.
        QTest::newRow("rappel entre guillemets") << Action("\"Penser au café\"", "U", true, M(2030, 12, 25, 9, 0))
                                                 << Action("\"Penser au café\"", "U", true, M(2030, 12, 25, 9, 0));
        // The doubled quotes are already in the value in memory. Reading must undo just the
        // doubling added by writing, and not fold these as well.
        QTest::newRow("guillemets au-dedans") << Action("\"Il a dit \"\"oui\"\"\"", "O", true, M(1998, 1, 5, 7, 0))
                                              << Action("\"Il a dit \"\"oui\"\"\"", "O", true, M(1998, 1, 5, 7, 0));
        // Written bare, these two characters would read back as an empty quoted field, so the
        // writer has to quote them like any other text holding a quote.
        QTest::newRow("deux guillemets seuls")
            << Action("\"\"", "U", true, M(1998, 1, 5, 7, 0)) << Action("\"\"", "U", true, M(1998, 1, 5, 7, 0));
        // A lone opening quote must not make the reader run on across the tabs in search of its
        // partner.
        QTest::newRow("rappel sans guillemet final")
            << Action("\"Penser", "U", true, M(1998, 1, 5, 7, 0)) << Action("\"Penser", "U", true, M(1998, 1, 5, 7, 0));
        QTest::newRow("paramètre entre guillemets") << Action("/usr/bin/lire", "J", true, M(1998, 1, 5, 7, 0), QDateTime(),
                                                              QTime(0, 0), 3, "\"/home/al/mon fichier.txt\"")
                                                    << Action("/usr/bin/lire", "J", true, M(1998, 1, 5, 7, 0), QDateTime(),
                                                              QTime(0, 0), 3, "\"/home/al/mon fichier.txt\"");
        QTest::newRow("accents de la page de code") << Action("/home/élodie/café ôté.sh", "J", true, M(1998, 1, 5, 7, 0))
                                                    << Action("/home/élodie/café ôté.sh", "J", true, M(1998, 1, 5, 7, 0));
        // What the code page cannot hold is written in UTF-8 on its line, and read back so.
        QTest::newRow("hors de la page de code") << Action("/home/łódź/✓.sh", "J", true, M(1998, 1, 5, 7, 0), QDateTime(),
                                                            QTime(0, 0), 1, "Привет мир")
                                                 << Action("/home/łódź/✓.sh", "J", true, M(1998, 1, 5, 7, 0), QDateTime(),
                                                            QTime(0, 0), 1, "Привет мир");
        // One space replaces each character, so the pair "\r\n" between x and y becomes two
        // spaces.
        QTest::newRow("tabulation et saut de ligne")
            << Action("/usr/bin/a\tb", "J", true, M(1998, 1, 5, 7, 0), QDateTime(), QTime(0, 0), 1, "x\r\ny")
            << Action("/usr/bin/a b", "J", true, M(1998, 1, 5, 7, 0), QDateTime(), QTime(0, 0), 1, "x  y");
        // The window number is carried as it is, with no clamping to known styles, even when
        // negative.
        QTest::newRow("fenêtre hors des cinq styles")
            << Action("/usr/bin/x", "U", true, M(1998, 1, 5, 7, 0), QDateTime(), QTime(0, 0), -3)
            << Action("/usr/bin/x", "U", true, M(1998, 1, 5, 7, 0), QDateTime(), QTime(0, 0), -3);
    }
    void allerRetour()
    {
        QFETCH(Automatisme, ecrit);
        QFETCH(Automatisme, lu);
        Banc b;
        TableAutomatismes.append(ecrit);
        QVERIFY(AutomatismesSauve());
        AutomatismesCharge();
        // Two rows stood in the table before the load, and two must stand after it: loading
        // replaces the rows. If it added to them, the size would be 3.
        QCOMPARE(TableAutomatismes.size(), 2);
        QCOMPARE(Texte(TableAutomatismes.at(1)), Texte(lu));
        BANC_BOITES_VERIFIE(b);
    }

    // The bytes of the user's file.
    void octets_data()
    {
        QTest::addColumn<Automatisme>("action");
        QTest::addColumn<QByteArray>("ligne");
        // Ten fields parted by tabs: target, parameters, window, code, active (-1 or 0), due date,
        // due time, date and time of the last run, longest delay. Days and months have two digits,
        // years four, and the line ends with CR LF.
        QTest::newRow("l'exemple") << Action(kCalc, "J", true, M(1996, 10, 1, 8, 30), M(1996, 9, 30, 8, 30), QTime(0, 15))
                                   << QByteArray(
                                          "C:\\WINDOWS\\CALC.EXE\t\t1\tJ\t-1\t01.10.1996\t08:30\t30.09.1996\t08:30\t00:15\r\n");
        // A missing moment is written as 30.12.1899 00:00, for the due time of this active action
        // as for a last run that never took place.
        QTest::newRow("avant arrêt actif") << Action("/usr/bin/sauve", "A", true, QDateTime())
                                           << QByteArray(
                                                  "/usr/bin/sauve\t\t1\tA\t-1\t30.12.1899\t00:00\t30.12.1899\t00:00\t00:00\r\n");
        // The action does have a due time in memory, but being inactive it gets two empty fields.
        // The last run still gets its zero date.
        QTest::newRow("inactif") << Action(kCalc, "J", false, M(1996, 10, 1, 8, 30))
                                 << QByteArray("C:\\WINDOWS\\CALC.EXE\t\t1\tJ\t0\t\t\t30.12.1899\t00:00\t00:00\r\n");
        // The code is put in capitals on writing. The date field stays empty and the delay of five
        // minutes goes in the time field, with its seconds.
        QTest::newRow("au lancement") << Action("/usr/bin/courrier", "l", true, D(0, 5, 0), QDateTime(), QTime(0, 0), 2)
                                      << QByteArray("/usr/bin/courrier\t\t2\tL\t-1\t\t00:05:00\t30.12.1899\t00:00\t00:00\r\n");
        // The field is wrapped in quotes and each quote inside is doubled, which makes three at
        // either end. The é is a single byte, E9, since the code page can hold the whole line.
        QTest::newRow("rappel")
            << Action("\"Penser au café\"", "U", true, M(2030, 12, 25, 9, 0))
            << QByteArray("\"\"\"Penser au caf\xe9\"\"\"\t\t1\tU\t-1\t25.12.2030\t09:00\t30.12.1899\t00:00\t00:00\r\n");
    }
    void octets()
    {
        QFETCH(Automatisme, action);
        QFETCH(QByteArray, ligne);
        Banc b;
        TableAutomatismes.append(action);
        // Blank targets are rows on their way out: never written.
        TableAutomatismes.append(Action(QString(), "J", true, M(1996, 10, 1, 8, 30)));
        TableAutomatismes.append(Action("   ", "U", true, M(1996, 10, 1, 8, 30)));
        QVERIFY(AutomatismesSauve());
        // The whole file is compared, so this also proves that no header is written and that the
        // two blank targets, one empty and one of three spaces, left no line.
        QCOMPARE(Banc::Lit(b.programme() + "Automatismes.dat"), ligne);
    }

    // Lines as other programs, older versions or people left them.
    void lecture_data()
    {
        QTest::addColumn<QByteArray>("ligne");
        QTest::addColumn<Automatisme>("lu");
        // The line stops after the ninth field; the missing longest delay reads as zero and the
        // action stays active.
        QTest::newRow("champ 10 absent") << QByteArray("/x\t\t1\tJ\t-1\t01.10.1996\t08:30\t30.09.1996\t08:30")
                                         << Action("/x", "J", true, M(1996, 10, 1, 8, 30), M(1996, 9, 30, 8, 30));
        QTest::newRow("champ 10 blanc") << QByteArray("/x\t\t1\tJ\t-1\t01.10.1996\t08:30\t30.09.1996\t08:30\t   ")
                                        << Action("/x", "J", true, M(1996, 10, 1, 8, 30), M(1996, 9, 30, 8, 30));
        // Fields 6 and 7 hold a good date here, but the 0 in field 5 decides: no due time is kept.
        QTest::newRow("inactif, champs 6 et 7 quelconques")
            << QByteArray("/x\t\t1\tJ\t0\t01.10.1996\t08:30\t30.09.1996\t08:30\t00:15")
            << Action("/x", "J", false, QDateTime(), M(1996, 9, 30, 8, 30), QTime(0, 15));
        // 31 February must not roll over to 2 March. An action whose due date makes no sense is
        // switched off instead of running on a day nobody chose, and its other fields are kept so
        // that it can be put right.
        QTest::newRow("date illisible : inactif, le reste gardé")
            << QByteArray("/x\tp\t2\tJ\t-1\t31.02.1996\t08:30\t30.09.1996\t08:30\t00:15")
            << Action("/x", "J", false, QDateTime(), M(1996, 9, 30, 8, 30), QTime(0, 15), 2, "p");
        QTest::newRow("heure illisible : inactif")
            << QByteArray("/x\t\t1\tU\t-1\t01.10.1996\t8h30\t\t\t") << Action("/x", "U", false, QDateTime());
        QTest::newRow("délai de démarrage illisible : inactif")
            << QByteArray("/x\t\t1\tL\t-1\t\tcinq\t30.12.1899\t00:00\t00:00") << Action("/x", "L", false, QDateTime());
        // Empty due fields do not switch this one off, because code A waits for the shutdown and
        // needs no date.
        QTest::newRow("avant arrêt sans échéance : actif")
            << QByteArray("/x\t\t1\tA\t-1\t\t\t30.12.1899\t00:00\t00:00") << Action("/x", "A", true, QDateTime());
        // An active field of 1 counts like -1, the code is put in capitals, and 98 is read as
        // 1998. Days, months and hours may have a single digit.
        QTest::newRow("code en minuscule, année courte")
            << QByteArray("/x\t\t1\to\t1\t5.1.98\t7:00\t1.1.98\t7:00\t0:30")
            << Action("/x", "O", true, M(1998, 1, 5, 7, 0), M(1998, 1, 1, 7, 0), QTime(0, 30));
        // The number at the head of a field counts and the words after it are dropped: "2.6 fois"
        // gives 2.6, rounded to window 3, and "-1 oui" gives -1, so active.
        QTest::newRow("nombres de tête") << QByteArray("/x\t\t2.6 fois\tU\t-1 oui\t01.10.1996\t08:30\t\t\t")
                                         << Action("/x", "U", true, M(1996, 10, 1, 8, 30), QDateTime(), QTime(0, 0), 3);
        // The agenda's numbers round alike: a half away from zero.
        QTest::newRow("demi") << QByteArray("/x\t\t2.5\tU\t-1\t01.10.1996\t08:30\t\t\t")
                              << Action("/x", "U", true, M(1996, 10, 1, 8, 30), QDateTime(), QTime(0, 0), 3);
        // Rounding -2.5 away from zero gives -3; cutting the fraction off, or rounding to the even
        // number, would give -2.
        QTest::newRow("demi négatif") << QByteArray("/x\t\t-2.5\tU\t-1\t01.10.1996\t08:30\t\t\t")
                                      << Action("/x", "U", true, M(1996, 10, 1, 8, 30), QDateTime(), QTime(0, 0), -3);
        // With no number at its head a field counts as 0: window 0 for "abc", inactive for "non".
        // The three fields missing at the end read as no last run and no limit.
        QTest::newRow("ni nombre ni activité") << QByteArray("/x\t\tabc\tJ\tnon\t01.10.1996\t08:30")
                                               << Action("/x", "J", false, QDateTime(), QDateTime(), QTime(0, 0), 0);
        // An unreadable last run only counts as never run. Unlike an unreadable due time, it does
        // not switch the action off.
        QTest::newRow("dernière exécution illisible")
            << QByteArray("/x\t\t1\tS\t-1\t01.10.1996\t08:30\thier\t\t") << Action("/x", "S", true, M(1996, 10, 1, 8, 30));
        // The older writer did not quote: such a reminder was lost then and stays a program now.
        QTest::newRow("ancien rappel entre guillemets")
            << QByteArray("\"Penser au caf\xe9\"\t\t1\tU\t-1\t25.12.2030\t09:00\t30.12.1899\t00:00\t00:00")
            << Action("Penser au café", "U", true, M(2030, 12, 25, 9, 0));
        // The encoding is found line by line: this é is two bytes that form valid UTF-8, whereas
        // the lone E9 before a quote in the row above does not, and is read by the code page.
        QTest::newRow("en UTF-8") << QByteArray("/home/élodie/x\t\t1\tU\t-1\t25.12.2030\t09:00\t30.12.1899\t00:00\t00:00")
                                  << Action("/home/élodie/x", "U", true, M(2030, 12, 25, 9, 0));
    }
    void lecture()
    {
        QFETCH(QByteArray, ligne);
        QFETCH(Automatisme, lu);
        Banc b;
        // The tested line stands among a title in brackets, blank lines and an end mark. A size of
        // 2 after the load shows that none of these became an action.
        Banc::Ecrit(b.programme() + "Automatismes.dat",
                    "[ Automatismes de Korvani ]\r\n\r\n   \r\n" + ligne + "\r\n[fin]\r\n");
        AutomatismesCharge();
        QCOMPARE(TableAutomatismes.size(), 2);
        QCOMPARE(Texte(TableAutomatismes.at(1)), Texte(lu));
        BANC_BOITES_VERIFIE(b);
    }

    // With no file there is nothing to report: loading empties the table down to row 0, dropping
    // the row added beforehand, and shows no box.
    void sansFichier()
    {
        Banc b;
        TableAutomatismes.append(Action("/x", "J", true, M(1996, 10, 1, 8, 30)));
        AutomatismesCharge();
        QCOMPARE(TableAutomatismes.size(), 1);
        // With "-" as the mailbox folder, loading the suggestions must behave in the same way: the
        // added row goes and no box appears.
        Session.DossierMessagerie = QStringLiteral("-");
        TableSuggestions.append(Suggestion());
        SuggestionsCharge();
        QCOMPARE(TableSuggestions.size(), 1);
        BANC_BOITES_VERIFIE(b);
    }

    // A file of actions that is there but cannot be read is said at start; the start goes on.
    void fichierIllisible()
    {
        // Root reads a file whatever its permissions say, so the test goes on only when this call
        // agrees.
        if (!CommeUtilisateur())
            return;
        Banc b;
        const QString chemin = b.programme() + "Automatismes.dat";
        Banc::Ecrit(chemin, "/x\t\t1\tJ\t-1\t01.10.1996\t08:30\t30.09.1996\t08:30\t00:15\r\n");
        // The file exists but cannot be opened, which must be told apart from a missing file: that
        // one is passed over in silence.
        QVERIFY(QFile::setPermissions(chemin, {}));
        // The box appears during the load, so its answer must be ready before the call.
        b.boites.Repond(Plateforme::Reponse::Ok);
        AutomatismesCharge();
        QCOMPARE(TableAutomatismes.size(), 1);
        BANC_ERREUR_VERIFIE(b, "Je ne peux pas lire les automatismes \"" + chemin + "\" !\r\n\r\n(");
    }

    // The suggestions: seconds kept, the code as written, the limit before the start delay.
    void suggestionsAllerRetour_data()
    {
        QTest::addColumn<Suggestion>("suggestion");
        QTest::addColumn<QByteArray>("ligne");
        QTest::newRow("au démarrage, cinq minutes")
            << S("Courrier au démarrage", "/usr/bin/courrier", "", "L", 2, QTime(0, 5), QTime(0, 0))
            << QByteArray("Courrier au d\xe9marrage\t/usr/bin/courrier\t\tL\t2\t00:00:00\t00:05:00\r\n");
        // The limit of 01:00:30 lands in field 6 and the zero start delay in field 7, the reverse
        // of the arguments of S.
        QTest::newRow("chaque jour, une limite à la seconde")
            << S("Sauvegarde", "/usr/bin/sauve", "--tout", "J", 1, QTime(0, 0), QTime(1, 0, 30))
            << QByteArray("Sauvegarde\t/usr/bin/sauve\t--tout\tJ\t1\t01:00:30\t00:00:00\r\n");
        // A suggestion's code is left as typed, whereas an action's is put in capitals.
        QTest::newRow("code en minuscule gardé") << S("x", "/x", "", "j", 4, QTime(0, 0), QTime(0, 0))
                                                 << QByteArray("x\t/x\t\tj\t4\t00:00:00\t00:00:00\r\n");
        QTest::newRow("guillemets") << S("\"Rappel\"", "\"Réunion\"", "", "U", 1, QTime(0, 0), QTime(0, 0))
                                    << QByteArray("\"\"\"Rappel\"\"\"\t\"\"\"R\xe9union\"\"\"\t\tU\t1\t00:00:00\t00:00:00\r\n");
        // An empty suggestion still gets its line, unlike an action with a blank target, which is
        // left out.
        QTest::newRow("vide") << S("", "", "", "", 0, QTime(0, 0), QTime(0, 0)) << QByteArray("\t\t\t\t0\t00:00:00\t00:00:00\r\n");
    }
    void suggestionsAllerRetour()
    {
        QFETCH(Suggestion, suggestion);
        QFETCH(QByteArray, ligne);
        Banc b;
        b.MessagerieCree();
        TableSuggestions.append(suggestion);
        QVERIFY(AutosEnregistrer());
        QCOMPARE(Banc::Lit(b.messagerie() + "Automatismes.dat"), ligne);
        // The table goes back to row 0 alone, so that the row compared below can only have come
        // from the file.
        TableSuggestions = QVector<Suggestion>(1);
        SuggestionsCharge();
        QCOMPARE(TableSuggestions.size(), 2);
        QCOMPARE(Texte(TableSuggestions.at(1)), Texte(suggestion));
        BANC_BOITES_VERIFIE(b);
    }

    // Every line of the mailbox's file is a suggestion, an empty one too, and what cannot be read is 0.
    void suggestionsLecture()
    {
        Banc b;
        b.MessagerieCree();
        // Four lines, the last without a line break: a full one, an empty one, one cut after two
        // fields, and one whose window "deux" and limit "dix" are not numbers and read as 0. Its
        // start delay "1:2:3" is read as 01:02:03.
        Banc::Ecrit(b.messagerie() + "Automatismes.dat",
                    "Un\t/u\t\tU\t1\t00:10:00\t00:00:00\r\n\r\nDeux\t/d\r\nTrois\t/t\tp\tS\tdeux\tdix\t1:2:3");
        SuggestionsCharge();
        QCOMPARE(TableSuggestions.size(), 5);
        QCOMPARE(Texte(TableSuggestions.at(1)), Texte(S("Un", "/u", "", "U", 1, QTime(0, 0), QTime(0, 10))));
        QCOMPARE(Texte(TableSuggestions.at(2)), Texte(S("", "", "", "", 0, QTime(0, 0), QTime(0, 0))));
        QCOMPARE(Texte(TableSuggestions.at(3)), Texte(S("Deux", "/d", "", "", 0, QTime(0, 0), QTime(0, 0))));
        QCOMPARE(Texte(TableSuggestions.at(4)), Texte(S("Trois", "/t", "p", "S", 0, QTime(1, 2, 3), QTime(0, 0))));
        // Written back, every row, the empty ones too.
        QVERIFY(AutosEnregistrer());
        // The text read had three line breaks; written back it has four, since the last row now
        // ends its line too.
        QCOMPARE(Banc::Lit(b.messagerie() + "Automatismes.dat").count("\r\n"), 4);
    }

    // The mailbox is written by everyone: a link or a pipe in the file's place gives no suggestion
    // and never holds the start.
    void suggestionsHostiles_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::newRow("lien") << "lien";
        QTest::newRow("tube") << "tube";
        QTest::newRow("dossier") << "dossier";
    }
    void suggestionsHostiles()
    {
        QFETCH(QString, genre);
        // Opening a pipe to read waits until someone writes to it, so the guard must be in place
        // before the load. When it returns false, the test body is left at once.
        if (!EnfantGarde(30))
            return;
        Banc b;
        b.MessagerieCree();
        const QString chemin = b.messagerie() + "Automatismes.dat";
        const QString ailleurs = b.racine() + "/ailleurs.dat";
        // The link's target holds a valid suggestion on purpose: if the link were followed, the
        // table would have two rows and the size check below would fail.
        Banc::Ecrit(ailleurs, "Secret\t/x\t\tU\t1\t00:00:00\t00:00:00\r\n");
        if (genre == "lien")
            LIEN_CREE(ailleurs, chemin);
        else if (genre == "tube")
            TUBE_CREE(chemin);
        else
            QVERIFY(QDir().mkpath(chemin));
        SuggestionsCharge();
        QCOMPARE(TableSuggestions.size(), 1);
        BANC_BOITES_VERIFIE(b);
    }

    // A mailbox that can no longer be written: said in a box, the suggestions kept in memory and the
    // old file whole.
    void suggestionsDisquePlein_data() { DisquePleinLignes(); }
    void suggestionsDisquePlein()
    {
        Banc b;
        b.MessagerieCree();
        DISQUE_PLEIN(plein, b.messagerie());
        b.MessagerieCree();
        TableSuggestions.append(S("Un", "/u", "", "U", 1, QTime(0, 0), QTime(0, 0)));
        QVERIFY(AutosEnregistrer());
        const QByteArray ancien = Banc::Lit(b.messagerie() + "Automatismes.dat");
        // The long description makes the new content at least 300 bytes longer than the old, so a
        // file partly or wholly replaced would differ from the copy kept in ancien.
        TableSuggestions.append(S(QString(300, 'x'), "/d", "", "J", 1, QTime(0, 0), QTime(0, 0)));
        b.boites.Repond(Plateforme::Reponse::Ok);
        plein.Active();
        // The result is kept and checked after Desactive, because a failing QVERIFY returns from
        // the function at once and would skip that call.
        const bool fait = AutosEnregistrer();
        plein.Desactive();
        QVERIFY(!fait);
        QCOMPARE(Banc::Lit(b.messagerie() + "Automatismes.dat"), ancien);
        // Row 0, the suggestion saved earlier and the one that could not be saved: a failed save
        // takes nothing out of memory.
        QCOMPARE(TableSuggestions.size(), 3);
        BANC_ERREUR_VERIFIE(b, "Je ne peux pas enregistrer les fonctions automatiques suggérées \"" + b.messagerie() +
                                   "Automatismes.dat\" !\r\n\r\n(");
    }

    // The list shows when an action is due, its target, and its last run in brackets if it has
    // one. Parameters, window and longest delay do not appear.
    void decrit_data()
    {
        QTest::addColumn<Automatisme>("action");
        QTest::addColumn<QString>("ligne");
        const QDateTime fait = M(1996, 9, 30, 8, 30);
        // The due time is padded to two digits so that rows line up, while the last run in
        // brackets is not: 30.9.96 8:30.
        QTest::newRow("l'exemple") << Action(kCalc, "J", true, M(1996, 10, 1, 8, 30), fait, QTime(0, 15))
                                   << "01.10.96 08:30 C:\\WINDOWS\\CALC.EXE (30.9.96 8:30)";
        // "(inactivé)" has 10 characters, and five spaces bring it to 15, the width of "01.10.96
        // 08:30 ", so the targets start in the same column.
        QTest::newRow("désactivé : cinq espaces")
            << Action(kCalc, "J", false, QDateTime(), fait) << "(inactivé)     C:\\WINDOWS\\CALC.EXE (30.9.96 8:30)";
        QTest::newRow("avant arrêt") << Action("/usr/bin/sauve", "A", true, QDateTime(), QDateTime(), QTime(0, 0), 1, "--tout")
                                     << "(avant arrêt)  /usr/bin/sauve";
        // The inactive state must be tested before the code, or this row would announce a run at
        // shutdown that will not happen.
        QTest::newRow("désactivé l'emporte sur avant arrêt")
            << Action("/usr/bin/sauve", "A", false, QDateTime()) << "(inactivé)     /usr/bin/sauve";
        QTest::newRow("au lancement") << Action("/usr/bin/courrier", "L", true, D(0, 5, 0)) << "Déb.+00:05:00 /usr/bin/courrier";
        // A small "l" still in memory is shown like the capital one.
        QTest::newRow("déjà lancé") << Action("/usr/bin/courrier", "l", true, D(1, 2, 3), M(1997, 12, 24, 9, 5))
                                    << "Déb.+01:02:03 /usr/bin/courrier (24.12.97 9:05)";
        QTest::newRow("rappel") << Action("\"Penser au café\"", "U", true, M(2030, 12, 25, 9, 0))
                                << "25.12.30 09:00 \"Penser au café\"";
        QTest::newRow("jamais : 0") << Action("/x", "S", true, M(1998, 1, 5, 7, 0), QDateTime()) << "05.01.98 07:00 /x";
        // Midnight on 30.12.1999 counts as never run, just like an absent moment. The next row
        // sets the limit: one minute later it is a real run and is shown.
        QTest::newRow("jamais : 30.12.1999 00:00")
            << Action("/x", "S", true, M(1998, 1, 5, 7, 0), M(1999, 12, 30, 0, 0)) << "05.01.98 07:00 /x";
        QTest::newRow("30.12.1999 00:01 se montre")
            << Action("/x", "S", true, M(1998, 1, 5, 7, 0), M(1999, 12, 30, 0, 1)) << "05.01.98 07:00 /x (30.12.99 0:01)";
    }
    void decrit()
    {
        QFETCH(Automatisme, action);
        QFETCH(QString, ligne);
        Banc b;
        TableAutomatismes.append(action);
        QCOMPARE(AutomatismeDecrit(1), ligne);
        QCOMPARE(AutomatismeDecrit(0), QString());
        // The table holds rows 0 and 1, so 2 is the first index past the end. It gives an empty
        // text, as does the placeholder at 0.
        QCOMPARE(AutomatismeDecrit(2), QString());
    }

    void genre_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::addColumn<int>("genre");
        QTest::newRow("message") << "\"Penser au café\"" << int(GenreCible::Message);
        // The opening quote is tested before the extension, and no closing quote is needed: this
        // is a message, not a sound.
        QTest::newRow("message en .wav") << "\"son.wav" << int(GenreCible::Message);
        QTest::newRow("wave") << "/home/al/Alarme.WaV" << int(GenreCible::Son);
        QTest::newRow("midi") << "/home/al/air.mid" << int(GenreCible::Son);
        QTest::newRow("programme") << "/usr/bin/xcalc" << int(GenreCible::Programme);
        // The extension counts only with its dot; a program that is simply called "mid" stays a
        // program.
        QTest::newRow("midi sans point") << "/home/al/mid" << int(GenreCible::Programme);
        // A name shorter than an extension must be handled without looking for characters it does
        // not have.
        QTest::newRow("court") << "ls" << int(GenreCible::Programme);
    }
    void genre()
    {
        QFETCH(QString, programme);
        QFETCH(int, genre);
        // Both sides are compared as int, which spares a metatype declaration for the enumeration.
        QCOMPARE(int(CibleGenre(programme)), genre);
    }
};

// This main creates a QCoreApplication, so the tests run without a display. The .moc file included
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStockage)
#include "tst_stockage.moc"
