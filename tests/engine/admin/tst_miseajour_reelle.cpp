// The self-update with real processes: the program finds a newer copy in the update folder, starts the
// real updater and ends; the updater replaces it and starts it again with the same arguments. A copy
// that breaks on the way leaves the old program, which starts and says why.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "platform/Modules.h"
#include "platform/Registre.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <signal.h>
#include <tuple>
#include <sys/stat.h>

using namespace Plateforme;
using namespace Noyau;

namespace {
QByteArray Empreinte(const QString &chemin)
{
    QFile f(chemin);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return QByteArray();
    return h.result();
}

class Poste
{
public:
    Poste()
    {
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        ParametreEcrit(QStringLiteral("RépertoireMessagerie"), b.messagerie(), QStringLiteral("TAV Soft"), true);
        ParametreEcrit(QStringLiteral("RépertoireMiseAJour"), maj(), QStringLiteral("TAV Soft"), true);
        Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"), programme());
        for (const QString &d : {installe(), maj(), tmp(), b.racine() + QStringLiteral("/greffons/generic")})
            QVERIFY(QDir().mkpath(d));
        QVERIFY(QFile::copy(QStringLiteral(KORVANI_BINAIRE), programme()));
        QVERIFY(QFile::copy(QStringLiteral(KORVANI_OVALIX), maj() + QStringLiteral("Ovalix")));
        QVERIFY(QFile::copy(QStringLiteral(KORVANI_PILOTE), b.racine() + QStringLiteral("/greffons/generic/") +
                                                               QFileInfo(QStringLiteral(KORVANI_PILOTE)).fileName()));
        // The modules of an older build beside the program; this build's in the update folder.
        for (const QString &m : Plateforme::ModulesFichiers()) {
            Banc::Ecrit(installe() + m, "module d'une version précédente");
            QVERIFY(QFile::copy(QStringLiteral(KORVANI_MODULES "/") + m, maj() + m));
        }
        m_avant = Empreinte(programme());
    }
    ~Poste()
    {
        // The copy the updater started is this test's to end.
        if (const qint64 pid = EnMarche(); pid > 0) {
            ::kill(pid_t(pid), SIGKILL);
            QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));
        }
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }
    Poste(const Poste &) = delete;
    Poste &operator=(const Poste &) = delete;

    QString installe() const { return b.racine() + QStringLiteral("/installe/"); }
    QString programme() const { return installe() + QStringLiteral("Korvani"); }
    QString maj() const { return b.racine() + QStringLiteral("/maj/"); }
    QString tmp() const { return b.racine() + QStringLiteral("/tmp"); }
    QString sortie() const { return b.racine() + QStringLiteral("/sortie.txt"); }
    QString Sortie() const { return QString::fromUtf8(Banc::Lit(sortie())); }
    bool Inchange() const { return Empreinte(programme()) == m_avant; }

    // The update folder's copy: the program's bytes (cut to `taille` when given), plus `marque`, a minute later.
    void Nouvelle(const QByteArray &marque, qint64 taille = -1)
    {
        QByteArray o = Banc::Lit(QStringLiteral(KORVANI_BINAIRE));
        if (taille >= 0)
            o.truncate(taille);
        o += marque;
        const QString c = maj() + QStringLiteral("Korvani");
        Banc::Ecrit(c, o);
        QVERIFY(QFile::setPermissions(c, QFileInfo(programme()).permissions()));
        QFile f(c);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QFileInfo(programme()).lastModified().addSecs(60), QFileDevice::FileModificationTime));
        m_nouvelle = Empreinte(c);
    }
    bool Remplace() const { return Empreinte(programme()) == m_nouvelle; }

    // Started as the user starts it, with two arguments; `avant` a shell command run first in its process.
    void Lance(const QString &avant = QString())
    {
        QProcessEnvironment env = b.Environnement(tmp());
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), b.racine() + QStringLiteral("/greffons"));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("korvanipilote"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardOutputFile(sortie());
        p.setWorkingDirectory(b.racine());
        const QStringList arguments = {QStringLiteral("premier"), QStringLiteral("deux mots")};
        if (avant.isEmpty())
            p.start(programme(), arguments);
        else
            p.start(QStringLiteral("/bin/sh"),
                    QStringList{QStringLiteral("-c"), avant + QStringLiteral("; exec \"$0\" \"$@\""), programme()} + arguments);
        QVERIFY(p.waitForStarted());
    }

    // The copy of the program running now, by the single-instance lock it holds: its process id.
    qint64 EnMarche() const
    {
        for (const QString &n : QDir(b.prive()).entryList({QStringLiteral("Korvani-*.lock")}, QDir::Files | QDir::Hidden)) {
            const qint64 pid = Banc::Lit(b.prive() + QLatin1Char('/') + n).split('\n').value(0).toLongLong();
            if (pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)))
                return pid;
        }
        return 0;
    }
    static QList<QByteArray> LigneDeCommande(qint64 pid)
    {
        QList<QByteArray> r = Banc::Lit(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
        if (!r.isEmpty() && r.constLast().isEmpty())
            r.removeLast();
        return r;
    }
    // An updater still running for this program, found by its command line.
    bool OvalixEnMarche() const
    {
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            const QList<QByteArray> l = LigneDeCommande(pid.toLongLong());
            if (l.size() >= 2 && l.at(0).endsWith("Ovalix") && l.at(1) == QFile::encodeName(programme()))
                return true;
        }
        return false;
    }
    bool ModulesDeLaMiseAJour() const
    {
        for (const QString &m : Plateforme::ModulesFichiers())
            if (Empreinte(installe() + m) != Empreinte(maj() + m))
                return false;
        return true;
    }
    // Its start-up is over once its copy of the inbox is made (the main window is loaded and shown then).
    bool Demarre() const { return QFileInfo(b.programme() + QStringLiteral("AL")).isDir(); }
    QString Journal() const { return QString::fromUtf8(Banc::Lit(installe() + QStringLiteral("Ovalix.log"))); }

    Banc b;
    QProcess p;

