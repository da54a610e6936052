// Scheduled actions and suggested functions, the log, and starting a program.
#pragma once
#include "platform/Processus.h"

#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVector>

namespace Noyau {

struct Automatisme
{
    QString Programme;
    QString Parametres;
    qint16 Fenetre = 1;
    QString Repetition;
    QDateTime Echeance;
    QDateTime DerniereExecution;
    bool Actif = false;
    QTime DelaiMaximum = QTime(0, 0);
};

struct Suggestion
{
    QString Description;
    QString Programme;
    QString Parametres;
    QString Repetition;
    qint16 Fenetre = 1;
    QTime DelaiDemarrage = QTime(0, 0);
    QTime DelaiMaximum = QTime(0, 0);
};

// Row 0 is never used.
// The windows' library is built with KORVANI_FENETRES: it reads the tables through their accessors and
// never sees the tables themselves, which only the engine writes.
#ifndef KORVANI_FENETRES
extern QVector<Automatisme> TableAutomatismes;
extern QVector<Suggestion> TableSuggestions;
#endif
const QVector<Automatisme> &AutomatismesTable();
const QVector<Suggestion> &SuggestionsTable();

void AutomatismesCharge();
// False, after the error box, when the file could not be written; the table stays as it is.
bool AutomatismesSauve();
// The scheduler window's save: the action into row `rangee` (a new row at the end when it names
// none), then the file written; its row.
int AutomatismeEnregistre(int rangee, const Automatisme &a);
// The scheduler window's deletion: the row loses its target and goes inactive (the next pass takes
// it out of the table), and the file, which leaves it out, is written.
void AutomatismeEfface(int rangee);
void SuggestionsCharge();
void AutomatismesExecute();

// Appends "dd.mm.yy hh:mm texte[ : commande]" to the log.
void JournalEcrit(const QString &texte, const QString &commande);
// Program folder + program name + kExtensionJournal.
inline const QString kExtensionJournal = QStringLiteral(".log");
QString JournalFichier();
// Starts the command line and waits for the program to end: its process id, or the system's
// description of why it could not be started.
Plateforme::Lancement ProgrammeAttend(const QString &commande, qint16 fenetre = 1);
}
