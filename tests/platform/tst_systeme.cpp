// One copy per user: a later copy is refused and asks the first to come forward; the lock lives in a
// folder only the user can enter, whatever TMPDIR says.
#include "Outils.h"
#include "platform/Systeme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

#ifdef KORVANI_ESSAIS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {
const QFile::Permissions kPrive = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A second copy in `dossier` is refused and its call reaches `premiere`.
// The second copy asks from a thread of its own, as from another process: the first answers from
// its event loop.
void SecondeAppelle(Plateforme::InstanceUnique &premiere, const QString &dossier)
{
    QSignalSpy devant(&premiere, &Plateforme::InstanceUnique::AuPremierPlan);
    auto seconde = std::async(std::launch::async, [dossier] {
        Plateforme::InstanceUnique s(dossier);
        return s.Prend() == Plateforme::InstanceUnique::Issue::Occupee && s.DemandeAuPremier();
    });
    QTRY_VERIFY(seconde.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QVERIFY(seconde.get());
    QTRY_COMPARE(devant.count(), 1);
}

QString Reel(const QString &d) { return QFileInfo(d).canonicalFilePath() + QLatin1Char('/'); }
}

class TestSysteme : public QObject
{
    Q_OBJECT
    QTemporaryDir m_prive;
    std::optional<Variable> m_xdg;

private slots:
    void init()
    {
        QVERIFY(QFile::setPermissions(m_prive.path(), kPrive));
        m_xdg.emplace("XDG_RUNTIME_DIR", m_prive.path());
    }
    void cleanup() { m_xdg.reset(); }

    // A copy that ends between another's start and its lock removes the folder they share when it
    // holds nothing more (off the runtime folder): the later one makes it again.
    void dossierRetireEntreTemps()
    {
        QTemporaryDir maison, a, b;
        m_xdg.emplace("XDG_RUNTIME_DIR", std::nullopt);
        const Variable home("HOME", maison.path());
        std::optional<Plateforme::InstanceUnique> premiere(std::in_place, a.path());
        QVERIFY(premiere->Premiere());
        Plateforme::InstanceUnique seconde(b.path());
        premiere.reset();
        QVERIFY2(seconde.Premiere(), qPrintable(seconde.Raison()));
        QVERIFY(QFileInfo::exists(seconde.Verrou()));
    }

