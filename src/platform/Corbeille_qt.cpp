// The user's trash on Windows and macOS: the system's own, through Qt.
#include "Systeme.h"

#include <QFile>

namespace Plateforme {
bool Corbeille(const QString &chemin, QString *erreur)
{
    QFile f(chemin);
    if (f.moveToTrash())
        return true;
    if (erreur)
        *erreur = f.errorString();
    return false;
}
}
