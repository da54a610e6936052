// Starting programs as the system starts them: a command line read as the system reads it (no shell
// is ever run), a window style, and either left to run or waited for.
#pragma once
#include <QString>
#include <QStringList>

namespace Plateforme {
// The outcome of a start: the process's identifier, or the system's description of the failure.
struct Lancement
{
    bool Reussi = false;
    qint64 Processus = 0;
    QString Erreur;
};

struct LigneDeCommande
{
    bool Valide = false;
    QString Programme;
    QStringList Arguments;
    QString Erreur; // why the line cannot be read, when it is not valid
};

// Cuts a command line into the program and its arguments.
// Unix: words as a POSIX shell cuts them, with single quotes, double quotes and backslashes, but
// nothing expanded, substituted or redirected ($, `, *, ~, ;, |, <, > are plain characters). Like
// CreateProcess on Windows, an unquoted program path that holds spaces is found whole: when the
// first word names no file, the shortest run of it and the next unquoted words that names a file
// (joined as written) is the program.
// Windows: the rules of CreateProcess and of the C runtime's argument parsing.
LigneDeCommande CommandeDecoupe(const QString &commande);

// A file the system would start as a program and that takes parameters: on Windows one ending in
// ".EXE"; elsewhere, where programs need no extension, a regular file the user may execute.
bool ProgrammeExecutable(const QString &chemin);

// Starts the command line with a window style (1 normal with focus, 2 minimised with focus,
// 3 maximised with focus, 4 normal without focus, 6 minimised without focus; anything else is 1)
// and lets it run on its own. The styles are honoured on Windows; elsewhere no launcher can impose
// the state of another program's windows, so they are accepted and mean nothing.
Lancement ProgrammeDemarre(const QString &commande, qint16 fenetre);
// The same, and waits until the started process has ended.
Lancement ProgrammeExecute(const QString &commande, qint16 fenetre);
}
