// How Windows reads a command line and which names it keeps for itself: pure rules, built on every
// system so that their tests run everywhere; the Windows files apply them.
#pragma once
#include "Processus.h"

#include <QString>

namespace Plateforme {
// The rules of CreateProcess for the program (within quotes, or up to the first blank; no backslash
// is special in it) and of the C runtime for the arguments (backslashes special only before a
// quote, "" inside quotes a quote). Not valid, with no reason given, when there is no program.
LigneDeCommande CommandeDecoupeWindows(const QString &commande);
// A device name, a name ending with a dot or a space, or one holding < > " | ? *.
bool NomSystemeWindows(const QString &nom);
}
