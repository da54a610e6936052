// The iCalendar copy of the agenda, read back with libical: its occurrences day by day over two
// years against the occurrence rule, its alarms, texts and names, and a copy that cannot be written.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Calendrier.h"
#include "engine/agenda/Ical.h"
#include "engine/core/Session.h"
#include "Fiches.h"
#include "platform/Horloge.h"
#include "platform/Modules.h"

#include <QDir>
#include <QSet>
#include <QTest>

#include <libical/ical.h>

using namespace Noyau;

namespace {
RendezVous Rdv(const QDateTime &quand, const QString &code, const QString &motCle, int delai = -1,
               const QTime &duree = QTime(0, 0), const QString &detail = QString())
{
    return RendezVousFait(quand, code, motCle, delai, detail, duree);
}

struct Calendrier
{
    explicit Calendrier(const QByteArray &texte) : c(icalparser_parse_string(texte.constData())) {}
    ~Calendrier()
    {
        if (c)
            icalcomponent_free(c);
    }
    Calendrier(const Calendrier &) = delete;
    Calendrier &operator=(const Calendrier &) = delete;
    // The events and to-dos, in file order.
    QVector<icalcomponent *> Composants() const
    {
        QVector<icalcomponent *> r;
        for (icalcomponent *e = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); e;
             e = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
            r << e;
        return r;
    }
    icalcomponent *c;
};

QString Texte(const char *t) { return t ? QString::fromUtf8(t) : QString(); }

QDate DateDe(const icaltimetype &t) { return QDate(t.year, t.month, t.day); }

void Jour(icalcomponent *, struct icaltime_span *span, void *donnees)
{
    // Floating times come back as if they were UTC.
    static_cast<QSet<QDate> *>(donnees)->insert(QDateTime::fromSecsSinceEpoch(span->start, Qt::UTC).date());
}

// The days a calendar program shows the component on, from `debut` for `jours` days.
QSet<QDate> Occurrences(icalcomponent *e, const QDate &debut, int jours)
{
    QSet<QDate> r;
    icaltimetype a = icaltime_null_time(), b = icaltime_null_time();
    a.year = debut.year(), a.month = debut.month(), a.day = debut.day();
    const QDate fin = debut.addDays(jours);
    b.year = fin.year(), b.month = fin.month(), b.day = fin.day();
    icalcomponent_foreach_recurrence(e, a, b, Jour, &r);
    return r;
}

QString Uid(icalcomponent *e) { return Texte(icalcomponent_get_uid(e)); }
}

Q_DECLARE_METATYPE(Noyau::RendezVous)

class TestIcal : public QObject
{
    Q_OBJECT
private slots:
    // Every repeat code, from the day of the export on for two years, shows on exactly the days of
    // the occurrence rule. The export day is Thursday 15 January 1998.
    void occurrences_data()
    {
        QTest::addColumn<RendezVous>("r");
        auto ligne = [](const char *nom, const QDate &jour, const QTime &heure, const char *code) {
            QTest::newRow(nom) << Rdv(QDateTime(jour, heure), QString::fromLatin1(code), QString::fromUtf8(nom));
        };
        const QTime h(9, 30), journee(0, 0);
        ligne("ponctuel à venir", QDate(1998, 2, 3), h, "-");
        ligne("ponctuel du jour", QDate(1998, 1, 15), journee, "-");
        ligne("ponctuel passé", QDate(1998, 1, 14), h, "-");
        ligne("chaque jour, fait avant", QDate(1997, 3, 1), h, "J");
        ligne("chaque jour, fait après", QDate(1998, 6, 1), journee, "J");
        ligne("ouvrés, un mercredi", QDate(1998, 1, 21), h, "O");
        ligne("ouvrés, un samedi à venir", QDate(1998, 1, 24), h, "O");
        ligne("ouvrés, un dimanche passé", QDate(1998, 1, 11), journee, "O");
        ligne("semaine, un mardi à venir", QDate(1998, 3, 17), h, "S");
        ligne("semaine, un dimanche passé", QDate(1996, 12, 29), journee, "S");
        ligne("semaine, le jour même", QDate(1998, 1, 15), h, "S");
        ligne("mois, le 31", QDate(1998, 1, 31), h, "M");
        ligne("mois, le 30", QDate(1998, 4, 30), journee, "M");
        ligne("mois, le 29", QDate(1997, 1, 29), h, "M");
        ligne("mois, le 28", QDate(1998, 2, 28), h, "M");
        ligne("mois, le 1er", QDate(1998, 5, 1), h, "M");
        ligne("mois, le 15 passé", QDate(1997, 11, 15), h, "M");
    }
    void occurrences()
    {
        QFETCH(RendezVous, r);
        Banc b;
        const QDate jour(1998, 1, 15);
        TableAgenda = {RendezVous(), r};
        const Calendrier cal(AgendaIcal(jour, QDateTime(jour, QTime(8, 0))));
        QVERIFY(cal.c);
        const QVector<icalcomponent *> c = cal.Composants();
        QCOMPARE(c.size(), 1);
        QCOMPARE(icalcomponent_isa(c.at(0)), ICAL_VEVENT_COMPONENT);
        const int jours = 731; // two years, 2000's 29 February not among them: 1999 is no leap year
        const QSet<QDate> vus = Occurrences(c.at(0), jour, jours);
        for (int k = 0; k < jours; ++k) {
            const QDate d = jour.addDays(k);
            QVERIFY2(vus.contains(d) == RendezVousSurvient(r, d, jour),
                     qPrintable(d.toString(Qt::ISODate) + (vus.contains(d) ? " en trop" : " manque")));
        }
        // Nothing before the export day, nothing twice, the time of day kept.
        for (const QDate &d : vus)
            QVERIFY2(d >= jour, qPrintable(d.toString(Qt::ISODate)));
        const icaltimetype debut = icalcomponent_get_dtstart(c.at(0));
        const bool toutLeJour = r.DateHeure.time() == QTime(0, 0);
        QCOMPARE(bool(debut.is_date), toutLeJour);
        if (!toutLeJour) {
            QCOMPARE(debut.hour, 9);
            QCOMPARE(debut.minute, 30);
            QVERIFY(!debut.zone && !icaltime_is_utc(debut));
        }
    }

