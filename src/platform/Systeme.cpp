#include "Systeme.h"
#include "Installation.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace Plateforme {
namespace {
QString g_dossierProgramme;
int g_bips = 0;
std::optional<QString> g_logon;

QString AvecSeparateur(QString d)
{
    d = QDir::fromNativeSeparators(d);
    if (!d.endsWith(QLatin1Char('/')))
        d.append(QLatin1Char('/'));
    return d;
}
}

namespace {
std::function<void()> g_finDeSession;
bool g_finDemandee = false;

#ifdef Q_OS_UNIX
// The signal reaches the event loop through this pair of sockets.
int g_tube[2] = {-1, -1};

void SurSigterm(int)
{
    const char c = 1;
    const ssize_t n = ::write(g_tube[0], &c, 1);
    (void)n;
}
#endif
}

void FinDeSessionEcoute(std::function<void()> quand)
{
    g_finDeSession = std::move(quand);
#ifdef Q_OS_UNIX
    if (g_tube[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_tube) != 0)
        return;
    // The handler must never block, however many signals come.
    ::fcntl(g_tube[0], F_SETFL, ::fcntl(g_tube[0], F_GETFL) | O_NONBLOCK);
    auto *notifier = new QSocketNotifier(g_tube[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char c;
        const ssize_t n = ::read(g_tube[1], &c, 1);
        (void)n;
        if (g_finDemandee)
            return;
        g_finDemandee = true;
        if (g_finDeSession)
            g_finDeSession();
    });
    struct sigaction action = {};
    action.sa_handler = SurSigterm;
    sigemptyset(&action.sa_mask);
    // The first request ends the program in order; should that hang, the next one ends it at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &action, nullptr);
#endif
}

bool FinDeSessionDemandee() { return g_finDemandee; }

QString DossierProgrammeSysteme()
{
    if (!g_dossierProgramme.isEmpty())
        return g_dossierProgramme;
    const QString env = qEnvironmentVariable("KORVANI_DOSSIER_PROGRAMME");
    if (!env.isEmpty())
        return AvecSeparateur(QFileInfo(env).absoluteFilePath());
    // An installed program keeps each user's files in his own data folder.
    if (ProgrammeInstalle())
        if (const QString donnees = DossierDonnees(); !donnees.isEmpty())
            return donnees;
    return AvecSeparateur(QCoreApplication::applicationDirPath());
}

void DossierProgrammeFixe(const QString &dossier) { g_dossierProgramme = dossier.isEmpty() ? QString() : AvecSeparateur(dossier); }

void NomLogonFixe(const std::optional<QString> &nom) { g_logon = nom; }

QString NomLogon()
{
    if (g_logon)
        return *g_logon;
#ifdef Q_OS_WIN
    return qEnvironmentVariable("USERNAME");
#else
    const QString env = qEnvironmentVariable("USER");
    if (!env.isEmpty())
        return env;
    if (const passwd *pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString();
#endif
}

QString NomProgramme() { return QStringLiteral("Korvani"); }

QString FichierProgramme() { return QCoreApplication::applicationFilePath(); }

void Bip()
{
    ++g_bips;
    QApplication::beep();
}

int BipsEntendus() { return g_bips; }

void DossierExplore(const QString &dossier) { QDesktopServices::openUrl(QUrl::fromLocalFile(dossier)); }

InstanceUnique::InstanceUnique(const QString &nomUtilisateur, const QString &dossierProgramme)
{
    // The socket name must be short and safe whatever the logon name holds.
    const QByteArray h = QCryptographicHash::hash((nomUtilisateur + QLatin1Char('|') + dossierProgramme).toUtf8(),
                                                  QCryptographicHash::Sha1)
                             .toHex()
                             .left(16);
    m_nom = QStringLiteral("Korvani-") + QString::fromLatin1(h);
}

InstanceUnique::~InstanceUnique() = default;

QString InstanceUnique::Verrou() const { return QDir::tempPath() + QLatin1Char('/') + m_nom + QStringLiteral(".lock"); }

bool InstanceUnique::Premiere()
{
    m_verrou = std::make_unique<QLockFile>(Verrou());
    m_verrou->setStaleLockTime(0);
    if (!m_verrou->tryLock(100)) {
        m_verrou.reset();
        return false;
    }
    QLocalServer::removeServer(m_nom);
    m_serveur = new QLocalServer(this);
    m_serveur->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_serveur, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_serveur->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            s->disconnectFromServer();
            Q_EMIT AuPremierPlan();
        }
    });
    m_serveur->listen(m_nom);
    return true;
}

bool InstanceUnique::DemandeAuPremier()
{
    QLocalSocket s;
    s.connectToServer(m_nom);
    if (!s.waitForConnected(2000))
        return false;
    s.waitForDisconnected(1000);
    return true;
}
}
