// The calendar's rules without a window: the occurrence of repeats, the day-list lines, the date in
// words, the cells of a month, and the days "<" and ">" go to.
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Calendrier.h"
#include "Fiches.h"

#include <QTest>

using namespace Noyau;

namespace {
RendezVous Rdv(const QDate &jour, const QString &code, const QTime &heure = QTime(10, 0), const QString &motCle = "Mot")
{
    return RendezVousFait(QDateTime(jour, heure), code, motCle, 0);
}

// The days of the month shown, as the cells show them: "" for a cell with no day, "(n)" for a hidden one,
// "[n]" for the chosen one.
QStringList Cellules(const QDate &aujourdhui)
{
    QStringList r;
    for (const CelluleJour &c : CalendrierCellules(aujourdhui)) {
        if (c.Jour == 0)
            r << QString();
        else if (!c.Visible)
            r << QStringLiteral("(%1)").arg(c.Jour);
        else if (c.Choisie)
            r << QStringLiteral("[%1]").arg(c.Jour);
        else
            r << QString::number(c.Jour);
    }
    return r;
}

// The calendar shown on `dte` by the year, month and day steps of the main window.
void Affiche(const QDate &dte, const QDate &aujourdhui)
{
    const int annee = CalendrierAffiche(dte, aujourdhui);
    CalendrierAnneeChoisit(aujourdhui.year() + annee, aujourdhui);
    CalendrierMoisChoisit(CurseurCalendrier.Mois, aujourdhui);
    QVERIFY(CalendrierJourChoisit(CelluleDuJour(CurseurCalendrier.Jour), aujourdhui));
}
}

class TestCalendrier : public QObject
{
    Q_OBJECT
private slots:
    void init() { CurseurCalendrier = TCurseurCalendrier(); }

