// What Windows gives the program: the logon name, the end of the session or of the task brought to
// the event loop, and the local server through which a later copy asks the first to come forward.
#include "Systeme.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMetaObject>
#include <QStandardPaths>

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

// The session ends (WM_QUERYENDSESSION, then WM_ENDSESSION to every top-level window): a hidden
// window of its own hears it, whichever of the program's windows come and go meanwhile (the splash,
// a box, a window made again), and the program ends in order before the message returns, after which
// Windows may end it at any moment.
LRESULT CALLBACK SurSession(HWND fenetre, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_QUERYENDSESSION)
        return TRUE;
    if (message == WM_ENDSESSION) {
        if (w && !g_finDemandee.exchange(true))
            Fin();
        return 0;
    }
    return DefWindowProcW(fenetre, message, w, l);
}

void FenetreSessionCree()
{
    WNDCLASSW classe = {};
    classe.lpfnWndProc = SurSession;
    classe.hInstance = GetModuleHandleW(nullptr);
    classe.lpszClassName = L"KorvaniFinDeSession";
    // A message-only window would hear no broadcast: this one is a top-level window never shown.
    if (RegisterClassW(&classe))
        CreateWindowExW(WS_EX_TOOLWINDOW, classe.lpszClassName, L"Korvani", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                        classe.hInstance, nullptr);
}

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
    FenetreSessionCree();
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

bool VerrouSansDetenteur(const QString &chemin)
{
    // Qt's lock keeps its file open, sharing reading alone, while it lives.
    const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(chemin).utf16()), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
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
