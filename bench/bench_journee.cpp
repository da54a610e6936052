// A day of running: 10,000 ticks of the main window's 10-second tick on an inbox of 500 messages, an
// agenda of 1,000 appointments and 100 scheduled actions, nothing changing: memory growth, the files
// left untouched, and the CPU time of one quiet tick.
#include "Agenda.h"
#include "Automatismes.h"
#include "AutomatismesFichiers.h"
#include "Banc.h"
#include "Demarrage.h"
#include "F_Main.h"
#include "Horloge.h"
#include "Systeme.h"
#include "Moteur.h"
#include "Outils.h"
#include "Reception.h"
#include "Session.h"
#include "Utilisateurs.h"
#include "Veille.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Noyau;

namespace {
constexpr int kTicks = 10000, kRepere = 1000, kBloc = 100;
constexpr int kMessages = 500, kRendezVous = 1000, kActions = 100;
constexpr qint64 kBudgetCroissance = 1024 * 1024;

// Resident memory now, from /proc (the peak would hide a late growth).
qint64 Residente()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> champs = f.readAll().split(' ');
    return champs.size() > 1 ? champs.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// CPU time of the whole process (every thread), user and system, in nanoseconds.
qint64 TempsCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (qint64(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000000000 + (qint64(u.ru_utime.tv_usec) + u.ru_stime.tv_usec) * 1000;
}

qint64 Mediane(QVector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// What a rewrite changes: the modification time, and the change time and the inode, which a copy
// that keeps its source's modification time (the inbox's local copy) still changes.
struct Empreinte
{
    bool existe = false;
    qint64 mtime = 0, ctime = 0;
    quint64 inode = 0;
    bool operator==(const Empreinte &) const = default;
};

Empreinte EmpreinteDe(const QString &chemin)
{
    struct stat s{};
    if (::stat(QFile::encodeName(chemin).constData(), &s) != 0)
        return {};
    return {true, qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec,
            qint64(s.st_ctim.tv_sec) * 1000000000 + s.st_ctim.tv_nsec, quint64(s.st_ino)};
}

QString Date(qint64 ns)
{
    return QDateTime::fromMSecsSinceEpoch(ns / 1000000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}
}

class BenchJournee : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void journee();

private:
    void Boite();
    void Agenda();
    void Actions();
    std::map<QString, Empreinte> Fichiers() const;

    std::unique_ptr<BancMesure> m_banc;
    QTemporaryDir m_messagerie;
    QDateTime m_debut;
};

// The inbox: 500 messages from nine colleagues over the last months, each with its text.
void BenchJournee::Boite()
{
    const QString boite = Session.DossierMessagerie + QStringLiteral("AL/");
    QVERIFY(QDir().mkpath(boite));
    const QDateTime premier = m_debut.addDays(-120);
    for (int i = 0; i < kMessages; ++i) {
        const QString nom = QStringLiteral("I%1%2.%3")
                                .arg(QChar(u'B' + i % 9))
                                .arg(QChar(u'C' + i % 9))
                                .arg(i / 9, 3, 10, QLatin1Char('0'));
        const QDateTime envoi = premier.addSecs(qint64(i) * 120 * 86400 / kMessages);
        Banc::Ecrit(boite + nom, Banc::Message(envoi.toString(QStringLiteral("dd.MM.yy hh:mm")).toLatin1(),
                                               "Objet du message " + QByteArray::number(i), QByteArray(400, 't')));
    }
}

// An office agenda: one-off appointments over the two years ahead (the past ones are dropped at
// load), most with an alarm, one in a hundred repeating. None rings during the run (today 09:05 to tomorrow 12:51): the one-off ones of
// these two days have no alarm, and the repeating ones with an alarm fall on other days (Mondays, the
// 20th of the month); the daily, working days and carried ones have none.
void BenchJournee::Agenda()
{
    const QDate aujourdhui = m_debut.date();
    TableAgenda = QVector<RendezVous>(1);
    for (int i = 0; i < kRendezVous; ++i) {
        RendezVous r;
        r.MotCle = QStringLiteral("Rendez-vous %1").arg(i);
        r.Detail = QStringLiteral("Détail du rendez-vous %1").arg(i);
        const QTime heure(7 + i % 12, (i * 5) % 60);
        if (i % 100 == 0) {
            static const char *const kCodes[] = {"S", "M", "J", "O", "C"};
            const QString code = QString::fromLatin1(kCodes[(i / 100) % 5]);
            r.Repetition = code;
            QDate jour = aujourdhui.addDays(-7 * (1 + i / 100));
            if (code == QLatin1String("S"))
                jour = jour.addDays(Qt::Monday - jour.dayOfWeek());
            else if (code == QLatin1String("M"))
                jour = QDate(jour.year(), jour.month(), 20);
            r.DateHeure = QDateTime(jour, heure);
            r.DelaiAlarme = qint16(code == QLatin1String("S") || code == QLatin1String("M") ? 15 : -1);
        } else {
            const QDate jour = aujourdhui.addDays(i % 730);
            r.DateHeure = QDateTime(jour, heure);
            const bool pendant = jour == aujourdhui || jour == aujourdhui.addDays(1);
            r.DelaiAlarme = qint16(pendant || i % 3 == 0 ? -1 : (i % 4) * 15);
        }
        TableAgenda.append(r);
    }
    QVERIFY(AgendaSauve());
    AgendaCharge();
    QCOMPARE(TableAgenda.size(), kRendezVous + 1);
}

// Realistic actions, none due before tomorrow 12:51: weekly and single ones from the day after
// tomorrow on, working days ones from then too, each repeating one with its last run recorded;
// shutdown ones, and some switched off (every daily one among them). No at-start one: the file
// cannot tell one that ran from one to run, and each start runs them at its first tick.
void BenchJournee::Actions()
{
    TableAutomatismes = QVector<Automatisme>(1);
    const QDateTime apresDemain(m_debut.date().addDays(2), QTime(8, 0));
    const QStringList codes = {"S", "S", "O", "U", "S", "A", "S", "J", "S", "O"};
    for (int i = 0; i < kActions; ++i) {
        Automatisme a;
        a.Programme = QStringLiteral("/usr/bin/sauvegarde-%1").arg(i);
        a.Parametres = QStringLiteral("--poste %1").arg(i);
        a.Repetition = codes.at(i % codes.size());
        a.Actif = a.Repetition != QLatin1String("J") && i % 13 != 0;
        a.DelaiMaximum = QTime(0, i % 3 == 0 ? 0 : 30);
        if (a.Repetition != QLatin1String("A")) {
            a.Echeance = apresDemain.addSecs(600 * i);
            if (a.Repetition != QLatin1String("U"))
                a.DerniereExecution = a.Echeance.addDays(a.Repetition == QLatin1String("S") ? -7 : -3);
        }
        TableAutomatismes.append(a);
    }
    QVERIFY(AutomatismesSauve());
    AutomatismesCharge();
    QCOMPARE(TableAutomatismes.size(), kActions + 1);
}

// The program's start, as Lancement does it, on these files.
void BenchJournee::initTestCase()
{
    m_banc = std::make_unique<BancMesure>();
    QVERIFY(m_messagerie.isValid());
    m_debut = Plateforme::Maintenant();
    Session.DossierProgramme = Plateforme::DossierProgrammeSysteme();
    QVERIFY(QDir().mkpath(Session.DossierProgramme));
    Session.NomUtilisateur = QStringLiteral("alice");
    Session.Initiales = QStringLiteral("AL");
    Session.DossierMessagerie = m_messagerie.path() + QLatin1Char('/');
    ReglagesCharge();
    QString annuaire = QStringLiteral("U=AL\talice\t-1\t\r\n");
    for (int i = 0; i < 9; ++i)
        annuaire += QStringLiteral("U=%1%2\tcollegue%3\t-1\t\r\n").arg(QChar(u'B' + i)).arg(QChar(u'C' + i)).arg(i);
    Banc::Ecrit(Session.DossierMessagerie + QStringLiteral("Utilisateurs.dat"), annuaire.toLatin1());
    Boite();
    Agenda();
    Actions();

    F_Main *f = FMain();
    MessagerieVerifie();
    f->show();
    DemarrageTermine();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
    QCOMPARE(TableMessages.size(), kMessages + 1);
    QCOMPARE(f->lMessage()->count(), kMessages);
    QCOMPARE(QDir(Session.DossierProgramme + QStringLiteral("AL/")).entryList(QDir::Files).size(), kMessages);
    QVERIFY(QFileInfo::exists(Session.DossierProgramme + QStringLiteral("Utilisateurs.dat")));
    // The window's own timer would tick on the real clock: the run drives each tick itself.
    f->Chrono()->stop();
}

void BenchJournee::cleanupTestCase()
{
    FMainDecharge();
    m_banc.reset();
}

// Every file and folder a quiet tick must leave alone: the program folder's (the agenda, the actions,
// the directory's local copy, the inbox's local copy...), the settings' and data folders', and the
// mailbox's; and the log, which is not made.
std::map<QString, Empreinte> BenchJournee::Fichiers() const
{
    std::map<QString, Empreinte> r;
    for (const QString &racine : {Session.DossierProgramme, QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")),
                                  QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")), Session.DossierMessagerie}) {
        r[QDir::cleanPath(racine)] = EmpreinteDe(racine);
        for (QDirIterator it(racine, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString chemin = it.next();
            r[QDir::cleanPath(chemin)] = EmpreinteDe(chemin);
        }
    }
    r.emplace(QDir::cleanPath(JournalFichier()), EmpreinteDe(JournalFichier()));
    return r;
}

void BenchJournee::journee()
{
    F_Main *f = FMain();
    // Whatever the engine tells the windows: nothing changes, so it should tell nothing.
    std::vector<std::unique_ptr<QSignalSpy>> avis;
    const QMetaObject &mo = Moteur::staticMetaObject;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i)
        if (mo.method(i).methodType() == QMetaMethod::Signal)
            avis.push_back(std::make_unique<QSignalSpy>(&moteur(), mo.method(i)));
    QCoreApplication::processEvents();
    const std::map<QString, Empreinte> avant = Fichiers();

    qint64 rss1000 = 0, rss10000 = 0;
    QVector<qint64> cpu, mur;
    qint64 cpuBloc = TempsCpu();
    QElapsedTimer murBloc;
    murBloc.start();
    for (int tick = 1; tick <= kTicks; ++tick) {
        Plateforme::MaintenantFixe(m_debut.addSecs(10LL * tick));
        f->Chrono_Timer();
        QCoreApplication::processEvents();
        if (tick % kBloc == 0) {
            const qint64 c = TempsCpu();
            cpu << (c - cpuBloc) / kBloc;
            mur << murBloc.nsecsElapsed() / kBloc;
            cpuBloc = c;
            murBloc.start();
        }
        if (tick == kRepere)
            rss1000 = Residente();
    }
    f->Chrono()->stop();
    rss10000 = Residente();
    const std::map<QString, Empreinte> apres = Fichiers();

    qInfo("%d ticks, %s to %s; inbox %d messages (polled at every tick), agenda %d appointments, %d actions", kTicks,
          qPrintable(m_debut.toString(QStringLiteral("dd.MM.yyyy hh:mm"))),
          qPrintable(Plateforme::Maintenant().toString(QStringLiteral("dd.MM.yyyy hh:mm"))), kMessages, kRendezVous,
          kActions);
    const qint64 croissance = rss10000 - rss1000;
    qInfo("resident memory after tick %d: %.2f MiB, after tick %d: %.2f MiB, growth %+.1f KiB (budget %lld KiB)",
          kRepere, rss1000 / 1048576.0, kTicks, rss10000 / 1048576.0, croissance / 1024.0, kBudgetCroissance / 1024);
    qInfo("CPU time of one quiet tick (median of %lld blocks of %d): %.1f us (wall %.1f us)", qsizetype(cpu.size()),
          kBloc, Mediane(cpu) / 1e3, Mediane(mur) / 1e3);

    // The files named, before and after; then any other that changed.
    const QStringList nommes = {AgendaFichier(), AutomatismesFichier(), JournalFichier(),
                                Session.DossierProgramme + QStringLiteral("Utilisateurs.dat"),
                                Session.DossierProgramme + QStringLiteral("AL")};
    const auto texte = [](const Empreinte &e) { return e.existe ? Date(e.mtime) : QStringLiteral("absent"); };
    int reecrits = 0;
    for (const QString &n : nommes) {
        const QString c = QDir::cleanPath(n);
        const Empreinte e = avant.at(c), ea = apres.count(c) ? apres.at(c) : Empreinte{};
        qInfo("%-9s %-17s %s -> %s", e == ea ? "untouched" : "REWRITTEN", qPrintable(QFileInfo(c).fileName()),
              qPrintable(texte(e)), qPrintable(texte(ea)));
    }
    std::map<QString, Empreinte> tous = avant;
    tous.insert(apres.begin(), apres.end());
    for (const auto &[c, _] : tous) {
        const Empreinte e = avant.count(c) ? avant.at(c) : Empreinte{}, ea = apres.count(c) ? apres.at(c) : Empreinte{};
        if (e == ea)
            continue;
        ++reecrits;
        if (!nommes.contains(c))
            qInfo("REWRITTEN %s: %s -> %s", qPrintable(c), qPrintable(texte(e)), qPrintable(texte(ea)));
    }
    qInfo("%d files and folders watched (%d in the inbox's local copy), %d rewritten", int(tous.size()), kMessages,
          reecrits);

    QStringList dits;
    for (const auto &s : avis)
        if (!s->isEmpty())
            dits << QStringLiteral("%1 x %2").arg(QString::fromLatin1(s->signal())).arg(s->count());
    if (!dits.isEmpty())
        qInfo("the engine told the windows: %s", qPrintable(dits.join(QStringLiteral(", "))));

    QCOMPARE(m_banc->boites.vues, 0);
    QCOMPARE(TableMessages.size(), kMessages + 1);
    QCOMPARE(f->lMessage()->count(), kMessages);
    QVERIFY2(dits.isEmpty(), "something changed during the run");
    QVERIFY2(croissance <= kBudgetCroissance, "resident memory grew by more than 1 MiB");
    QCOMPARE(reecrits, 0);
}

QTEST_MAIN(BenchJournee)
#include "bench_journee.moc"
