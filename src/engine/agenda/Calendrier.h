// The calendar's rules: the day shown, on which days an appointment occurs, the cells of a month, the day list.
#pragma once
#include "Agenda.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace Noyau {

struct TCurseurCalendrier
{
    QDate DateAffichee;
    qint16 Jour = 1;
    qint16 Mois = 1;
    qint16 Annee = 0;
    qint16 Decalage = 0; // column of the 1st of the month, 0 Monday ... 6 Sunday
};
// Written by the calendar's rules below; the windows read it through CalendrierCurseur().
#ifndef KORVANI_FENETRES
extern TCurseurCalendrier CurseurCalendrier;
#endif
const TCurseurCalendrier &CalendrierCurseur();

inline constexpr int kCellules = 37;

// Whether the appointment occurs on `jour`; `aujourdhui` is the current day (for the code "C").
// Repeats are not bounded by the appointment's own day: they show before it too.
bool RendezVousSurvient(const RendezVous &r, const QDate &jour, const QDate &aujourdhui);
// The same rule with the day's facts worked out once, for a pass over the whole table.
struct JourRegle
{
    explicit JourRegle(const QDate &jour, const QDate &aujourdhui);
    bool Survient(const RendezVous &r) const;
    QDate Jour;
    int SemaineJour; // 1 Sunday ... 7 Saturday
    int MoisJour;    // day of the month
    bool DernierDuMois;
    bool EstAujourdhui;
};

// The day-list line: "hh:mm" (five spaces for 00:00), a space, the keyword, and with `suffixe` the
// repeat mark " (J)", " (O)", " (S)", " (M)" or " (C)".
QString LigneJour(const RendezVous &r, bool suffixe = true);
struct LigneAgenda
{
    QString Texte;
    int Index = 0; // in TableAgenda
};
// The lines of the appointments of TableAgenda (index 1 on) that occur on the day, in the day list's
// order: by text, so the whole-day ones (five spaces) first, then by time, then by keyword.
QVector<LigneAgenda> JourLignes(const QDate &jour, const QDate &aujourdhui);

int JoursDuMois(int annee, int mois);
// The date asked for shown: Annee, Mois and Jour set; which year label is then clicked (0 this year,
// 1 the next). A day of a past year is shown as a past day of this year: in the current month.
int CalendrierAffiche(const QDate &dte, const QDate &aujourdhui);
// The year label clicked: Annee, and in the current year a month before the current one moves up to it.
void CalendrierAnneeChoisit(int annee, const QDate &aujourdhui);
// Whether the month's label shows for the year chosen (the months gone by of this year do not).
bool MoisVisible(int mois, const QDate &aujourdhui);
// The month label clicked: Mois, Decalage, and Jour kept inside the month and out of the past.
void CalendrierMoisChoisit(int mois, const QDate &aujourdhui);
// The cell of a day of the month shown.
inline int CelluleDuJour(int jour) { return CalendrierCurseur().Decalage + jour - 1; }

struct CelluleJour
{
    int Jour = 0;         // the caption; 0 for a cell that shows no day
    bool Visible = false; // past days of the current month stay hidden
    bool Choisie = false; // cyan and bold
};
std::array<CelluleJour, kCellules> CalendrierCellules(const QDate &aujourdhui);
// The day of a cell clicked: Jour and DateAffichee; false (nothing changes) for a cell that shows no day.
bool CalendrierJourChoisit(int cellule, const QDate &aujourdhui);

// ">": the own day (repeats not considered) of the earliest appointment after the day shown, within
// the two years the calendar shows; none when there is none.
std::optional<QDate> JourSuivant(const QDate &affichee, const QDate &aujourdhui);
// "<": the day of the latest appointment before the day shown.
std::optional<QDate> JourPrecedent(const QDate &affichee);
}

namespace Noyau {
// "Lundi 5 janvier 1998".
QString DateEnLettres(const QDate &date);
}
