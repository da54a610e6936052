// Files taken from a folder that others may reach (the update folder): opened without following a
// link, regular files only, never waiting on a pipe or a device, and only when no one but their
// owner can change them or their folder. Qt Core alone: the updater Ovalix builds these files too.
#pragma once
#include <QString>

class QFile;

namespace Plateforme {
// Opens `nom` of the folder `dossier` for reading when it is such a file. The folder itself is the
// one the user chose, reached as he wrote it; the name in it is never followed. The checks are made
// on what was opened, so a name swapped meanwhile changes nothing. False with the reason, in French.
bool OuvreDeConfiance(QFile &f, const QString &dossier, const QString &nom, QString *raison);
// The same check, the file closed again: what the program looks at before it starts the updater.
bool FichierDeConfiance(const QString &dossier, const QString &nom, QString *raison);
// True when anything stands under that name (a file, a link, even a broken one, a pipe).
bool NomPresent(const QString &dossier, const QString &nom);
}
