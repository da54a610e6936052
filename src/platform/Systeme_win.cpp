// What Windows gives the program: the logon name, and the local server through which a later copy
// asks the first to come forward; the end of the session comes through the session manager of the
// windows, not through a signal.
#include "Systeme.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace Plateforme {
namespace {
std::function<void()> g_finDeSession;
}

QString NomLogonSysteme() { return qEnvironmentVariable("USERNAME"); }

void FinDeSessionEcoute(std::function<void()> quand) { g_finDeSession = std::move(quand); }

bool FinDeSessionDemandee() { return false; }

// Windows has no signal for it: a write past a quota simply fails.
void LimiteTailleSansSignal() {}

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
