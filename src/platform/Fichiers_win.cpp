// File operations on Windows: FlushFileBuffers and MoveFileExW.
#include "Fichiers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <io.h>
#include <windows.h>

namespace Plateforme {

QStringList FichiersDuDossier(const QString &dossier)
{
    QStringList noms;
    // No name is no folder, never the current one.
    if (dossier.isEmpty())
        return noms;
    for (QDirIterator it(dossier, QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks); it.hasNext();) {
        it.next();
        noms << it.fileName();
    }
    return noms;
}

bool FichierSynchronise(QFile &f)
{
    // Qt's own buffer must reach the system first: FlushFileBuffers knows nothing of bytes still
    // held in the QFile.
    if (!f.flush())
        return false;
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(f.handle())));
}

// NTFS keeps its directory entries in its journal; MOVEFILE_WRITE_THROUGH waits for a rename.
bool DossierSynchronise(const QString &) { return true; }

bool EcritEnUneFois(QFile &f, const QByteArray &octets, QString *erreur)
{
    // The write goes to the handle, past QFile's buffer: bytes still waiting there would land
    // after these.
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(f.handle()));
    DWORD ecrits = 0;
    if (WriteFile(h, octets.constData(), DWORD(octets.size()), &ecrits, nullptr) && ecrits == DWORD(octets.size()))
        return true;
    *erreur = qt_error_string(int(GetLastError()));
    return false;
}

bool RenommeSur(const QString &de, const QString &vers, QString *erreur)
{
    // Both strings are named because a and b point into them and must stay valid through every
    // retry.
    const QString source = QDir::toNativeSeparators(de), cible = QDir::toNativeSeparators(vers);
    const auto a = reinterpret_cast<LPCWSTR>(source.utf16());
    const auto b = reinterpret_cast<LPCWSTR>(cible.utf16());
    // A reader on another machine may hold the file for a moment.
    for (int essai = 0;; ++essai) {
        if (MoveFileExW(a, b, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD e = GetLastError();
        // Only a refused access or a sharing violation is tried again: essai runs from 0 to 4, so
        // five tries and four pauses of 50 ms, about 200 ms of waiting. Other errors end the loop
        // at once.
        if (essai >= 4 || (e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION)) {
            *erreur = qt_error_string(int(e));
            return false;
        }
        Sleep(50);
    }
}

Renommage RenommeExclusif(const QString &de, const QString &vers, QString *erreur)
{
    // With no flag, an existing target makes the move fail instead of being replaced, and a move
    // to another volume fails instead of becoming a copy.
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(de).utf16()),
                    reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(vers).utf16()), 0))
        return Renommage::Fait;
    const DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS)
        return Renommage::Pris;
    *erreur = qt_error_string(int(e));
    return Renommage::Echec;
}

void DossierOuvertCommeParent(const QString &) {}

Qt::CaseSensitivity CasseDesNoms() { return Qt::CaseInsensitive; }

qsizetype DernierSeparateur(const QString &chemin)
{
    // The furthest of the three wins: "C:\a/b" gives 4, "C:nom" gives 1; with none found, all are
    // -1 and so is the result.
    return std::max(
        {chemin.lastIndexOf(QLatin1Char('/')), chemin.lastIndexOf(QLatin1Char('\\')), chemin.lastIndexOf(QLatin1Char(':'))});
}
}
