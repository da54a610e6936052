// The updater Ovalix, the real program: it waits for the program to end, replaces it, its modules and
// itself whole or not at all, from the update folder it is told and nowhere else, and starts it
// again; a failure leaves the old one, which it starts with the reason.
#include "Banc.h"
#include "Outils.h"
#include "platform/Installation.h"
#include "platform/Modules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

namespace {
const QDateTime kNouvelle(QDate(2020, 1, 6), QTime(10, 1));

const QString kKorvani = Plateforme::NomExecutable(QStringLiteral("Korvani"));
const QString kOvalix = Plateforme::OvalixFichier();

// The program is the tests' stand-in (Temoin()): it answers --version, and otherwise says how it
// was started into the files under traces().

class Poste
{
public:
    Poste()
    {
        Banc::Ecrit(programme(), Temoin("v1"));
        QVERIFY(QFile::setPermissions(programme(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup));
        QVERIFY(QDir().mkpath(maj()));
        QVERIFY(QFile::copy(QStringLiteral(KORVANI_OVALIX), maj() + kOvalix));
        // The modules of the old build beside the program, those of the new one in the update folder.
        for (const QString &m : Plateforme::ModulesFichiers()) {
            Banc::Ecrit(installe() + m, "ancien " + m.toUtf8());
            Banc::Ecrit(maj() + m, "nouveau " + m.toUtf8());
        }
    }
    QString installe() const { return b.racine() + QStringLiteral("/installe/"); }
    QString programme() const { return installe() + kKorvani; }
    QString maj() const { return b.racine() + QStringLiteral("/maj/"); }
    QString traces() const { return b.racine() + QStringLiteral("/lance-"); }
    QString verrou() const { return b.racine() + QStringLiteral("/Korvani-essai.lock"); }
    QByteArray Trace(const QString &nom) const { return Banc::Lit(traces() + nom); }
    void Nouvelle(const QByteArray &octets) const
    {
        const QString n = maj() + kKorvani;
        Banc::Ecrit(n, octets);
        QVERIFY(QFile::setPermissions(n, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile f(n);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(kNouvelle, QFileDevice::FileModificationTime));
    }
    // Ovalix as the program starts it; `avant` a shell command run first in its process.
    void Lance(QProcess &p, int attente = -1, const QString &avant = QString(), const QString &ovalix = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVANI_VERROU"), verrou());
        if (!dossier.isNull())
            env.insert(QStringLiteral("KORVANI_MISE_A_JOUR_DOSSIER"), dossier);
        if (attente >= 0)
            env.insert(QStringLiteral("OVALIX_ATTENTE"), QString::number(attente));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        const QStringList arguments = {programme(), QStringLiteral("premier"), QStringLiteral("deux mots")};
        const QString o = ovalix.isEmpty() ? maj() + kOvalix : ovalix;
        if (avant.isEmpty())
            p.start(o, arguments);
        else
            p.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), avant + QStringLiteral("; exec \"$0\" \"$@\""), o} + arguments);
        QVERIFY(p.waitForStarted());
    }
    // Nothing left of a copy beside the program.
    void VerifiePropre() const
    {
        QStringList restes = QDir(installe()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &n : Plateforme::ModulesFichiers() + QStringList{kKorvani, kOvalix, "Ovalix.log"})
            restes.removeAll(n);
        QCOMPARE(restes, QStringList());
    }
    // The modules beside the program: all the update folder's, or all the old build's.
    bool ModulesDe(const QByteArray &version) const
    {
        for (const QString &m : Plateforme::ModulesFichiers())
            if (Banc::Lit(installe() + m) != version + ' ' + m.toUtf8())
                return false;
        return true;
    }
    QString Journal() const { return QString::fromUtf8(Banc::Lit(installe() + QStringLiteral("Ovalix.log"))); }

    Banc b;
    const Variable temoin{"KORVANI_TEMOIN", traces()};
    // The update folder the program names to the updater; null for none.
    QString dossier = maj();
};

