// Cost of a poll of a crowded inbox with nothing new, against a plain listing of that folder.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "Outils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Noyau;

namespace {
// Fills a temporary inbox with 1000 message files, loads them once, then times MessagesRecoit
// against a bare QDir listing of the same folder. Qt Test runs the slots in their declared order,
// so both benchmarks and the report work on the folder and the TableMessages left by initTestCase.
// The ratio is printed, with no limit set on it.
constexpr int kMessages = 1000;

QStringList Listage(const QString &dossier) { return QDir(dossier).entryList(QDir::Files | QDir::NoDotAndDotDot); }
}

class BenchReception : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void releveSansNouveau();
    void listageSimple();
    void rapport();

private:
    std::unique_ptr<BancMesure> m_banc;
    QTemporaryDir m_dir;
    QString m_boite;
};

// An inbox "AL" of 1000 messages from ten senders, all known to the program already.
void BenchReception::initTestCase()
{
    m_banc = std::make_unique<BancMesure>();

    const QString programme = m_dir.path() + QStringLiteral("/programme/");
    const QString messagerie = m_dir.path() + QStringLiteral("/messagerie/");
    m_boite = messagerie + QStringLiteral("AL/");
    QDir().mkpath(programme);
    Banc::Ecrit(messagerie + QStringLiteral("Utilisateurs.dat"), "U=AL\talice\t-1\t\r\n");
    for (int i = 0; i < kMessages; ++i) {
        // i % 10 picks the two letters and i / 10 the number, so no two names are alike: 0 gives
        // IAB.000, 999 gives IJK.099.
        const QString nom = QStringLiteral("I%1%2.%3")
                                .arg(QChar(u'A' + i % 10))
                                .arg(QChar(u'B' + i % 10))
                                .arg(i / 10, 3, 10, QLatin1Char('0'));
        Banc::Ecrit(m_boite + nom, QByteArray(36, ' ') + "03.02.99 09:05Objet du message\r\n" + QByteArray(2000, 't'));
    }
    Session.NomUtilisateur = QStringLiteral("alice");
    Session.Initiales = QStringLiteral("AL");
    Session.DossierMessagerie = messagerie;
    Session.DossierProgramme = programme;
    EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
    EtatMessagerie.DossierUtilise = messagerie;
    // Needs the files, the session and the status above in place. Without this load the first
    // timed poll would meet 1000 unknown messages.
    MessagesCharge();
    QCOMPARE(TableMessages.size(), kMessages + 1);
}

void BenchReception::cleanupTestCase()
{
    // Members are destroyed in reverse order, so without this reset m_dir would remove its folder
    // before m_banc is gone.
    m_banc.reset();
}

void BenchReception::releveSansNouveau()
{
    QBENCHMARK {
        MessagesRecoit();
    }
    // A poll that took a known message for a new one would lengthen the table.
    QCOMPARE(TableMessages.size(), kMessages + 1);
    QCOMPARE(m_banc->boites.vues, 0);
}

void BenchReception::listageSimple()
{
    qsizetype n = 0;
    // Each round overwrites n, so it holds the count of one listing however often QBENCHMARK
    // repeats the body.
    QBENCHMARK {
        n = Listage(m_boite).size();
    }
    QCOMPARE(n, kMessages);
}

// The two side by side, in turns, so that both see the same machine load.
void BenchReception::rapport()
{
    QVector<qint64> releve, listage;
    QElapsedTimer t;
    qsizetype n = 0;
    for (int tour = 0; tour < 101; ++tour) {
        t.start();
        MessagesRecoit();
        releve << t.nsecsElapsed();
        t.start();
        // Summed, unlike in listageSimple, so that one comparison covers all the rounds: 101 *
        // 1000 = 101,000.
        n += Listage(m_boite).size();
        listage << t.nsecsElapsed();
    }
    QCOMPARE(n, 101 * kMessages);
    QCOMPARE(TableMessages.size(), kMessages + 1);
    // Samples are in nanoseconds, hence the division: medians of 3,000,000 and 1,000,000 print as
    // 3.00 (3000 us / 1000 us).
    qInfo("poll with nothing new / plain listing, %d messages: %.2f (medians %.0f us / %.0f us)", kMessages,
          double(Mediane(releve)) / double(Mediane(listage)), Mediane(releve) / 1000.0, Mediane(listage) / 1000.0);
}

QTEST_GUILESS_MAIN(BenchReception)
#include "bench_reception.moc"