    void instanceUnique()
    {
        QTemporaryDir d;
        Plateforme::InstanceUnique premiere(d.path());
        QVERIFY(premiere.Premiere());
        // Off Windows in the user's private runtime folder; Windows keeps it in the local cache.
        if (Freedesktop())
            QVERIFY(premiere.Verrou().startsWith(Reel(m_prive.path())));
        SecondeAppelle(premiere, d.path());
        if (QTest::currentTestFailed())
            return;
        // The same folder written otherwise, through a link too, and with another TMPDIR: the same copy.
        SecondeAppelle(premiere, d.path() + QStringLiteral("/./"));
        if (LiensPossibles()) {
            QVERIFY(LienCree(d.path(), d.path() + QStringLiteral("-lien")));
            SecondeAppelle(premiere, d.path() + QStringLiteral("-lien"));
            QFile::remove(d.path() + QStringLiteral("-lien"));
        }
        {
            const Variable tmp("TMPDIR", d.path());
            SecondeAppelle(premiere, d.path());
        }
        if (QTest::currentTestFailed())
            return;
        // Another program folder is another copy.
        Plateforme::InstanceUnique ailleurs(d.path() + QStringLiteral("/autre"));
        QVERIFY(ailleurs.Premiere());
    }

#ifdef KORVANI_ESSAIS_UNIX
    // The user's runtime folder when it is his alone; else a 0700 folder of his own in his home.
    void dossierPrive_data()
    {
        QTest::addColumn<QString>("xdg"); // @ a folder of the test
        QTest::addColumn<int>("droits");
        QTest::addColumn<bool>("autreProprietaire");
        QTest::addColumn<bool>("retenu");
        QTest::newRow("le sien, 0700") << "@/run" << 0700 << false << true;
        QTest::newRow("ouvert aux autres") << "@/run" << 0755 << false << false;
        QTest::newRow("ouvert à tous") << "@/run" << 0777 << false << false;
        QTest::newRow("d'un autre utilisateur") << "@/run" << 0700 << true << false;
        QTest::newRow("par un lien") << "@/lien" << 0700 << false << false;
        QTest::newRow("relatif") << "run" << 0700 << false << false;
        QTest::newRow("absent") << "" << 0700 << false << false;
    }
    void dossierPrive()
    {
        QFETCH(QString, xdg);
        QFETCH(int, droits);
        QFETCH(bool, autreProprietaire);
        QFETCH(bool, retenu);
        QTemporaryDir d;
        const QString run = d.path() + QStringLiteral("/run");
        QVERIFY(QDir().mkpath(run));
        QVERIFY(::chmod(QFile::encodeName(run).constData(), mode_t(droits)) == 0);
        QVERIFY(QFile::link(run, d.path() + QStringLiteral("/lien")));
        if (autreProprietaire) {
            if (::geteuid() != 0)
                QSKIP("only the super-user can give a folder to another user");
            QVERIFY(::chown(QFile::encodeName(run).constData(), 65534, 65534) == 0);
        }
        xdg.replace(QLatin1Char('@'), d.path());
        const Variable maison("HOME", d.path() + QStringLiteral("/maison"));
        QVERIFY(QDir().mkpath(d.path() + QStringLiteral("/maison")));
        const Variable runtime("XDG_RUNTIME_DIR", xdg);
        QString raison;
        const QString vu = Plateforme::DossierPrive(&raison);
        QVERIFY2(!vu.isEmpty(), qPrintable(raison));
        if (retenu) {
            QCOMPARE(vu, run + QLatin1Char('/'));
            return;
        }
        QVERIFY2(vu.startsWith(d.path() + QStringLiteral("/maison/.cache/korvani-")), qPrintable(vu));
        QCOMPARE(QFileInfo(vu).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), kPrive);
        // And a copy holds its lock there.
        Plateforme::InstanceUnique g(d.path());
        QVERIFY(g.Premiere());
        QVERIFY(QFileInfo::exists(vu + g.Nom() + QStringLiteral(".lock")));
    }
#endif

#ifdef KORVANI_ESSAIS_UNIX
    // The home's folder opened to others is closed again; one that another user made is never used.
    void dossierPriveDansLaMaison_data()
    {
        QTest::addColumn<bool>("autreProprietaire");
        QTest::newRow("ouvert par soi") << false;
        QTest::newRow("fait par un autre") << true;
    }
    void dossierPriveDansLaMaison()
    {
        QFETCH(bool, autreProprietaire);
        if (autreProprietaire && ::geteuid() != 0)
            QSKIP("only the super-user can give a folder to another user");
        QTemporaryDir d;
        const Variable maison("HOME", d.path());
        const Variable runtime("XDG_RUNTIME_DIR", std::nullopt);
        const QString premier = Plateforme::DossierPrive();
        QVERIFY(!premier.isEmpty());
        const QByteArray chemin = QFile::encodeName(premier);
        QVERIFY(::chmod(chemin.constData(), 0777) == 0);
        if (autreProprietaire)
            QVERIFY(::chown(chemin.constData(), 65534, 65534) == 0);
        QString raison;
        const QString vu = Plateforme::DossierPrive(&raison);
        if (!autreProprietaire) {
            QCOMPARE(vu, premier);
            QCOMPARE(QFileInfo(vu).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), kPrive);
            return;
        }
        QCOMPARE(vu, QString());
        QCOMPARE(raison, QStringLiteral("le dossier \"%1\" n'est pas un dossier réservé à votre usage").arg(premier.chopped(1)));
        // Said, not a silent end: the start knows why.
        Plateforme::InstanceUnique g(d.path());
        QCOMPARE(g.Prend(), Plateforme::InstanceUnique::Issue::Impossible);
        QCOMPARE(g.Raison(), raison);
    }
#endif

