// Opening and removing mailbox files on Unix: folder by folder with openat, never through a link,
// the file's type checked on what was opened.
#include "Partage.h"
#include "PartageInterne.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Plateforme::Interne {
namespace {
#ifdef O_PATH
constexpr int kChemin = O_PATH; // a folder to walk through needs no right to list it
#else
constexpr int kChemin = O_RDONLY;
#endif

// The descriptor of the folder holding the file: `base` as the user gave it, then each folder of
// `noms` but the last without following a link. -1 when one is missing, a link or no folder.
int DossierOuvre(const QString &base, const QStringList &noms, QString *erreur)
{
    int fd = ::open(QFile::encodeName(base).constData(), kChemin | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Raison(erreur, qt_error_string(errno));
        return -1;
    }
    for (qsizetype i = 0; i + 1 < noms.size(); ++i) {
        const int suivant =
            ::openat(fd, QFile::encodeName(noms.at(i)).constData(), kChemin | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int e = errno;
        ::close(fd);
        if (suivant < 0) {
            Raison(erreur, e == ELOOP || e == ENOTDIR ? kLien : qt_error_string(e));
            return -1;
        }
        fd = suivant;
    }
    return fd;
}

}

bool Ouvre(QFile &f, const QString &chemin, const QString &racine, QString *erreur)
{
    QString base;
    QStringList noms;
    if (!Decoupe(chemin, racine, base, noms, erreur))
        return false;
    const int dossier = DossierOuvre(base, noms, erreur);
    if (dossier < 0)
        return false;
    const QByteArray nom = QFile::encodeName(noms.constLast());
    // Checked before opening, so that a pipe or a device is never opened at all...
    struct stat st;
    if (::fstatat(dossier, nom.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        Raison(erreur, qt_error_string(errno));
        ::close(dossier);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        Raison(erreur, S_ISLNK(st.st_mode) ? kLien : kPasFichier);
        ::close(dossier);
        return false;
    }
    const int fd = ::openat(dossier, nom.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    const int e = errno;
    ::close(dossier);
    if (fd < 0) {
        Raison(erreur, e == ELOOP ? kLien : qt_error_string(e));
        return false;
    }
    // ... and checked again on what was opened, in case the name was swapped in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Raison(erreur, kPasFichier);
        ::close(fd);
        return false;
    }
    const int drapeaux = ::fcntl(fd, F_GETFL);
    if (drapeaux >= 0)
        ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK);
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        Raison(erreur, f.errorString());
        ::close(fd);
        return false;
    }
    return true;
}

bool Retire(const QString &chemin, const QString &racine)
{
    QString base;
    QStringList noms;
    if (!Decoupe(chemin, racine, base, noms))
        return false;
    const int dossier = DossierOuvre(base, noms, nullptr);
    if (dossier < 0)
        return false;
    const bool fait = ::unlinkat(dossier, QFile::encodeName(noms.constLast()).constData(), 0) == 0;
    ::close(dossier);
    return fait;
}

bool NomSysteme(const QString &) { return false; }
}