void Termine(QProcess &p, int code)
{
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), code);
}

// Ovalix run as the program starts it fails: the old program stays and is started, told `echec`.
void AncienneRelancee(const Poste &x, const QByteArray &ancienne, const QString &echec)
{
    QProcess p;
    x.Lance(p);
    Termine(p, 1);
    QCOMPARE(Banc::Lit(x.programme()), ancienne);
    QTRY_COMPARE(x.Trace(QStringLiteral("version")), QByteArray("v1\n"));
    QTRY_COMPARE(QString::fromUtf8(x.Trace(QStringLiteral("echec"))), echec);
}
}

class TestOvalix : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFileInfo(QStringLiteral(KORVANI_OVALIX)).isExecutable(), KORVANI_OVALIX); }

    void remplaceEtRelance()
    {
        Poste x;
        const QByteArray nouvelle = Temoin("v2");
        x.Nouvelle(nouvelle);
        QProcess p;
        x.Lance(p);
        Termine(p, 0);
        QCOMPARE(Banc::Lit(x.programme()), nouvelle);
        QVERIFY(QFileInfo(x.programme()).isExecutable());
        // The rights of the program it replaced, and the date of the new version.
        QVERIFY(QFileInfo(x.programme()).permissions() & QFile::ReadGroup);
        QCOMPARE(QFileInfo(x.programme()).lastModified(), kNouvelle);
        QTRY_COMPARE(x.Trace(QStringLiteral("version")), QByteArray("v2\n"));
        QTRY_COMPARE(x.Trace(QStringLiteral("verrou")), QByteArray("absent"));
        QCOMPARE(x.Trace(QStringLiteral("arguments")), QByteArray("premier\ndeux mots\n"));
        QCOMPARE(x.Trace(QStringLiteral("echec")), QByteArray());
        QVERIFY2(x.Journal().contains(QStringLiteral("remplacé par")), qPrintable(x.Journal()));
        // The whole program: its modules and the updater are the update folder's too.
        QVERIFY(x.ModulesDe("nouveau"));
        QCOMPARE(Banc::Lit(x.installe() + kOvalix), Banc::Lit(QStringLiteral(KORVANI_OVALIX)));
        QVERIFY(QFileInfo(x.installe() + kOvalix).isExecutable());
        x.VerifiePropre();
    }

    // The program has not ended yet: nothing is touched until its lock is free.
    void attendLaFin()
    {
        Poste x;
        const QByteArray nouvelle = Temoin("v2");
        x.Nouvelle(nouvelle);
        QLockFile verrou(x.verrou());
        QVERIFY(verrou.tryLock());
        QProcess p;
        x.Lance(p, 60);
        QVERIFY(!p.waitForFinished(1500));
        QCOMPARE(Banc::Lit(x.programme()), Temoin("v1"));
        verrou.unlock();
        Termine(p, 0);
        QCOMPARE(Banc::Lit(x.programme()), nouvelle);
        QTRY_COMPARE(x.Trace(QStringLiteral("version")), QByteArray("v2\n"));
    }

    // It never ends: the updater says so and gives up, the program left as it is.
    void delaiDepasse()
    {
        Poste x;
        x.Nouvelle(Temoin("v2"));
        QLockFile verrou(x.verrou());
        QVERIFY(verrou.tryLock());
        QProcess p;
        x.Lance(p, 1);
        Termine(p, 1);
        QCOMPARE(Banc::Lit(x.programme()), Temoin("v1"));
        QVERIFY2(x.Journal().contains(QStringLiteral("ne s'est pas terminé en 1 seconde : je renonce à le mettre à jour.")),
                 qPrintable(x.Journal()));
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(x.traces() + QStringLiteral("version")));
        x.VerifiePropre();
    }

    // Whatever goes wrong, the old program stays whole and starts, told why.
    void echecs_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("raison");
        QTest::newRow("ne démarre pas") << "refus" << "la nouvelle version ne démarre pas (elle est sans doute incomplète).";
        QTest::newRow("programme tronqué") << "tronque" << "la nouvelle version ne démarre pas (elle est sans doute incomplète).";
        QTest::newRow("copie interrompue") << "interrompue" << "la copie de la nouvelle version a échoué (";
        QTest::newRow("nouvelle version absente") << "absente" << "\"@/maj/" + kKorvani + "\" est introuvable.";
        // Only what the update folder itself holds, as regular files that only their owner can change.
        QTest::newRow("lien vers un dossier ouvert à tous") << "lien" << "\"@/maj/" + kKorvani + "\" est un lien, et non un fichier du répertoire de mise à jour.";
        QTest::newRow("tube nommé") << "tube" << "\"@/maj/" + kKorvani + "\" n'est pas un fichier ordinaire.";
        QTest::newRow("dossier à la place") << "dossier" << "\"@/maj/" + kKorvani + "\" n'est pas un fichier ordinaire.";
        QTest::newRow("modifiable par d'autres") << "ouverte" << "\"@/maj/" + kKorvani + "\" peut être modifié par d'autres utilisateurs que son propriétaire.";
        QTest::newRow("dossier modifiable par tous") << "dossier ouvert"
                                                     << "le répertoire \"@/maj/\" peut être modifié par d'autres utilisateurs que son propriétaire.";
        QTest::newRow("module lien") << "module lien" << "\"@/maj/" + Plateforme::ModulesFichiers().value(0) + "\" est un lien";
        QTest::newRow("module absent") << "module absent" << "\"@/maj/" + Plateforme::ModulesFichiers().value(0) + "\" est introuvable.";
        QTest::newRow("dossier non indiqué") << "sans dossier" << "le programme ne m'a pas indiqué son répertoire de mise à jour.";
    }
    void echecs()
    {
        QFETCH(QString, cas);
        QFETCH(QString, raison);
        Poste x;
        // The paths as the system writes them.
        raison = QDir::toNativeSeparators(raison.replace(QLatin1Char('@'), x.b.racine()));
        QString avant;
        const QString autre = x.b.racine() + QStringLiteral("/ouvert/");
        const QString module = Plateforme::ModulesFichiers().value(0);
        if (cas == QLatin1String("refus")) {
            x.Nouvelle(Temoin("v2", 3));
        } else if (cas == QLatin1String("tronque")) {
            // The real program cut short on its way to the update folder.
            const QByteArray entier = Banc::Lit(QStringLiteral(KORVANI_BINAIRE));
            x.Nouvelle(entier.left(entier.size() / 2));
        } else if (cas == QLatin1String("interrompue")) {
            // The copy stops half-way (a full disk, a limit): 1 MB of the 2 it needs.
            x.Nouvelle(Temoin("v2", 0, 2 * 1024 * 1024));
            if (!CoquillePosix())
                QSKIP("no shell to limit a file's size before a program on this system");
            avant = QStringLiteral("trap '' XFSZ; ulimit -f 2048");
        } else if (cas == QLatin1String("lien") || cas == QLatin1String("module lien")) {
            // Another program in a folder anyone can write, reached from the update folder by a link.
            QVERIFY(QDir().mkpath(autre));
            QVERIFY(QFile::setPermissions(autre, QFile::Permissions(0x7777)));
            Banc::Ecrit(autre + kKorvani, Temoin("intrus"));
            Banc::Ecrit(autre + module, "intrus");
            x.Nouvelle(Temoin("v2"));
            const QString nom = cas == QLatin1String("lien") ? kKorvani : module;
            QVERIFY(QFile::remove(x.maj() + nom));
            LIEN_CREE(autre + nom, x.maj() + nom);
        } else if (cas == QLatin1String("tube")) {
            TUBE_CREE(x.maj() + kKorvani);
        } else if (cas == QLatin1String("dossier")) {
            QVERIFY(QDir().mkpath(x.maj() + kKorvani));
        } else if (cas == QLatin1String("ouverte")) {
            if (!DroitsParMode())
                QSKIP("no file's mode says who may change it on this system");
            x.Nouvelle(Temoin("v2"));
            QVERIFY(QFile::setPermissions(x.maj() + kKorvani, QFile::Permissions(0x7776)));
        } else if (cas == QLatin1String("dossier ouvert")) {
            if (!DroitsParMode())
                QSKIP("no file's mode says who may change it on this system");
            x.Nouvelle(Temoin("v2"));
            QVERIFY(QFile::setPermissions(x.maj(), QFile::Permissions(0x7777)));
        } else if (cas == QLatin1String("module absent")) {
            x.Nouvelle(Temoin("v2"));
            QVERIFY(QFile::remove(x.maj() + module));
        } else if (cas == QLatin1String("sans dossier")) {
            x.Nouvelle(Temoin("v2"));
            x.dossier = QString();
        }
        const QByteArray ancienne = Banc::Lit(x.programme());
        QProcess p;
        x.Lance(p, -1, avant);
        Termine(p, 1);
        QCOMPARE(Banc::Lit(x.programme()), ancienne);
        QTRY_COMPARE(x.Trace(QStringLiteral("version")), QByteArray("v1\n"));
        QTRY_VERIFY(!x.Trace(QStringLiteral("verrou")).isEmpty());
        QCOMPARE(x.Trace(QStringLiteral("arguments")), QByteArray("premier\ndeux mots\n"));
        const QString dit = QString::fromUtf8(x.Trace(QStringLiteral("echec")));
        QVERIFY2(dit.startsWith(raison), qPrintable(dit));
        QVERIFY2(x.Journal().contains(QStringLiteral("n'a pas été mis à jour : ") + dit), qPrintable(x.Journal()));
        // Nothing of the new build came in, and nothing from elsewhere ran.
        QVERIFY(x.ModulesDe("ancien"));
        QVERIFY(!QFileInfo::exists(x.installe() + kOvalix));
        QVERIFY(!Banc::Lit(x.traces() + QStringLiteral("version")).contains("intrus"));
        x.VerifiePropre();
    }

    // A copy that does not end in its time (a file server that stopped answering): the lock is given
    // back and the old program starts, told why; the copy's files wait for its next start.
    void copieSansFin()
    {
        Poste x;
        x.Nouvelle(Temoin("v2"));
        const QByteArray ancienne = Banc::Lit(x.programme());
        const Variable delai("OVALIX_DELAI_COPIE", QStringLiteral("0"));
        AncienneRelancee(x, ancienne, QStringLiteral("la copie de la nouvelle version n'a pas fini en 0 seconde."));
        QLockFile verrou(x.verrou());
        QVERIFY(verrou.tryLock(0));
    }

    // Ovalix itself a link to another Ovalix, in a folder anyone can write beside another program:
    // that program is never copied nor run; nor is the link, which is no file of the update folder,
    // so the old program stays.
    void ovalixLien()
    {
        Poste x;
        const QString autre = x.b.racine() + QStringLiteral("/ouvert/");
        QVERIFY(QDir().mkpath(autre));
        QVERIFY(QFile::setPermissions(autre, QFile::Permissions(0x7777)));
        QVERIFY(QFile::rename(x.maj() + kOvalix, autre + kOvalix));
        LIEN_CREE(autre + kOvalix, x.maj() + kOvalix);
        Banc::Ecrit(autre + kKorvani, Temoin("intrus"));
        QVERIFY(QFile::setPermissions(autre + kKorvani, QFile::Permissions(0x7777)));
        x.Nouvelle(Temoin("v2"));
        const QByteArray ancienne = Banc::Lit(x.programme());
        AncienneRelancee(x, ancienne,
                         QStringLiteral("\"%1\" est un lien, et non un fichier du répertoire de mise à jour.")
                             .arg(QDir::toNativeSeparators(x.maj() + kOvalix)));
        QVERIFY(x.ModulesDe("ancien"));
        x.VerifiePropre();
    }
};

QTEST_GUILESS_MAIN(TestOvalix)
#include "tst_ovalix.moc"
