// File operations whose system calls differ from one system to another: on disk, renames, names.
#pragma once
#include <QString>
#include <QStringList>
#include <Qt>

class QFile;

namespace Plateforme {
// Puts what was written to the file on disk; false when the system refuses.
bool FichierSynchronise(QFile &f);
// Puts the folder's entries on disk (a name just made or renamed there); false when the system refuses.
bool DossierSynchronise(const QString &dossier);
// Writes all the bytes in one call to the system, at the end of a file opened for appending: what
// a crash leaves is the whole of them or none. False with the reason, a short write included.
bool EcritEnUneFois(QFile &f, const QByteArray &octets, QString *erreur);
// Renames over the target: the name itself is replaced, a link there included; the new name is on
// disk when it returns. False with the system's reason.
bool RenommeSur(const QString &de, const QString &vers, QString *erreur);

enum class Renommage { Fait, Pris, Echec };
// A rename that never replaces: of two machines aiming at one name, exactly one wins (Pris for the
// other). QFile::rename is not enough: when its own rename fails it falls back to a copy that
// replaces the target.
Renommage RenommeExclusif(const QString &de, const QString &vers, QString *erreur);

// The names of the plain files of a folder, in the system's order: no folder, no link, no hidden
// file, nothing else the system lists (devices, pipes). Empty when the folder cannot be read.
// Each poll lists the inbox so: on Unix one read of the folder, each name's kind from that read.
QStringList FichiersDuDossier(const QString &dossier);

// A folder this program has just made gives the group and the others what its parent gives them
// (never the sticky bit): a recipient's inbox that a colleague made stays his to empty. The rights
// of a Windows folder come from its parent already.
void DossierOuvertCommeParent(const QString &dossier);

// How the file system compares names: without case on Windows, as they stand elsewhere.
Qt::CaseSensitivity CasseDesNoms();
// Where the folder part of a path ends: its last separator (on Windows also "\" and the ":" of a
// drive); -1 when the path is a bare name.
qsizetype DernierSeparateur(const QString &chemin);
}
