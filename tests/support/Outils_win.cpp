// The tests' means on Windows: the file index, and no named pipe, symbolic link, dropped rights or
// mount among them, so the tests that need those skip. (Rights: the read-only attribute does not hold
// a folder, and under Wine run as root nothing holds.)
#include "Outils.h"

#include <windows.h>

namespace {
const wchar_t kEssais[] = L"Software\\Korvani essais";

HKEY CleCree(const QString &chemin)
{
    HKEY h = nullptr;
    return RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(chemin.utf16()), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &h, nullptr) == ERROR_SUCCESS
               ? h
               : nullptr;
}
}

RegistreIsole::RegistreIsole()
{
    static int n = 0;
    m_cle = QString::fromWCharArray(kEssais) + QStringLiteral("\\%1-%2").arg(GetCurrentProcessId()).arg(++n);
    HKEY utilisateur = CleCree(m_cle + QStringLiteral("\\HKCU"));
    HKEY machine = CleCree(m_cle + QStringLiteral("\\HKLM"));
    QVERIFY(utilisateur && machine);
    QVERIFY(RegOverridePredefKey(HKEY_CURRENT_USER, utilisateur) == ERROR_SUCCESS);
    QVERIFY(RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine) == ERROR_SUCCESS);
    RegCloseKey(utilisateur);
    RegCloseKey(machine);
}

RegistreIsole::~RegistreIsole()
{
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(m_cle.utf16()));
}

bool TubesPossibles() { return false; }
bool TubeCree(const QString &) { return false; }
bool LiensPossibles() { return false; }
bool LienCree(const QString &, const QString &) { return false; }
bool Superutilisateur() { return false; }
bool Freedesktop() { return false; }
std::unique_ptr<QSettings> MagasinOuvre(Utilitaires::Racine racine, const QString &cle)
{
    const QString base = racine == Utilitaires::Racine::Machine ? QStringLiteral("HKEY_LOCAL_MACHINE\\") : QStringLiteral("HKEY_CURRENT_USER\\");
    return std::make_unique<QSettings>(base + cle, QSettings::NativeFormat);
}
bool DonneAPersonne(const QString &) { return false; }

quint64 IdentiteFichier(const QString &chemin)
{
    const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(chemin.utf16()), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool lu = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return lu ? (quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow) : 0;
}

SansDroits::SansDroits() = default;
SansDroits::~SansDroits() = default;
bool SansDroits::possible() const { return false; }

DisquePlein::DisquePlein(Genre genre, const QString &dossier) : m_genre(genre), m_dossier(dossier), m_possible(false) {}
DisquePlein::~DisquePlein() = default;
void DisquePlein::Active() {}
void DisquePlein::Desactive() {}

AutreMontage::AutreMontage(const QString &dossier) : m_dossier(dossier) {}
AutreMontage::~AutreMontage() = default;

void MemoireBornee() {}

qint64 MemoireResidente() { return -1; }
