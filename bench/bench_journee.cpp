// A day of running and more: 10,000 ticks of the main window, the clock moved on by 10 s at each, on
// an inbox of 500 messages, an agenda of 1,000 appointments and 100 scheduled actions of which
// nothing becomes due. The resident memory may grow by at most 1 MiB from the 1,000th tick to the
// last, no file of the program folder or the mailbox may be written, nothing logged; the CPU time of
// one quiet tick is reported.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Utilisateurs.h"
#include "engine/scheduler/Automatismes.h"
#include "engine/scheduler/AutomatismesFichiers.h"
#include "Fenetres.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "platform/Registre.h"
#include "platform/Systeme.h"
#include "ui/core/F_Main.h"
#include "ui/core/Lancement.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <memory>

using namespace Noyau;
using namespace Fenetres;
using Noyau::ParametreEcrit;

namespace {
constexpr int kTics = 10000, kRepere = 1000;
constexpr int kMessages = 500, kRendezVous = 1000, kActions = 100;
constexpr qint64 kCroissanceMax = 1024 * 1024;
// Every file of the program folder is set to this date once the start is over: any write shows.
const QDateTime kDate(QDate(2000, 1, 1), QTime(12, 0));

// Every file under these folders with its date and size.
QStringList Releve(const QStringList &dossiers)
{
    QStringList r;
    for (const QString &d : dossiers)
        for (QDirIterator it(d, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QFileInfo fi(it.next());
            r << fi.filePath() + QLatin1Char('\t') + fi.lastModified().toString(Qt::ISODateWithMs) + QLatin1Char('\t') +
                     QString::number(fi.size());
        }
    r.sort();
    return r;
}

bool Date(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(kDate, QFileDevice::FileModificationTime);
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
    std::unique_ptr<BancMesure> m_banc;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_programme, m_messagerie;
};

// The start of a known user, as the program makes it (Fenetres::Main), on files written beforehand:
// on 03.02.1999 at 09:05, a Wednesday, nothing of the agenda rings and no action is due before
// three days have gone.
void BenchJournee::initTestCase()
{
    m_banc = std::make_unique<BancMesure>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_programme = Plateforme::DossierProgrammeSysteme();
    m_messagerie = m_dir->path() + QStringLiteral("/messagerie/");
    Plateforme::NomLogonFixe(QStringLiteral("alice"));

    QByteArray annuaire = "[ (Korvani v1.0.0) Messagerie " + m_messagerie.toUtf8() + " ]\r\nU=AL\talice\t-1\t\r\n";
    for (int i = 0; i < 20; ++i)
        annuaire += QStringLiteral("U=%1\tcollègue %2\t-1\t\r\n").arg(QChar(u'B' + i) + QStringLiteral("X")).arg(i).toUtf8();
    Banc::Ecrit(m_messagerie + QStringLiteral("Utilisateurs.dat"), annuaire);
    for (int i = 0; i < kMessages; ++i) {
        const QString expediteur = QChar(u'B' + i % 20) + QStringLiteral("X");
        Banc::Ecrit(m_messagerie + QStringLiteral("AL/I%1.%2").arg(expediteur).arg(i / 20, 3, 10, QLatin1Char('0')),
                    Banc::Message(QStringLiteral("%1.01.99 %2:%3").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                      .arg(8 + i % 10, 2, 10, QLatin1Char('0'))
                                      .arg(i % 60, 2, 10, QLatin1Char('0'))
                                      .toLatin1(),
                                  "Objet " + QByteArray::number(i), "Texte du message " + QByteArray::number(i)));
    }
    ParametreEcrit(QStringLiteral("RépertoireMessagerie"), m_messagerie, QStringLiteral("TAV Soft"), true);
    ParametreEcrit(QStringLiteral("RépertoireMiseAJour"), QStringLiteral("-"), QStringLiteral("TAV Soft"), true);
    Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"), QStringLiteral("/x/Korvani"));

    // Single appointments from the day after tomorrow on, weekly ones on the days after tomorrow,
    // daily and standing ones without an alarm: none of them rings today or tomorrow.
    const QDateTime maintenant = Plateforme::Maintenant();
    Session.NomUtilisateur = QStringLiteral("alice");
    Session.DossierProgramme = m_programme;
    for (int i = 0; i < kRendezVous; ++i) {
        RendezVous r;
        r.MotCle = QStringLiteral("Rendez-vous %1").arg(i);
        r.Detail = QStringLiteral("Détail %1").arg(i);
        r.DelaiAlarme = 10;
        const QTime heure(8 + i % 10, i % 4 * 15);
        switch (i % 5) {
        case 0: r.DateHeure = QDateTime(maintenant.date().addDays(2), heure); break;
        case 1: r.DateHeure = QDateTime(maintenant.date().addDays(3 + i), heure); break;
        case 2:
            r.Repetition = QStringLiteral("S");
            r.DateHeure = QDateTime(maintenant.date().addDays(-7 * (i % 30) + 2 + i % 5), heure);
            break;
        case 3:
            r.Repetition = QStringLiteral("J");
            r.DelaiAlarme = -1;
            r.DateHeure = QDateTime(maintenant.date().addDays(-i), heure);
            break;
        default:
            r.Repetition = QStringLiteral("C");
            r.DelaiAlarme = -1;
            r.DateHeure = QDateTime(maintenant.date().addDays(-i), heure);
            break;
        }
        TableAgenda.append(r);
    }
    QVERIFY(AgendaSauve());
    const QStringList codes = {"J", "O", "S", "U", "A", "J", "O", "S", "U", "J"};
    for (int i = 0; i < kActions; ++i) {
        Automatisme a;
        a.Programme = QStringLiteral("/usr/bin/programme-%1").arg(i);
        a.Parametres = QStringLiteral("--numero %1").arg(i);
        a.Repetition = codes.at(i % codes.size());
        a.Actif = i % 7 != 0;
        if (a.Repetition != QLatin1String("A"))
            a.Echeance = maintenant.addDays(3).addSecs(60 * i);
        a.DelaiMaximum = QTime(0, 15);
        TableAutomatismes.append(a);
    }
    QVERIFY(AutomatismesEcrit());
    EtatReinitialise();

    QVERIFY(Main());
    QVERIFY(FMainChargee());
    FMain()->ChronoArrete();
    QCOMPARE(Controle<QListWidget>(FMain(), QStringLiteral("lMessage"))->count(), kMessages);
    QCOMPARE(TableAgenda.size(), kRendezVous + 1);
    QCOMPARE(TableAutomatismes.size(), kActions + 1);
    QCOMPARE(Session.Initiales, QStringLiteral("AL"));
}

void BenchJournee::cleanupTestCase()
{
    FMainDecharge();
    m_banc.reset();
    Plateforme::NomLogonFixe(std::nullopt);
}

void BenchJournee::journee()
{
    // The program's own files are dated back; the mailbox's keep theirs, since a new date on the
    // directory would be a change that the next poll rightly reads again.
    const QStringList dossiers{m_programme, m_messagerie};
    for (const QString &l : Releve({m_programme}))
        QVERIFY(Date(l.section(QLatin1Char('\t'), 0, 0)));
    const QStringList avant = Releve(dossiers);
    // What the folders must still hold: the agenda, the actions, the directory's local copy and the
    // local copy of the inbox, every one of them at the date set here.
    for (const QString &f : {AgendaFichier(), AutomatismesFichier(), m_programme + QStringLiteral("Utilisateurs.dat"),
                             m_programme + QStringLiteral("AL/IBX.000")})
        QVERIFY2(avant.contains(f + QLatin1Char('\t') + kDate.toString(Qt::ISODateWithMs) + QLatin1Char('\t') +
                                QString::number(QFileInfo(f).size())),
                 qPrintable(f));

    // The ticks from the event loop, one after another as fast as it runs, each 10 s later than the last.
    F_Main *f = FMain();
    QDateTime horloge = Plateforme::Maintenant();
    int tics = 0;
    qint64 memoireRepere = 0, memoireFin = 0;
    std::clock_t cpuRepere = 0, cpuFin = 0;
    QElapsedTimer duree;
    QEventLoop boucle;
    QTimer rythme;
    rythme.setInterval(0);
    connect(&rythme, &QTimer::timeout, this, [&] {
        horloge = horloge.addSecs(10);
        Plateforme::MaintenantFixe(horloge);
        f->Chrono_Timer();
        f->ChronoArrete();
        ++tics;
        if (tics == kRepere) {
            memoireRepere = MemoireResidente();
            cpuRepere = std::clock();
            duree.start();
        } else if (tics == kTics) {
            cpuFin = std::clock();
            memoireFin = MemoireResidente();
            boucle.quit();
        }
    });
    rythme.start();
    boucle.exec();
    rythme.stop();
    const qint64 murParTic = duree.nsecsElapsed() / (kTics - kRepere);

    const double cpuParTic = double(cpuFin - cpuRepere) / CLOCKS_PER_SEC / (kTics - kRepere);
    qInfo("%d ticks, %s to %s; one quiet tick: %.3f ms of CPU time (%.3f ms of wall time)", kTics,
          qPrintable(Plateforme::Maintenant().addSecs(-10LL * kTics).toString(QStringLiteral("dd.MM.yy hh:mm"))),
          qPrintable(Plateforme::Maintenant().toString(QStringLiteral("dd.MM.yy hh:mm"))), cpuParTic * 1000,
          murParTic / 1e6);
    if (memoireRepere > 0)
        qInfo("resident memory after the %dth tick %.2f MiB, after the last %.2f MiB: %+.0f KiB (at most %lld KiB)", kRepere,
              memoireRepere / 1048576.0, memoireFin / 1048576.0, (memoireFin - memoireRepere) / 1024.0,
              kCroissanceMax / 1024);
    else
        qInfo("this system does not say how much memory the process holds");

    const QStringList apres = Releve(dossiers);
    QStringList ecrits;
    for (const QString &l : apres)
        if (!avant.contains(l))
            ecrits << l;
    for (const QString &l : avant)
        if (!apres.contains(l))
            ecrits << QStringLiteral("disparu : ") + l;
    qInfo("%lld files under the program folder and the mailbox, %lld written, made or gone", qint64(avant.size()),
          qint64(ecrits.size()));
    QVERIFY2(ecrits.isEmpty(), qPrintable(ecrits.join(QLatin1Char('\n'))));
    QVERIFY(!QFileInfo::exists(JournalFichier()));
    QCOMPARE(m_banc->boites.vues, 0);
    QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lMessage"))->count(), kMessages);
    QCOMPARE(TableAgenda.size(), kRendezVous + 1);
    QCOMPARE(TableAutomatismes.size(), kActions + 1);
    if (memoireRepere > 0)
        QVERIFY2(memoireFin - memoireRepere <= kCroissanceMax,
                 qPrintable(QStringLiteral("+%1 KiB").arg((memoireFin - memoireRepere) / 1024)));

    // The ticks did poll the inbox: a message that comes now is in the list after the next one.
    Banc::Ecrit(m_messagerie + QStringLiteral("AL/IBX.900"), Banc::Message("04.02.99 12:50", "Nouveau"));
    f->Chrono_Timer();
    f->ChronoArrete();
    QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lMessage"))->count(), kMessages + 1);
}

QTEST_MAIN(BenchJournee)
#include "bench_journee.moc"
