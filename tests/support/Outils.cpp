#include "Outils.h"
#include "F_Envoyer.h"
#include "Horloge.h"
#include "Session.h"
#include "Systeme.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <ctime>

#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

QStringList ListeLignes(const QListWidget *liste)
{
    QStringList r;
    for (int i = 0; i < liste->count(); ++i)
        r << liste->item(i)->text();
    return r;
}

QList<int> ListeNombres(const QListWidget *liste)
{
    QList<int> r;
    for (int i = 0; i < liste->count(); ++i)
        r << liste->item(i)->data(Qt::UserRole).toInt();
    return r;
}

int LigneChoisie(const QListWidget *liste)
{
    const auto s = liste->selectedItems();
    return s.isEmpty() ? -1 : liste->row(s.constFirst());
}

void LigneClique(QListWidget *liste, int rangee)
{
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(rangee)).center());
}

void OutilClique(F_Envoyer *f, const QString &cle)
{
    QWidget *b = f->bOutils()->widgetForAction(f->Bouton(cle));
    QVERIFY2(b, qPrintable(QStringLiteral("pas de bouton pour ") + cle));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

Fuseau::Fuseau(const QByteArray &tz) : m_change(!tz.isEmpty()), m_ancien(qgetenv("TZ"))
{
    if (!m_change)
        return;
    qputenv("TZ", tz);
    tzset();
}

Fuseau::~Fuseau()
{
    if (!m_change)
        return;
    if (m_ancien.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_ancien);
    tzset();
}

Variable::Variable(const char *nom, const std::optional<QString> &valeur)
    : m_nom(nom), m_avait(qEnvironmentVariableIsSet(nom)), m_ancienne(qgetenv(nom))
{
    if (valeur)
        qputenv(nom, valeur->toUtf8());
    else
        qunsetenv(nom);
}

Variable::~Variable()
{
    if (m_avait)
        qputenv(m_nom, m_ancienne);
    else
        qunsetenv(m_nom);
}

SansDroits::SansDroits()
{
#ifdef Q_OS_LINUX
    if (geteuid() == 0) {
        setfsuid(65534);
        // setfsuid reports the previous uid whether or not it changed it: ask again.
        m_actif = setfsuid(uid_t(-1)) == 65534;
    }
#endif
}

SansDroits::~SansDroits()
{
#ifdef Q_OS_LINUX
    if (m_actif)
        setfsuid(0);
#endif
}

bool SansDroits::possible() const
{
#ifdef Q_OS_LINUX
    return geteuid() != 0 || m_actif;
#else
    return true;
#endif
}

namespace {
bool TmpfsMonte(const QString &dossier, const char *options)
{
#ifdef Q_OS_LINUX
    return geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(dossier).constData(), "tmpfs", 0, options) == 0;
#else
    Q_UNUSED(dossier);
    Q_UNUSED(options);
    return false;
#endif
}

void TmpfsDemonte(const QString &dossier)
{
#ifdef Q_OS_LINUX
    ::umount2(QFile::encodeName(dossier).constData(), MNT_DETACH);
#else
    Q_UNUSED(dossier);
#endif
}

QString Remplissage(const QString &dossier) { return dossier + QStringLiteral("/.remplissage"); }
}

DisquePlein::DisquePlein(Genre genre, const QString &dossier) : m_genre(genre), m_dossier(dossier)
{
    if (m_genre == Genre::Tmpfs) {
        QDir().mkpath(dossier);
        m_monte = TmpfsMonte(dossier, "size=64k");
        m_possible = m_monte;
    }
#ifndef Q_OS_LINUX
    m_possible = false;
#endif
}

DisquePlein::~DisquePlein()
{
    Desactive();
    if (m_monte)
        TmpfsDemonte(m_dossier);
}