    // The extra leap day: a monthly appointment made for the 31st shows on 29 February 2000.
    void moisBissextile()
    {
        Banc b;
        const QDate jour(1999, 12, 1);
        const RendezVous r = Rdv(QDateTime(QDate(1999, 12, 31), QTime(9, 0)), "M", "Fin de mois");
        TableAgenda = {RendezVous(), r};
        const Calendrier cal(AgendaIcal(jour, QDateTime(jour, QTime(8, 0))));
        const QSet<QDate> vus = Occurrences(cal.Composants().at(0), jour, 400);
        QCOMPARE(vus.size(), 13);
        for (const QDate &d : {QDate(1999, 12, 31), QDate(2000, 2, 29), QDate(2000, 4, 30), QDate(2000, 12, 31)})
            QVERIFY2(vus.contains(d), qPrintable(d.toString(Qt::ISODate)));
        QVERIFY(!vus.contains(QDate(2000, 2, 28)));
    }

    // Kept until deleted: a to-do from its own day on, never done.
    void conserve()
    {
        Banc b;
        const QDate jour(1998, 1, 15);
        TableAgenda = {RendezVous(), Rdv(QDateTime(QDate(1998, 1, 8), QTime(11, 0)), "C", "Rappeler", 10)};
        const Calendrier cal(AgendaIcal(jour, QDateTime(jour, QTime(8, 0))));
        icalcomponent *t = cal.Composants().at(0);
        QCOMPARE(icalcomponent_isa(t), ICAL_VTODO_COMPONENT);
        QCOMPARE(DateDe(icalcomponent_get_dtstart(t)), QDate(1998, 1, 8));
        QCOMPARE(icalcomponent_get_status(t), ICAL_STATUS_NEEDSACTION);
        QVERIFY(!icalcomponent_get_first_property(t, ICAL_RRULE_PROPERTY));
        QVERIFY(icalcomponent_get_first_component(t, ICAL_VALARM_COMPONENT));
    }

