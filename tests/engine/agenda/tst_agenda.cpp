// The agenda file: what is kept at load, the record forms, damaged records kept, the file's names, failed saves.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Ical.h"
#include "engine/core/Session.h"
#include "Fiches.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "platform/Texte.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Noyau;

// Drives the agenda's load and save through bytes on disk and through plain lists of lines, then
// checks the shared table TableAgenda and what is written back. Each test builds a Banc first,
// fills the file or the table, calls AgendaCharge, AgendaLignesLit or AgendaSauve, and compares.
// Element 0 of the table is a working slot that is never saved, so loaded appointments start at
// index 1. Slots with data take their rows from the _data slot of the same name. The metatype lets
// whole RendezVous values travel in those rows.
Q_DECLARE_METATYPE(Noyau::RendezVous)

namespace {
// Opens a record in the full form. Its fields follow, separated by tabs: date and time, alarm
// delay, repeat code, keyword, duration, movable flag. The detail takes the lines below, up to the
// next marker. A readable record is written back in this form, whichever form it came in.
const QString C = QStringLiteral("<*<TAV>*>");
// Opens a record in the short form: date and time, alarm delay, an optional repeat code, keyword,
// then the first line of the detail on the same line. It has no duration or movable field, so both
// load as zero.
const QString K = QStringLiteral("<#<TAV>#>");

// Puts the arguments in the order the rows read best and passes them on to RendezVousFait. The
// defaults match what the file shows for an appointment with nothing more to say: no detail, 00:00
// and 0.
RendezVous Rdv(const QDateTime &quand, qint16 alarme, const QString &code, const QString &motCle,
               const QString &detail = QString(), QTime duree = QTime(0, 0), qint16 deplacable = 0)
{
    return RendezVousFait(quand, code, motCle, alarme, detail, duree, deplacable);
}
}