private:
    QByteArray m_avant, m_nouvelle;
};
}

class TestMiseAJourReelle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral(KORVANI_BINAIRE)).isExecutable(), KORVANI_BINAIRE);
        QVERIFY2(QFileInfo(QStringLiteral(KORVANI_OVALIX)).isExecutable(), KORVANI_OVALIX);
    }

    void miseAJour()
    {
        Poste x;
        x.Nouvelle("\nversion suivante\n");
        x.Lance();
        // The program hands over to the updater and ends at once.
        QVERIFY2(x.p.waitForFinished(60000), qPrintable(x.Sortie()));
        QCOMPARE(x.p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(x.p.exitCode(), 0);
        QVERIFY(!x.Demarre());
        QTRY_VERIFY2_WITH_TIMEOUT(x.Demarre(), qPrintable(x.Sortie() + x.Journal()), 120000);
        QVERIFY2(x.Remplace(), qPrintable(x.Journal()));
        // The whole program: the modules beside it are the update folder's.
        QVERIFY(x.ModulesDeLaMiseAJour());
        const qint64 pid = x.EnMarche();
        QVERIFY(pid > 0);
        QCOMPARE(Poste::LigneDeCommande(pid),
                 QList<QByteArray>({QFile::encodeName(x.programme()), "premier", "deux mots"}));
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(), x.programme());
        // The second start found nothing newer: it runs, the updater was started once, no box came.
        QTest::qWait(1000);
        QCOMPARE(x.EnMarche(), pid);
        QCOMPARE(x.Journal().count(QStringLiteral("remplacé par")), 1);
        QVERIFY2(!x.Sortie().contains(QStringLiteral("pilote: boîte")), qPrintable(x.Sortie()));
    }

    // A copy that breaks on the way: cut short in the update folder, or stopped half-way by a full disk.
    void copieInterrompue_data()
    {
        QTest::addColumn<bool>("tronquee");
        QTest::newRow("copie tronquée dans le dossier de mise à jour") << true;
        QTest::newRow("copie arrêtée en chemin") << false;
    }
    void copieInterrompue()
    {
        QFETCH(bool, tronquee);
        Poste x;
        const qint64 taille = QFileInfo(QStringLiteral(KORVANI_BINAIRE)).size();
        QString avant;
        if (tronquee)
            x.Nouvelle("", taille / 2);
        else {
            x.Nouvelle("\nversion suivante\n");
            // No file beyond half the program can be written from these processes on.
            avant = QStringLiteral("trap '' XFSZ; ulimit -f %1").arg(taille / 2 / 512);
        }
        x.Lance(avant);
        QVERIFY2(x.p.waitForFinished(60000), qPrintable(x.Sortie()));
        QCOMPARE(x.p.exitCode(), 0);
        // The old program starts again, says why in a box (answered by the plugin), and goes on.
        QTRY_VERIFY2_WITH_TIMEOUT(x.Demarre(), qPrintable(x.Sortie() + x.Journal()), 120000);
        QVERIFY(x.Inchange());
        const qint64 pid = x.EnMarche();
        QVERIFY(pid > 0);
        QCOMPARE(Poste::LigneDeCommande(pid).mid(1), QList<QByteArray>({"premier", "deux mots"}));
        const QString sortie = x.Sortie();
        const QString boite = QStringLiteral("pilote: boîte « TAV Soft - Avertissement » : Je n'ai pas pu mettre à jour le "
                                             "programme \"Korvani\" :\r\n\r\n") +
                              (tronquee ? QStringLiteral("la nouvelle version ne démarre pas (elle est sans doute incomplète).")
                                        : QStringLiteral("la copie de la nouvelle version a échoué ("));
        QVERIFY2(sortie.contains(boite), qPrintable(sortie));
        QCOMPARE(sortie.count(QStringLiteral("pilote: boîte")), 1);
        QVERIFY2(x.Journal().contains(QStringLiteral("n'a pas été mis à jour")), qPrintable(x.Journal()));
    }

    // A start removes what killed writes left a day ago and what a killed update left whatever its
    // age; a fresh "$" file of the shared mailbox, which another copy may be writing, stays.
    void restesAuDemarrage()
    {
        Poste x;
        const QDateTime maintenant = QDateTime::currentDateTime();
        const QString module = Plateforme::ModulesFichiers().value(0);
        const QList<std::tuple<QString, int, bool>> fichiers = {
            {x.installe() + QStringLiteral("$Korvani~ovalix~0123abcd"), 0, false},
            {x.installe() + QLatin1Char('$') + module + QStringLiteral("~ovalix~0123abce"), 0, false},
            {x.installe() + QStringLiteral("$Ovalix~ovalix~0123abcf"), 0, false},
            {x.b.programme() + QStringLiteral("$alice.agd~12345678"), 25, false},
            {x.b.programme() + QStringLiteral("$alice.agd~12345679"), 1, true},
            {x.b.config() + QStringLiteral("/autostart/$Korvani.desktop~0badcafe"), 25, false},
            {x.b.messagerie() + QStringLiteral("Passerelle/$CMD~00000000000000ee"), 25, false},
            {x.b.messagerie() + QStringLiteral("AL/$IBO.0000000000000000a1"), 25, false},
            {x.b.messagerie() + QStringLiteral("AL/$IBO.0010000000000000b2"), 0, true},
            {x.b.messagerie() + QStringLiteral("$Utilisateurs.dat~0badf00d"), 0, true},
        };
        for (const auto &[chemin, heures, reste] : fichiers) {
            Banc::Ecrit(chemin, "x");
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(maintenant.addSecs(-3600 * heures), QFileDevice::FileModificationTime));
        }
        x.Lance();
        QTRY_VERIFY2_WITH_TIMEOUT(x.Demarre(), qPrintable(x.Sortie()), 60000);
        for (const auto &[chemin, heures, reste] : fichiers)
            QVERIFY2(QFileInfo::exists(chemin) == reste, qPrintable(chemin));
    }

    // What is no file of the update folder's own (a named pipe as its program, an updater that is a
    // link into a folder anyone can write, beside another program) is never run nor copied: the
    // main window comes, told why, and no updater is left.
    void horsDuDossier_data()
    {
        QTest::addColumn<bool>("tube");
        QTest::newRow("tube nommé") << true;
        QTest::newRow("Ovalix lien vers un dossier ouvert") << false;
    }
    void horsDuDossier()
    {
        QFETCH(bool, tube);
        Poste x;
        const QString autre = x.b.racine() + QStringLiteral("/ouvert/");
        if (tube) {
            QVERIFY(::mkfifo(QFile::encodeName(x.maj() + QStringLiteral("Korvani")).constData(), 0644) == 0);
        } else {
            x.Nouvelle("\nversion suivante\n");
            QVERIFY(QDir().mkpath(autre));
            QVERIFY(QFile::setPermissions(autre, QFile::Permissions(0x7777)));
            QVERIFY(QFile::rename(x.maj() + QStringLiteral("Ovalix"), autre + QStringLiteral("Ovalix")));
            QVERIFY(QFile::link(autre + QStringLiteral("Ovalix"), x.maj() + QStringLiteral("Ovalix")));
            Banc::Ecrit(autre + QStringLiteral("Korvani"), "#!/bin/sh\ntouch '" + QFile::encodeName(autre) + "intrus'\n");
            QVERIFY(QFile::setPermissions(autre + QStringLiteral("Korvani"), QFile::Permissions(0x7777)));
        }
        x.Lance();
        QTRY_VERIFY2_WITH_TIMEOUT(x.Demarre(), qPrintable(x.Sortie() + x.Journal()), 60000);
        QVERIFY(x.Inchange());
        QCOMPARE(x.p.state(), QProcess::Running);
        QVERIFY(!x.OvalixEnMarche());
        QVERIFY(!QFileInfo::exists(autre + QStringLiteral("intrus")));
        const QString sortie = x.Sortie();
        const QString boite = QStringLiteral("pilote: boîte « TAV Soft - Avertissement » : Le répertoire de mise à jour \"") +
                              x.maj() + QStringLiteral("\" ne me permet pas de mettre le programme à jour : \"") + x.maj() +
                              (tube ? QStringLiteral("Korvani\" n'est pas un fichier ordinaire.")
                                    : QStringLiteral("Ovalix\" est un lien, et non un fichier du répertoire de mise à jour."));
        QVERIFY2(sortie.contains(boite), qPrintable(sortie));
    }
};

QTEST_GUILESS_MAIN(TestMiseAJourReelle)
#include "tst_miseajour_reelle.moc"
