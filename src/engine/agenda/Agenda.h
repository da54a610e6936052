// The personal agenda: appointments in memory and their file.
#pragma once
#include "engine/core/Session.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

namespace Noyau {

struct RendezVous
{
    QDateTime DateHeure; // midnight: the whole day
    qint16 DelaiAlarme = 0; // minutes before; -1 no alarm
    QString Repetition = kAucun; // one of kAucun ("-": once), "J", "O", "S", "M", "C"
    QString MotCle;
    QString Detail;
    qint16 AlarmeDonnee = 0;
    QTime Duree = QTime(0, 0);
    qint16 Deplacable = 0;
};
// Element 0 is the working record.
// The windows' library is built with KORVANI_FENETRES: it reads the table through its accessor and
// never sees the table itself, which only the engine writes.
#ifndef KORVANI_FENETRES
extern QVector<RendezVous> TableAgenda;
extern qint16 RendezVousEnvoi;
#endif
const QVector<RendezVous> &AgendaTable();

// A record of the agenda file that cannot be read (a date 31.02, a time 24:00, ...) with its detail
// lines: never shown, never dropped, written back as it stands by every save.
struct RecordIllisible
{
    int Apres = 0;      // how many appointments of the table stood before it in the file
    QStringList Lignes; // the record line, then its detail lines
    bool operator==(const RecordIllisible &) const = default;
};
extern QVector<RecordIllisible> AgendaIllisibles;

void AgendaCharge();
// A failed write says so in a box and returns false; the table and the old file stay as they are.
bool AgendaSauve();
// The alarms due now (each tick, Alarmes.cpp): each marked rung, told (Moteur::AlarmeSonne) so
// that a window shows it, and heard.
void AgendaSurveille();

// The agenda files' extension.
inline const QString kExtensionAgenda = QStringLiteral(".agd");
// The user's agenda file: program folder + logon name + ".agd".
QString AgendaFichier();
// The name read when the user's file cannot be opened: program folder + program name + ".agd".
QString AgendaFichierAncien();
// Replaces TableAgenda and AgendaIllisibles with the records of an agenda file's lines.
void AgendaLignesLit(const QStringList &lignes);
// The whole agenda file for TableAgenda (elements 1 on), the unreadable records at their places.
QString AgendaTexte();
// One appointment as the file holds it: its record line and its detail, each ended by CR LF.
QString RendezVousTexte(const RendezVous &r);
// An appointment's moment as its files hold it, "dd.mm.yyyy hh:mm". Day and time are taken apart
// both ways: an hour the clocks skip makes an invalid QDateTime that still holds them.
QString DateHeureTexte(const QDateTime &moment);
// Reads "dd.mm.yyyy hh:mm" (a date alone is the whole day); false when it is no date.
bool DateHeureLit(const QString &champ, QDate &date, QTime &heure);
}
