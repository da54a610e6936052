// Deleting a folder tree on Unix: every step from the descriptor of a folder opened without following a link.
#include "Arbre.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Plateforme {
namespace {
// Every step goes through the descriptor of a folder opened without following a link, so that a
// name swapped for a link while the walk runs still leads nowhere outside.
bool Retire(int dossier, const char *nom, int drapeaux)
{
    if (::unlinkat(dossier, nom, drapeaux) == 0)
        return true;
    if (errno != EACCES && errno != EPERM)
        return false;
    // A folder of the user without the right to write it: given back, as a read-only file would be.
    struct stat s;
    if (::fstat(dossier, &s) != 0 || ::fchmod(dossier, s.st_mode | S_IRWXU) != 0)
        return false;
    return ::unlinkat(dossier, nom, drapeaux) == 0;
}

bool Vide(int dossier, dev_t disque)
{
    // The names are read first: deleting while reading the listing would skip some.
    std::vector<std::string> noms;
    {
        const int copie = ::dup(dossier);
        DIR *d = copie < 0 ? nullptr : ::fdopendir(copie);
        if (!d) {
            if (copie >= 0)
                ::close(copie);
            return false;
        }
        while (const dirent *e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                noms.push_back(n);
        }
        ::closedir(d);
    }
    bool tout = true;
    for (const std::string &n : noms) {
        struct stat s;
        if (::fstatat(dossier, n.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) {
            tout = tout && errno == ENOENT;
            continue;
        }
        if (!S_ISDIR(s.st_mode)) {
            // Files, links and whatever else: the name goes, not what it may point to.
            tout = Retire(dossier, n.c_str(), 0) && tout;
            continue;
        }
        if (s.st_dev != disque) {
            tout = false;
            continue;
        }
        int sous = ::openat(dossier, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sous < 0 && (errno == EACCES || errno == EPERM) && s.st_uid == ::geteuid()) {
            ::fchmodat(dossier, n.c_str(), s.st_mode | S_IRWXU, 0);
            sous = ::openat(dossier, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (sous < 0) {
            tout = false;
            continue;
        }
        struct stat ouvert;
        // What was opened must be the folder looked at, not one put in its place meanwhile.
        const bool meme = ::fstat(sous, &ouvert) == 0 && ouvert.st_dev == s.st_dev && ouvert.st_ino == s.st_ino;
        const bool vide = meme && Vide(sous, disque);
        ::close(sous);
        tout = vide && Retire(dossier, n.c_str(), AT_REMOVEDIR) && tout;
    }
    return tout;
}
}

bool DossierDetruit(const QString &chemin)
{
    QString c = QDir::cleanPath(chemin);
    if (c.isEmpty())
        return false;
    const QByteArray nom = QFile::encodeName(c);
    struct stat s;
    if (::lstat(nom.constData(), &s) != 0)
        return false;
    if (!S_ISDIR(s.st_mode))
        return S_ISLNK(s.st_mode) && ::unlink(nom.constData()) == 0;
    const int d = ::open(nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (d < 0)
        return false;
    struct stat ouvert;
    const bool vide = ::fstat(d, &ouvert) == 0 && ouvert.st_ino == s.st_ino && Vide(d, ouvert.st_dev);
    ::close(d);
    return ::rmdir(nom.constData()) == 0 && vide;
}
}
