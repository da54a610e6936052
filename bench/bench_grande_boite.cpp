// Cost of a large inbox, 1,000 against 10,000 messages: the first poll that finds them all, the
// reload at a status change, and the polls after half of them, then all, have vanished.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "Fenetres.h"
#include "Outils.h"
#include "ui/core/F_Main.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Noyau;
using namespace Fenetres;

namespace {
constexpr int kPetite = 1000, kGrande = 10000;
constexpr int kTours = 5;
// The cost at 10,000 may be at most this many times the cost at 1,000.
constexpr double kBudget = 12;

struct Boite
{
    int messages = 0;
    QString programme, messagerie, boite, copie;
    QVector<qint64> premiere, rechargement, moitie, disparition;
};
}

class BenchGrandeBoite : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void rapport();

private:
    void Prepare(Boite &b, int messages);
    void Remplit(const Boite &b);
    void Choisit(const Boite &b);
    void Tour(Boite &b);

    std::unique_ptr<BancMesure> m_banc;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void BenchGrandeBoite::initTestCase()
{
    m_banc = std::make_unique<BancMesure>();
    // In memory when the system has it: on ext4, each file made soon after the thousands this
    // benchmark deletes costs the kernel a scan of the inodes deleted meanwhile, which is no cost
    // of the program's.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/korvani-banc-XXXXXX"));
    if (!m_dir || !m_dir->isValid())
        m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qInfo("folders in %s", qPrintable(m_dir->path()));
    Session.NomUtilisateur = QStringLiteral("alice");
    Session.Initiales = QStringLiteral("AL");
    F_Main *f = FMain();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
}

void BenchGrandeBoite::cleanupTestCase()
{
    FMainDecharge();
    m_banc.reset();
}

void BenchGrandeBoite::Prepare(Boite &b, int messages)
{
    b.messages = messages;
    const QString racine = m_dir->path() + QLatin1Char('/') + QString::number(messages) + QLatin1Char('/');
    b.programme = racine + QStringLiteral("programme/");
    b.messagerie = racine + QStringLiteral("messagerie/");
    b.boite = b.messagerie + QStringLiteral("AL/");
    b.copie = b.programme + QStringLiteral("AL/");
    QVERIFY(QDir().mkpath(b.programme));
    QVERIFY(QDir().mkpath(b.boite));
    Banc::Ecrit(b.messagerie + QStringLiteral("Utilisateurs.dat"), "U=AL\talice\t-1\t\r\n");
}

// Messages from ten senders, listed in an order unrelated to their dates, three to a minute.
void BenchGrandeBoite::Remplit(const Boite &b)
{
    const QDateTime debut(QDate(1998, 1, 1), QTime(0, 0));
    for (int i = 0; i < b.messages; ++i) {
        const QString nom = QStringLiteral("I%1%2.%3")
                                .arg(QChar(u'A' + i % 10))
                                .arg(QChar(u'B' + i % 10))
                                .arg(i / 10, 3, 10, QLatin1Char('0'));
        const QDateTime envoi = debut.addSecs(60 * ((qint64(i) * 7919 % b.messages) / 3));
        Banc::Ecrit(b.boite + nom, QByteArray(36, ' ') + envoi.toString(QStringLiteral("dd.MM.yy hh:mm")).toLatin1() +
                                       "Objet du message " + QByteArray::number(i) + "\r\n" + QByteArray(500, 't'));
    }
}

void BenchGrandeBoite::Choisit(const Boite &b)
{
    Session.DossierProgramme = b.programme;
    Session.DossierMessagerie = b.messagerie;
    EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
    EtatMessagerie.DossierUtilise = b.messagerie;
}

// One round: each cost measured with the list laid out as the window shows it.
void BenchGrandeBoite::Tour(Boite &b)
{
    Remplit(b);
    QDir(b.copie).removeRecursively();
    Choisit(b);
    TableMessages.resize(1);
    QListWidget *l = Controle<QListWidget>(FMain(), QStringLiteral("lMessage"));
    l->clear();
    QCoreApplication::processEvents();
    QElapsedTimer t;

    t.start();
    MessagesRecoit();
    QCoreApplication::processEvents();
    b.premiere << t.nsecsElapsed();
    QCOMPARE(TableMessages.size(), b.messages + 1);
    QCOMPARE(l->count(), b.messages);

    t.start();
    MessagesCharge();
    QCoreApplication::processEvents();
    b.rechargement << t.nsecsElapsed();
    QCOMPARE(TableMessages.size(), b.messages + 1);
    QCOMPARE(QDir(b.copie).entryList(QDir::Files).size(), b.messages);

    // Every other message, all over the list: the lines left are numbered again.
    const QStringList noms = QDir(b.boite).entryList(QDir::Files, QDir::Name);
    for (int i = 0; i < noms.size(); i += 2)
        QVERIFY(QFile::remove(b.boite + noms.at(i)));
    t.start();
    MessagesRecoit();
    QCoreApplication::processEvents();
    b.moitie << t.nsecsElapsed();
    QCOMPARE(TableMessages.size(), b.messages / 2 + 1);
    QCOMPARE(l->count(), b.messages / 2);
    QCOMPARE(l->item(l->count() - 1)->data(Qt::UserRole).toInt(), b.messages / 2);

    for (const QString &nom : QDir(b.boite).entryList(QDir::Files))
        QVERIFY(QFile::remove(b.boite + nom));
    t.start();
    MessagesRecoit();
    QCoreApplication::processEvents();
    b.disparition << t.nsecsElapsed();
    QCOMPARE(TableMessages.size(), 1);
    QCOMPARE(l->count(), 0);
}

// The two sizes in turns, so that both see the same machine load.
void BenchGrandeBoite::rapport()
{
    Boite petite, grande;
    Prepare(petite, kPetite);
    Prepare(grande, kGrande);
    for (int tour = 0; tour < kTours; ++tour) {
        Tour(petite);
        Tour(grande);
    }
    QCOMPARE(m_banc->boites.vues, 0);
    const auto ligne = [](const char *quoi, const QVector<qint64> &p, const QVector<qint64> &g) {
        const double rapport = double(Mediane(g)) / double(Mediane(p));
        qInfo("%-34s %5d: %8.1f ms   %5d: %8.1f ms   x %.1f", quoi, kPetite, Mediane(p) / 1e6, kGrande, Mediane(g) / 1e6,
              rapport);
        return rapport;
    };
    const double premiere = ligne("first poll, all new", petite.premiere, grande.premiere);
    const double rechargement = ligne("reload at a status change", petite.rechargement, grande.rechargement);
    const double moitie = ligne("poll after half vanished", petite.moitie, grande.moitie);
    const double disparition = ligne("poll after the rest vanished", petite.disparition, grande.disparition);
    qInfo("medians of %d rounds; budget x %.0f", kTours, kBudget);
    QVERIFY(premiere <= kBudget);
    QVERIFY(rechargement <= kBudget);
    QVERIFY(moitie <= kBudget);
    QVERIFY(disparition <= kBudget);
}

QTEST_MAIN(BenchGrandeBoite)
#include "bench_grande_boite.moc"
