// What is done with a received message: its file read, its attached file or appointment taken, its
// appointment passed on, and its deletion, noted for later while the mailbox is away.
#pragma once
#include <QString>
#include <optional>

namespace Noyau {
struct MessageRecu;
struct RendezVous;

// The path of a file of a mailbox folder whose name is known in capitals: the file as it is really
// named in the folder (names written on Windows keep their case), or the name itself when none matches.
QString FichierDeDossier(const QString &dossier, const QString &nom);
// The companion of a message: "Fichier." or "Agenda." and the message's number; empty for "I".
QString Compagnon(const MessageRecu &m);
// Reads an appointment file of a message (date, keyword, repeat code when present, detail) into
// DateHeure, MotCle, Repetition and Detail; false with the reason when it cannot be read.
bool RendezVousLit(const QString &chemin, RendezVous &rendezVous, QString *erreur = nullptr);
// The name proposed when an attached file is saved: only the last part of the name the sender gave,
// never a folder; empty when nothing usable is left.
QString NomProposeExtrait(const QString &nom);
// The sender's name in the directory, or the initials when the sender is not in it.
QString ExpediteurNom(const QString &expediteur);

// What a message's file gives for display: the subject line and the text (rich text or plain).
struct MessageLu
{
    QString Objet;
    QString Texte;
};
// The message read from the user's inbox; nothing when its file cannot be opened or is empty.
// Its kind is GenreDe(recu.NomFichier).
std::optional<MessageLu> MessageContenu(const MessageRecu &recu);
// Copies the message's attached file (its path into `source`) to `chemin`, which is replaced only by
// a whole copy; false with the reason.
bool FichierJointCopie(const MessageRecu &m, const QString &chemin, QString *source, QString *erreur);
// Reads the message's appointment (its file's path into `chemin`); false with the reason.
bool RendezVousRecuLit(const MessageRecu &m, RendezVous &r, QString *chemin, QString *erreur);
// Adds an appointment received from `expediteur` to the agenda, without alarm, with "Reçu de" and
// his name at the end of its detail, and writes the agenda: its element, or -1 after the error box
// when the agenda could not be written (the table is then as it was).
int RendezVousAjoute(RendezVous r, const QString &expediteur);
// The appointment of a message being forwarded: into the agenda's working element, RendezVousEnvoi
// 0. False when it cannot be read; the message then goes alone.
bool RendezVousTransmet(const MessageRecu &m);
// Deletes the user's message `n`, archived first (as received, `texte` its whole rich text) when
// `archiver`; its files removed from the inbox and its local copy, or, while the mailbox is away,
// from the local copy with the deletion noted for its return. False after the error box, the
// message then kept; else the element goes (Moteur::MessageRetire).
bool MessageEfface(int n, bool archiver, const QString &texte);
}
