// Starting programs on Unix: fork and exec, never through a shell.
#include "Processus.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVector>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace Plateforme {
namespace {
struct Mot
{
    QString texte;
    bool simple = true; // written without quotes or backslashes
    qsizetype debut = 0, fin = 0;
};

bool Blanc(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

bool MotsDecoupe(const QString &c, QVector<Mot> &mots, QString &erreur)
{
    const qsizetype n = c.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && Blanc(c.at(i)))
            ++i;
        if (i >= n)
            return true;
        Mot m;
        m.debut = i;
        while (i < n && !Blanc(c.at(i))) {
            const QChar ch = c.at(i);
            if (ch == QLatin1Char('\\')) {
                m.simple = false;
                if (i + 1 < n && c.at(i + 1) != QLatin1Char('\n'))
                    m.texte += c.at(i + 1);
                else if (i + 1 >= n)
                    m.texte += ch;
                i += 2;
            } else if (ch == QLatin1Char('\'')) {
                m.simple = false;
                const qsizetype f = c.indexOf(QLatin1Char('\''), i + 1);
                if (f < 0) {
                    erreur = QStringLiteral("Apostrophe non fermée dans la ligne de commande.");
                    return false;
                }
                m.texte += c.mid(i + 1, f - i - 1);
                i = f + 1;
            } else if (ch == QLatin1Char('"')) {
                m.simple = false;
                ++i;
                bool ferme = false;
                while (i < n) {
                    const QChar d = c.at(i);
                    if (d == QLatin1Char('"')) {
                        ferme = true;
                        ++i;
                        break;
                    }
                    // Within double quotes a backslash only takes away the meaning of these.
                    if (d == QLatin1Char('\\') && i + 1 < n && QStringView(u"$`\"\\\n").contains(c.at(i + 1))) {
                        if (c.at(i + 1) != QLatin1Char('\n'))
                            m.texte += c.at(i + 1);
                        i += 2;
                        continue;
                    }
                    m.texte += d;
                    ++i;
                }
                if (!ferme) {
                    erreur = QStringLiteral("Guillemet non fermé dans la ligne de commande.");
                    return false;
                }
            } else {
                m.texte += ch;
                ++i;
            }
        }
        m.fin = i;
        mots.append(m);
    }
}

struct Preparation
{
    bool ok = false;
    QString erreur;
    QByteArray chemin;
    std::vector<QByteArray> octets;
    std::vector<char *> argv;
};

Preparation Prepare(const QString &commande)
{
    Preparation p;
    const LigneDeCommande l = CommandeDecoupe(commande);
    if (!l.Valide) {
        p.erreur = l.Erreur;
        return p;
    }
    QString chemin = l.Programme;
    // As execvp: a name without a slash is looked for along the PATH.
    if (!chemin.contains(QLatin1Char('/')))
        chemin = QStandardPaths::findExecutable(chemin);
    if (chemin.isEmpty()) {
        p.erreur = qt_error_string(ENOENT);
        return p;
    }
    p.chemin = QFile::encodeName(chemin);
    p.octets.push_back(QFile::encodeName(l.Programme));
    for (const QString &a : l.Arguments)
        p.octets.push_back(QFile::encodeName(a));
    for (QByteArray &o : p.octets)
        p.argv.push_back(o.data());
    p.argv.push_back(nullptr);
    p.ok = true;
    return p;
}

// What the children tell the parent through the pipe.
struct Avis
{
    char genre; // 'p': the started process's id, 'e': errno of a failed start
    int valeur;
};

void Dit(int fd, char genre, int valeur)
{
    const Avis a{genre, valeur};
    ssize_t n;
    do
        n = ::write(fd, &a, sizeof a);
    while (n < 0 && errno == EINTR);
}

// In the child: every descriptor past standard error closes at exec, whoever opened it and however
// (a launcher's pipe, a library's file opened without O_CLOEXEC). The parent's pipe stays open
// until the exec that closes it. Only calls that are safe after fork.
void DescripteursFermes()
{
#if defined(SYS_close_range) && defined(CLOSE_RANGE_CLOEXEC)
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
#ifdef SYS_getdents64
    // The open descriptors as the kernel lists them, read without the C library's allocations.
    const int dossier = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier >= 0) {
        alignas(8) char tampon[4096];
        long n;
        while ((n = ::syscall(SYS_getdents64, dossier, tampon, sizeof tampon)) > 0) {
            for (long i = 0; i < n;) {
                const auto *e = reinterpret_cast<const dirent64 *>(tampon + i);
                int fd = 0;
                const char *c = e->d_name;
                for (; *c >= '0' && *c <= '9'; ++c)
                    fd = fd * 10 + (*c - '0');
                if (*c == '\0' && c != e->d_name && fd > 2 && fd != dossier)
                    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
                i += e->d_reclen;
            }
        }
        ::close(dossier);
        if (n == 0)
            return;
    }