#ifdef KORVANI_ESSAIS_UNIX
    void canalApresUnArret()
    {
        // A copy that died left its channel behind: the next first copy listens all the same.
        QTemporaryDir d;
        const Plateforme::InstanceUnique essai(d.path());
        QFile reste(essai.Dossier() + essai.Nom());
        QVERIFY(reste.open(QIODevice::WriteOnly));
        reste.close();
        {
            Plateforme::InstanceUnique premiere(d.path());
            QVERIFY(premiere.Premiere());
            SecondeAppelle(premiere, d.path());
            if (QTest::currentTestFailed())
                return;
        }
        // Gone with the copy: nothing of it is left (lock, channel, secret), nothing is left to ask.
        QCOMPARE(QDir(essai.Dossier()).entryList({essai.Nom() + QLatin1Char('*')}, QDir::AllEntries | QDir::System | QDir::Hidden),
                 QStringList());
        Plateforme::InstanceUnique plusTard(d.path());
        QVERIFY(!plusTard.DemandeAuPremier());
        QFile::remove(reste.fileName());
    }
#endif

#ifdef KORVANI_ESSAIS_UNIX
    // Something that holds the lock and listens, but does not answer as the program (silent, or
    // giving the program's name without this run's secret): not a copy.
    void detenteurMuet_data()
    {
        QTest::addColumn<QByteArray>("reponse");
        QTest::newRow("muet") << QByteArray();
        QTest::newRow("sans le secret") << QByteArray("Korvani\n");
    }
    void detenteurMuet()
    {
        QFETCH(QByteArray, reponse);
        QTemporaryDir d;
        const Plateforme::InstanceUnique essai(d.path());
        QLockFile verrou(essai.Verrou());
        QVERIFY(verrou.tryLock());
        const QByteArray chemin = QFile::encodeName(essai.Dossier() + essai.Nom());
        sockaddr_un a = {};
        a.sun_family = AF_UNIX;
        QVERIFY(size_t(chemin.size()) < sizeof(a.sun_path));
        memcpy(a.sun_path, chemin.constData(), size_t(chemin.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        QVERIFY(::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof(a)) == 0);
        QVERIFY(::listen(fd, 4) == 0);
        // The secret a copy that ran before left in the user's folder.
        QFile jeton(essai.Dossier() + essai.Nom() + QStringLiteral(".jeton"));
        QVERIFY(jeton.open(QIODevice::WriteOnly));
        jeton.write("Korvani 0123456789abcdef\n");
        jeton.close();
        std::thread imposteur([fd, reponse] {
            if (reponse.isEmpty())
                return;
            const int s = ::accept(fd, nullptr, nullptr);
            if (s >= 0) {
                const ssize_t n = ::write(s, reponse.constData(), size_t(reponse.size()));
                (void)n;
                ::close(s);
            }
        });
        Plateforme::InstanceUnique seconde(d.path());
        QCOMPARE(seconde.Prend(), Plateforme::InstanceUnique::Issue::Occupee);
        const bool repondu = seconde.DemandeAuPremier();
        imposteur.join();
        QVERIFY(!repondu);
        QCOMPARE(seconde.Detenteur(), QStringLiteral("processus %1, « %2 »")
                                          .arg(QString::number(QCoreApplication::applicationPid()),
                                               QCoreApplication::applicationName()));
        ::close(fd);
        ::unlink(chemin.constData());
        jeton.remove();
    }
#endif

    void canalPrive()
    {
        // Only the user himself may knock: the socket's rights are his alone.
        QTemporaryDir d;
        Plateforme::InstanceUnique premiere(d.path());
        QVERIFY(premiere.Premiere());
        const QFileInfo canal(premiere.Dossier() + premiere.Nom());
        if (!canal.exists())
            QSKIP("the local server of this system is no file");
        QCOMPARE(canal.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }
    void nomsSurs()
    {
        // Whatever the program folder holds, the guard's name is a plain one.
        Plateforme::InstanceUnique g(QStringLiteral("/x/../a b/é"));
        QVERIFY(g.Nom().startsWith(QStringLiteral("Korvani-")));
        QVERIFY(!g.Nom().contains(QLatin1Char('/')));
    }
};

QTEST_GUILESS_MAIN(TestSysteme)
#include "tst_systeme.moc"
