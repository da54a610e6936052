// Cost of a poll of a crowded inbox with nothing new, against a plain listing of that folder.
#include "Boites.h"
#include "F_Main.h"
#include "Horloge.h"
#include "Reception.h"
#include "Session.h"
#include "Systeme.h"
#include "Veille.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Noyau;

namespace {
class BoitesComptees final : public Plateforme::Boites
{
public:
    int vues = 0;
    Plateforme::Reponse Message(Plateforme::Icone, const QString &, const QString &, Plateforme::Boutons) override
    {
        ++vues;
        return Plateforme::Reponse::Ok;
    }
    std::optional<QString> Saisie(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString FichierOuvrir(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString FichierEnregistrer(const QString &, const QString &, const QString &, const QString &) override { return {}; }
};

constexpr int kMessages = 1000;

void Ecrit(const QString &chemin, const QByteArray &o)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(o);
}

QStringList Listage(const QString &dossier) { return QDir(dossier).entryList(QDir::Files | QDir::NoDotAndDotDot); }

qint64 Mediane(QVector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}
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
    QTemporaryDir m_maison, m_dir;
    QString m_boite;
    BoitesComptees m_boites;
};

// An inbox "AL" of 1000 messages from ten senders, all known to the program already.
void BenchReception::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", (m_maison.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_maison.path() + QStringLiteral("/donnees")).toUtf8());
    Plateforme::DossierProgrammeFixe(m_maison.path() + QStringLiteral("/programme/"));
    Plateforme::BoitesInstalle(&m_boites);
    Plateforme::MaintenantFixe(QDateTime(QDate(1999, 2, 3), QTime(9, 5)));
    EtatReinitialise();

    const QString programme = m_dir.path() + QStringLiteral("/programme/");
    const QString messagerie = m_dir.path() + QStringLiteral("/messagerie/");
    m_boite = messagerie + QStringLiteral("AL/");
    QDir().mkpath(programme);
    Ecrit(messagerie + QStringLiteral("Utilisateurs.dat"), "U=AL\talice\t-1\t\r\n");
    for (int i = 0; i < kMessages; ++i) {
        const QString nom = QStringLiteral("I%1%2.%3")
                                .arg(QChar(u'A' + i % 10))
                                .arg(QChar(u'B' + i % 10))
                                .arg(i / 10, 3, 10, QLatin1Char('0'));
        Ecrit(m_boite + nom, QByteArray(36, ' ') + "03.02.99 09:05Objet du message\r\n" + QByteArray(2000, 't'));
    }
    Session.NomUtilisateur = QStringLiteral("alice");
    Session.Initiales = QStringLiteral("AL");
    Session.DossierMessagerie = messagerie;
    Session.DossierProgramme = programme;
    EtatMessagerie.Statut = 2;
    EtatMessagerie.DossierUtilise = messagerie;
    MessagesCharge();
    QCOMPARE(TableMessages.size(), kMessages + 1);
}

void BenchReception::cleanupTestCase()
{
    FMainDecharge();
    Plateforme::BoitesInstalle(nullptr);
    Plateforme::MaintenantLibre();
}

void BenchReception::releveSansNouveau()
{
    QBENCHMARK {
        MessagesRecoit();
    }
    QCOMPARE(TableMessages.size(), kMessages + 1);
    QCOMPARE(m_boites.vues, 0);
}

void BenchReception::listageSimple()
{
    qsizetype n = 0;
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
        n += Listage(m_boite).size();
        listage << t.nsecsElapsed();
    }
    QCOMPARE(n, 101 * kMessages);
    QCOMPARE(TableMessages.size(), kMessages + 1);
    qInfo("poll with nothing new / plain listing, %d messages: %.2f (medians %.0f us / %.0f us)", kMessages,
          double(Mediane(releve)) / double(Mediane(listage)), Mediane(releve) / 1000.0, Mediane(listage) / 1000.0);
}

QTEST_MAIN(BenchReception)
#include "bench_reception.moc"
