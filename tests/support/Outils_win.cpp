// The tests' means on Windows: the file index, and no named pipe, symbolic link, dropped rights or
// mount among them, so the tests that need those skip. (Rights: the read-only attribute does not hold
// a folder, and under Wine run as root nothing holds.)
#include "Outils.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <windows.h>
#include <aclapi.h>
#include <shlobj.h>
#include <shlwapi.h>

FichierTenu::FichierTenu(const QString &chemin) : m_chemin(chemin)
{
    const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(chemin.utf16()), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    m_possible = h != INVALID_HANDLE_VALUE;
    if (m_possible)
        m_poignee = h;
}
FichierTenu::~FichierTenu()
{
    if (m_possible)
        CloseHandle(m_poignee);
}

RegistreIsole::RegistreIsole()
{
    static int n = 0;
    m_cle = QStringLiteral("Software\\Korvani essais\\%1-%2").arg(GetCurrentProcessId()).arg(++n);
    qputenv("KORVANI_REGISTRE", m_cle.toUtf8());
}

RegistreIsole::~RegistreIsole()
{
    qunsetenv("KORVANI_REGISTRE");
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(m_cle.utf16()));
}

bool TubesPossibles() { return false; }
bool TubeCree(const QString &) { return false; }
bool LiensPossibles() { return false; }
bool LienCree(const QString &, const QString &) { return false; }
bool Superutilisateur() { return false; }
bool Freedesktop() { return false; }
bool ModesExecutables() { return false; }
bool FinDeTacheEnvoyee()
{
    // Ctrl+C reaches every process of a console: this one takes a console of its own first, so that
    // the tests' runner does not get it. Its standard handles stay where they were led.
    const DWORD quelles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE poignees[3];
    for (int i = 0; i < 3; ++i)
        poignees[i] = GetStdHandle(quelles[i]);
    FreeConsole();
    const bool seule = AllocConsole();
    for (int i = 0; i < 3; ++i)
        SetStdHandle(quelles[i], poignees[i]);
    // Ctrl+C, not Ctrl+Break, which Wine does not send to a console's processes; a process started
    // in a group of its own ignores Ctrl+C until told otherwise.
    return seule && SetConsoleCtrlHandler(nullptr, FALSE) && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
}
bool CoquillePosix() { return false; }
bool DroitsParMode() { return false; }
bool OuvreATous(const QString &chemin)
{
    EXPLICIT_ACCESS_W tous = {};
    tous.grfAccessPermissions = GENERIC_ALL;
    tous.grfAccessMode = GRANT_ACCESS;
    tous.grfInheritance = NO_INHERITANCE;
    tous.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    tous.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    wchar_t nom[] = L"EVERYONE";
    tous.Trustee.ptstrName = nom;
    PACL liste = nullptr;
    if (SetEntriesInAclW(1, &tous, nullptr, &liste) != ERROR_SUCCESS)
        return false;
    std::wstring w = QDir::toNativeSeparators(chemin).toStdWString();
    const DWORD fait = SetNamedSecurityInfoW(w.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, liste, nullptr);
    LocalFree(liste);
    return fait == ERROR_SUCCESS;
}
bool CasseDistinguee() { return false; }
bool NomsLibres() { return false; }
QString LecteurAbsent()
{
    // From the end of the alphabet, where network drives are mapped and none is here.
    const DWORD lecteurs = GetLogicalDrives();
    for (int n = 'Y' - 'A'; n >= 'D' - 'A'; --n)
        if (!(lecteurs & (1u << n)))
            return QString(QLatin1Char(char('A' + n))) + QLatin1Char(':');
    return QString();
}
QStringList Recycles(const QString &dossier)
{
    // The recycle bin's shell folder: its first column is the file's name, its second the folder it
    // came from (Windows and Wine alike).
    const QString dessous = QDir::cleanPath(dossier) + QLatin1Char('/');
    QStringList noms;
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    IShellFolder *bureau = nullptr;
    if (FAILED(SHGetDesktopFolder(&bureau))) {
        if (com)
            CoUninitialize();
        return noms;
    }
    PIDLIST_ABSOLUTE lieu = nullptr;
    IShellFolder2 *corbeille = nullptr;
    IEnumIDList *elements = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &lieu)) &&
        SUCCEEDED(bureau->BindToObject(lieu, nullptr, IID_IShellFolder2, reinterpret_cast<void **>(&corbeille))) &&
        corbeille->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &elements) == S_OK) {
        const auto colonne = [corbeille](PCUITEMID_CHILD element, UINT n) {
            SHELLDETAILS d = {};
            wchar_t texte[MAX_PATH * 2] = {};
            if (FAILED(corbeille->GetDetailsOf(element, n, &d)) || FAILED(StrRetToBufW(&d.str, element, texte, MAX_PATH * 2)))
                return QString();
            return QString::fromWCharArray(texte);
        };
        PITEMID_CHILD element = nullptr;
        while (elements->Next(1, &element, nullptr) == S_OK) {
            const QString depuis = QDir::cleanPath(QDir::fromNativeSeparators(colonne(element, 1))) + QLatin1Char('/');
            if (depuis.startsWith(dessous, Qt::CaseInsensitive))
                noms << colonne(element, 0);
            CoTaskMemFree(element);
        }
        elements->Release();
    }
    if (corbeille)
        corbeille->Release();
    CoTaskMemFree(lieu);
    bureau->Release();
    if (com)
        CoUninitialize();
    noms.sort();
    return noms;
}
std::unique_ptr<QSettings> MagasinOuvre(Plateforme::Racine racine, const QString &cle)
{
    // Under the bench's own key, as the program's code reaches it (KORVANI_REGISTRE).
    const QString racineEssai = qEnvironmentVariable("KORVANI_REGISTRE") +
                                (racine == Plateforme::Racine::Machine ? QStringLiteral("\\HKLM\\") : QStringLiteral("\\HKCU\\"));
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\") + racineEssai + cle, QSettings::NativeFormat);
}
bool DonneAPersonne(const QString &) { return false; }

