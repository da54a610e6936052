// Cost of a pass of the scheduler over 1,000 actions of which none is due, against a plain loop
// that reads each action's due time; the pass writes no file.
#include "engine/common/Dates.h"
#include "engine/core/Session.h"
#include "engine/scheduler/Automatismes.h"
#include "engine/scheduler/AutomatismesFichiers.h"
#include "Outils.h"
#include "platform/Horloge.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Noyau;

namespace {
constexpr int kActions = 1000;
constexpr double kBudget = 5.0;

// What a plain loop does: read every due time and compare it with now.
int Dues(const QDateTime &maintenant)
{
    int n = 0;
    for (int i = 1; i < TableAutomatismes.size(); ++i)
        if (TableAutomatismes.at(i).Echeance <= maintenant)
            ++n;
    return n;
}
}

class BenchPasse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { m_banc.reset(); }
    void passe();
    void boucleSimple();
    void rapport();

private:
    std::unique_ptr<BancMesure> m_banc;
    int m_anciennes = 0;
};

// A thousand actions of every kind, none of them due at 03.02.1999 09:05: daily, working days,
// weekly and single ones ahead, shutdown ones, at-start ones that have run, inactive ones.
void BenchPasse::initTestCase()
{
    m_banc = std::make_unique<BancMesure>();
    Session.Demarrage = Plateforme::Maintenant().addSecs(-3600);
    const QDateTime demain = Plateforme::Maintenant().addDays(1);
    const QStringList codes = {"J", "J", "O", "S", "S", "U", "A", "l", "J", "O"};
    for (int i = 0; i < kActions; ++i) {
        Automatisme a;
        a.Programme = QStringLiteral("/usr/bin/programme-%1").arg(i);
        a.Parametres = QStringLiteral("--numero %1").arg(i);
        a.Repetition = codes.at(i % codes.size());
        a.Actif = i % 17 != 0;
        if (a.Repetition == QLatin1String("l"))
            a.Echeance = QDateTime(Noyau::JourZero(), QTime(0, 5));
        else if (a.Repetition != QLatin1String("A") && a.Actif)
            a.Echeance = demain.addSecs(60 * i);
        a.DelaiMaximum = QTime(0, i % 3 == 0 ? 0 : 15);
        TableAutomatismes.append(a);
    }
    // The shutdown and inactive ones hold day 0, which the plain loop counts.
    m_anciennes = Dues(Plateforme::Maintenant());
}

void BenchPasse::passe()
{
    QBENCHMARK {
        AutomatismesExecute();
    }
    QCOMPARE(TableAutomatismes.size(), kActions + 1);
    QVERIFY(!QFileInfo::exists(AutomatismesFichier()));
}

void BenchPasse::boucleSimple()
{
    const QDateTime maintenant = Plateforme::Maintenant();
    int n = 0;
    QBENCHMARK {
        n = Dues(maintenant);
    }
    QCOMPARE(n, m_anciennes);
}

// The two side by side, in turns, so that both see the same machine load.
void BenchPasse::rapport()
{
    QVector<qint64> passes, boucles;
    QElapsedTimer t;
    int n = 0;
    for (int tour = 0; tour < 201; ++tour) {
        t.start();
        AutomatismesExecute();
        passes << t.nsecsElapsed();
        t.start();
        n += Dues(Plateforme::Maintenant());
        boucles << t.nsecsElapsed();
    }
    QCOMPARE(n, 201 * m_anciennes);
    QCOMPARE(TableAutomatismes.size(), kActions + 1);
    QVERIFY(!QFileInfo::exists(AutomatismesFichier()));
    QCOMPARE(m_banc->boites.vues, 0);
    const double ratio = double(Mediane(passes)) / double(Mediane(boucles));
    qInfo("pass over %d actions, none due / plain loop over their due times: %.2f (medians %.1f us / %.1f us)", kActions,
          ratio, Mediane(passes) / 1000.0, Mediane(boucles) / 1000.0);
    QVERIFY2(ratio <= kBudget, qPrintable(QStringLiteral("%1 > %2").arg(ratio).arg(kBudget)));
}

QTEST_GUILESS_MAIN(BenchPasse)
#include "bench_passe.moc"
