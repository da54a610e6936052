// What Windows gives the program: the logon name, the end of the session or of the task brought to
// the event loop, and the local server through which a later copy asks the first to come forward.
#include "Systeme.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMetaObject>

#include <atomic>
#include <cstdio>
#include <windows.h>

namespace Plateforme {
namespace {
std::function<void()> g_finDeSession;
std::atomic<bool> g_finDemandee = false;

void Fin()
{
    if (g_finDeSession)
        g_finDeSession();
}

// The session ends (WM_ENDSESSION): the program ends in order before this message returns, after
// which Windows may end it at any moment.
class FiltreSession final : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG *m = static_cast<const MSG *>(message);
        if (m->message == WM_ENDSESSION && m->wParam && !g_finDemandee.exchange(true))
            Fin();
        return false;
    }
};

// A console's end (its window closed, Ctrl+C, Ctrl+Break, logoff, shutdown) arrives on a thread of
// its own: the first request goes to the event loop, a second one ends the program at once.
BOOL WINAPI SurConsole(DWORD)
{
    if (g_finDemandee.exchange(true))
        ExitProcess(1);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &Fin, Qt::QueuedConnection);
    return TRUE;
}
}

QString NomLogonSysteme() { return qEnvironmentVariable("USERNAME"); }

void FinDeSessionEcoute(std::function<void()> quand)
{
    static bool installe = false;
    g_finDeSession = std::move(quand);
    if (installe || !QCoreApplication::instance())
        return;
    installe = true;
    QCoreApplication::instance()->installNativeEventFilter(new FiltreSession);
    SetConsoleCtrlHandler(SurConsole, TRUE);
}

bool FinDeSessionDemandee() { return g_finDemandee; }

void ConsoleRejoint()
{
    // Output already led somewhere (a pipe, a file) stays there.
    const HANDLE sortie = GetStdHandle(STD_OUTPUT_HANDLE);
    if (sortie && sortie != INVALID_HANDLE_VALUE)
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        std::freopen("CONOUT$", "w", stdout);
}

struct InstanceUnique::Canal
{
    QLocalServer *serveur = nullptr;
};

void InstanceUnique::CanalFin::operator()(Canal *c) const { delete c; }

void InstanceUnique::Ecoute()
{
    QLocalServer::removeServer(m_nom);
    m_canal.reset(new Canal);
    QLocalServer *serveur = m_canal->serveur = new QLocalServer(this);
    serveur->setSocketOptions(QLocalServer::UserAccessOption);
    connect(serveur, &QLocalServer::newConnection, this, [this, serveur] {
        while (QLocalSocket *s = serveur->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            s->disconnectFromServer();
            Q_EMIT AuPremierPlan();
        }
    });
    serveur->listen(m_nom);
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