class TestAgenda : public QObject
{
    Q_OBJECT
private slots:
    // The clock stands at 24.12.1997 15:00. A one-off is kept from midnight of that day on, so
    // 08:00 this morning stays although it has passed, while 23:59 the evening before goes. A
    // repeat code or "C" keeps a record however old it is. The last column is the code after
    // loading, where an empty one has become "-".
    void garde_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quand");
        QTest::addColumn<bool>("garde");
        QTest::addColumn<QString>("repetition");
        QTest::newRow("ponctuel d'hier soir") << "-" << "23.12.1997 23:59" << false << "-";
        QTest::newRow("code vide d'hier") << "" << "23.12.1997 10:00" << false << "-";
        QTest::newRow("ponctuel passé ce matin") << "-" << "24.12.1997 08:00" << true << "-";
        QTest::newRow("ponctuel de toute la journée") << "-" << "24.12.1997 00:00" << true << "-";
        QTest::newRow("code vide de demain") << "" << "25.12.1997 09:00" << true << "-";
        QTest::newRow("chaque jour") << "J" << "02.01.1996 10:00" << true << "J";
        QTest::newRow("jours ouvrés") << "O" << "02.01.1996 10:00" << true << "O";
        QTest::newRow("chaque semaine") << "S" << "02.01.1996 10:00" << true << "S";
        QTest::newRow("chaque mois") << "M" << "31.01.1996 10:00" << true << "M";
        QTest::newRow("conservé") << "C" << "02.01.1996 10:00" << true << "C";
        // Not a repeat code: the keyword, and the record counts as a one-off.
        QTest::newRow("minuscule d'hier") << "s" << "23.12.1997 10:00" << false << "-";
    }
    void garde()
    {
        QFETCH(QString, code);
        QFETCH(QString, quand);
        QFETCH(bool, garde);
        QFETCH(QString, repetition);
        Banc b;
        Plateforme::MaintenantFixe(QDateTime(QDate(1997, 12, 24), QTime(15, 0)));
        AgendaLignesLit({C + quand + "\t10\t" + code + "\tMot\t00:00\t0", "le détail"});
        // A size of 1 means that only the working element is left, so the record was dropped.
        QCOMPARE(TableAgenda.size(), garde ? 2 : 1);
        if (garde) {
            const RendezVous &r = TableAgenda.at(1);
            QCOMPARE(r.DateHeure.toString("dd.MM.yyyy hh:mm"), quand);
            QCOMPARE(r.Repetition, repetition);
            QCOMPARE(r.MotCle, QStringLiteral("Mot"));
            QCOMPARE(r.Detail, QStringLiteral("le détail"));
        }
    }

    // A dropped record must take its detail lines with it. If "hier 1" and "hier 2" stayed behind,
    // they would end up in the detail of another appointment.
    void passesRetirees()
    {
        Banc b;
        Plateforme::MaintenantFixe(QDateTime(QDate(1997, 12, 24), QTime(15, 0)));
        Banc::Ecrit(b.programme() + "alice.agd", AgendaOctets({C + "23.12.1997 10:00\t10\t-\tHier\t00:00\t0", "hier 1", "hier 2",
                                                               C + "24.12.1997 08:00\t10\t-\tCe matin\t00:00\t0", "matin",
                                                               C + "15.06.1996 18:00\t-1\tS\tChorale\t02:00\t1", "salle 4"}));
        AgendaCharge();
        QCOMPARE(MotsCles(), (QStringList{"Ce matin", "Chorale"}));
        QCOMPARE(TableAgenda.at(1).Detail, QStringLiteral("matin"));
        QCOMPARE(TableAgenda.at(2).Detail, QStringLiteral("salle 4"));
        QCOMPARE(TableAgenda.at(2).Duree, QTime(2, 0));
        QCOMPARE(TableAgenda.at(2).Deplacable, qint16(1));
        BANC_BOITES_VERIFIE(b);
    }

    // An agenda an old editor saved with other line ends reads the same.
    void finsDeLigne_data()
    {
        QTest::addColumn<QByteArray>("fin");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR seul") << QByteArray("\r");
    }
    void finsDeLigne()
    {
        QFETCH(QByteArray, fin);
        Banc b;
        Plateforme::MaintenantFixe(QDateTime(QDate(1997, 12, 24), QTime(15, 0)));
        // The text holds an accent, a detail of two lines and a second record, so a wrong split
        // would show in a keyword, in a detail or in the number of appointments.
        QByteArray octets = AgendaOctets({C + "25.12.1997 10:00\t10\t-\tNoël\t00:00\t0", "ligne 1", "ligne 2",
                                          C + "26.12.1997 09:00\t-1\tS\tChorale\t02:00\t1", "salle 4"});
        octets.replace("\r\n", fin);
        Banc::Ecrit(b.programme() + "alice.agd", octets);
        AgendaCharge();
        QCOMPARE(MotsCles(), (QStringList{QStringLiteral("Noël"), QStringLiteral("Chorale")}));
        // In memory the lines of a detail are joined with CR LF, whatever line end the file used.
        QCOMPARE(TableAgenda.at(1).Detail, QStringLiteral("ligne 1\r\nligne 2"));
        QCOMPARE(TableAgenda.at(2).Detail, QStringLiteral("salle 4"));
        BANC_BOITES_VERIFIE(b);
    }

    // Each row gives the appointment saved, the exact bytes expected on disk, and the appointment
    // read back. The third differs from the first only where saving or loading normalises
    // something.
    void allerRetour_data()
    {
        QTest::addColumn<RendezVous>("rdv");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<RendezVous>("relu");
        const QDateTime noel(QDate(1997, 12, 25), QTime(9, 30));
        const QDateTime journee(QDate(1997, 12, 26), QTime(0, 0));

        RendezVous r = Rdv(noel, 15, "-", "Trois lignes", "un\r\n\r\ntrois");
        QTest::newRow("détail de trois lignes, celle du milieu vide")
            << r << QByteArray("<*<TAV>*>25.12.1997 09:30\t15\t-\tTrois lignes\t00:00\t0\r\nun\r\n\r\ntrois\r\n") << r;
        // Midnight stands for an appointment without a time. An empty detail still writes one
        // empty line, hence the two line ends in a row.
        r = Rdv(journee, 0, "J", "Toute la journée");
        // The literal is cut after \xe9 because a hex escape swallows every hex digit that follows
        // it, and the next letter is an e.
        QTest::newRow("sans heure, détail vide")
            << r << QByteArray("<*<TAV>*>26.12.1997 00:00\t0\tJ\tToute la journ\xe9""e\t00:00\t0\r\n\r\n") << r;
        r = Rdv(noel, -1, "M", "Sans alarme", "x", QTime(1, 45), 1);
        QTest::newRow("sans alarme, durée, déplaçable")
            << r << QByteArray("<*<TAV>*>25.12.1997 09:30\t-1\tM\tSans alarme\t01:45\t1\r\nx\r\n") << r;
        r = Rdv(noel, 5, "C", "Réunion à l'étage", "Prévoir 20 €");
        QTest::newRow("accents en Windows-1252")
            << r << QByteArray("<*<TAV>*>25.12.1997 09:30\t5\tC\tR\xe9union \xe0 l'\xe9tage\t00:00\t0\r\nPr\xe9voir 20 \x80\r\n") << r;
        // A line the code page cannot hold is written in UTF-8, that line alone, and read back so.
        r = Rdv(noel, 5, "C", "Rendez-vous à łódź ✓", "Prévoir 20 €\r\nВстреча в Москве");
        // The choice is made line by line. The header goes to UTF-8 whole, its "à" included, the
        // second line stays in the code page with the euro sign as byte 80, and the third is UTF-8
        // again.
        QTest::newRow("hors de la page de code")
            << r
            << QStringLiteral("<*<TAV>*>25.12.1997 09:30\t5\tC\tRendez-vous à łódź ✓\t00:00\t0\r\n").toUtf8() +
                   QByteArray("Pr\xe9voir 20 \x80\r\n") + QStringLiteral("Встреча в Москве\r\n").toUtf8()
            << r;
        // Its bytes in the code page would read back as UTF-8 ("é"): UTF-8 keeps it as typed.
        r = Rdv(noel, 5, "-", "Ã©tÃ©", "Ã©");
        // In the code page "Ã©" is the bytes C3 A9, which are also valid UTF-8 for "é". Written as
        // UTF-8 it takes four bytes, C3 83 C2 A9, and can be read in one way only.
        QTest::newRow("page de code qui passerait pour de l'UTF-8")
            << r
            << QStringLiteral("<*<TAV>*>25.12.1997 09:30\t5\t-\tÃ©tÃ©\t00:00\t0\r\nÃ©\r\n").toUtf8() << r;
        // The break at the end of the detail becomes an empty last line in the file, and loading
        // has to give it back instead of trimming it.
        r = Rdv(noel, 5, "S", "Fin de ligne", "un\r\n");
        QTest::newRow("détail fini par un saut de ligne")
            << r << QByteArray("<*<TAV>*>25.12.1997 09:30\t5\tS\tFin de ligne\t00:00\t0\r\nun\r\n\r\n") << r;
        // Blank lines at the head of a detail do not come back: the loader lets them be replaced.
        QTest::newRow("lignes vides en tête du détail")
            << Rdv(noel, 5, "-", "Tête", "\r\n  \r\nsuite")
            << QByteArray("<*<TAV>*>25.12.1997 09:30\t5\t-\tT\xeate\t00:00\t0\r\n\r\n  \r\nsuite\r\n")
            << Rdv(noel, 5, "-", "Tête", "suite");
        // A tab or a line break in the keyword would shift every field after it.
        QTest::newRow("mot-clé sur plusieurs champs")
            << Rdv(noel, 5, "-", "a\tb\r\nc", "d", QTime(0, 30), 1)
            << QByteArray("<*<TAV>*>25.12.1997 09:30\t5\t-\ta b  c\t00:30\t1\r\nd\r\n")
            << Rdv(noel, 5, "-", "a b  c", "d", QTime(0, 30), 1);
        // An empty code is written as "-", so the code field is always filled and the keyword
        // cannot be taken for it.
        QTest::newRow("code qui n'en est pas un")
            << Rdv(noel, 5, "", "Vide", "d") << QByteArray("<*<TAV>*>25.12.1997 09:30\t5\t-\tVide\t00:00\t0\r\nd\r\n")
            << Rdv(noel, 5, "-", "Vide", "d");
        // A detail line that begins with a marker would come back as an appointment of its own.
        r = Rdv(noel, 5, "-", "Copie", "avant\r\n<*<TAV>*>01.01.2030 10:00\t0\t-\tFantôme\t00:00\t0\r\naprès");
        // A space is put before the marker, so the line no longer begins with it and stays in the
        // detail. The space is not taken off at loading, so it shows in the expected result.
        QTest::newRow("marqueur dans le détail")
            << r
            << QByteArray("<*<TAV>*>25.12.1997 09:30\t5\t-\tCopie\t00:00\t0\r\navant\r\n"
                          " <*<TAV>*>01.01.2030 10:00\t0\t-\tFant\xf4me\t00:00\t0\r\napr\xe8s\r\n")
            << Rdv(noel, 5, "-", "Copie", "avant\r\n <*<TAV>*>01.01.2030 10:00\t0\t-\tFantôme\t00:00\t0\r\naprès");
    }
    void allerRetour()
    {
        QFETCH(RendezVous, rdv);
        QFETCH(QByteArray, octets);
        QFETCH(RendezVous, relu);
        Banc b;
        // The working element gets real contents here, so the comparison of bytes below would fail
        // if it were saved.
        TableAgenda[0] = Rdv(QDateTime(QDate(1997, 12, 25), QTime(8, 0)), 0, "-", "zéro");
        TableAgenda.append(rdv);
        // Marks the appointment as already rung. The file has no field for this mark.
        TableAgenda.last().AlarmeDonnee = -1;
        AgendaSauve();
        QCOMPARE(Banc::Lit(b.programme() + "alice.agd"), octets);

        // Starts again from the working element alone, so what is checked below can only come from
        // the file.
        TableAgenda = QVector<RendezVous>(1);
        AgendaCharge();
        QCOMPARE(TableAgenda.size(), 2);
        const RendezVous &r = TableAgenda.at(1);
        QCOMPARE(r.DateHeure, relu.DateHeure);
        QCOMPARE(r.DelaiAlarme, relu.DelaiAlarme);
        QCOMPARE(r.Repetition, relu.Repetition);
        QCOMPARE(r.MotCle, relu.MotCle);
        QCOMPARE(r.Detail, relu.Detail);
        QCOMPARE(r.Duree, relu.Duree);
        QCOMPARE(r.Deplacable, relu.Deplacable);
        // The rung mark does not outlive a save and a load: it comes back as 0.
        QCOMPARE(r.AlarmeDonnee, qint16(0));
        BANC_BOITES_VERIFIE(b);
    }

    // Lines as they may be found in a file, with what each field must become. The last column is
    // the first line of the text that would be saved, which shows the record moved to the full
    // form with its defaults filled in.
    void lecture_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("repetition");
        QTest::addColumn<QString>("motCle");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QTime>("duree");
        QTest::addColumn<int>("deplacable");
        QTest::addColumn<QString>("reecrit");
        // The third field is not a repeat code, so it is taken as the keyword and the code becomes
        // "-". What follows on the line is the first line of the detail.
        QTest::newRow("forme courte sans code")
            << QStringList{K + "25.12.1997 10:00\t15\tRéunion\tpremière ligne", "suite"} << "-" << "Réunion"
            << "première ligne\r\nsuite" << QTime(0, 0) << 0 << C + "25.12.1997 10:00\t15\t-\tRéunion\t00:00\t0";
        QTest::newRow("forme courte avec code")
            << QStringList{K + "25.12.1997 10:00\t15\tS\tRéunion\tpremière ligne"} << "S" << "Réunion" << "première ligne"
            << QTime(0, 0) << 0 << C + "25.12.1997 10:00\t15\tS\tRéunion\t00:00\t0";
        // An empty third field still counts as the code, so the keyword is the fourth. The rest
        // looks like a duration and a flag, but the short form has neither, so it goes to the
        // detail with its tab.
        QTest::newRow("forme courte, code vide")
            << QStringList{K + "25.12.1997 10:00\t15\t\tRéunion\t01:30\t1"} << "-" << "Réunion" << "01:30\t1"
            << QTime(0, 0) << 0 << C + "25.12.1997 10:00\t15\t-\tRéunion\t00:00\t0";
        QTest::newRow("forme courte, détail sur les lignes suivantes")
            << QStringList{K + "25.12.1997 10:00\t15\tRéunion", "", "deux"} << "-" << "Réunion" << "deux" << QTime(0, 0)
            << 0 << C + "25.12.1997 10:00\t15\t-\tRéunion\t00:00\t0";
        // Without a code the later fields move up one place: keyword, 00:45, then 1. A reader that
        // counted fields from the left without testing the code would take "00:45" for the
        // keyword.
        QTest::newRow("forme complète sans code")
            << QStringList{C + "25.12.1997 10:00\t15\tRéunion\t00:45\t1", "d"} << "-" << "Réunion" << "d" << QTime(0, 45)
            << 1 << C + "25.12.1997 10:00\t15\t-\tRéunion\t00:45\t1";
        // Text after the sixth field is not lost: it becomes the first line of the detail, ahead
        // of the lines below.
        QTest::newRow("forme complète, reste de la ligne")
            << QStringList{C + "25.12.1997 10:00\t15\tO\tRéunion\t00:45\t1\ten trop", "d"} << "O" << "Réunion"
            << "en trop\r\nd" << QTime(0, 45) << 1 << C + "25.12.1997 10:00\t15\tO\tRéunion\t00:45\t1";
        // Only the date is required. Each missing field takes its default, and the next save
        // writes them all out.
        QTest::newRow("champs manquants") << QStringList{C + "25.12.1997 10:00"} << "-" << "" << "" << QTime(0, 0) << 0
                                          << C + "25.12.1997 10:00\t0\t-\t\t00:00\t0";
        // A duration that cannot be read becomes 00:00 and the flag after it is still read. Unlike
        // a bad date, it does not make the record a damaged one.
        QTest::newRow("durée illisible")
            << QStringList{C + "25.12.1997 10:00\t15\tJ\tRéunion\tune heure\t1"} << "J" << "Réunion" << "" << QTime(0, 0)
            << 1 << C + "25.12.1997 10:00\t15\tJ\tRéunion\t00:00\t1";
        // The outer quotes are removed and each doubled quote inside becomes one. Saving writes
        // the keyword bare, without putting quotes around it again.
        QTest::newRow("mot-clé entre guillemets")
            << QStringList{C + "25.12.1997 10:00\t15\tJ\t\"Dit \"\"bonjour\"\"\"\t00:00\t0"} << "J" << "Dit \"bonjour\""
            << "" << QTime(0, 0) << 0 << C + "25.12.1997 10:00\t15\tJ\tDit \"bonjour\"\t00:00\t0";
        // A first detail line made only of blanks counts as empty, so the next line takes its
        // place.
        QTest::newRow("détail fait d'espaces")
            << QStringList{C + "25.12.1997 10:00\t15\tJ\tR\t00:00\t0", "   ", "texte"} << "J" << "R" << "texte"
            << QTime(0, 0) << 0 << C + "25.12.1997 10:00\t15\tJ\tR\t00:00\t0";
    }
    void lecture()
    {
        QFETCH(QStringList, lignes);
        QFETCH(QString, repetition);
        QFETCH(QString, motCle);
        QFETCH(QString, detail);
        QFETCH(QTime, duree);
        QFETCH(int, deplacable);
        QFETCH(QString, reecrit);
        Banc b;
        AgendaLignesLit(lignes);
        QCOMPARE(TableAgenda.size(), 2);
        const RendezVous &r = TableAgenda.at(1);
        QCOMPARE(r.DateHeure, QDateTime(QDate(1997, 12, 25), QTime(10, 0)));
        QCOMPARE(r.Repetition, repetition);
        QCOMPARE(r.MotCle, motCle);
        QCOMPARE(r.Detail, detail);
        QCOMPARE(r.Duree, duree);
        QCOMPARE(r.Deplacable, qint16(deplacable));
        // Only the first line of the saved text is compared. The detail below it is checked
        // through the field.
        QCOMPARE(AgendaTexte().section(Plateforme::CRLF, 0, 0), reecrit);
    }

    // A number is read from the start of the field as far as it goes, with a dot or a comma for
    // decimals, then rounded and held within 16 bits. Text with no number in front gives 0.
    void nombres_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<int>("valeur");
        QTest::newRow("entier") << "15" << 15;
        QTest::newRow("pas d'alarme") << "-1" << -1;
        QTest::newRow("vide") << "" << 0;
        QTest::newRow("lettres") << "abc" << 0;
        QTest::newRow("nombre en tête") << "12abc" << 12;
        QTest::newRow("blancs devant") << "  7" << 7;
        QTest::newRow("virgule") << "30,4" << 30;
        // Halves go away from zero: 2.5 gives 3, where rounding to the nearest even number would
        // give 2.
        QTest::newRow("demi loin de zéro, vers le haut") << "2.5" << 3;
        QTest::newRow("demi loin de zéro, vers le bas") << "-2.5" << -3;
        QTest::newRow("demi à virgule") << "3,5" << 4;
        QTest::newRow("sous le demi") << "2.49" << 2;
        // The value stops at the limit of a qint16. A plain cast would wrap 99999 round to -31073,
        // and a long delay would turn negative.
        QTest::newRow("au-delà de 16 bits") << "99999" << 32767;
        QTest::newRow("en deçà de 16 bits") << "-99999" << -32768;
    }
    void nombres()
    {
        QFETCH(QString, champ);
        QFETCH(int, valeur);
        Banc b;
        // The same text goes into the delay and the movable flag, so each row proves the rule for
        // both fields.
        AgendaLignesLit({C + "25.12.1997 10:00\t" + champ + "\t-\tA\t00:00\t" + champ});
        QCOMPARE(TableAgenda.size(), 2);
        QCOMPARE(int(TableAgenda.at(1).DelaiAlarme), valeur);
        QCOMPARE(int(TableAgenda.at(1).Deplacable), valeur);
    }

    // What these records share is a date or time that cannot be read. That alone makes a record
    // damaged.
    void endommage_data()
    {
        QTest::addColumn<QByteArray>("abime");
        QTest::newRow("lettres dans la date") << QByteArray("<*<TAV>*>ab.cd.efgh 10:00\t5\t-\tX\t00:00\t0");
        QTest::newRow("lettres dans l'heure") << QByteArray("<*<TAV>*>25.12.1997 dix heures\t5\t-\tX\t00:00\t0");
        // The shape is right, but February has no 31st: the date is checked against the calendar,
        // not only for its digits.
        QTest::newRow("jour qui n'existe pas") << QByteArray("<*<TAV>*>31.02.1998 10:00\t5\t-\tX\t00:00\t0");
        QTest::newRow("heure qui n'existe pas") << QByteArray("<*<TAV>*>25.12.1997 24:00\t5\t-\tX\t00:00\t0");
        QTest::newRow("date vide") << QByteArray("<*<TAV>*>\t5\t-\tX\t00:00\t0");
        QTest::newRow("marqueur seul") << QByteArray("<*<TAV>*>");
        QTest::newRow("forme courte sans date") << QByteArray("<#<TAV>#>\t5\tX\tpremi\xe8re ligne");
        QTest::newRow("date d'un mégaoctet") << QByteArray("<*<TAV>*>") + QByteArray(1 << 20, '9');
        QByteArray octets("<*<TAV>*>");
        // 37 is odd, so any 256 steps in a row pass through every byte value once. The line feed
        // is left out because it would end the record's line early.
        for (int i = 0; i < 4096; ++i)
            if (char(i * 37 % 256) != '\n')
                octets.append(char(i * 37 % 256));
        QTest::newRow("octets quelconques") << octets;
    }
    void endommage()
    {
        QFETCH(QByteArray, abime);
        Banc b;
        // The damaged record stands between two good ones and has lines of its own. Those lines
        // must go neither to the detail of "Avant" nor to that of "Après".
        Banc::Ecrit(b.programme() + "alice.agd", AgendaOctets({C + "25.12.1997 10:00\t5\t-\tAvant\t00:00\t0", "a1"}) + abime +
                                                     "\r\nperdu 1\r\nperdu 2\r\n" +
                                                     AgendaOctets({C + "26.12.1997 10:00\t5\tJ\tAprès\t00:00\t0", "b1"}));
        // Taken before the load, as the reference for the bytes after the save.
        const QByteArray octets = Banc::Lit(b.programme() + "alice.agd");
        AgendaCharge();
        QCOMPARE(MotsCles(), (QStringList{"Avant", "Après"}));
        QCOMPARE(TableAgenda.at(1).Detail, QStringLiteral("a1"));
        QCOMPARE(TableAgenda.at(2).Detail, QStringLiteral("b1"));
        // Never shown, never lost: the damaged record and its lines come back byte for byte.
        QVERIFY(AgendaSauve());
        QCOMPARE(Banc::Lit(b.programme() + "alice.agd"), octets);
        BANC_BOITES_VERIFIE(b);
    }

    // Damaged records stay whole while the appointments around them change.
    void endommageGardeSaPlace()
    {
        Banc b;
        // Three damaged records, one before the first appointment, one between two and one after
        // the last. The middle one has an empty line inside, and the last is in the short form.
        const QByteArray tete = "<*<TAV>*>31.02.1998 10:00\t5\t-\tT\xeate\t00:00\t0\r\nligne t\r\n";
        const QByteArray milieu = "<*<TAV>*>25.12.1997 24:00\t5\tJ\tMilieu\t00:00\t0\r\nligne m1\r\n\r\nligne m3\r\n";
        const QByteArray fin = "<#<TAV>#>\t5\tFin\tpremi\xe8re\r\n";
        Banc::Ecrit(b.programme() + "alice.agd", tete + AgendaOctets({C + "25.12.1997 10:00\t5\t-\tUn\t00:00\t0", "u"}) + milieu +
                                                     AgendaOctets({C + "26.12.1997 10:00\t5\tJ\tDeux\t00:00\t0", "d"}) + fin);
        AgendaCharge();
        QCOMPARE(MotsCles(), (QStringList{"Un", "Deux"}));
        // One entry for each damaged record, its detail lines included.
        QCOMPARE(AgendaIllisibles.size(), 3);
        // Takes away the appointment that stood between the first two damaged records and adds one
        // at the end, so no damaged record can rely on its old neighbours to be written.
        TableAgenda.remove(1);
        TableAgenda.append(Rdv(QDateTime(QDate(1997, 12, 27), QTime(9, 0)), 0, "-", "Trois", "t"));
        QVERIFY(AgendaSauve());
        // Each one whole, in their order.
        const QByteArray apres = Banc::Lit(b.programme() + "alice.agd");
        const qsizetype i = apres.indexOf(tete), j = apres.indexOf(milieu), k = apres.indexOf(fin);
        QVERIFY2(i >= 0 && i < j && j < k, apres.constData());
        // And the next load reads them again.
        const QVector<RecordIllisible> avant = AgendaIllisibles;
        AgendaCharge();
        // The list is filled afresh at each load. If the load added to it, there would be six
        // entries here.
        QCOMPARE(AgendaIllisibles, avant);
        QCOMPARE(MotsCles(), (QStringList{"Deux", "Trois"}));
    }

    void disquePlein_data()
    {
        DisquePleinLignes();
    }
    // A full disk or a size limit keeps the old file, and the table, and says so.
    void disquePlein()
    {
        Banc b;
        DISQUE_PLEIN(plein, b.programme());
        const QString chemin = b.programme() + "alice.agd";
        // The old file carries a longer detail so that the new text, which holds it plus one more
        // appointment, goes over the limit.
        const QByteArray ancien = AgendaOctets(
            {C + "25.12.1997 10:00\t5\t-\tAncien\t00:00\t0", "un détail de trois lignes", "", "pour dépasser la limite"});
        Banc::Ecrit(chemin, ancien);
        AgendaCharge();
        TableAgenda.append(Rdv(QDateTime(QDate(1997, 12, 26), QTime(0, 0)), -1, "S", "Nouveau", "d2"));
        const QString attendu = AgendaTexte();
        // The answer has to be ready before the save, because the failed save shows its message
        // before it returns.
        b.boites.Repond(Plateforme::Reponse::Ok);
        // The limit is on only around the save, so the failure can come from nowhere else and the
        // file can be read normally afterwards.
        plein.Active();
        const bool sauve = AgendaSauve();
        plein.Desactive();
        QVERIFY(!sauve);
        QCOMPARE(Banc::Lit(chemin), ancien);
        BANC_ERREUR_VERIFIE(b, "Je ne peux pas enregistrer l'agenda \"" + chemin + "\" !\r\n\r\n(");
        QCOMPARE(AgendaTexte(), attendu);
        BANC_BOITES_VERIFIE(b);
    }

    void dechetsEtGrandesLignes()
    {
        Banc b;
        QByteArray dechets;
        // Every byte value but the line feed, lone CR and zero byte included. The file has line
        // feeds elsewhere, so this CR does not end a line: the detail checked below still holds it
        // as it was.
        for (int i = 0; i < 256; ++i)
            if (i != '\n')
                dechets.append(char(i));
        const QString grand(1 << 20, QLatin1Char('x'));
        // Garbage ahead of the first marker belongs to no record and must not become an
        // appointment. The keyword of a mebibyte checks that no length cuts a field short.
        Banc::Ecrit(b.programme() + "alice.agd",
                    dechets + "\n" + QByteArray(1 << 20, '\xff') + "\r\n" +
                        AgendaOctets({C + "25.12.1997 10:00\t5\t-\t" + grand + "\t00:00\t0", "détail"}) + dechets + "\r\n" +
                        AgendaOctets({C + "26.12.1997 10:00\t5\tJ\tSuivant\t00:00\t0"}));
        AgendaCharge();
        QCOMPARE(TableAgenda.size(), 3);
        QCOMPARE(TableAgenda.at(1).MotCle, grand);
        // Garbage after a kept record is a detail line like any other.
        QCOMPARE(TableAgenda.at(1).Detail, QStringLiteral("détail") + Plateforme::CRLF + Plateforme::Decode1252(dechets));
        QCOMPARE(TableAgenda.at(2).MotCle, QStringLiteral("Suivant"));

        const QVector<RendezVous> avant = TableAgenda;
        AgendaSauve();
        AgendaCharge();
        // A second pass through the file must change nothing, control characters and the very long
        // keyword included.
        QCOMPARE(TableAgenda.size(), 3);
        QCOMPARE(TableAgenda.at(1).MotCle, avant.at(1).MotCle);
        QCOMPARE(TableAgenda.at(1).Detail, avant.at(1).Detail);
        BANC_BOITES_VERIFIE(b);
    }

    // A missing file is no error: the load shows no message and leaves the working element alone,
    // and the first save creates the file.
    void sansFichier()
    {
        Banc b;
        AgendaCharge();
        QCOMPARE(TableAgenda.size(), 1);
        TableAgenda.append(Rdv(QDateTime(QDate(1997, 12, 25), QTime(10, 0)), 5, "-", "Premier"));
        AgendaSauve();
        // With its calendar copy beside it.
        QCOMPARE(QDir(b.programme()).entryList(QDir::Files | QDir::Hidden), (QStringList{"alice.agd", "alice.ics"}));
        AgendaCharge();
        QCOMPARE(MotsCles(), QStringList{"Premier"});
        BANC_BOITES_VERIFIE(b);
    }

    // The agenda is named after the logon name. A slash in it becomes "#", so "../bob" gives
    // "..#bob" and the file stays inside the program folder.
    void nomDuFichier_data()
    {
        QTest::addColumn<QString>("utilisateur");
        QTest::addColumn<QString>("nom");
        QTest::newRow("nom de logon") << "alice" << "alice";
        QTest::newRow("nom de logon vide") << "" << "";
        QTest::newRow("nom qui sortirait du dossier") << "../bob" << "..#bob";
    }
    void nomDuFichier()
    {
        QFETCH(QString, utilisateur);
        QFETCH(QString, nom);
        Banc b;
        Session.NomUtilisateur = utilisateur;
        QCOMPARE(AgendaFichier(), b.programme() + nom + ".agd");
        QCOMPARE(AgendaFichierIcal(), b.programme() + nom + ".ics");
        TableAgenda.append(Rdv(QDateTime(QDate(1997, 12, 25), QTime(10, 0)), 5, "-", "Seul"));
        AgendaSauve();
        // The hidden filter is needed because an empty name gives ".agd" and "../bob" gives a name
        // that starts with a dot, and Unix hides both. The full listing also shows that the save
        // leaves no other file behind.
        QCOMPARE(QDir(b.programme()).entryList(QDir::Files | QDir::Hidden), (QStringList{nom + ".agd", nom + ".ics"}));
        TableAgenda = QVector<RendezVous>(1);
        AgendaCharge();
        QCOMPARE(MotsCles(), QStringList{"Seul"});
        BANC_BOITES_VERIFIE(b);
    }

    // The older name is read only when the user has no file of his own. When both exist, his own
    // wins and nothing is merged.
    void ancienNom_data()
    {
        QTest::addColumn<bool>("propre");
        QTest::addColumn<QString>("lu");
        QTest::newRow("seul l'ancien nom") << false << "Ancien";
        QTest::newRow("les deux noms") << true << "Propre";
    }
    void ancienNom()
    {
        QFETCH(bool, propre);
        QFETCH(QString, lu);
        Banc b;
        const QByteArray ancien = AgendaOctets({C + "25.12.1997 10:00\t5\t-\tAncien\t00:00\t0", ""});
        Banc::Ecrit(b.programme() + "Korvani.agd", ancien);
        if (propre)
            Banc::Ecrit(b.programme() + "alice.agd", AgendaOctets({C + "25.12.1997 10:00\t5\t-\tPropre\t00:00\t0", ""}));
        QCOMPARE(AgendaFichierAncien(), b.programme() + "Korvani.agd");
        AgendaCharge();
        QCOMPARE(MotsCles(), QStringList{lu});
        // The changed keyword tells the newly saved file apart from the older one.
        TableAgenda[1].MotCle = "Changé";
        AgendaSauve();
        // Saving goes to the user's own name, and the older file keeps its bytes.
        QCOMPARE(Banc::Lit(b.programme() + "Korvani.agd"), ancien);
        QCOMPARE(Banc::Lit(b.programme() + "alice.agd"), AgendaOctets({C + "25.12.1997 10:00\t5\t-\tChangé\t00:00\t0", ""}));
        BANC_BOITES_VERIFIE(b);
    }

    // Two ways to make a save fail: a folder that takes no new file, and a path already held by a
    // folder, which needs no permissions and so works for root too.
    void echecEcriture_data()
    {
        QTest::addColumn<bool>("lectureSeule");
        QTest::newRow("dossier du programme en lecture seule") << true;
        QTest::newRow("nom occupé par un dossier") << false;
    }
    void echecEcriture()
    {
        QFETCH(bool, lectureSeule);
        // root writes into a read-only folder.
        if (lectureSeule && !CommeUtilisateur())
            return;
        Banc b;
        const QString chemin = b.programme() + "alice.agd";
        const QByteArray ancien = AgendaOctets({C + "25.12.1997 10:00\t5\t-\tAncien\t00:00\t0", ""});
        if (lectureSeule) {
            // The file is written first, since the folder refuses it once the permissions change.
            // The folder keeps its execute right, without which the old file could not be opened
            // at all.
            Banc::Ecrit(chemin, ancien);
            QFile::setPermissions(chemin, QFile::ReadOwner | QFile::ReadOther);
            QFile::setPermissions(b.programme(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        } else {
            QVERIFY(QDir().mkpath(chemin));
        }
        TableAgenda.append(Rdv(QDateTime(QDate(1997, 12, 25), QTime(10, 0)), 5, "-", "Un", "d1"));
        TableAgenda.append(Rdv(QDateTime(QDate(1997, 12, 26), QTime(0, 0)), -1, "S", "Deux", "d2"));
        const QString attendu = AgendaTexte();
        b.boites.Repond(Plateforme::Reponse::Ok);
        AgendaSauve();
        // Given back before the checks: a failed QCOMPARE leaves the function at once, and the
        // folder would stay read-only.
        QFile::setPermissions(b.programme(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(b.boites.vues.size(), 1);
        const BoiteVue &v = b.boites.vues.at(0);
        QCOMPARE(v.icone, Plateforme::Icone::Exclamation);
        QCOMPARE(v.titre, QStringLiteral("Korvani - Erreur"));
        const QString debut = "Je ne peux pas enregistrer l'agenda \"" + chemin + "\" !\r\n\r\n(";
        // The reason between the brackets depends on the system, so the test asks only that there
        // is one.
        QVERIFY2(v.texte.startsWith(debut) && v.texte.endsWith(")") && v.texte.size() > debut.size() + 1, qPrintable(v.texte));
        QCOMPARE(AgendaTexte(), attendu);
        QCOMPARE(TableAgenda.size(), 3);
        // In the other row the path is a folder, so there are no old bytes to compare.
        if (lectureSeule)
            QCOMPARE(Banc::Lit(chemin), ancien);
        BANC_BOITES_VERIFIE(b);
    }

    void heureQuiNExistePas()
    {
        // 31.03.2024 02:30 does not exist in Paris: the clocks go from 02:00 to 03:00.
        Fuseau paris("Europe/Paris");
        Banc b;
        // The day before, so the one-off is still to come and is not dropped as past.
        Plateforme::MaintenantFixe(QDateTime(QDate(2024, 3, 30), QTime(12, 0)));
        const QByteArray octets = AgendaOctets({C + "31.03.2024 02:30\t10\t-\tNuit\t00:00\t0", "d"});
        Banc::Ecrit(b.programme() + "alice.agd", octets);
        AgendaCharge();
        QCOMPARE(MotsCles(), QStringList{"Nuit"});
        AgendaSauve();
        // The written time must come back as 02:30. Moved out of the gap by an hour it would read
        // 01:30 or 03:30, and the bytes would differ.
        QCOMPARE(Banc::Lit(b.programme() + "alice.agd"), octets);
    }
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestAgenda)
#include "tst_agenda.moc"
