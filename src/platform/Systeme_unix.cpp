// What Unix gives the program: the logon name, SIGTERM brought to the event loop, and the socket
// through which a later copy asks the first to come forward.
#include "Systeme.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLockFile>
#include <QSessionManager>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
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

// The first request ends the program in order, whichever way it came.
void FinArrivee()
{
    if (g_finDemandee)
        return;
    g_finDemandee = true;
    if (g_finDeSession)
        g_finDeSession();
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
        FinArrivee();
    });
#if QT_CONFIG(sessionmanager)
    // The desktop's session manager asks the program to save its work before the session ends.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager &) { FinArrivee(); });
#endif
    struct sigaction action = {};
    action.sa_handler = SurSigterm;
    sigemptyset(&action.sa_mask);
    // The first request ends the program in order; should that hang, the next one ends it at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &action, nullptr);
}

bool FinDeSessionDemandee() { return g_finDemandee; }

// The programs the scheduler starts get the default back (Processus_unix resets every signal).
void LimiteTailleSansSignal() { ::signal(SIGXFSZ, SIG_IGN); }

QString IdentiteSession() { return QString::number(::geteuid()); }

namespace {
// A folder of this user's that no one else may enter, reached without a link.
bool Prive(const QByteArray &chemin, uid_t uid)
{
    struct stat s{};
    return ::lstat(chemin.constData(), &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == uid && (s.st_mode & 077) == 0;
}

QString MaisonDe(uid_t uid)
{
    // $HOME when it is the user's (su keeps the home of another), else his account's.
    const QString home = qEnvironmentVariable("HOME");
    struct stat s{};
    if (QDir::isAbsolutePath(home) && ::stat(QFile::encodeName(home).constData(), &s) == 0 && s.st_uid == uid)
        return home;
    const passwd *pw = ::getpwuid(uid);
    return pw && pw->pw_dir ? QFile::decodeName(pw->pw_dir) : QString();
}

void Raison(QString *erreur, const QString &texte)
{
    if (erreur)
        *erreur = texte;
}
}

bool VerrouSansDetenteur(const QString &chemin)
{
    // Qt's lock holds flock() on its file while it lives, which conflicts with another open file
    // even in the same process.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return libre;
}

QString DossierPrive(QString *erreur)
{
    const uid_t uid = ::geteuid();
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(xdg) && Prive(QFile::encodeName(xdg), uid))
        return QDir::cleanPath(xdg) + QLatin1Char('/');
    const QString maison = MaisonDe(uid);
    if (!QDir::isAbsolutePath(maison)) {
        Raison(erreur, QStringLiteral("je ne trouve pas votre dossier personnel"));
        return QString();
    }
    char machine[256] = {};
    if (::gethostname(machine, sizeof(machine) - 1) != 0 || !machine[0])
        std::strcpy(machine, "machine");
    const QString cache = QDir::cleanPath(maison) + QStringLiteral("/.cache");
    const QString dossier = cache + QStringLiteral("/korvani-") + QFile::decodeName(machine).replace(QLatin1Char('/'), QLatin1Char('_'));
    const QByteArray d = QFile::encodeName(dossier);
    ::mkdir(QFile::encodeName(cache).constData(), 0700);
    if (::mkdir(d.constData(), 0700) != 0 && errno != EEXIST) {
        Raison(erreur, QStringLiteral("je ne peux pas créer le dossier \"%1\" (%2)").arg(dossier, qt_error_string(errno)));
        return QString();
    }
    struct stat s{};
    // Ours but opened to others (by hand): closed again.
    if (!Prive(d, uid) && ::lstat(d.constData(), &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == uid)
        ::chmod(d.constData(), 0700);
    if (!Prive(d, uid)) {
        Raison(erreur, QStringLiteral("le dossier \"%1\" n'est pas un dossier réservé à votre usage").arg(dossier));
        return QString();
    }
    return dossier + QLatin1Char('/');
}

void ConsoleRejoint() {}

// A Unix socket beside the lock, as Qt's local server would make, without its network library at
// every start. Only its owner may connect: the rights are set before it listens.
namespace {
std::optional<sockaddr_un> Adresse(const QString &dossier, const QString &nom)
{
    if (dossier.isEmpty())
        return std::nullopt;
    const QByteArray chemin = QFile::encodeName(dossier + nom);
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
    const std::optional<sockaddr_un> a = Adresse(m_dossier, m_nom);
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
        while ((s = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
            const QByteArray r = Reponse();
            const ssize_t n = ::send(s, r.constData(), size_t(r.size()), MSG_NOSIGNAL);
            (void)n;
            ::close(s);
            Q_EMIT AuPremierPlan();
        }
    });
    m_canal.reset(canal.release());
}

bool InstanceUnique::DemandeAuPremier()
{
    const std::optional<sockaddr_un> a = Adresse(m_dossier, m_nom);
    if (!a)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&*a), sizeof(*a)) != 0) {
        ::close(fd);
        return false;
    }
    // The first copy answers and closes the connection; a busy one is not waited for long.
    const QByteArray attendue = Reponse();
    if (attendue.isEmpty())
        return false;
    QByteArray lue;
    QDeadlineTimer fin(2000);
    while (lue.size() < attendue.size() && !fin.hasExpired()) {
        pollfd p = {fd, POLLIN, 0};
        const int n = ::poll(&p, 1, int(std::max<qint64>(1, fin.remainingTime())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        char tampon[64];
        const ssize_t r = ::recv(fd, tampon, sizeof(tampon), 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        lue.append(tampon, r);
    }
    ::close(fd);
    return lue.startsWith(attendue);
}
}
