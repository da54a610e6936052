// What Unix gives the program: the logon name, SIGTERM brought to the event loop, and the socket
// through which a later copy asks the first to come forward.
#include "Systeme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Plateforme {
namespace {
std::function<void()> g_finDeSession;
bool g_finDemandee = false;

// The signal reaches the event loop through this pair of sockets.
int g_tube[2] = {-1, -1};

void SurSigterm(int)
{
    const char c = 1;
    const ssize_t n = ::write(g_tube[0], &c, 1);
    (void)n;
}
}

QString NomLogonSysteme()
{
    const QString env = qEnvironmentVariable("USER");
    if (!env.isEmpty())
        return env;
    if (const passwd *pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString();
}

void FinDeSessionEcoute(std::function<void()> quand)
{
    g_finDeSession = std::move(quand);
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
}

bool FinDeSessionDemandee() { return g_finDemandee; }

void ConsoleRejoint() {}

// A Unix socket beside the lock, as Qt's local server would make, without its network library at
// every start. Only its owner may connect: the rights are set before it listens.
namespace {
std::optional<sockaddr_un> Adresse(const QString &nom)
{
    const QByteArray chemin = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + nom);
    sockaddr_un a = {};
    a.sun_family = AF_UNIX;
    if (chemin.size() >= int(sizeof(a.sun_path)))
        return std::nullopt;
    std::memcpy(a.sun_path, chemin.constData(), size_t(chemin.size()));
    return a;
}
}

struct InstanceUnique::Canal
{
    int fd = -1;
    QByteArray chemin;
    ~Canal()
    {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(chemin.constData());
        }
    }
};

void InstanceUnique::CanalFin::operator()(Canal *c) const { delete c; }

void InstanceUnique::Ecoute()
{
    const std::optional<sockaddr_un> a = Adresse(m_nom);
    if (!a)
        return;
    auto canal = std::make_unique<Canal>();
    canal->chemin = a->sun_path;
    // The lock is ours: a socket left there by a copy that died is no one's.
    ::unlink(a->sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&*a), sizeof(*a)) != 0) {
        ::close(fd);
        return;
    }
    canal->fd = fd;
    if (::chmod(a->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0)
        return; // the channel goes: later copies will only find the lock
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] {
        int s;
        while ((s = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
            ::close(s);
            Q_EMIT AuPremierPlan();
        }
    });
    m_canal.reset(canal.release());
}

bool InstanceUnique::DemandeAuPremier()
{
    const std::optional<sockaddr_un> a = Adresse(m_nom);
    if (!a)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&*a), sizeof(*a)) != 0) {
        ::close(fd);
        return false;
    }
    // The first copy closes the connection once it has heard it; a busy one is not waited for long.
    pollfd p = {fd, POLLIN, 0};
    int n;
    do
        n = ::poll(&p, 1, 1000);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    return true;
}
}
