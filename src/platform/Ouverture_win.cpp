// Opening a file of the update folder on Windows: CreateFileW on the name itself
// (FILE_FLAG_OPEN_REPARSE_POINT: a link or a junction is opened as it stands, never followed), a
// disk file only, its attributes read from the handle.
#include "Ouverture.h"

#include <QDir>
#include <QFile>

#include <aclapi.h>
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

// True when the access list lets anyone at all change the object: no list (everyone may do all),
// or a right to write granted to Everyone, the Authenticated Users or the machine's Users.
bool OuvertATous(PACL liste)
{
    if (!liste)
        return true;
    constexpr ACCESS_MASK kEcrire = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES | FILE_WRITE_EA
                                    | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
    for (DWORD i = 0; i < liste->AceCount; ++i) {
        void *ace = nullptr;
        if (!GetAce(liste, i, &ace))
            continue;
        const auto *entete = static_cast<const ACE_HEADER *>(ace);
        if (entete->AceType != ACCESS_ALLOWED_ACE_TYPE || (entete->AceFlags & INHERIT_ONLY_ACE))
            continue;
        const auto *permis = static_cast<const ACCESS_ALLOWED_ACE *>(ace);
        if (!(permis->Mask & kEcrire))
            continue;
        PSID sid = const_cast<DWORD *>(&permis->SidStart);
        for (WELL_KNOWN_SID_TYPE tous : {WinWorldSid, WinAuthenticatedUserSid, WinBuiltinUsersSid}) {
            BYTE tampon[SECURITY_MAX_SID_SIZE];
            DWORD taille = sizeof(tampon);
            if (CreateWellKnownSid(tous, nullptr, tampon, &taille) && EqualSid(sid, tampon))
                return true;
        }
    }
    return false;
}

// The access lists of the file (by its handle) and of its folder: what any user may change is
// refused, as a mode that lets others write is refused elsewhere.
bool ListesDeConfiance(HANDLE h, const QString &dossier, const QString &chemin, QString *raison)
{
    PACL liste = nullptr;
    PSECURITY_DESCRIPTOR descripteur = nullptr;
    if (GetSecurityInfo(h, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &liste, nullptr, &descripteur) !=
        ERROR_SUCCESS)
        return Refus(raison, QStringLiteral("je ne peux pas lire qui peut modifier \"%1\"").arg(chemin));
    const bool fichierOuvert = OuvertATous(liste);
    LocalFree(descripteur);
    if (fichierOuvert)
        return Refus(raison, QStringLiteral("\"%1\" peut être modifié par tous les utilisateurs").arg(chemin));
    const QString d = QDir::toNativeSeparators(QDir::cleanPath(dossier));
    std::wstring w = d.toStdWString();
    liste = nullptr;
    descripteur = nullptr;
    if (GetNamedSecurityInfoW(w.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &liste, nullptr,
                              &descripteur) != ERROR_SUCCESS)
        return Refus(raison, QStringLiteral("je ne peux pas lire qui peut modifier \"%1\"").arg(d));
    const bool dossierOuvert = OuvertATous(liste);
    LocalFree(descripteur);
    if (dossierOuvert)
        return Refus(raison, QStringLiteral("le répertoire \"%1\" peut être modifié par tous les utilisateurs").arg(d));
    return true;
}

// What the name leads to, and who may change it (the access lists of the file and of its folder).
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
    if (!ListesDeConfiance(h, dossier, chemin, raison)) {
        CloseHandle(h);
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