bool NombreEcrit(Plateforme::Racine racine, const QString &cle, const QString &nom, int valeur)
{
    const auto s = MagasinOuvre(racine, cle);
    s->setValue(nom, valeur); // REG_DWORD
    s->sync();
    return s->status() == QSettings::NoError;
}

namespace {
QList<HWND> FenetresDe(qint64 processus)
{
    struct Recherche
    {
        DWORD processus;
        QList<HWND> trouvees;
    } recherche{DWORD(processus), {}};
    EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            auto *r = reinterpret_cast<Recherche *>(l);
            DWORD de = 0;
            GetWindowThreadProcessId(h, &de);
            if (de == r->processus)
                r->trouvees << h;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&recherche));
    return recherche.trouvees;
}

// Windows asks every top-level window first; the end comes only when none refused, and then each
// hears whether it comes. `refusee`: another program refused it.
bool SessionFinit(QProcess &p, int secondes, bool refusee)
{
    QList<HWND> fenetres;
    QDeadlineTimer limite(secondes * 1000);
    while ((fenetres = FenetresDe(p.processId())).isEmpty() && p.state() == QProcess::Running && !limite.hasExpired())
        QThread::msleep(100);
    if (fenetres.isEmpty())
        return false;
    const UINT delai = UINT(secondes) * 1000;
    bool accepte = true;
    for (HWND h : fenetres) {
        DWORD_PTR reponse = TRUE;
        if (SendMessageTimeoutW(h, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, delai, &reponse) && !reponse)
            accepte = false;
    }
    for (HWND h : fenetres) {
        DWORD_PTR reponse = 0;
        SendMessageTimeoutW(h, WM_ENDSESSION, accepte && !refusee, ENDSESSION_LOGOFF, SMTO_NORMAL, delai, &reponse);
    }
    return accepte;
}
}

bool FinDeSessionEnvoyee(QProcess &p, int secondes) { return SessionFinit(p, secondes, false); }
bool FinDeSessionRefusable() { return true; }
bool FinDeSessionRefuseeEnvoyee(QProcess &p, int secondes) { return SessionFinit(p, secondes, true); }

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

// The tests that take a right away take it through a folder's or a file's mode, which Windows does
// not enforce (its rights are access lists): they skip here.
bool CommeUtilisateur(int)
{
    QTest::qSkip("no right a test can take away through a file's mode on this system", __FILE__, __LINE__);
    return false;
}
bool CommeAutreUtilisateur(int)
{
    QTest::qSkip("no other user to become here", __FILE__, __LINE__);
    return false;
}
bool ProcessusUtilisateur(QProcess &) { return true; }
bool DonneUtilisateur(const QString &) { return true; }

DisquePlein::DisquePlein(Genre genre, const QString &dossier) : m_genre(genre), m_dossier(dossier), m_possible(false) {}
DisquePlein::~DisquePlein() = default;
void DisquePlein::Active() {}
void DisquePlein::Desactive() {}

AutreMontage::AutreMontage(const QString &dossier) : m_dossier(dossier) {}
AutreMontage::~AutreMontage() = default;

void MemoireBornee() {}

qint64 MemoireResidente() { return -1; }
