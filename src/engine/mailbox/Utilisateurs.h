// The user directory of the mailbox, "Utilisateurs.dat", and its copy in the program folder.
#pragma once
#include "Utilitaires.h"

class QIODevice;

namespace Noyau {
// Columns: 0 key (initials in capitals), 1 initials as typed, 2 logon name, 3 rich-text flag, 4 e-mail.
// Row 0 column 0: the administrator's key. Row 0 column 1: the lines of the file that are no user
// this copy can read (QList<QByteArray>, each without its line break), written back as they stand.
extern Utilitaires::Table2D TableUtilisateurs;

// Without a file: reads the directory of the folder in use. With one (already open): reads it
// into the table only.
// A directory that is there but cannot be read is never replaced afterwards: the write says why.
void UtilisateursCharge(QIODevice *fichier = nullptr);
// The mailbox dialog's look into a folder: its directory into the table only, as with a file.
void UtilisateursChargeDe(const QString &dossier);
void UtilisateursSauve();
// UtilisateursSauve that tells whether the file was written (a box says why not when `avertir`).
bool UtilisateursEcrit(bool avertir);
// The text of one directory file for the table (header line and user lines).
QString UtilisateursTexte(const QString &dossier);
// The whole file: that text, then the kept lines byte for byte.
QByteArray UtilisateursOctets(const QString &dossier);
// The directory's rule for initials: they name a folder that stays in its parent (Utilitaires::NomSur)
// and that is none of the program folder's own (InitialesReservees).
bool InitialesLisibles(const QString &initiales);
// Initials equal to a name the program or the mailbox folder uses for itself ("TAV Soft", "Envoyer"...),
// compared as the file system would.
bool InitialesReservees(const QString &initiales);
}
