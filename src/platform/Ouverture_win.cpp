// Opening a file of the update folder on Windows: CreateFileW on the name itself
// (FILE_FLAG_OPEN_REPARSE_POINT: a link or a junction is opened as it stands, never followed), a
// disk file only, its attributes read from the handle.
#include "Ouverture.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace Plateforme {
namespace {
QString Chemin(const QString &dossier, const QString &nom) { return QDir::toNativeSeparators(QDir(dossier).filePath(nom)); }

bool Refus(QString *raison, const QString &texte)
{
    if (raison)
        *raison = texte;
    return false;
}

// Who may write there is the access lists' business, which the update folder's administrator sets
// on the server; what is checked here is what the name leads to.
HANDLE Ouvre(const QString &dossier, const QString &nom, QString *raison)
{
    const QString chemin = Chemin(dossier, nom);
    const std::wstring w = chemin.toStdWString();
    const DWORD attributs = GetFileAttributesW(w.c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES) {
        Refus(raison, QStringLiteral("\"%1\" est introuvable").arg(chemin));
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = CreateFileW(w.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (attributs & FILE_ATTRIBUTE_DIRECTORY)
            Refus(raison, QStringLiteral("\"%1\" n'est pas un fichier ordinaire").arg(chemin));
        else
            Refus(raison, QStringLiteral("je ne peux pas lire \"%1\" (%2)").arg(chemin, qt_error_string(int(GetLastError()))));
        return INVALID_HANDLE_VALUE;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool lu = GetFileInformationByHandle(h, &info) != 0;
    if (lu && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(h);
        Refus(raison, QStringLiteral("\"%1\" est un lien, et non un fichier du répertoire de mise à jour").arg(chemin));
        return INVALID_HANDLE_VALUE;
    }
    if (!lu || GetFileType(h) != FILE_TYPE_DISK || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(h);
        Refus(raison, QStringLiteral("\"%1\" n'est pas un fichier ordinaire").arg(chemin));
        return INVALID_HANDLE_VALUE;
    }
    return h;
}
}

bool OuvreDeConfiance(QFile &f, const QString &dossier, const QString &nom, QString *raison)
{
    HANDLE h = Ouvre(dossier, nom, raison);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return Refus(raison, QStringLiteral("je ne peux pas lire \"%1\"").arg(Chemin(dossier, nom)));
    }
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return Refus(raison, QStringLiteral("je ne peux pas lire \"%1\" (%2)").arg(Chemin(dossier, nom), f.errorString()));
    }
    return true;
}

bool FichierDeConfiance(const QString &dossier, const QString &nom, QString *raison)
{
    HANDLE h = Ouvre(dossier, nom, raison);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

bool NomPresent(const QString &dossier, const QString &nom)
{
    return GetFileAttributesW(Chemin(dossier, nom).toStdWString().c_str()) != INVALID_FILE_ATTRIBUTES;
}
}
