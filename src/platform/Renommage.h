// A rename that never replaces what is already there: how a number is taken in a folder many machines write.
#pragma once
#include <QString>

namespace Plateforme {
enum class Renommage { Fait, Pris, Echec };

// Of two machines aiming at one name, exactly one wins (Fait); the other learns the name is taken
// (Pris). Echec, with the system's reason, for any other failure. QFile::rename is not enough: when
// its own rename fails it falls back to a copy that replaces the target.
Renommage RenommeExclusif(const QString &de, const QString &vers, QString *erreur);
}
