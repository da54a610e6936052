// The user's trash on Linux and the BSDs: the freedesktop.org trash in $XDG_DATA_HOME/Trash.
#include "Horloge.h"
#include "Installation.h"
#include "Systeme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Plateforme {
namespace {
// $XDG_DATA_HOME/Trash, or ~/.local/share/Trash; empty when neither is an absolute path.
// (Qt 6.4's moveToTrash writes into the current folder when $XDG_DATA_HOME is missing.)
QString DossierCorbeille()
{
    const QString donnees = DonneesUtilisateur();
    return donnees.isEmpty() ? QString() : donnees + QStringLiteral("/Trash");
}

// The folder (the user's alone) and its parents.
bool DossierPret(const QString &dossier)
{
    const QByteArray d = QFile::encodeName(dossier);
    struct stat st;
    // lstat looks at the name itself, so a link standing in place of the trash folder is refused,
    // even one that leads to a folder.
    if (::lstat(d.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (!QDir().mkpath(QFileInfo(dossier).absolutePath()))
        return false;
    if (::mkdir(d.constData(), 0700) == 0)
        return true;
    // EEXIST is accepted when a folder is there: another program may have just made it, and for a
    // path ending in "/" the mkpath above has already created the folder itself.
    return errno == EEXIST && ::lstat(d.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// write may take only part of the bytes: of 100, a first call may take 60, and the next starts at
// 60 with 40 left. An interrupted call is repeated; a result of 0 counts as failure, which avoids
// an endless loop.
bool ToutEcrit(int fd, const QByteArray &octets)
{
    qsizetype fait = 0;
    while (fait < octets.size()) {
        const ssize_t n = ::write(fd, octets.constData() + fait, size_t(octets.size() - fait));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        fait += n;
    }
    return true;
}

// A copy made whole and on disk under a new name of the trash (the file is on another file system).
bool CopieVers(const QByteArray &source, const QByteArray &cible)
{
    const int de = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (de < 0)
        return false;
    // O_EXCL makes the copy fail rather than write over a file already under that name.
    const int vers = ::open(cible.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = vers >= 0;
    char bloc[1 << 16];
    while (ok) {
        const ssize_t n = ::read(de, bloc, sizeof bloc);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // 0 is the end of the file, the one good way out of the loop; a negative result is a
            // read error.
            ok = n == 0;
            break;
        }
        ok = ToutEcrit(vers, QByteArray::fromRawData(bloc, n));
    }
    ::close(de);
    if (vers >= 0) {
        // The caller deletes the source once this returns true, so the data must be on disk first.
        // The calls stand before `ok` so that they run even after a failed copy.
        ok = ::fsync(vers) == 0 && ok;
        ok = ::close(vers) == 0 && ok;
        if (!ok)
            ::unlink(cible.constData());
    }
    return ok;
}
}

bool Corbeille(const QString &chemin, QString *erreur)
{
    auto echec = [erreur](const QString &raison) {
        if (erreur)
            *erreur = raison;
        return false;
    };
    const QString absolu = QFileInfo(chemin).absoluteFilePath();
    const QByteArray source = QFile::encodeName(absolu);
    struct stat st;
    // lstat again: a link given here is itself moved to the trash, not the file it points to.
    if (::lstat(source.constData(), &st) != 0)
        return echec(qt_error_string(errno));
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return echec(QStringLiteral("Ce n'est pas un fichier"));
    const QString corbeille = DossierCorbeille();
    if (corbeille.isEmpty())
        return echec(QStringLiteral("Pas de corbeille"));
    const QString fichiers = corbeille + QStringLiteral("/files/");
    const QString infos = corbeille + QStringLiteral("/info/");
    if (!DossierPret(corbeille) || !DossierPret(fichiers) || !DossierPret(infos))
        return echec(QStringLiteral("Je ne peux pas créer la corbeille \"") + corbeille + QStringLiteral("\""));

    // The name is reserved by its information file, made first and exclusively.
    const QString nom = QFileInfo(absolu).fileName();
    QString pris;
    int fd = -1;
    // "a.txt" is tried first, then "a.txt.2", up to "a.txt.999".
    for (int n = 1; n < 1000 && fd < 0; ++n) {
        pris = n == 1 ? nom : nom + QLatin1Char('.') + QString::number(n);
        // rename would replace a file already in the trash, so the name must be free there too;
        // exists() is false for a dangling link, hence the second test.
        if (QFileInfo(fichiers + pris).exists() || QFileInfo(fichiers + pris).isSymLink())
            continue;
        fd = ::open(QFile::encodeName(infos + pris + QStringLiteral(".trashinfo")).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // EEXIST means the name is reserved already and the next is tried; another error would not
        // go away with a new number.
        if (fd < 0 && errno != EEXIST)
            return echec(qt_error_string(errno));
    }
    if (fd < 0)
        return echec(QStringLiteral("La corbeille est pleine"));
    // The path is percent-encoded with its slashes kept: "/home/a b" becomes "/home/a%20b".
    const QByteArray info = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolu, "/") +
                            "\nDeletionDate=" + Maintenant().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + "\n";
    const QByteArray fichierInfo = QFile::encodeName(infos + pris + QStringLiteral(".trashinfo"));
    const bool infoEcrite = ToutEcrit(fd, info);
    ::close(fd);
    if (!infoEcrite) {
        ::unlink(fichierInfo.constData());
        return echec(qt_error_string(errno));
    }
    const QByteArray cible = QFile::encodeName(fichiers + pris);
    if (::rename(source.constData(), cible.constData()) == 0)
        return true;
    // Saved at once, because the unlink calls below may change errno before the reason is
    // reported.
    int e = errno;
    // Another file system: a copy in the trash, then the file goes (a link is not copied).
    if (e == EXDEV && S_ISREG(st.st_mode)) {
        if (CopieVers(source, cible)) {
            if (::unlink(source.constData()) == 0)
                return true;
            // The source cannot be removed, so the copy is taken back and the file stays in its
            // original place only.
            e = errno;
            ::unlink(cible.constData());
        } else {
            e = errno;
        }
    }
    ::unlink(fichierInfo.constData());
    return echec(qt_error_string(e));
}
}
