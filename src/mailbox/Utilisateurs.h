// The user directory of the mailbox, "Utilisateurs.dat", and its copy in the program folder.
#pragma once
#include "Utilitaires.h"

class QIODevice;

namespace Noyau {
// Columns: 0 key (initials in capitals), 1 initials as typed, 2 logon name, 3 rich-text flag, 4 e-mail.
// Row 0 column 0: the administrator's key.
extern Utilitaires::Table2D TableUtilisateurs;

// Without a file: reads the directory of the folder in use. With one (already open): reads it
// into the table only.
void UtilisateursCharge(QIODevice *fichier = nullptr);
void UtilisateursSauve();
// UtilisateursSauve that tells whether the file was written (a box says why not when `avertir`).
bool UtilisateursEcrit(bool avertir);
// The text of one directory file for the table (header line and user lines).
QString UtilisateursTexte(const QString &dossier);
}