    void survient_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDate>("propre");
        QTest::addColumn<QDate>("jour");
        QTest::addColumn<bool>("survient");
        // Today is Wednesday 11 March 1998 in every row.
        // One-off: its own day alone.
        QTest::newRow("ponctuel, son jour") << "-" << QDate(1998, 3, 20) << QDate(1998, 3, 20) << true;
        QTest::newRow("ponctuel, le lendemain") << "-" << QDate(1998, 3, 20) << QDate(1998, 3, 21) << false;
        QTest::newRow("ponctuel, une semaine après") << "-" << QDate(1998, 3, 20) << QDate(1998, 3, 27) << false;
        // Every day, before its own day too.
        QTest::newRow("chaque jour, avant") << "J" << QDate(1998, 6, 1) << QDate(1998, 3, 14) << true;
        QTest::newRow("chaque jour, après") << "J" << QDate(1998, 1, 1) << QDate(1999, 12, 31) << true;
        // Working days.
        QTest::newRow("ouvrés, lundi") << "O" << QDate(1998, 3, 11) << QDate(1998, 3, 16) << true;
        QTest::newRow("ouvrés, vendredi") << "O" << QDate(1998, 3, 11) << QDate(1998, 3, 20) << true;
        QTest::newRow("ouvrés, samedi") << "O" << QDate(1998, 3, 11) << QDate(1998, 3, 14) << false;
        QTest::newRow("ouvrés, dimanche") << "O" << QDate(1998, 3, 11) << QDate(1998, 3, 15) << false;
        QTest::newRow("ouvrés fait un samedi, ce samedi") << "O" << QDate(1998, 3, 14) << QDate(1998, 3, 14) << true;
        QTest::newRow("ouvrés fait un samedi, le suivant") << "O" << QDate(1998, 3, 14) << QDate(1998, 3, 21) << false;
        // Weekly, on the weekday of its own day, those before it included.
        QTest::newRow("mardi, un mardi avant") << "S" << QDate(1998, 3, 17) << QDate(1998, 3, 10) << true;
        QTest::newRow("mardi, un mardi après") << "S" << QDate(1998, 3, 17) << QDate(1999, 1, 5) << true;
        QTest::newRow("mardi, un mercredi") << "S" << QDate(1998, 3, 17) << QDate(1998, 3, 18) << false;
        // Monthly: the day of the month, or the last day of a shorter month.
        QTest::newRow("31 janvier, 28 février") << "M" << QDate(1998, 1, 31) << QDate(1998, 2, 28) << true;
        QTest::newRow("31 janvier, 27 février") << "M" << QDate(1998, 1, 31) << QDate(1998, 2, 27) << false;
        QTest::newRow("31 janvier, 29 février bissextile") << "M" << QDate(1998, 1, 31) << QDate(2000, 2, 29) << true;
        QTest::newRow("31 janvier, 28 février bissextile") << "M" << QDate(1998, 1, 31) << QDate(2000, 2, 28) << false;
        QTest::newRow("31 janvier, 30 avril") << "M" << QDate(1998, 1, 31) << QDate(1998, 4, 30) << true;
        QTest::newRow("31 janvier, 31 mai") << "M" << QDate(1998, 1, 31) << QDate(1998, 5, 31) << true;
        QTest::newRow("31 janvier, 30 mai") << "M" << QDate(1998, 1, 31) << QDate(1998, 5, 30) << false;
        QTest::newRow("30 avril, 31 mai") << "M" << QDate(1998, 4, 30) << QDate(1998, 5, 31) << false;
        QTest::newRow("30 avril, 30 mai") << "M" << QDate(1998, 4, 30) << QDate(1998, 5, 30) << true;
        QTest::newRow("15, un mois avant") << "M" << QDate(1998, 4, 15) << QDate(1998, 3, 15) << true;
        QTest::newRow("15, dernier jour") << "M" << QDate(1998, 4, 15) << QDate(1998, 4, 30) << false;
        // Kept until deleted: its own day and today, no other day.
        QTest::newRow("conservé, son jour") << "C" << QDate(1998, 3, 4) << QDate(1998, 3, 4) << true;
        QTest::newRow("conservé, aujourd'hui") << "C" << QDate(1998, 3, 4) << QDate(1998, 3, 11) << true;
        QTest::newRow("conservé, demain") << "C" << QDate(1998, 3, 4) << QDate(1998, 3, 12) << false;
        QTest::newRow("conservé, une semaine après") << "C" << QDate(1998, 3, 4) << QDate(1998, 3, 18) << false;
    }
    void survient()
    {
        QFETCH(QString, code);
        QFETCH(QDate, propre);
        QFETCH(QDate, jour);
        QFETCH(bool, survient);
        const QDate aujourdhui(1998, 3, 11);
        const RendezVous r = Rdv(propre, code);
        QCOMPARE(RendezVousSurvient(r, jour, aujourdhui), survient);
        // The day list of that day holds it exactly then.
        TableAgenda = {RendezVous(), r};
        QCOMPARE(JourLignes(jour, aujourdhui).size(), survient ? 1 : 0);
        TableAgenda = QVector<RendezVous>(1);
    }

    void ligneJour_data()
    {
        QTest::addColumn<QTime>("heure");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("avecSuffixe");
        QTest::addColumn<QString>("sansSuffixe");
        QTest::newRow("ponctuel") << QTime(9, 5) << "-" << "09:05 Dentiste" << "09:05 Dentiste";
        QTest::newRow("toute la journée") << QTime(0, 0) << "-" << "      Dentiste" << "      Dentiste";
        QTest::newRow("chaque jour") << QTime(23, 59) << "J" << "23:59 Dentiste (J)" << "23:59 Dentiste";
        QTest::newRow("ouvrés") << QTime(8, 0) << "O" << "08:00 Dentiste (O)" << "08:00 Dentiste";
        QTest::newRow("semaine") << QTime(14, 30) << "S" << "14:30 Dentiste (S)" << "14:30 Dentiste";
        QTest::newRow("mois") << QTime(0, 0) << "M" << "      Dentiste (M)" << "      Dentiste";
        QTest::newRow("conservé") << QTime(12, 0) << "C" << "12:00 Dentiste (C)" << "12:00 Dentiste";
    }
    void ligneJour()
    {
        QFETCH(QTime, heure);
        QFETCH(QString, code);
        QFETCH(QString, avecSuffixe);
        QFETCH(QString, sansSuffixe);
        const RendezVous r = Rdv(QDate(1998, 3, 11), code, heure, "Dentiste");
        QCOMPARE(LigneJour(r), avecSuffixe);
        QCOMPARE(LigneJour(r, false), sansSuffixe);
    }

    // The lines of a day in the list's order, each with its index: whole-day first, then by time, then by keyword.
    void jourLignes()
    {
        const QDate aujourdhui(1998, 3, 11);
        TableAgenda = {RendezVous(), Rdv(QDate(1998, 3, 12), "-", QTime(9, 0), "Demain"),
                       Rdv(QDate(1998, 3, 4), "C", QTime(18, 0), "Rappel"), Rdv(QDate(1998, 3, 11), "-", QTime(0, 0), "Journée"),
                       Rdv(QDate(1997, 1, 1), "J", QTime(8, 0), "Café"), Rdv(QDate(1998, 3, 11), "-", QTime(8, 0), "Bus"),
                       Rdv(QDate(1998, 3, 11), "S", QTime(0, 0), "Arrosage")};
        const QVector<LigneAgenda> lignes = JourLignes(aujourdhui, aujourdhui);
        QStringList textes;
        QList<int> index;
        for (const LigneAgenda &l : lignes) {
            textes << l.Texte;
            index << l.Index;
        }
        QCOMPARE(textes, (QStringList{"      Arrosage (S)", "      Journée", "08:00 Bus", "08:00 Café (J)", "18:00 Rappel (C)"}));
        QCOMPARE(index, (QList<int>{6, 3, 5, 4, 2}));
        TableAgenda = QVector<RendezVous>(1);
    }

    void dateEnLettres_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("texte");
        QTest::newRow("lundi") << QDate(1998, 1, 5) << "Lundi 5 janvier 1998";
        QTest::newRow("dimanche") << QDate(1998, 2, 1) << "Dimanche 1 février 1998";
        QTest::newRow("samedi") << QDate(1998, 3, 14) << "Samedi 14 mars 1998";
        QTest::newRow("août") << QDate(2021, 8, 15) << "Dimanche 15 août 2021";
        QTest::newRow("décembre") << QDate(1999, 12, 31) << "Vendredi 31 décembre 1999";
        QTest::newRow("29 février") << QDate(2000, 2, 29) << "Mardi 29 février 2000";
        QTest::newRow("mercredi de juin") << QDate(1998, 6, 10) << "Mercredi 10 juin 1998";
        QTest::newRow("jeudi de juillet") << QDate(1998, 7, 9) << "Jeudi 9 juillet 1998";
    }
    void dateEnLettres()
    {
        QFETCH(QDate, date);
        QFETCH(QString, texte);
        QCOMPARE(Noyau::DateEnLettres(date), texte);
    }

    // A month of 31 days that begins on a Sunday fills the last cell.
    void moisQuiRemplitLaDerniereCellule()
    {
        const QDate aujourdhui(1998, 12, 24);
        Affiche(QDate(1999, 8, 31), aujourdhui); // 1 August 1999 is a Sunday
        QCOMPARE(CurseurCalendrier.Decalage, qint16(6));
        QCOMPARE(CurseurCalendrier.DateAffichee, QDate(1999, 8, 31));
        const QStringList c = Cellules(aujourdhui);
        QCOMPARE(c.at(36), QStringLiteral("[31]"));
        QCOMPARE(c.at(6), QStringLiteral("1"));
        QVERIFY(c.at(5).isEmpty());
    }

    // Today's month: the days before today hidden, today chosen; a month that starts on a Monday.
    void moisCourant()
    {
        const QDate aujourdhui(1997, 12, 24);
        QCOMPARE(CalendrierAffiche(aujourdhui, aujourdhui), 0);
        CalendrierAnneeChoisit(1997, aujourdhui);
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(MoisVisible(m, aujourdhui), m == 12);
        CalendrierMoisChoisit(12, aujourdhui);
        QVERIFY(CalendrierJourChoisit(CelluleDuJour(24), aujourdhui));
        QCOMPARE(CurseurCalendrier.Decalage, qint16(0));
        QStringList attendu;
        for (int d = 1; d <= 23; ++d)
            attendu << QStringLiteral("(%1)").arg(d);
        attendu << "[24]" << "25" << "26" << "27" << "28" << "29" << "30" << "31";
        while (attendu.size() < kCellules)
            attendu << QString();
        QCOMPARE(Cellules(aujourdhui), attendu);
        // A hidden past day and an empty cell cannot be chosen.
        QVERIFY(!CalendrierJourChoisit(CelluleDuJour(23), aujourdhui));
        QVERIFY(!CalendrierJourChoisit(35, aujourdhui));
        QVERIFY(!CalendrierJourChoisit(37, aujourdhui));
        QCOMPARE(CurseurCalendrier.DateAffichee, aujourdhui);
    }

    // The choices that keep the day inside the month and out of the past.
    void choixDuJour_data()
    {
        QTest::addColumn<QDate>("aujourdhui");
        QTest::addColumn<QDate>("depart");
        QTest::addColumn<int>("annee"); // the year label clicked then (0 this year, 1 the next)
        QTest::addColumn<int>("mois");  // the month clicked then
        QTest::addColumn<QDate>("arrivee");
        // On the 15th, the current month chosen from another month lands on the 15th when the day kept was smaller.
        QTest::newRow("mois courant, jour plus petit") << QDate(1998, 3, 15) << QDate(1998, 5, 3) << 0 << 3 << QDate(1998, 3, 15);
        QTest::newRow("mois courant, jour plus grand") << QDate(1998, 3, 15) << QDate(1998, 5, 20) << 0 << 3 << QDate(1998, 3, 20);
        QTest::newRow("du 31 à un mois de 30 jours") << QDate(1998, 3, 15) << QDate(1998, 5, 31) << 0 << 6 << QDate(1998, 6, 30);
        QTest::newRow("du 31 janvier à février") << QDate(1998, 1, 10) << QDate(1998, 1, 31) << 0 << 2 << QDate(1998, 2, 28);
        QTest::newRow("du 30 à février bissextile") << QDate(1999, 1, 10) << QDate(1999, 3, 30) << 1 << 2 << QDate(2000, 2, 29);
        // The next year: every month, even those before today's month in this year.
        QTest::newRow("l'an prochain, mois passé") << QDate(1998, 9, 15) << QDate(1998, 10, 3) << 1 << 2 << QDate(1999, 2, 3);
        // Back to this year from a month of the next that is gone by in this one: the current month.
        QTest::newRow("retour à cette année") << QDate(1998, 9, 15) << QDate(1999, 2, 3) << 0 << 0 << QDate(1998, 9, 15);
    }
    void choixDuJour()
    {
        QFETCH(QDate, aujourdhui);
        QFETCH(QDate, depart);
        QFETCH(int, annee);
        QFETCH(int, mois);
        QFETCH(QDate, arrivee);
        Affiche(depart, aujourdhui);
        QCOMPARE(CurseurCalendrier.DateAffichee, depart);
        CalendrierAnneeChoisit(aujourdhui.year() + annee, aujourdhui);
        CalendrierMoisChoisit(mois == 0 ? CurseurCalendrier.Mois : mois, aujourdhui);
        QVERIFY(CalendrierJourChoisit(CelluleDuJour(CurseurCalendrier.Jour), aujourdhui));
        QCOMPARE(CurseurCalendrier.DateAffichee, arrivee);
        QCOMPARE(Cellules(aujourdhui).at(CelluleDuJour(arrivee.day())), QStringLiteral("[%1]").arg(arrivee.day()));
    }

    // A day before today is shown in the current month: today, or the same day number when it is later.
    void jourPasse_data()
    {
        QTest::addColumn<QDate>("dte");
        QTest::addColumn<QDate>("affiche");
        const QDate aujourdhui(1998, 3, 15);
        QTest::newRow("hier") << aujourdhui.addDays(-1) << aujourdhui;
        QTest::newRow("le 20 du mois dernier") << QDate(1998, 2, 20) << QDate(1998, 3, 20);
        QTest::newRow("le 3 du mois dernier") << QDate(1998, 2, 3) << aujourdhui;
        QTest::newRow("novembre de l'an dernier") << QDate(1997, 11, 10) << aujourdhui;
        QTest::newRow("le 28 novembre de l'an dernier") << QDate(1997, 11, 28) << QDate(1998, 3, 28);
        QTest::newRow("l'an prochain") << QDate(1999, 1, 2) << QDate(1999, 1, 2);
    }
    void jourPasse()
    {
        QFETCH(QDate, dte);
        QFETCH(QDate, affiche);
        Affiche(dte, QDate(1998, 3, 15));
        QCOMPARE(CurseurCalendrier.DateAffichee, affiche);
    }

    // ">" and "<": the own days of the nearest appointments, repeats not considered.
    void suivantPrecedent()
    {
        const QDate aujourdhui(1997, 12, 24);
        TableAgenda = {RendezVous(),
                       Rdv(QDate(1998, 1, 7), "-", QTime(9, 0)),
                       Rdv(QDate(1997, 12, 30), "S", QTime(18, 0)),
                       Rdv(QDate(1997, 12, 30), "-", QTime(8, 0)),
                       Rdv(QDate(1997, 12, 20), "-", QTime(23, 0)),
                       Rdv(QDate(1997, 12, 24), "J", QTime(7, 0)),
                       Rdv(QDate(2000, 5, 1), "-", QTime(7, 0))};
        QCOMPARE(JourSuivant(aujourdhui, aujourdhui), std::optional<QDate>(QDate(1997, 12, 30)));
        QCOMPARE(JourSuivant(QDate(1997, 12, 30), aujourdhui), std::optional<QDate>(QDate(1998, 1, 7)));
        // Beyond the two years the calendar shows: nothing, as on the last day that has an appointment.
        QCOMPARE(JourSuivant(QDate(1998, 1, 7), aujourdhui), std::nullopt);
        QCOMPARE(JourPrecedent(QDate(1998, 1, 7)), std::optional<QDate>(QDate(1997, 12, 30)));
        QCOMPARE(JourPrecedent(QDate(1997, 12, 30)), std::optional<QDate>(QDate(1997, 12, 24)));
        QCOMPARE(JourPrecedent(QDate(1997, 12, 24)), std::optional<QDate>(QDate(1997, 12, 20)));
        QCOMPARE(JourPrecedent(QDate(1997, 12, 20)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestCalendrier)
#include "tst_calendrier.moc"
