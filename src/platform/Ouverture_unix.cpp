// Opening a file of the update folder on Unix: openat with O_NOFOLLOW and O_NONBLOCK, the type and
// the rights read from what was opened.
#include "Ouverture.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Plateforme {
namespace {
// Opens a file relative to a descriptor of its folder and judges both by fstat on those
// descriptors, so what was checked is what gets read. Ouvre makes the checks and returns a
// descriptor that its caller owns: OuvreDeConfiance hands it to the QFile, FichierDeConfiance
// closes it at once. Refusals leave their French reason through Refus. NomPresent stands apart and
// looks only at the name.
constexpr mode_t kAutres = S_IWGRP | S_IWOTH;

QString Chemin(const QString &dossier, const QString &nom) { return QDir::toNativeSeparators(QDir(dossier).filePath(nom)); }

bool Refus(QString *raison, const QString &texte)
{
    if (raison)
        *raison = texte;
    return false;
}

int Ouvre(const QString &dossier, const QString &nom, QString *raison)
{
    // Without O_NOFOLLOW the folder may itself be reached through a link; O_DIRECTORY makes the
    // open fail on anything but a folder.
    const int d = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) {
        Refus(raison, QStringLiteral("je ne peux pas ouvrir le répertoire \"%1\" (%2)")
                          .arg(QDir::toNativeSeparators(dossier), qt_error_string(errno)));
        return -1;
    }
    struct stat s{};
    // Whoever can write in the folder can replace its names. Mode 0755 passes; 0775 and 1777 are
    // refused.
    if (::fstat(d, &s) != 0 || (s.st_mode & kAutres)) {
        ::close(d);
        Refus(raison, QStringLiteral("le répertoire \"%1\" peut être modifié par d'autres utilisateurs que son propriétaire")
                          .arg(QDir::toNativeSeparators(dossier)));
        return -1;
    }
    const QString chemin = Chemin(dossier, nom);
    // Never opened in a way that waits: a pipe with no writer would hold the open for ever.
    const int fd = ::openat(d, QFile::encodeName(nom).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Kept now, because fstatat and close may overwrite errno before the reason is chosen.
    const int e = errno;
    struct stat l{};
    const bool lien = fd < 0 && ::fstatat(d, QFile::encodeName(nom).constData(), &l, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(l.st_mode);
    ::close(d);
    if (fd < 0) {
        if (lien || e == ELOOP)
            Refus(raison, QStringLiteral("\"%1\" est un lien, et non un fichier du répertoire de mise à jour").arg(chemin));
        else if (e == ENOENT)
            Refus(raison, QStringLiteral("\"%1\" est introuvable").arg(chemin));
        else
            Refus(raison, QStringLiteral("je ne peux pas lire \"%1\" (%2)").arg(chemin, qt_error_string(e)));
        return -1;
    }
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        ::close(fd);
        Refus(raison, QStringLiteral("\"%1\" n'est pas un fichier ordinaire").arg(chemin));
        return -1;
    }
    if (s.st_mode & kAutres) {
        ::close(fd);
        Refus(raison, QStringLiteral("\"%1\" peut être modifié par d'autres utilisateurs que son propriétaire").arg(chemin));
        return -1;
    }
    // O_NONBLOCK served only the open; it is cleared before the descriptor goes to a reader.
    // Should F_GETFL fail, the file is still returned.
    const int drapeaux = ::fcntl(fd, F_GETFL);
    if (drapeaux >= 0)
        ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK);
    return fd;
}
}

bool OuvreDeConfiance(QFile &f, const QString &dossier, const QString &nom, QString *raison)
{
    const int fd = Ouvre(dossier, nom, raison);
    if (fd < 0)
        return false;
    // Once open succeeds, f closes the descriptor; when it fails, closing it remains our task.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refus(raison, QStringLiteral("je ne peux pas lire \"%1\" (%2)").arg(Chemin(dossier, nom), f.errorString()));
    }
    return true;
}

bool FichierDeConfiance(const QString &dossier, const QString &nom, QString *raison)
{
    const int fd = Ouvre(dossier, nom, raison);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool NomPresent(const QString &dossier, const QString &nom)
{
    struct stat s{};
    // lstat examines the name itself, so a broken link counts as present. Any failure reads as
    // absent.
    return ::lstat(QFile::encodeName(QDir(dossier).filePath(nom)).constData(), &s) == 0;
}
}
