// The editor's rules without a window: the checks of the fields and their messages, the times and
// delays read, the appointment the fields make, and the table's changes with their renumbering.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Edition.h"
#include "Fiches.h"
#include "platform/Texte.h"

#include <QDir>
#include <QTest>

using namespace Noyau;

namespace {
// The time is fixed at 10:00 and the delay at 5, so a test varies just the keyword, day and repeat
// code. The "5" and "-" turn up again in the record that deplace looks for in the file.
RendezVous Rdv(const QString &motCle, const QDate &jour = QDate(1997, 12, 26), const QString &code = "-")
{
    return RendezVousFait(QDateTime(jour, QTime(10, 0)), code, motCle, 5);
}

// The keywords as the saved file holds them, in file order. A record line splits at its tabs into
// marker with date, delay, repeat code and keyword, hence field 3. Dates are not parsed, so
// unreadable records are listed too, unlike in MotsCles(); detail lines lack the marker and are
// skipped.
QStringList FichierMotsCles()
{
    QStringList r;
    for (const QString &l : Plateforme::LignesDecoupe(Plateforme::DecodeFichier(Banc::Lit(AgendaFichier()))))
        if (l.startsWith(QLatin1String("<*<TAV>*>")))
            r << l.section(QLatin1Char('\t'), 3, 3);
    return r;
}

// The agenda file's place taken by a folder: every save fails.
void SauvegardeImpossible(Banc &b)
{
    // A file already there must go first, since mkpath cannot make a folder over it. With no file,
    // remove just returns false, which is ignored.
    QFile::remove(AgendaFichier());
    QVERIFY(QDir().mkpath(AgendaFichier()));
    // An answer for the box that the failed save shows. A test that fails a second save queues
    // another answer itself.
    b.boites.Repond(Plateforme::Reponse::Ok);
}
}

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data exists. The table and RendezVousEnvoi are globals, so the tests that change them start
// with their own Banc.
class TestEdition : public QObject
{
    Q_OBJECT
private slots:
    // Validity and message are separate results: a row may be valid and still carry a message,
    // which is then a reminder and not a refusal. The fields are checked in the order keyword,
    // time, duration, delay, and the first error decides the message.
    void controle_data()
    {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("heure");
        QTest::addColumn<QString>("duree");
        QTest::addColumn<QString>("delai");
        QTest::addColumn<bool>("valide");
        QTest::addColumn<QString>("message");
        QTest::newRow("mot-clé seul") << "Dentiste" << "" << "" << "" << true << "";
        QTest::newRow("heure et délai") << "Dentiste" << "9:05" << "" << "15" << true << "";
        QTest::newRow("mot-clé vide") << "" << "9:05" << "" << "" << false << "Mot clé obligatoire !";
        QTest::newRow("mot-clé d'espaces") << "   " << "9:05" << "" << "" << false << "Mot clé obligatoire !";
        // Nothing else is checked without a keyword.
        QTest::newRow("mot-clé vide, heure fausse") << "" << "25:00" << "" << "999" << false << "Mot clé obligatoire !";
        QTest::newRow("heure incorrecte") << "Dentiste" << "9:65" << "" << "" << false << "Heure incorrecte !";
        QTest::newRow("heure avant durée") << "Dentiste" << "x" << "y" << "999" << false << "Heure incorrecte !";
        // Blanks count as an empty time, which is allowed, whereas a keyword of blanks counts as
        // missing.
        QTest::newRow("heure d'espaces") << "Dentiste" << "  " << "" << "" << true << "";
        QTest::newRow("durée incorrecte") << "Dentiste" << "9:05" << "1:75" << "" << false << "Durée incorrecte !";
        QTest::newRow("durée avant délai") << "Dentiste" << "9:05" << "x" << "999" << false << "Durée incorrecte !";
        QTest::newRow("durée") << "Dentiste" << "9:05" << "1:30" << "" << true << "";
        // The delay's range is 0 to 180 with both ends included: 181 and -5 are refused, 180 and 0
        // pass.
        QTest::newRow("délai 181") << "Dentiste" << "9:05" << "" << "181" << false << "Délai incorrect !";
        QTest::newRow("délai 180") << "Dentiste" << "9:05" << "" << "180" << true << "";
        QTest::newRow("délai 0") << "Dentiste" << "9:05" << "" << "0" << true << "";
        QTest::newRow("délai négatif") << "Dentiste" << "9:05" << "" << "-5" << false << "Délai incorrect !";
        // Not a number: 0, an alarm at the time of the appointment.
        QTest::newRow("délai qui n'est pas un nombre") << "Dentiste" << "9:05" << "" << "abc" << true << "";
        QTest::newRow("délai sans heure") << "Dentiste" << "" << "" << "15" << true
                                          << "Donnez une heure si vous désirez être averti !";
        // Midnight is treated like no time at all, because a whole-day appointment is stored at
        // 0:00.
        QTest::newRow("délai à minuit") << "Dentiste" << "0:00" << "" << "15" << true
                                        << "Donnez une heure si vous désirez être averti !";
        // A delay of 0 brings no reminder about the missing time; 15 in the same place does.
        QTest::newRow("délai 0 sans heure") << "Dentiste" << "" << "" << "0" << true << "";
    }
    // Only the four text fields are set; the repeat option and the movable flag keep the defaults
    // of SaisieAgenda.
    void controle()
    {
        QFETCH(QString, cle);
        QFETCH(QString, heure);
        QFETCH(QString, duree);
        QFETCH(QString, delai);
        QFETCH(bool, valide);
        QFETCH(QString, message);
        SaisieAgenda s;
        s.Cle = cle;
        s.Heure = heure;
        s.Duree = duree;
        s.Delai = delai;
        const ControleSaisie c = SaisieControle(s);
        QCOMPARE(c.Valide, valide);
        QCOMPARE(c.Message, message);
    }

