// Starting programs on Windows: CreateProcess with the window style in its start-up information.
#include "Processus.h"
#include "ReglesWindows.h"

#include <string>
#include <windows.h>

namespace Plateforme {
namespace {
// Maps the window style numbers to ShowWindow constants; a number not listed, 0 or 5 for instance,
// gives the normal window.
WORD Style(qint16 fenetre)
{
    switch (fenetre) {
    case 2: return SW_SHOWMINIMIZED;
    case 3: return SW_SHOWMAXIMIZED;
    case 4: return SW_SHOWNOACTIVATE;
    case 6: return SW_SHOWMINNOACTIVE;
    default: return SW_SHOWNORMAL;
    }
}

// Hands the whole line to CreateProcessW, which finds the program in it by its own rules;
// CommandeDecoupe takes no part here.
Lancement Lance(const QString &commande, qint16 fenetre, bool attendre)
{
    Lancement r;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    // Without this flag Windows ignores wShowWindow, and the style would be lost.
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = Style(fenetre);
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into the command line it is given. No handle of ours is inherited
    // (bInheritHandles FALSE): the program gets its standard handles and nothing else.
    std::wstring ligne = commande.toStdWString();
    if (!CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        r.Erreur = qt_error_string(int(GetLastError()));
        return r;
    }
    // Both handles belong to the caller and must be closed, or each start would leak them. Closing
    // them does not end the process. The process handle has to stay open until the wait is over.
    CloseHandle(pi.hThread);
    if (attendre)
        WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    r.Reussi = true;
    r.Processus = qint64(pi.dwProcessId);
    return r;
}
}

LigneDeCommande CommandeDecoupe(const QString &commande)
{
    LigneDeCommande l = CommandeDecoupeWindows(commande);
    if (!l.Valide)
        l.Erreur = qt_error_string(ERROR_FILE_NOT_FOUND);
    return l;
}

bool ProgrammeExecutable(const QString &chemin)
{
    return chemin.right(4).compare(QLatin1String(".EXE"), Qt::CaseInsensitive) == 0;
}

Lancement ProgrammeDemarre(const QString &commande, qint16 fenetre) { return Lance(commande, fenetre, false); }

Lancement ProgrammeExecute(const QString &commande, qint16 fenetre) { return Lance(commande, fenetre, true); }
}
