// Deleting a folder tree without ever leaving it: a link met inside is removed itself, never followed.
#pragma once
#include <QString>

namespace Plateforme {
// Deletes every file and folder of the tree, then the folder itself; true when all of it went. What
// cannot be deleted is left and the work goes on with the rest. A symbolic link (a junction on
// Windows) is removed as a link, the tree it points to untouched, the folder given included; nor is
// a file system mounted inside entered. Read-only files and folders of the user are deleted too.
// Shows no message.
bool DossierDetruit(const QString &chemin);
}
