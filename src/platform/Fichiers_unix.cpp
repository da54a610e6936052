// File operations on Unix: fsync, rename(2), renameat2 or a hard link for an exclusive rename, readdir.
#include "Fichiers.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Plateforme {

QStringList FichiersDuDossier(const QString &dossier)
{
    QStringList noms;
    DIR *d = ::opendir(QFile::encodeName(dossier).constData());
    if (!d)
        return noms;
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        bool fichier = e->d_type == DT_REG;
        // Some file systems do not say the kind in the listing: asked of the name itself, not followed.
        if (e->d_type == DT_UNKNOWN) {
            struct stat s{};
            fichier = ::fstatat(::dirfd(d), e->d_name, &s, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(s.st_mode);
        }
        if (fichier)
            noms << QFile::decodeName(e->d_name);
    }
    ::closedir(d);
    return noms;
}

void DossierOuvertCommeParent(const QString &dossier)
{
    QString p = dossier;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    struct stat parent{};
    if (::stat(QFile::encodeName(QFileInfo(p).path()).constData(), &parent) != 0)
        return;
    // The folder itself, never a link put in its place since.
    const int fd = ::open(QFile::encodeName(p).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat s{};
    if (::fstat(fd, &s) == 0 && s.st_uid == ::geteuid()) {
        const mode_t voulu = (s.st_mode & 07777 & ~(S_IRWXG | S_IRWXO)) | (parent.st_mode & (S_IRWXG | S_IRWXO));
        if (voulu != (s.st_mode & 07777))
            ::fchmod(fd, voulu);
    }
    ::close(fd);
}

bool FichierSynchronise(QFile &f)
{
    if (!f.flush())
        return false;
    return ::fsync(f.handle()) == 0;
}

bool DossierSynchronise(const QString &dossier)
{
    const int d = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0)
        return false;
    const bool fait = ::fsync(d) == 0;
    ::close(d);
    return fait;
}

bool EcritEnUneFois(QFile &f, const QByteArray &octets, QString *erreur)
{
    ssize_t n;
    do
        n = ::write(f.handle(), octets.constData(), size_t(octets.size()));
    while (n < 0 && errno == EINTR);
    if (n == ssize_t(octets.size()))
        return true;
    // A short write is a full disk or the file-size limit; the next call would say which.
    *erreur = qt_error_string(n < 0 ? errno : ENOSPC);
    return false;
}

bool RenommeSur(const QString &de, const QString &vers, QString *erreur)
{
    if (::rename(QFile::encodeName(de).constData(), QFile::encodeName(vers).constData()) != 0) {
        *erreur = qt_error_string(errno);
        return false;
    }
    // The new name on disk too (a failure here loses nothing: both names held whole files).
    DossierSynchronise(QFileInfo(vers).absolutePath());
    return true;
}

Renommage RenommeExclusif(const QString &de, const QString &vers, QString *erreur)
{
    const QByteArray a = QFile::encodeName(de);
    const QByteArray b = QFile::encodeName(vers);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return Renommage::Fait;
    if (errno == EEXIST)
        return Renommage::Pris;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        *erreur = qt_error_string(errno);
        return Renommage::Echec;
    }
#endif
    // Without renameat2: a hard link fails atomically when the name is taken.
    if (::link(a.constData(), b.constData()) == 0) {
        if (::unlink(a.constData()) == 0)
            return Renommage::Fait;
        const int e = errno;
        ::unlink(b.constData());
        *erreur = qt_error_string(e);
        return Renommage::Echec;
    }
    if (errno == EEXIST)
        return Renommage::Pris;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS) {
        *erreur = qt_error_string(errno);
        return Renommage::Echec;
    }
    // A file system without either: test, then rename (the only case left open to a race).
    if (QFileInfo::exists(vers) || QFileInfo(vers).isSymLink())
        return Renommage::Pris;
    if (::rename(a.constData(), b.constData()) == 0)
        return Renommage::Fait;
    *erreur = qt_error_string(errno);
    return Renommage::Echec;
}

Qt::CaseSensitivity CasseDesNoms() { return Qt::CaseSensitive; }

qsizetype DernierSeparateur(const QString &chemin) { return chemin.lastIndexOf(QLatin1Char('/')); }
}
