// The mailbox status: none, operational, or local while the folder is away; and the poll countdown.
#pragma once
#include <QDateTime>
#include <QString>

namespace Noyau {

// The mailbox status: not yet known, disabled (no mailbox), operational, or local while its folder
// cannot be reached.
enum class StatutMessagerie : qint16 { Inconnu = 0, Desactivee = 1, Operationnelle = 2, Locale = 3 };

struct TEtatMessagerie
{
    StatutMessagerie Statut = StatutMessagerie::Inconnu;
    QString DossierUtilise;
    QDateTime DateUtilisateurs; // invalid stands for 0
};
extern TEtatMessagerie EtatMessagerie;
// Ticks left before the next poll of the mailbox; it is polled when the count reaches zero.
extern int CompteurVeille;

// Checks whether the mailbox can be reached and goes to the status found (Moteur tells the windows).
void MessagerieVerifie();
StatutMessagerie MessagerieEtat();
QString MessagerieDossier();
// The engine's part of one tick of Chrono (every 10 s): alarms, scheduled actions, and the poll
// when the countdown reaches zero. The main window stops its timer around it.
void ChronoTick();
}
