// The drives of the mailbox dialog: their names, their roots, whether a folder on them can be reached.
#pragma once
#include <QString>

namespace Plateforme {
// The root of a folder's drive when the system cannot tell (the folder is gone): its drive letter
// on Windows, "/" elsewhere.
QString RacineSupposee(const QString &dossier);
// Whether a mailbox folder can be reached: its drive on Windows; elsewhere a share that is not
// mounted leaves no folder behind, so the folder itself.
bool DossierJoignable(const QString &dossier);
// How the question about a folder out of reach names what is missing: the drive on Windows, the
// folder elsewhere.
QString DisqueNom(const QString &dossier);
// A volume the system keeps for itself (/proc, /sys, ...), never shown among the drives.
bool VolumeSysteme(const QString &racine);
// The line of a drive in the drive list: "c: [name]" on Windows, its root elsewhere.
QString DisqueTexte(const QString &racine, const QString &nom);
}
