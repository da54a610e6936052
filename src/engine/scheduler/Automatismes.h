// Scheduled actions and suggested functions, the log, and starting a program.
#pragma once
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
extern QVector<Automatisme> TableAutomatismes;
extern QVector<Suggestion> TableSuggestions;

void AutomatismesCharge(); // not built yet: does nothing, the table stays empty
// False, after the error box, when the file could not be written; the table stays as it is.
bool AutomatismesSauve();
void SuggestionsCharge();   // not built yet: does nothing, the table stays empty
void AutomatismesExecute(); // not built yet: does nothing

// Appends "dd.mm.yy hh:mm texte[ : commande]" to the log.
void JournalEcrit(const QString &texte, const QString &commande);
QString JournalFichier();
// Starts the command line and waits for the program to end; its process id. Throws
// std::runtime_error with the system's description when it cannot be started.
qint64 ProgrammeAttend(const QString &commande, qint16 fenetre = 1);
}
