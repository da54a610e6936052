// Starting programs on Windows: CreateProcess with the window style in its start-up information.
#include "Processus.h"

#include <string>
#include <windows.h>

namespace Plateforme {
namespace {
bool Blanc(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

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

Lancement Lance(const QString &commande, qint16 fenetre, bool attendre)
{
    Lancement r;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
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
    LigneDeCommande l;
    const qsizetype n = commande.size();
    qsizetype i = 0;
    while (i < n && Blanc(commande.at(i)))
        ++i;
    // The program: within quotes, or up to the first blank; no backslash is special in it.
    if (i < n && commande.at(i) == QLatin1Char('"')) {
        const qsizetype f = commande.indexOf(QLatin1Char('"'), i + 1);
        l.Programme = commande.mid(i + 1, (f < 0 ? n : f) - i - 1);
        i = f < 0 ? n : f + 1;
    } else {
        const qsizetype d = i;
        while (i < n && !Blanc(commande.at(i)))
            ++i;
        l.Programme = commande.mid(d, i - d);
    }
    if (l.Programme.isEmpty()) {
        l.Erreur = qt_error_string(ERROR_FILE_NOT_FOUND);
        return l;
    }
    // The arguments, as the C runtime reads them.
    for (;;) {
        while (i < n && Blanc(commande.at(i)))
            ++i;
        if (i >= n)
            break;
        QString mot;
        bool guillemets = false;
        while (i < n && (guillemets || !Blanc(commande.at(i)))) {
            qsizetype barres = 0;
            while (i < n && commande.at(i) == QLatin1Char('\\')) {
                ++barres;
                ++i;
            }
            if (i < n && commande.at(i) == QLatin1Char('"')) {
                mot += QString(barres / 2, QLatin1Char('\\'));
                if (barres % 2 == 1) {
                    mot += QLatin1Char('"');
                } else if (guillemets && i + 1 < n && commande.at(i + 1) == QLatin1Char('"')) {
                    mot += QLatin1Char('"');
                    ++i;
                } else {
                    guillemets = !guillemets;
                }
                ++i;
            } else {
                mot += QString(barres, QLatin1Char('\\'));
                if (i < n && (guillemets || !Blanc(commande.at(i))))
                    mot += commande.at(i++);
            }
        }
        l.Arguments << mot;
    }
    l.Valide = true;
    return l;
}

bool ProgrammeExecutable(const QString &chemin)
{
    return chemin.right(4).compare(QLatin1String(".EXE"), Qt::CaseInsensitive) == 0;
}

Lancement ProgrammeDemarre(const QString &commande, qint16 fenetre) { return Lance(commande, fenetre, false); }

Lancement ProgrammeExecute(const QString &commande, qint16 fenetre) { return Lance(commande, fenetre, true); }
}
