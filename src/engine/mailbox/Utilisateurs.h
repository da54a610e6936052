// The user directory of the mailbox, "Utilisateurs.dat", and its copy in the program folder.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <optional>

class QIODevice;

namespace Noyau {

// The directory's file, in the mailbox folder and, as its copy, in the program folder.
inline const QString kFichierUtilisateurs = QStringLiteral("Utilisateurs.dat");

// One user of the directory.
struct Abonne
{
    QString Cle;       // the initials in capitals: the order of the table
    QString Initiales; // as the user typed them: his inbox folder's name
    QString Nom;       // his logon name
    int Riche = 0;     // his copy reads rich text when not 0 (-1, set by the program)
    QString Email;
    bool operator==(const Abonne &) const = default;
};
// TableCherche's key and fresh row for the directory.
inline QString CleDe(const Abonne &a) { return a.Cle; }
inline Abonne LigneNouvelle(const QVector<Abonne> &, const QString &cle) { return Abonne{cle, {}, {}, 0, {}}; }

// The directory in memory. Row 0 holds no user: its key is the administrator's (empty when there is
// none). Rows 1.. one user each, in ascending order of key (Noyau::TableCherche).
// The windows' library is built with KORVANI_FENETRES: it reads the table through its accessor and
// never sees the table itself, which only the engine writes.
#ifndef KORVANI_FENETRES
extern QVector<Abonne> TableUtilisateurs;
// The lines of the file that are no user this copy can read, each without its line break: written
// back as they stand.
extern QList<QByteArray> UtilisateursIllisibles;
#endif
const QVector<Abonne> &UtilisateursTable();
// Both in their empty shape: row 0 alone, no line kept.
void AnnuaireVide();

// A directory file read: plain values, no global read or written.
struct Annuaire
{
    QVector<Abonne> Table = QVector<Abonne>(1);
    QList<QByteArray> Illisibles;
    // The user whose logon name is `nom` (the last of his lines read), when the file has him.
    std::optional<Abonne> Moi;
    // A line of his did not say that his copy reads rich text: the table says it now, the file not yet.
    bool Reecrire = false;
};
// Reads the bytes of a directory file for the user `nom`. Lines that are no user the table can hold
// (another marker, initials that would lead out of their folder, a field a rewrite would change)
// are kept as they stand.
Annuaire AnnuaireLit(const QByteArray &octets, const QString &nom);
// The whole file written to `dossier`: its header line, one line per user, then the kept lines
// byte for byte.
QByteArray AnnuaireOctets(const QVector<Abonne> &table, const QList<QByteArray> &illisibles, const QString &dossier);

// Without a file: reads the directory of the folder in use (the user's initials and e-mail taken
// from it, the file rewritten when his line lacked the rich-text flag, the local copy refreshed).
// With one (already open): reads it into the tables only.
// A directory that is there but cannot be read is never replaced afterwards: the write says why.
void UtilisateursCharge(QIODevice *fichier = nullptr);
// The last load found the directory there but could not read it (a pipe, a link, a file refused).
bool UtilisateursIllisible();
// The mailbox dialog's look into a folder: its directory into the tables only, as with a file.
void UtilisateursChargeDe(const QString &dossier);
void UtilisateursSauve();
// UtilisateursSauve that tells whether the file was written (a box says why not when `avertir`).
bool UtilisateursEcrit(bool avertir);
// Writes a directory file of these tables to `dossier` (ended by a separator); false, after the box
// when `avertir`. A directory there that was not readable at the last load is never replaced: it
// holds users the tables lack.
bool AnnuaireEcrit(const QString &dossier, const QVector<Abonne> &table, const QList<QByteArray> &illisibles,
                   bool avertir = true);
// The box of a directory that could not be written, and why.
void UtilisateursErreur(const QString &chemin, const QString &raison);
// The whole file for the tables, written to `dossier`.
QByteArray UtilisateursOctets(const QString &dossier);
// The directory's rule for initials: they name a folder that stays in its parent (Noyau::NomSur)
// and that is none of the program folder's own (InitialesReservees).
bool InitialesLisibles(const QString &initiales);
// Initials equal to a name the program or the mailbox folder uses for itself ("TAV Soft", "Envoyer"...),
// compared as the file system would.
bool InitialesReservees(const QString &initiales);
}
