/*
 * Gives a file a new name without replacing an existing one, trying the strongest means first.
 * Windows settles it in one call. Elsewhere renameat2 is tried where the build has it, then a hard
 * link followed by removal of the old name, then a plain test and rename. A step is passed over
 * only when its error says that the means itself is missing; a taken name or a real failure ends
 * the function at once.
 */
#include "Renommage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Plateforme {

Renommage RenommeExclusif(const QString &de, const QString &vers, QString *erreur)
{
#ifdef Q_OS_WIN
    // Flags of 0 leave out MOVEFILE_REPLACE_EXISTING, so an existing target makes the call fail.
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(de).utf16()),
                    reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(vers).utf16()), 0))
        return Renommage::Fait;
    const DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS)
        return Renommage::Pris;
    *erreur = qt_error_string(int(e));
    return Renommage::Echec;
#else
    const QByteArray a = QFile::encodeName(de);
    const QByteArray b = QFile::encodeName(vers);
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return Renommage::Fait;
    if (errno == EEXIST)
        return Renommage::Pris;
    // These three codes mean that the kernel or the file system lacks the call or its flag, so the
    // link below gets its turn.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        *erreur = qt_error_string(errno);
        return Renommage::Echec;
    }
#endif
    // Without renameat2: a hard link fails atomically when the name is taken.
    if (::link(a.constData(), b.constData()) == 0) {
        if (::unlink(a.constData()) == 0)
            return Renommage::Fait;
        // The old name could not be removed, so the new one is taken back, or the file would keep
        // both. errno is saved first because the second unlink may change it.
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
#endif
}
}