    // The expected time is compared only for texts that are read, so the refused rows carry a null
    // QTime as filler.
    void heure_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("lue");
        QTest::addColumn<QTime>("heure");
        QTest::newRow("h:mm") << "9:05" << true << QTime(9, 5);
        QTest::newRow("hh:mm") << "09:05" << true << QTime(9, 5);
        QTest::newRow("heure seule") << "14" << true << QTime(14, 0);
        // This is the form HeureSeparateurs leaves when the user stops after the "h": "14h"
        // becomes "14:", which must still read as 14:00.
        QTest::newRow("heure et deux-points") << "14:" << true << QTime(14, 0);
        QTest::newRow("blancs autour") << " 7:30 " << true << QTime(7, 30);
        QTest::newRow("minuit") << "0:00" << true << QTime(0, 0);
        QTest::newRow("dernière minute") << "23:59" << true << QTime(23, 59);
        QTest::newRow("24 heures") << "24:00" << false << QTime();
        QTest::newRow("60 minutes") << "9:60" << false << QTime();
        // One digit of minutes is half typed ("9:5" on the way to "9:50"), never 9:05.
        QTest::newRow("une seule minute") << "9:5" << false << QTime();
        QTest::newRow("secondes") << "9:05:00" << false << QTime();
        QTest::newRow("minutes seules") << ":30" << false << QTime();
        QTest::newRow("matin à l'anglaise") << "9am" << false << QTime();
        QTest::newRow("blanc au milieu") << "9 05" << false << QTime();
        QTest::newRow("signe") << "-1" << false << QTime();
        // Digits without a colon are hours alone, so "123" is not split into 1:23.
        QTest::newRow("trois chiffres") << "123" << false << QTime();
        // Refused here, although an empty time field passes SaisieControle: emptiness has to be
        // told apart from a wrong time before this answer is used.
        QTest::newRow("vide") << "" << false << QTime();
    }
    void heure()
    {
        QFETCH(QString, texte);
        QFETCH(bool, lue);
        QFETCH(QTime, heure);
        // No row expects 1:02, so a call that returns true without writing the time fails the
        // comparison.
        QTime h(1, 2);
        QCOMPARE(HeureSaisieLit(texte, h), lue);
        if (lue)
            QCOMPARE(h, heure);
    }

    // Only the separator changes, in either case of the letter. Nothing is padded or completed:
    // "9h" gives "9:", not "9:00".
    void separateurs()
    {
        QCOMPARE(HeureSeparateurs(QStringLiteral("14h30")), QStringLiteral("14:30"));
        QCOMPARE(HeureSeparateurs(QStringLiteral("9H05")), QStringLiteral("9:05"));
        QCOMPARE(HeureSeparateurs(QStringLiteral("9h")), QStringLiteral("9:"));
        QCOMPARE(HeureSeparateurs(QStringLiteral("9:05")), QStringLiteral("9:05"));
    }

    void delai_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("minutes");
        QTest::newRow("nombre") << "15" << 15;
        QTest::newRow("blancs devant") << "  7" << 7;
        // Reading stops at the first character that cannot belong to the number, so "12a" gives 12
        // and "abc" gives 0.
        QTest::newRow("chiffres puis lettres") << "12a" << 12;
        QTest::newRow("lettres") << "abc" << 0;
        QTest::newRow("demi arrondi loin de zéro") << "1.5" << 2;
        // This row tells the two roundings apart: half to even would give 2 here, while 1.5 gives
        // 2 either way.
        QTest::newRow("demi arrondi loin de zéro, pair en dessous") << "2.5" << 3;
        QTest::newRow("virgule") << "2,6" << 3;
        // The sign is kept, not clamped to 0, so that the range check can refuse the value.
        QTest::newRow("négatif") << "-5" << -5;
    }
    void delai()
    {
        QFETCH(QString, texte);
        QFETCH(int, minutes);
        QCOMPARE(DelaiSaisieLit(texte), minutes);
    }

    // The nine refused characters are those Windows forbids in file names. Accented letters,
    // blanks and ordinary punctuation stay allowed.
    void motCle()
    {
        for (QChar c : QStringLiteral(":\\/|<>*?\""))
            QVERIFY2(MotCleInterdit(c), qPrintable(QString(c)));
        for (QChar c : QStringLiteral("aé #.-'"))
            QVERIFY2(!MotCleInterdit(c), qPrintable(QString(c)));
    }

    void options_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("sauf");
        QTest::addColumn<QString>("code");
        QTest::newRow("ne pas répéter") << 0 << false << "-";
        QTest::newRow("chaque jour") << 1 << false << "J";
        // The one code that needs both fields: option 1 gives "J" alone and "O" with the exception
        // ticked. Options 3 and 4 are "C" and "M", in that order.
        QTest::newRow("jours ouvrés") << 1 << true << "O";
        QTest::newRow("chaque semaine") << 2 << false << "S";
        QTest::newRow("conserver") << 3 << false << "C";
        QTest::newRow("chaque mois") << 4 << false << "M";
    }
    void options()
    {
        QFETCH(int, option);
        QFETCH(bool, sauf);
        QFETCH(QString, code);
        QCOMPARE(CodeDesOptions(option, sauf), code);
        int o = -1;
        // Both outputs start at values the row does not expect, so OptionsDuCode has to write each
        // of them, the flag included when it is false.
        bool s = !sauf;
        OptionsDuCode(code, o, s);
        QCOMPARE(o, option);
        QCOMPARE(s, sauf);
        // "Sauf samedi et dimanche" is read only with "Répéter chaque jour".
        if (option != 1)
            QCOMPARE(CodeDesOptions(option, true), code);
    }

    // Blanks around the keyword and the detail are trimmed, but the line break inside the detail
    // is kept.
    void saisie()
    {
        SaisieAgenda s;
        s.Cle = QStringLiteral("  Dentiste ");
        s.Texte = QStringLiteral(" Cabinet\r\n2e étage  ");
        s.Heure = QStringLiteral("9:05");
        s.Delai = QStringLiteral("15");
        s.Duree = QStringLiteral("1:30");
        s.Option = 2;
        s.Deplacable = true;
        RendezVous r = RendezVousDeSaisie(s, QDate(1998, 3, 11));
        QCOMPARE(r.DateHeure, QDateTime(QDate(1998, 3, 11), QTime(9, 5)));
        QCOMPARE(r.DelaiAlarme, qint16(15));
        QCOMPARE(r.Duree, QTime(1, 30));
        QCOMPARE(r.Repetition, QStringLiteral("S"));
        QCOMPARE(r.Deplacable, qint16(1));
        QCOMPARE(r.MotCle, QStringLiteral("Dentiste"));
        QCOMPARE(r.Detail, QStringLiteral("Cabinet\r\n2e étage"));
        QCOMPARE(r.AlarmeDonnee, qint16(0));
        // Empty fields: the whole day, no alarm, no duration.
        s.Heure = s.Delai = s.Duree = QStringLiteral(" ");
        s.Option = 0;
        s.Deplacable = false;
        r = RendezVousDeSaisie(s, QDate(1998, 3, 11));
        QCOMPARE(r.DateHeure, QDateTime(QDate(1998, 3, 11), QTime(0, 0)));
        // -1 means no alarm, unlike 0, which is an alarm at the time itself. DelaiSaisieLit gives
        // 0 for text without a number, so a blank field must be recognised separately.
        QCOMPARE(r.DelaiAlarme, qint16(-1));
        QCOMPARE(r.Duree, QTime(0, 0));
        QCOMPARE(r.Repetition, QStringLiteral("-"));
        QCOMPARE(r.Deplacable, qint16(0));
    }

    // Index 0 asks for an addition and any other index replaces that appointment in place. The
    // result is the index in the table, counted from 1 because slot 0 holds no listed appointment,
    // or -1 when the save fails.
    void enregistre()
    {
        Banc b;
        QCOMPARE(RendezVousEnregistre(0, Rdv("Un")), 1);
        QCOMPARE(RendezVousEnregistre(0, Rdv("Deux")), 2);
        QCOMPARE(RendezVousEnregistre(1, Rdv("Premier")), 1);
        QCOMPARE(MotsCles(), (QStringList{"Premier", "Deux"}));
        QCOMPARE(FichierMotsCles(), MotsCles());

        // Not written: the table as it was, for both a change and an addition.
        SauvegardeImpossible(b);
        QCOMPARE(RendezVousEnregistre(2, Rdv("Changé")), -1);
        b.boites.Repond(Plateforme::Reponse::Ok);
        QCOMPARE(RendezVousEnregistre(0, Rdv("Ajouté")), -1);
        QCOMPARE(MotsCles(), (QStringList{"Premier", "Deux"}));
        // One box for each failed save, and none for the three that succeeded.
        QCOMPARE(b.boites.vues.size(), 2);
        BANC_BOITES_VERIFIE(b);
    }

    // Deleting renumbers: every later appointment moves down, the one being sent follows, and the
    // unreadable records stay where they stood in the file.
    void efface_data()
    {
        QTest::addColumn<int>("efface");
        QTest::addColumn<int>("envoi");
        QTest::addColumn<QStringList>("restent");
        QTest::addColumn<int>("envoiApres");
        QTest::addColumn<QString>("envoye"); // the keyword of the appointment the compose window sends then
        QTest::addColumn<QStringList>("fichier");
        // A goes, so C slides from 3 to 2 and RendezVousEnvoi must follow it, or the compose
        // window would send D.
        QTest::newRow("avant celui qu'on envoie") << 1 << 3 << QStringList{"B", "C", "D"} << 2 << "C"
                                                  << QStringList{"B", "Abîmé", "C", "D"};
        // The deleted appointment is still being sent: the index becomes 0 and slot 0 of the table
        // holds C, so the compose window keeps its data.
        QTest::newRow("celui qu'on envoie") << 3 << 3 << QStringList{"A", "B", "D"} << 0 << "C"
                                            << QStringList{"A", "B", "Abîmé", "D"};
        QTest::newRow("après celui qu'on envoie") << 4 << 3 << QStringList{"A", "B", "C"} << 3 << "C"
                                                  << QStringList{"A", "B", "Abîmé", "C"};
        QTest::newRow("rien à envoyer") << 2 << -1 << QStringList{"A", "C", "D"} << -1 << ""
                                        << QStringList{"A", "Abîmé", "C", "D"};
    }
    void efface()
    {
        QFETCH(int, efface);
        QFETCH(int, envoi);
        QFETCH(QStringList, restent);
        QFETCH(int, envoiApres);
        QFETCH(QString, envoye);
        QFETCH(QStringList, fichier);
        Banc b;
        const QString C = QStringLiteral("<*<TAV>*>");
        // An unreadable record after B: it stays after B (or after A when B goes).
        AgendaLignesLit({C + "26.12.1997 10:00\t5\t-\tA\t00:00\t0", "", C + "26.12.1997 10:00\t5\t-\tB\t00:00\t0", "",
                         C + "31.02.1997 10:00\t5\t-\tAbîmé\t00:00\t0", "détail abîmé", C + "26.12.1997 10:00\t5\t-\tC\t00:00\t0",
                         "", C + "26.12.1997 10:00\t5\t-\tD\t00:00\t0", ""});
        // 31 February is no date, so that record gets no index: the table numbers A to D from 1 to
        // 4 while the file holds five records.
        QCOMPARE(MotsCles(), (QStringList{"A", "B", "C", "D"}));
        RendezVousEnvoi = qint16(envoi);
        QVERIFY(RendezVousEfface(efface));
        QCOMPARE(MotsCles(), restent);
        QCOMPARE(FichierMotsCles(), fichier);
        QCOMPARE(RendezVousEnvoi, qint16(envoiApres));
        // -1 is no index, so the lookup is skipped; 0 is looked up, since slot 0 then holds the
        // deleted appointment.
        if (envoiApres >= 0)
            QCOMPARE(TableAgenda.at(envoiApres).MotCle, envoye);
        BANC_BOITES_VERIFIE(b);
    }

    void effaceSansEcrire()
    {
        Banc b;
        TableAgenda = {RendezVous(), Rdv("A"), Rdv("B"), Rdv("C")};
        // C stands after the B to be deleted, so a deletion carried out would make this 2. Finding
        // 3 afterwards shows that the index is restored along with the table.
        RendezVousEnvoi = 3;
        SauvegardeImpossible(b);
        QVERIFY(!RendezVousEfface(2));
        QCOMPARE(MotsCles(), (QStringList{"A", "B", "C"}));
        QCOMPARE(RendezVousEnvoi, qint16(3));
        // Slot 0 and an index past the end are refused before any save is tried, which is why a
        // single box is counted below.
        QVERIFY(!RendezVousEfface(0));
        QVERIFY(!RendezVousEfface(4));
        QCOMPARE(b.boites.vues.size(), 1);
        BANC_BOITES_VERIFIE(b);
    }

    // Here 0 means that no move is pending, unlike RendezVousEnvoi, where that is -1. Deleting 1
    // turns a pending 3 into 2, deleting 4 leaves it, and deleting 3 itself cancels the move.
    void deplacementApresEffacement_data()
    {
        QTest::addColumn<int>("enAttente");
        QTest::addColumn<int>("efface");
        QTest::addColumn<int>("apres");
        QTest::newRow("aucun déplacement") << 0 << 2 << 0;
        QTest::newRow("celui qu'on déplace") << 3 << 3 << 0;
        QTest::newRow("un avant") << 3 << 1 << 2;
        QTest::newRow("un après") << 3 << 4 << 3;
    }
    void deplacementApresEffacement()
    {
        QFETCH(int, enAttente);
        QFETCH(int, efface);
        QFETCH(int, apres);
        QCOMPARE(DeplacementApresEffacement(enAttente, efface), apres);
    }

    void deplace()
    {
        Banc b;
        TableAgenda = {RendezVous(), Rdv("A"), Rdv("B")};
        // A time other than the helper's 10:00, to show that a move changes the day and keeps the
        // time.
        TableAgenda[2].DateHeure = QDateTime(QDate(1997, 12, 26), QTime(14, 30));
        // Its own day: nothing written.
        QVERIFY(RendezVousDeplace(2, QDate(1997, 12, 26)));
        // The table was filled directly, so no file exists until the first save; its absence
        // proves that the move to the same day wrote nothing.
        QVERIFY(!QFile::exists(AgendaFichier()));
        QVERIFY(RendezVousDeplace(2, QDate(1998, 1, 5)));
        QCOMPARE(TableAgenda.at(2).DateHeure, QDateTime(QDate(1998, 1, 5), QTime(14, 30)));
        QVERIFY(Plateforme::DecodeFichier(Banc::Lit(AgendaFichier())).contains(QStringLiteral("05.01.1998 14:30\t5\t-\tB")));
        SauvegardeImpossible(b);
        QVERIFY(!RendezVousDeplace(2, QDate(1998, 1, 9)));
        // The failed move to 9 January is undone in memory, so the table still agrees with the
        // last day saved.
        QCOMPARE(TableAgenda.at(2).DateHeure, QDateTime(QDate(1998, 1, 5), QTime(14, 30)));
        BANC_BOITES_VERIFIE(b);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include must
// follow because a class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(TestEdition)
#include "tst_edition.moc"
