// The appointment editor's rules: the checks of its fields, the appointment they make, and the
// changes of the table (save, delete with the renumbering, move), each written to the agenda file.
#pragma once
#include "Agenda.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace Noyau {

// A time typed in "Heure" or "Durée": "9:05", "09:05", "9" or "9:" (nine o'clock, as "9h" reads
// once its "h" is a colon); hours 0 to 23, minutes in two digits 00 to 59, blanks around ignored.
// Seconds and AM/PM are not taken: the fields hold five characters, the office uses the 24-hour clock.
bool HeureSaisieLit(const QString &texte, QTime &heure);
// "14h30" -> "14:30": every "h" or "H" becomes ":".
QString HeureSeparateurs(QString texte);
// The alarm delay typed: the text's leading number, rounded as the agenda file's numbers are read
// ("abc" reads 0, "-5" reads -5, "2.5" reads 3).
int DelaiSaisieLit(const QString &texte);
// The characters a keyword cannot hold as it is typed (they become "#"): it is the subject of a
// message sent, and a subject names an archive file.
bool MotCleInterdit(QChar c);

struct SaisieAgenda
{
    QString Cle;
    QString Texte;
    QString Heure;
    QString Delai;
    QString Duree;
    int Option = 0;    // oRépet: 0 one-off, 1 daily, 2 weekly, 3 kept until deleted, 4 monthly
    bool Sauf = false; // daily except Saturday and Sunday
    bool Deplacable = false;
};

struct ControleSaisie
{
    bool Valide = false;
    QString Message; // the error, or the warning of a valid entry; empty when none
};
// The editor's check: the first error in the order keyword, time, duration, delay, or the warning
// of an alarm without a time.
ControleSaisie SaisieControle(const SaisieAgenda &s);

// The repeat code of the options, and the options of a code.
QString CodeDesOptions(int option, bool sauf);
void OptionsDuCode(const QString &code, int &option, bool &sauf);

// The appointment the fields make on the day shown; its alarm not rung.
RendezVous RendezVousDeSaisie(const SaisieAgenda &s, const QDate &jour);

// Puts the appointment at that index (0: a new one at the end) and writes the agenda; its index,
// or -1 after the error box when the file could not be written, the table then as it was.
int RendezVousEnregistre(int index, const RendezVous &r);
// Deletes the appointment and writes the agenda: every later one moves down one place; the
// appointment the compose window is sending follows (the deleted one is kept in the working
// element 0, so that it still goes). False, the table as it was, when the file could not be written.
bool RendezVousEfface(int index);
// A pending move once that appointment is deleted: the index it names now, 0 when it is cancelled
// (the deleted one itself). 0 stands for no move.
int DeplacementApresEffacement(int enAttente, int efface);
// Moves the appointment to the day, its time of day kept, and writes the agenda when its day changes.
// False, the table as it was, when the file could not be written.
bool RendezVousDeplace(int index, const QDate &jour);
}