    // Texts, times, durations and alarms as the agenda holds them.
    void proprietes()
    {
        Banc b;
        const QDate jour(1998, 1, 15);
        TableAgenda = {RendezVous(),
                       Rdv(QDateTime(QDate(1998, 1, 20), QTime(14, 0)), "-", "Réunion, budget; été", 15, QTime(1, 30),
                           "Salle B\r\n\r\nApporter les chiffres"),
                       Rdv(QDateTime(QDate(1998, 1, 21), QTime(0, 0)), "S", "Congé", 0),
                       Rdv(QDateTime(QDate(1998, 1, 22), QTime(0, 10)), "-", "Tôt", 30),
                       Rdv(QDateTime(QDate(1998, 1, 23), QTime(8, 0)), "J", "Café")};
        const QByteArray texte = AgendaIcal(jour, QDateTime(jour, QTime(8, 0)));
        QVERIFY(texte.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(texte.contains("VERSION:2.0\r\n"));
        QVERIFY(texte.contains("PRODID:-//TAV Soft//Korvani "));
        const Calendrier cal(texte);
        QVERIFY(cal.c);
        const QVector<icalcomponent *> c = cal.Composants();
        QCOMPARE(c.size(), 4);

        // Keyword and detail, in UTF-8, line breaks and punctuation kept.
        QCOMPARE(Texte(icalcomponent_get_summary(c.at(0))), QStringLiteral("Réunion, budget; été"));
        QCOMPARE(Texte(icalcomponent_get_description(c.at(0))), QStringLiteral("Salle B\n\nApporter les chiffres"));
        QVERIFY(!icalcomponent_get_first_property(c.at(3), ICAL_DESCRIPTION_PROPERTY));
        // The duration; a whole-day appointment lasts its day.
        QCOMPARE(icaldurationtype_as_int(icalcomponent_get_duration(c.at(0))), 90 * 60);
        QVERIFY(icalcomponent_get_dtstart(c.at(1)).is_date);
        QCOMPARE(icaldurationtype_as_int(icalcomponent_get_duration(c.at(1))), 24 * 3600);
        QVERIFY(!icalcomponent_get_first_property(c.at(3), ICAL_DURATION_PROPERTY));
        // The alarm: the delay before the start, never before the start of the day, none without a delay.
        const QList<std::pair<int, int>> alarmes = {{0, -15 * 60}, {1, 0}, {2, -10 * 60}};
        for (const auto &[i, secondes] : alarmes) {
            icalcomponent *a = icalcomponent_get_first_component(c.at(i), ICAL_VALARM_COMPONENT);
            QVERIFY2(a, qPrintable(QString::number(i)));
            QCOMPARE(icalproperty_get_action(icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY)), ICAL_ACTION_DISPLAY);
            const icaltriggertype t = icalproperty_get_trigger(icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY));
            QCOMPARE(icaldurationtype_as_int(t.duration), secondes);
        }
        QVERIFY(!icalcomponent_get_first_component(c.at(3), ICAL_VALARM_COMPONENT));
    }

    // A TEXT value holds no control character but the tab: what is typed there is left out, a line
    // break of the keyword becomes a space, one of the detail stays a break.
    void caracteresDeControle()
    {
        Banc b;
        const QDate jour(1998, 1, 15);
        static const char motCle[] = "Bip\x07 ici\x1b[0m\r\nfin\x7f";
        static const char detail[] = "a\x01" "b\r\nc\0d\te";
        TableAgenda = {RendezVous(), Rdv(QDateTime(QDate(1998, 1, 20), QTime(14, 0)), "-",
                                         QString::fromUtf8(motCle, sizeof motCle - 1), 15, QTime(0, 0),
                                         QString::fromUtf8(detail, sizeof detail - 1) + QChar(0x85))};
        Session.NomUtilisateur = QStringLiteral("al\x1b");
        const QByteArray texte = AgendaIcal(jour, QDateTime(jour, QTime(8, 0)));
        QByteArray deplie = texte;
        deplie.replace("\r\n ", "").replace("\r\n", "");
        for (char o : deplie)
            QVERIFY2((o >= 0x20 || o == '\t') && o != 0x7f, qPrintable(QString::number(uchar(o), 16)));
        QVERIFY(!QString::fromUtf8(deplie).contains(QChar(0x85)));
        const Calendrier cal(texte);
        QVERIFY(cal.c);
        const QVector<icalcomponent *> c = cal.Composants();
        QCOMPARE(c.size(), 1);
        QCOMPARE(Texte(icalcomponent_get_summary(c.at(0))), QStringLiteral("Bip ici[0m fin"));
        QCOMPARE(Texte(icalcomponent_get_description(c.at(0))), QStringLiteral("ab\ncd\te"));
        QVERIFY(texte.contains("X-WR-CALNAME:Agenda de al\r\n"));
    }

    // One name per appointment, the same at every export while the appointment stays as it is.
    void noms()
    {
        Banc b;
        const RendezVous r = Rdv(QDateTime(QDate(1998, 1, 20), QTime(14, 0)), "S", "Réunion", 15);
        TableAgenda = {RendezVous(), r, r, Rdv(QDateTime(QDate(1998, 1, 20), QTime(14, 0)), "S", "Autre")};
        auto uids = [](const QDate &jour) {
            const Calendrier cal(AgendaIcal(jour, QDateTime(jour, QTime(8, 0))));
            QStringList noms;
            for (icalcomponent *e : cal.Composants())
                noms << Uid(e);
            return noms;
        };
        const QStringList premiers = uids(QDate(1998, 1, 15));
        QCOMPARE(premiers.size(), 3);
        QCOMPARE(QSet<QString>(premiers.cbegin(), premiers.cend()).size(), 3);
        // A later day, a changed detail or alarm: the same names.
        TableAgenda[1].Detail = QStringLiteral("Envoyé à CD");
        TableAgenda[2].DelaiAlarme = -1;
        QCOMPARE(uids(QDate(1998, 2, 2)), premiers);
        // Another keyword: another appointment for the calendar programs.
        TableAgenda[3].MotCle = QStringLiteral("Changé");
        const QStringList apres = uids(QDate(1998, 1, 15));
        QCOMPARE(apres.mid(0, 2), premiers.mid(0, 2));
        QVERIFY(apres.at(2) != premiers.at(2));
        // Another user's agenda never shares them.
        Session.NomUtilisateur = QStringLiteral("bob");
        TableAgenda[3].MotCle = QStringLiteral("Autre");
        const QStringList bob = uids(QDate(1998, 1, 15));
        for (const QString &u : bob)
            QVERIFY(!premiers.contains(u));
    }

    // Every save rewrites the copy whole beside the agenda file.
    void ecritAChaqueSauvegarde()
    {
        Banc b;
        TableAgenda.append(Rdv(QDateTime(QDate(1997, 12, 25), QTime(10, 0)), "-", "Premier"));
        QVERIFY(AgendaSauve());
        const QString chemin = b.programme() + "alice.ics";
        QCOMPARE(AgendaFichierIcal(), chemin);
        {
            const Calendrier cal(Banc::Lit(chemin));
            QVERIFY(cal.c);
            QCOMPARE(cal.Composants().size(), 1);
        }
        TableAgenda.append(Rdv(QDateTime(QDate(1997, 12, 26), QTime(10, 0)), "J", "Deuxième"));
        QVERIFY(AgendaSauve());
        const Calendrier cal(Banc::Lit(chemin));
        QCOMPARE(cal.Composants().size(), 2);
        QCOMPARE(Texte(icalcomponent_get_summary(cal.Composants().at(1))), QStringLiteral("Deuxième"));
        // The repeats start from the day of the save, as the clock says.
        QCOMPARE(DateDe(icalcomponent_get_dtstart(cal.Composants().at(1))), QDate(1997, 12, 24));
        QCOMPARE(QDir(b.programme()).entryList(QDir::Files | QDir::Hidden), (QStringList{"alice.agd", "alice.ics"}));
        BANC_BOITES_VERIFIE(b);
    }

    // A copy that cannot be written never stops the agenda's own save nor asks anything.
    void copieImpossible()
    {
        Banc b;
        QVERIFY(QDir().mkpath(b.programme() + "alice.ics"));
        TableAgenda.append(Rdv(QDateTime(QDate(1997, 12, 25), QTime(10, 0)), "-", "Premier"));
        QVERIFY(AgendaSauve());
        QVERIFY(Banc::Lit(AgendaFichier()).contains("Premier"));
        QString raison;
        QVERIFY(!AgendaExporte(&raison));
        QVERIFY(!raison.isEmpty());
        QVERIFY(b.boites.vues.isEmpty());
        BANC_BOITES_VERIFIE(b);
    }

    // libical is the iCalendar module's, loaded at the first save: missing, the copy stays as it was.
    void sansModule()
    {
        Banc b;
        Plateforme::ModulesDossierFixe(b.racine());
        Banc::Ecrit(AgendaFichierIcal(), "ancienne copie");
        TableAgenda.append(Rdv(QDateTime(QDate(1997, 12, 25), QTime(10, 0)), "-", "Premier"));
        QVERIFY(AgendaSauve());
        QString raison;
        QVERIFY(!AgendaExporte(&raison));
        Plateforme::ModulesDossierFixe(QString());
        QVERIFY2(raison.startsWith(QStringLiteral("le module qui écrit l'iCalendar ne peut pas être chargé : ")), qPrintable(raison));
        QVERIFY(Banc::Lit(AgendaFichier()).contains("Premier"));
        QCOMPARE(Banc::Lit(AgendaFichierIcal()), QByteArray("ancienne copie"));
        BANC_BOITES_VERIFIE(b);
    }
};

QTEST_GUILESS_MAIN(TestIcal)
#include "tst_ical.moc"
