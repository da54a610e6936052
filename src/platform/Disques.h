// The drives of the mailbox dialog: the places it offers, their names, whether a folder on them can
// be reached.
#pragma once
#include <QString>
#include <QStringList>

namespace Plateforme {
// The places of the drive list, in "/" form, in their order: the drive letters on Windows; elsewhere
// "/", the home folder, then the network shares and removable media mounted (never the system's own
// filesystems).
QStringList Lieux();
// The place of that list that holds a folder: its drive on Windows (its letter when the system
// cannot tell), the deepest place above it elsewhere ("/" at least).
QString LieuDe(const QString &dossier);
// Whether a mailbox folder can be reached: its drive on Windows; elsewhere a share that is not
// mounted leaves no folder behind, so the folder itself.
bool DossierJoignable(const QString &dossier);
// How the question about a folder out of reach names what is missing: the drive on Windows, the
// folder elsewhere.
QString DisqueNom(const QString &dossier);
// The line of a drive in the drive list: "c: [name]" on Windows, its path elsewhere.
QString DisqueTexte(const QString &racine);
}
