// Cost of the alarm check of one tick and of the drawing of one day, over 1,000 and 10,000
// appointments, against a plain loop over the same table that reads each appointment's date once.
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Alarmes.h"
#include "engine/agenda/Calendrier.h"
#include "engine/core/Session.h"
#include "Fenetres.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "ui/core/F_Main.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

using namespace Noyau;
using namespace Fenetres;

namespace {
constexpr int kPetite = 1000, kGrande = 10000, kTours = 101;
constexpr double kBudgetBoucle = 5, kBudgetCroissance = 12;

// The check of the tick without its windows.
QVector<int> AlarmesDuesMaintenant() { return AlarmesDues(Plateforme::Maintenant()); }

// An office agenda: one-off appointments over the two years the calendar shows, most with an alarm,
// one in a hundred repeating (daily, working days, weekly, monthly, kept). Those of today whose alarm
// is due have rung already, as they have at every tick after the first: the check opens no window.
void Remplit(int n)
{
    const QDateTime maintenant = Plateforme::Maintenant();
    const QDate aujourdhui = maintenant.date();
    TableAgenda = QVector<RendezVous>(1);
    TableAgenda.reserve(n + 1);
    static const char *const kCodes[] = {"J", "O", "S", "M", "C"};
    for (int i = 0; i < n; ++i) {
        RendezVous r;
        const bool repete = i % 100 == 0;
        r.DateHeure = QDateTime(aujourdhui.addDays(repete ? -(i % 400) : i % 730), QTime(7 + i % 12, (i * 7) % 60));
        r.Repetition = repete ? QString::fromLatin1(kCodes[(i / 100) % 5]) : QStringLiteral("-");
        r.DelaiAlarme = qint16(i % 3 == 0 ? -1 : (i % 4) * 15);
        r.MotCle = QStringLiteral("Rendez-vous %1").arg(i);
        r.Detail = QStringLiteral("Détail du rendez-vous %1").arg(i);
        TableAgenda.append(r);
    }
    for (int i : AlarmesDuesMaintenant())
        TableAgenda[i].AlarmeDonnee = -1;
}

volatile qint64 g_puits = 0;

qint64 BoucleSimple()
{
    qint64 s = 0;
    for (int i = 1; i < TableAgenda.size(); ++i)
        s += TableAgenda.at(i).DateHeure.date().toJulianDay();
    return s;
}

// Median times of the three, measured in turns so that they see the same machine load.
struct Mesure
{
    qint64 boucle = 0, alarmes = 0, jour = 0, fenetre = 0;
};
}

class BenchAgenda : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_banc = std::make_unique<BancMesure>();
        Session.NomUtilisateur = QStringLiteral("alice");
        Session.DossierMessagerie = QStringLiteral("-");
        m_f = FMain();
        m_f->ChronoArrete();
        m_f->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_f));
    }
    void cleanupTestCase()
    {
        FMainDecharge();
        m_banc.reset();
    }

    void alarmes_data() { Tailles(); }
    void alarmes()
    {
        QFETCH(int, n);
        Remplit(n);
        QVERIFY(AlarmesDuesMaintenant().isEmpty());
        QBENCHMARK {
            AgendaSurveille();
        }
        QCOMPARE(m_banc->boites.vues, 0);
    }

    void jour_data() { Tailles(); }
    void jour()
    {
        QFETCH(int, n);
        Remplit(n);
        qsizetype lignes = 0;
        QBENCHMARK {
            lignes = JourLignes(CurseurCalendrier.DateAffichee, Plateforme::Maintenant().date()).size();
        }
        QVERIFY(lignes > 0);
    }

    void boucle_data() { Tailles(); }
    void boucle()
    {
        QFETCH(int, n);
        Remplit(n);
        QBENCHMARK {
            g_puits = g_puits + BoucleSimple();
        }
    }

    // Both sizes, the three costs in turns, and the budgets: each cost at most 5 times the plain
    // loop at 10,000, and at most 12 times its own cost at 1,000.
    void rapport()
    {
        Mesure petite, grande;
        Mesurer(petite, grande);
        auto ligne = [&](const char *quoi, qint64 Mesure::*champ) {
            qInfo("%-34s %5d: %8.1f us (x %.1f loop)   %5d: %8.1f us (x %.1f loop)   growth x %.1f", quoi, kPetite,
                  petite.*champ / 1e3, double(petite.*champ) / double(petite.boucle), kGrande, grande.*champ / 1e3,
                  double(grande.*champ) / double(grande.boucle), double(grande.*champ) / double(petite.*champ));
        };
        ligne("plain loop reading each date", &Mesure::boucle);
        ligne("alarm check of one tick", &Mesure::alarmes);
        ligne("drawing of one day (its lines)", &Mesure::jour);
        ligne("day click in the window", &Mesure::fenetre);
        qInfo("medians of %d rounds; budgets x %.0f the loop, x %.0f growth", kTours, kBudgetBoucle, kBudgetCroissance);
        for (qint64 Mesure::*champ : {&Mesure::alarmes, &Mesure::jour}) {
            QVERIFY(double(grande.*champ) <= kBudgetBoucle * double(grande.boucle));
            QVERIFY(double(grande.*champ) <= kBudgetCroissance * double(petite.*champ));
        }
        QVERIFY(double(grande.fenetre) <= kBudgetCroissance * double(petite.fenetre));
    }

private:
    static void Tailles()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("1000") << kPetite;
        QTest::newRow("10000") << kGrande;
    }

    // The two sizes in turns, each cost in turns within a size, so that all see the same machine load.
    void Mesurer(Mesure &petite, Mesure &grande)
    {
        Remplit(kPetite);
        QVector<RendezVous> tablePetite;
        tablePetite.swap(TableAgenda);
        Remplit(kGrande);
        QVector<RendezVous> tableGrande;
        tableGrande.swap(TableAgenda);
        const int cellule = CelluleDuJour(CurseurCalendrier.Jour);
        QVector<qint64> temps[2][4];
        QElapsedTimer t;
        for (int tour = 0; tour < kTours; ++tour) {
            for (int taille = 0; taille < 2; ++taille) {
                TableAgenda.swap(taille == 0 ? tablePetite : tableGrande);
                QVector<qint64> *v = temps[taille];
                t.start();
                g_puits = g_puits + BoucleSimple();
                v[0] << t.nsecsElapsed();
                t.start();
                AgendaSurveille();
                v[1] << t.nsecsElapsed();
                t.start();
                g_puits = g_puits + JourLignes(CurseurCalendrier.DateAffichee, Plateforme::Maintenant().date()).size();
                v[2] << t.nsecsElapsed();
                t.start();
                m_f->aJ_Click(cellule);
                v[3] << t.nsecsElapsed();
                if (Controle<QListWidget>(m_f, QStringLiteral("lAgenda"))->count() == 0 || m_banc->boites.vues != 0)
                    qFatal("the day drawn is empty, or a box came");
                TableAgenda.swap(taille == 0 ? tablePetite : tableGrande);
            }
        }
        petite = {Mediane(temps[0][0]), Mediane(temps[0][1]), Mediane(temps[0][2]), Mediane(temps[0][3])};
        grande = {Mediane(temps[1][0]), Mediane(temps[1][1]), Mediane(temps[1][2]), Mediane(temps[1][3])};
    }

    std::unique_ptr<BancMesure> m_banc;
    F_Main *m_f = nullptr;
};

QTEST_MAIN(BenchAgenda)
#include "bench_agenda.moc"
