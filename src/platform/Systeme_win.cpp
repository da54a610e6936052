// What Windows gives the program: the logon name, and the local server through which a later copy
// asks the first to come forward; the end of the session comes through the session manager of the
// windows, not through a signal.
#include "Systeme.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <windows.h>

namespace Plateforme {
namespace {
std::function<void()> g_finDeSession;
}

QString NomLogonSysteme() { return qEnvironmentVariable("USERNAME"); }

void FinDeSessionEcoute(std::function<void()> quand) { g_finDeSession = std::move(quand); }

bool FinDeSessionDemandee() { return false; }

// Windows has no signal for it: a write past a quota simply fails.
void LimiteTailleSansSignal() {}

QString IdentiteSession()
{
    // The account as the system knows it, and the session: two sessions of one user on one machine
    // (a remote desktop) each run their own copy, and the server's name differs between them.
    wchar_t nom[257] = {};
    DWORD taille = 257;
    const QString compte = GetUserNameW(nom, &taille) ? QString::fromWCharArray(nom) : qEnvironmentVariable("USERNAME");
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return compte + QLatin1Char('|') + QString::number(session);
}

QString DossierPrive(QString *erreur)
{
    // The local application data are the user's alone (their access list says so), whatever TMP says;
    // their cache, not the data folder of an installed program.
    const QString donnees = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString dossier = QDir::cleanPath(donnees) + QStringLiteral("/Korvani/");
    if (donnees.isEmpty() || !QDir().mkpath(dossier)) {
        if (erreur)
            *erreur = QStringLiteral("je ne peux pas créer le dossier \"%1\"").arg(QDir::toNativeSeparators(dossier));
        return QString();
    }
    return dossier;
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
            // The later copy knows by this answer that a copy of the program is before it.
            s->write(Reponse());
            s->flush();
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
    const QByteArray attendue = Reponse();
    if (attendue.isEmpty())
        return false;
    QByteArray lue;
    while (lue.size() < attendue.size() && s.waitForReadyRead(2000))
        lue += s.readAll();
    lue += s.readAll();
    s.waitForDisconnected(1000);
    return lue.startsWith(attendue);
}
}
