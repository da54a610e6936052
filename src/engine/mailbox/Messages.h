// The message files of an inbox: names, the header line and the appointment companion, each read
// beside the way it is written. Plain functions: no file is touched, no global read.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Noyau {
struct RendezVous;

// The kinds of message, by the letter their file's name begins with: "I" a text, "W" a text with
// an attached file, "Z" a text with an appointment.
enum class GenreMessage { Texte, Fichier, RendezVous };
QChar LettreDe(GenreMessage genre);
// The kind of a message file's name; any other letter than "W" and "Z" reads as a text.
GenreMessage GenreDe(const QString &nom);

// Names.
// True for the name of a file that can be a message: neither a companion, nor "$", nor hidden.
bool EstNomMessage(const QString &nom);
// The sender's initials that a message file's name carries.
QString ExpediteurDuNom(const QString &nom);
// The name of a message as senders write it: kind letter ("I", "W" or "Z"), initials, "." and
// three digits.
bool NomMessage(const QString &nom);
// A name a sender gives a file of an inbox: a message, a companion, or a file still being written
// ("$"). Only such files are ever removed from the local copy: whatever else stands in that folder
// was not put there by the copy.
bool NomDeBoite(const QString &nom);
// "Fichier." for "W", "Agenda." for "Z", empty for any other kind letter.
QString CompagnonPrefixe(QChar lettre);
inline QString CompagnonPrefixe(GenreMessage genre) { return CompagnonPrefixe(LettreDe(genre)); }

// The header line: 36 spaces, "dd.mm.yy hh:mm", the subject without its surrounding blanks.
QString EnteteLigne(const QDateTime &moment, const QString &objet);
struct EnteteMessage
{
    QDateTime DateEnvoi; // 30.12.1899 for a date that cannot be read, 00:00 for such a time
    QString Objet;
};
// Reads the header line: date in columns 37 to 44, time in 46 to 50, subject from 51.
EnteteMessage EnteteLit(const QString &ligne);
// The first line of a file's bytes (ended by LF or CR LF), decoded as the office's files are.
QString PremiereLigne(const QByteArray &octets);
// Years written on two digits: 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
int AnneeComplete(int annee);
// A text on one line: its line breaks become spaces.
QString SansSautDeLigne(QString s);

// The appointment companion ("Agenda." + number): date, keyword, repeat code and detail separated
// by tabs, CR LF line ends.
QString CompagnonAgendaTexte(const RendezVous &rdv);
// Reads its lines into DateHeure, MotCle, Repetition (when present) and Detail; false when the date
// cannot be read.
bool CompagnonAgendaLit(const QStringList &lignes, RendezVous &rendezVous);
}
