// What Unix gives the program: the logon name, and SIGTERM brought to the event loop.
#include "Systeme.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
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
}