void DisquePlein::Active()
{
#ifdef Q_OS_LINUX
    if (m_actif || !m_possible)
        return;
    m_actif = true;
    if (m_genre == Genre::Limite) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit r;
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &r);
        return;
    }
    // Whole pages first, then byte by byte: the last page is full too.
    const int fd = ::open(QFile::encodeName(Remplissage(m_dossier)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    const QByteArray page(4096, 'x');
    while (::write(fd, page.constData(), size_t(page.size())) == page.size()) {
    }
    while (::write(fd, "x", 1) == 1) {
    }
    ::close(fd);
#endif
}

void DisquePlein::Desactive()
{
#ifdef Q_OS_LINUX
    if (!m_actif)
        return;
    m_actif = false;
    if (m_genre == Genre::Limite) {
        rlimit r;
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = r.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::signal(SIGXFSZ, SIG_DFL);
        return;
    }
    QFile::remove(Remplissage(m_dossier));
#endif
}

void DisquePleinLignes()
{
    QTest::addColumn<DisquePlein::Genre>("genre_");
    QTest::newRow("taille limitée") << DisquePlein::Genre::Limite;
    QTest::newRow("disque plein") << DisquePlein::Genre::Tmpfs;
}

AutreMontage::AutreMontage(const QString &dossier) : m_dossier(dossier)
{
    QDir().mkpath(dossier);
    m_monte = TmpfsMonte(dossier, "size=4m");
}

AutreMontage::~AutreMontage()
{
    if (m_monte)
        TmpfsDemonte(m_dossier);
}

namespace {
const char kEnfant[] = "KORVANI_ENFANT";

// The address space the child may still take: enough for any test, far below a read without end.
void MemoireBornee()
{
#ifdef Q_OS_LINUX
    QFile etat(QStringLiteral("/proc/self/status"));
    if (!etat.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &l : etat.readAll().split('\n'))
        if (l.startsWith("VmSize:")) {
            const rlim_t ko = l.mid(7).trimmed().split(' ').value(0).toULongLong();
            const rlimit borne{(ko + 2 * 1024 * 1024) * 1024, (ko + 2 * 1024 * 1024) * 1024};
            setrlimit(RLIMIT_AS, &borne);
        }
#endif
}
}

bool EnfantGarde(int secondes)
{
    if (qEnvironmentVariableIsSet(kEnfant)) {
        MemoireBornee();
        return true;
    }
    QString fonction = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *ligne = QTest::currentDataTag(); ligne && *ligne)
        fonction += QLatin1Char(':') + QString::fromUtf8(ligne);
    QProcess enfant;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kEnfant), QStringLiteral("1"));
    enfant.setProcessEnvironment(env);
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    enfant.start(QCoreApplication::applicationFilePath(), {fonction});
    if (!enfant.waitForStarted()) {
        QTest::qFail(qPrintable(QStringLiteral("enfant non lancé : ") + enfant.errorString()), __FILE__, __LINE__);
        return false;
    }
    if (!enfant.waitForFinished(secondes * 1000)) {
        enfant.kill();
        enfant.waitForFinished();
        QTest::qFail(qPrintable(QStringLiteral("%1 bloqué plus de %2 s :\n").arg(fonction).arg(secondes) +
                                QString::fromUtf8(enfant.readAll())),
                     __FILE__, __LINE__);
        return false;
    }
    const QByteArray sortie = enfant.readAll();
    if (enfant.exitStatus() == QProcess::NormalExit && enfant.exitCode() == 0 && sortie.contains("0 failed"))
        return false;
    // The child's failures, or all it said when it died without one.
    QByteArray echecs;
    for (const QByteArray &l : sortie.split('\n'))
        if (l.contains("FAIL!") || l.contains("Loc:") || l.contains("Actual") || l.contains("Expected"))
            echecs += l + '\n';
    QTest::qFail(qPrintable(QString::fromUtf8(echecs.isEmpty() ? sortie : echecs)), __FILE__, __LINE__);
    return false;
}

Plateforme::Reponse BoitesComptees::Message(Plateforme::Icone, const QString &, const QString &, Plateforme::Boutons)
{
    ++vues;
    return Plateforme::Reponse::Ok;
}

std::optional<QString> BoitesComptees::Saisie(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

QString BoitesComptees::FichierOuvrir(const QString &, const QString &, const QString &, const QString &) { return {}; }

QString BoitesComptees::FichierEnregistrer(const QString &, const QString &, const QString &, const QString &)
{
    return {};
}

BancMesure::BancMesure()
{
    qputenv("XDG_CONFIG_HOME", (m_maison.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_maison.path() + QStringLiteral("/donnees")).toUtf8());
    Plateforme::DossierProgrammeFixe(m_maison.path() + QStringLiteral("/programme/"));
    Plateforme::BoitesInstalle(&boites);
    Plateforme::MaintenantFixe(QDateTime(QDate(1999, 2, 3), QTime(9, 5)));
    Noyau::EtatReinitialise();
}

BancMesure::~BancMesure()
{
    Plateforme::BoitesInstalle(nullptr);
    Plateforme::MaintenantLibre();
}