#endif
    rlimit limite{};
    const rlim_t fin = ::getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY
        ? std::min<rlim_t>(limite.rlim_cur, 1 << 20) : 1 << 16;
    for (int fd = 3; rlim_t(fd) < fin; ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// In the child, before exec: only calls that are safe after fork in a program with threads.
[[noreturn]] void Execute(const Preparation &p, int tube)
{
    DescripteursFermes();
    sigset_t vide;
    sigemptyset(&vide);
    ::sigprocmask(SIG_SETMASK, &vide, nullptr);
    struct sigaction defaut = {};
    defaut.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s)
        ::sigaction(s, &defaut, nullptr);
    ::execv(p.chemin.constData(), p.argv.data());
    Dit(tube, 'e', errno);
    ::_exit(127);
}

int Attend(pid_t pid)
{
    int etat = 0;
    while (::waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
    return etat;
}

Lancement Lance(const QString &commande, bool attendre)
{
    Lancement r;
    const Preparation p = Prepare(commande);
    if (!p.ok) {
        r.Erreur = p.erreur;
        return r;
    }
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) {
        r.Erreur = qt_error_string(errno);
        return r;
    }
    const pid_t enfant = ::fork();
    if (enfant < 0) {
        r.Erreur = qt_error_string(errno);
        ::close(tube[0]);
        ::close(tube[1]);
        return r;
    }
    if (enfant == 0) {
        ::close(tube[0]);
        if (attendre)
            Execute(p, tube[1]);
        // Left to run: the program is started by a child that ends at once, so that it is no child
        // of ours to be waited for, and in a session of its own.
        ::setsid();
        const pid_t petit = ::fork();
        if (petit == 0)
            Execute(p, tube[1]);
        if (petit < 0)
            Dit(tube[1], 'e', errno);
        else
            Dit(tube[1], 'p', int(petit));
        ::_exit(0);
    }
    ::close(tube[1]);
    qint64 pid = attendre ? qint64(enfant) : 0;
    int echec = 0;
    Avis a;
    for (;;) {
        const ssize_t n = ::read(tube[0], &a, sizeof a);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != ssize_t(sizeof a))
            break; // the end: every writer has exec'd or ended
        if (a.genre == 'p')
            pid = a.valeur;
        else
            echec = a.valeur;
    }
    ::close(tube[0]);
    // The program itself when it is waited for, else the child that started it and ended at once.
    Attend(enfant);
    if (echec != 0) {
        r.Erreur = qt_error_string(echec);
        return r;
    }
    r.Reussi = true;
    r.Processus = pid;
    return r;
}
}

LigneDeCommande CommandeDecoupe(const QString &commande)
{
    LigneDeCommande l;
    QVector<Mot> mots;
    if (!MotsDecoupe(commande, mots, l.Erreur))
        return l;
    if (mots.isEmpty() || mots.first().texte.isEmpty()) {
        l.Erreur = qt_error_string(ENOENT);
        return l;
    }
    int dernier = 0;
    l.Programme = mots.first().texte;
    if (mots.first().simple && !QFileInfo::exists(l.Programme)) {
        for (int k = 1; k < mots.size() && mots.at(k).simple; ++k) {
            const QString chemin = commande.mid(mots.first().debut, mots.at(k).fin - mots.first().debut);
            if (QFileInfo(chemin).isFile()) {
                l.Programme = chemin;
                dernier = k;
                break;
            }
        }
    }
    for (int k = dernier + 1; k < mots.size(); ++k)
        l.Arguments << mots.at(k).texte;
    l.Valide = true;
    return l;
}

bool ProgrammeExecutable(const QString &chemin)
{
    const QFileInfo f(chemin);
    return f.isFile() && f.isExecutable();
}

Lancement ProgrammeDemarre(const QString &commande, qint16) { return Lance(commande, false); }

Lancement ProgrammeExecute(const QString &commande, qint16) { return Lance(commande, true); }
}
