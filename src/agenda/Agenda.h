// The personal agenda: appointments in memory and their file.
#pragma once
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVector>

namespace Noyau {

struct RendezVous
{
    QDateTime DateHeure;
    qint16 DelaiAlarme = 0; // minutes before; -1 no alarm
    QString Repetition = QStringLiteral("-");
    QString MotCle;
    QString Detail;
    qint16 AlarmeDonnee = 0;
    QTime Duree = QTime(0, 0);
    qint16 Deplacable = 0;
};
// Element 0 is the working record.
extern QVector<RendezVous> TableAgenda;
extern qint16 RendezVousEnvoi;

void AgendaCharge();
void AgendaSauve();
// Alarms that are due (each tick).
void AgendaSurveille();
}
