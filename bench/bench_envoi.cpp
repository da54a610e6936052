// Cost of one delivery into a crowded inbox, of the numbering, and of an outbox flush.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Envoi.h"
#include "Outils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Noyau;

namespace {
QString Num(int i) { return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); }

const QString kTexte = QString(2000, QLatin1Char('t'));
}

class BenchEnvoi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void envoi_data();
    void envoi();
    void numeroLibre999();
    void vidage100();

private:
    // A mailbox whose inbox "AB" holds `messages` messages from CD (numbers 000 on).
    void Prepare(int messages);
    std::unique_ptr<BancMesure> m_banc;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_programme, m_boite;
};

void BenchEnvoi::initTestCase() { m_banc = std::make_unique<BancMesure>(); }

void BenchEnvoi::cleanupTestCase() { m_banc.reset(); }

void BenchEnvoi::Prepare(int messages)
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_programme = m_dir->path() + QStringLiteral("/programme/");
    const QString messagerie = m_dir->path() + QStringLiteral("/messagerie/");
    m_boite = messagerie + QStringLiteral("AB/");
    QDir().mkpath(m_programme);
    QDir().mkpath(m_boite);
    Banc::Ecrit(messagerie + QStringLiteral("Utilisateurs.dat"), "U=AB\tbob\t-1\t\r\nU=CD\tcarole\t-1\t\r\n");
    for (int i = 0; i < messages; ++i)
        Banc::Ecrit(m_boite + QStringLiteral("ICD.") + Num(i), QByteArray(2000, 'x'));
    Session.NomUtilisateur = QStringLiteral("carole");
    Session.Initiales = QStringLiteral("CD");
    Session.DossierMessagerie = messagerie;
    Session.DossierProgramme = m_programme;
    EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
    EtatMessagerie.DossierUtilise = messagerie;
    EtatMessagerie.DateUtilisateurs = QFileInfo(messagerie + QStringLiteral("Utilisateurs.dat")).lastModified();
    // The first check loads the main window; that is start-up cost, not delivery cost.
    MessagerieVerifie();
}

void BenchEnvoi::envoi_data()
{
    QTest::addColumn<int>("presents");
    // 999 messages from CD: numbers 000 to 998 are taken, so the next is 999.
    QTest::newRow("999 messages") << 999;
    QTest::newRow("vide") << 0;
}

// One delivery (and the removal that lets the next one take the same number).
void BenchEnvoi::envoi()
{
    QFETCH(int, presents);
    Prepare(presents);
    const QString attendu = m_boite + QStringLiteral("ICD.") + Num(presents);
    const int listages = ListagesCompte();
    int envois = 0;
    bool numeros = true;
    QBENCHMARK {
        MessageEnvoie(QStringLiteral("AB"), QStringLiteral("Mesure"), kTexte, QString(), -1);
        numeros = QFile::remove(attendu) && numeros;
        ++envois;
    }
    QVERIFY2(numeros, "a message did not get the expected number");
    // The inbox is listed once per delivery, however crowded.
    QCOMPARE(ListagesCompte() - listages, envois);
    QCOMPARE(m_banc->boites.vues, 0);
}

void BenchEnvoi::numeroLibre999()
{
    QStringList noms;
    for (int i = 0; i < 999; ++i)
        noms << QStringLiteral("ICD.") + Num(i) << QStringLiteral("WEF.") + Num(i) << QStringLiteral("Fichier.") + Num(i);
    int n = 0;
    QBENCHMARK {
        n = NumeroLibre(noms, QStringLiteral("ICD."));
    }
    QCOMPARE(n, 999);
}

// A flush of 100 waiting messages into an empty inbox.
void BenchEnvoi::vidage100()
{
    Prepare(0);
    QDir(m_boite).removeRecursively();
    for (int i = 0; i < 100; ++i)
        Banc::Ecrit(m_programme + QStringLiteral("Envoyer/AB/ICD.") + Num(i), QByteArray(2000, 'x'));
    QBENCHMARK_ONCE {
        EnvoisVide();
    }
    QCOMPARE(QDir(m_boite).entryList(QDir::Files).size(), 100);
    QVERIFY(!QFileInfo::exists(m_programme + QStringLiteral("Envoyer")));
    QCOMPARE(m_banc->boites.vues, 0);
}

QTEST_GUILESS_MAIN(BenchEnvoi)
#include "bench_envoi.moc"
