// The Debian package of this build: what it holds, and the program it installs run as a user of the
// machine, from a folder he cannot write, keeping his files in his own data folder.
#include "Banc.h"
#include "engine/core/Session.h"
#include "Fiches.h"
#include "Outils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Sortie
{
    int code = -1;
    QString texte;
};

Sortie Commande(const QString &programme, const QStringList &arguments, int delai = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, arguments);
    if (!p.waitForStarted(30000))
        return {-1, programme + QStringLiteral(" : ") + p.errorString()};
    if (!p.waitForFinished(delai)) {
        p.kill();
        p.waitForFinished();
        return {-1, programme + QStringLiteral(" n'a pas fini")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Every file and folder below `dossier`, with its size, date and rights: what a write would change.
QStringList Releve(const QString &dossier)
{
    QStringList r;
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        r << QStringLiteral("%1 %2 %3 %4")
                 .arg(QDir(dossier).relativeFilePath(fi.filePath()))
                 .arg(fi.size())
                 .arg(fi.lastModified().toMSecsSinceEpoch())
                 .arg(int(fi.permissions()));
    }
    r.sort();
    return r;
}

QByteArray Lit(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Ecrit(const QString &chemin, const QByteArray &octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
}
}

class TestPaquet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_deb;

    QString Racine() const { return m_dir.path() + QStringLiteral("/racine"); }
    QString Maison() const { return m_dir.path() + QStringLiteral("/alice"); }
    QString Donnees() const { return Maison() + QStringLiteral("/donnees/Korvani/"); }
    QString Config() const { return Maison() + QStringLiteral("/config"); }
    QString Boite() const { return Maison() + QStringLiteral("/boite/"); }

    // The installed program, as alice, on the offscreen platform, with the plugin that drives it.
    void Lance(QProcess &p, const QString &reponses, const QString &journal, bool imprimer = false)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("USER"), QStringLiteral("alice"));
        env.insert(QStringLiteral("LOGNAME"), QStringLiteral("alice"));
        env.insert(QStringLiteral("HOME"), Maison());
        env.insert(QStringLiteral("XDG_DATA_HOME"), Maison() + QStringLiteral("/donnees"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
        env.insert(QStringLiteral("TMPDIR"), Maison() + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Maison() + QStringLiteral("/run"));
        env.insert(QStringLiteral("PATH"), Racine() + QStringLiteral("/usr/bin:/usr/bin:/bin"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), m_dir.path() + QStringLiteral("/greffons"));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("korvanipilote"));
        env.insert(QStringLiteral("KORVANI_PILOTE"), reponses);
        if (imprimer)
            env.insert(QStringLiteral("KORVANI_PILOTE_IMPRIME"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(Maison());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardOutputFile(journal);
        // An ordinary user, when the tests run as root: root writes every folder.
        QVERIFY(ProcessusUtilisateur(p));
        p.start(Racine() + QStringLiteral("/usr/lib/korvani/Korvani"), {});
        QVERIFY2(p.waitForStarted(30000), qPrintable(p.errorString()));
    }

    static void Termine(QProcess &p)
    {
        p.terminate();
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
        }
    }

    // Alice's files are hers.
    void Donne(const QString &chemin) { QVERIFY(DonneUtilisateur(chemin)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Others go through the test's folder to alice's files and the program.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                        QFile::ExeGroup));
        const QString paquets = m_dir.path() + QStringLiteral("/paquet");
        const Sortie s = Commande(QStringLiteral(KORVANI_CPACK),
                                  {QStringLiteral("--config"), QStringLiteral(KORVANI_CPACK_CONFIG), QStringLiteral("-G"),
                                   QStringLiteral("DEB"), QStringLiteral("-B"), paquets},
                                  300000);
        QVERIFY2(s.code == 0, qPrintable(s.texte));
        const QStringList debs = QDir(paquets).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        QVERIFY2(debs.at(0).startsWith(QStringLiteral("korvani_") + Noyau::NumeroVersion() + QLatin1Char('_')),
                 qPrintable(debs.at(0)));
        m_deb = paquets + QLatin1Char('/') + debs.at(0);
    }

    // The fields apt reads: the libraries found by dpkg-shlibdeps (the program's and its modules') and
    // what the program loads at run time. Its pictures are drawn at build time: it needs no SVG library.
    void champs()
    {
        const Sortie s = Commande(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_deb, QStringLiteral("Package"),
                                                              QStringLiteral("Version"), QStringLiteral("Depends")});
        QCOMPARE(s.code, 0);
        QVERIFY2(s.texte.contains(QStringLiteral("Package: korvani\n")), qPrintable(s.texte));
        QVERIFY2(s.texte.contains(QStringLiteral("Version: ") + Noyau::NumeroVersion() + QLatin1Char('\n')), qPrintable(s.texte));
        const QString depends = s.texte.mid(s.texte.indexOf(QStringLiteral("Depends:")));
        for (const char *paquet : {"libqt6widgets6", "libqt6printsupport6", "libqt6multimedia6", "qt6-translations-l10n",
                                   "gstreamer1.0-plugins-base", "gstreamer1.0-plugins-good", "fonts-liberation"})
            QVERIFY2(depends.contains(QLatin1String(paquet)), qPrintable(QLatin1String(paquet) + QStringLiteral(" manque : ") + depends));
    }

    // The package holds the program, its command, its menu entry, icons and metadata, its changelog,
    // copyright file and manual pages, and nothing of the build.
    void contenu()
    {
        const Sortie s = Commande(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_deb});
        QCOMPARE(s.code, 0);
        QStringList fichiers;
        for (const QString &ligne : s.texte.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString chemin = ligne.section(QLatin1Char(' '), 5, -1, QString::SectionSkipEmpty);
            if (!ligne.startsWith(QLatin1Char('d')))
                fichiers << chemin;
        }
        fichiers.sort();
        QStringList attendus = {QStringLiteral("./usr/bin/korvani -> ../lib/korvani/Korvani"),
                                QStringLiteral("./usr/lib/korvani/Korvani"),
                                QStringLiteral("./usr/lib/korvani/libkorvani_ical.so"),
                                QStringLiteral("./usr/lib/korvani/libkorvani_impression.so"),
                                QStringLiteral("./usr/lib/korvani/libkorvani_son.so"),
                                QStringLiteral("./usr/lib/korvani/Ovalix"),
                                QStringLiteral("./usr/share/applications/korvani.desktop"),
                                QStringLiteral("./usr/share/doc/korvani/changelog.gz"),
                                QStringLiteral("./usr/share/doc/korvani/copyright"),
                                QStringLiteral("./usr/share/man/en/man1/korvani.1.gz"),
                                QStringLiteral("./usr/share/man/man1/korvani.1.gz"),
                                QStringLiteral("./usr/share/icons/hicolor/scalable/apps/korvani.svg"),
                                QStringLiteral("./usr/share/metainfo/fr.tavsoft.korvani.metainfo.xml")};
        for (int cote : {16, 22, 24, 32, 48, 64, 128, 256})
            attendus << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/korvani.png").arg(cote);
        attendus.sort();
        QCOMPARE(fichiers, attendus);
    }

    // Installed under a root of its own, started twice as alice: the first start makes her data folder,
    // the second finds the mailbox, takes an appointment into her agenda and, on a machine without a
    // print system, prints a message: its calendar copy and the printing need the modules beside the
    // installed program. The installed tree is never written.
    void programmeInstalle()
    {
        QVERIFY(QDir().mkpath(Racine()));
        Sortie s = Commande(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_deb, Racine()});
        QVERIFY2(s.code == 0, qPrintable(s.texte));
        // As installed by the system: nobody but root may write there.
        QCOMPARE(Commande(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), Racine() + QStringLiteral("/usr")}).code, 0);
        const QStringList avant = Releve(Racine());
        QVERIFY(avant.size() > 10);

        QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/greffons/generic")));
        QVERIFY(QFile::copy(QStringLiteral(KORVANI_PILOTE),
                            m_dir.path() + QStringLiteral("/greffons/generic/") + QFileInfo(QStringLiteral(KORVANI_PILOTE)).fileName()));
        for (const QString &d : {Maison() + QStringLiteral("/tmp"), Maison() + QStringLiteral("/run"), Config(),
                                 Boite() + QStringLiteral("AL")})
            QVERIFY(QDir().mkpath(d));
        QVERIFY(QFile::setPermissions(Maison() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(Ecrit(Boite() + QStringLiteral("Utilisateurs.dat"),
                      AnnuaireOctets(Boite(), {QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=JD\tJean Dupont\t-1\t")})));
        QVERIFY(Ecrit(Boite() + QStringLiteral("AL/ZJD.002"), Banc::Message("24.12.97 14:05", "Budget", "Rendez-vous")));
        QVERIFY(Ecrit(Boite() + QStringLiteral("AL/Agenda.002"), "24.12.1997 18:30\tR\xe9veillon\tS\tChez Jean\r\n"));
        QVERIFY(Ecrit(Boite() + QStringLiteral("AL/IJD.003"), Banc::Message("24.12.97 14:10", "Menu", "Hu\xeetres")));
        Donne(Maison());

        // The first start: no mailbox yet (No), started with the session (Yes).
        {
            QProcess p;
            const QString journal = m_dir.path() + QStringLiteral("/premier.txt");
            Lance(p, QStringLiteral("Non;Oui"), journal);
            const QString demarrage = Config() + QStringLiteral("/autostart/Korvani.desktop");
            QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(demarrage), qPrintable(QString::fromUtf8(Lit(journal))), 60000);
            Termine(p);
            const QString sortie = QString::fromUtf8(Lit(journal));
            QVERIFY2(sortie.contains(QStringLiteral("boîte « Messagerie »")), qPrintable(sortie));
            QVERIFY(QFileInfo(Donnees()).isDir());
            QSettings machine(Donnees() + QStringLiteral("TAV Soft/Korvani.ini"), QSettings::IniFormat);
            QCOMPARE(machine.value(QStringLiteral("Utilisateur 1")).toString(), QStringLiteral("\talice"));
            // The session starts the program by its command.
            QVERIFY2(Lit(demarrage).contains("\nExec=\"" + Racine().toUtf8() + "/usr/bin/korvani\"\n"), Lit(demarrage).constData());
        }

        // The mailbox chosen since; the second start receives the appointment, which the user takes.
        {
            QSettings bureau(Donnees() + QStringLiteral("TAV Soft/TAV Soft.ini"), QSettings::IniFormat);
            bureau.setValue(QStringLiteral("RépertoireMessagerie"), Boite());
            bureau.sync();
            QCOMPARE(bureau.status(), QSettings::NoError);
        }
        Donne(Donnees());
        {
            // Without a print system, printing ends in the box that says there is no printer.
            const bool imprimer = QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty();
            const QString sansImprimante = QStringLiteral("boîte « Korvani - Erreur » : Aucune imprimante n'est installée");
            QProcess p;
            const QString journal = m_dir.path() + QStringLiteral("/second.txt");
            Lance(p, QString(), journal, imprimer);
            QTRY_VERIFY2_WITH_TIMEOUT(Lit(Donnees() + QStringLiteral("alice.agd")).contains("R\xe9veillon"),
                                      qPrintable(QString::fromUtf8(Lit(journal))), 60000);
            // Its calendar copy, written by the iCalendar module beside the installed program.
            QTRY_VERIFY2_WITH_TIMEOUT(Lit(Donnees() + QStringLiteral("alice.ics")).contains("SUMMARY:R\xc3\xa9veillon"),
                                      qPrintable(QString::fromUtf8(Lit(journal))), 60000);
            if (imprimer)
                QTRY_VERIFY2_WITH_TIMEOUT(QString::fromUtf8(Lit(journal)).contains(sansImprimante),
                                          qPrintable(QString::fromUtf8(Lit(journal))), 60000);
            Termine(p);
            const QString sortie = QString::fromUtf8(Lit(journal));
            QVERIFY2(sortie.count(QStringLiteral("boîte")) == (imprimer ? 1 : 0), qPrintable(sortie));
        }
        QCOMPARE(Lit(Donnees() + QStringLiteral("Utilisateurs.dat")), Lit(Boite() + QStringLiteral("Utilisateurs.dat")));
        QVERIFY(QFileInfo(Donnees() + QStringLiteral("AL")).isDir());
        QVERIFY(!QFileInfo::exists(Maison() + QStringLiteral("/.local/share/Korvani")));
        QCOMPARE(Releve(Racine()), avant);
    }

    void cleanupTestCase()
    {
        // Gives the owner his rights back, so that the folder can go.
        Commande(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), m_dir.path()});
    }
};

QTEST_GUILESS_MAIN(TestPaquet)
#include "tst_paquet.moc"
