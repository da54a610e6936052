// The iCalendar text of the agenda's copy, written with libical in a module of its own (korvani_ical):
// libical is loaded at the first save of the agenda, never at the start. The engine gives it plain
// values, worked out from the appointments (Ical.cpp).
#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVector>
#include <QtGlobal>

#include <optional>

namespace Noyau {
// A day, at a time of day unless it is the whole day.
struct MomentIcal
{
    QDate Jour;
    QTime Heure;
    bool ToutLeJour = false;
};
// One appointment: a VEVENT, or a VTODO for an appointment that stays until deleted.
struct ElementIcal
{
    bool Tache = false;
    QByteArray Uid;
    MomentIcal Debut;
    QByteArray Regle;                     // the RRULE; empty when it does not repeat
    std::optional<MomentIcal> JourPropre; // an RDATE: its own day, which the repeat does not give
    int Duree = 0;                        // seconds; 0: none written
    QByteArray Resume;                    // UTF-8, as every text here
    QByteArray Description;               // empty: none
    std::optional<int> Alarme;            // a display alarm so many minutes before
};
struct CalendrierIcal
{
    QByteArray Produit;   // PRODID
    QByteArray Nom;       // X-WR-CALNAME
    QDateTime Horodatage; // DTSTAMP of every component, written in UTC
    QVector<ElementIcal> Elements;
};

struct EcrivainIcal
{
    // The RFC 5545 text; a malformed value is a property left out.
    QByteArray (*Texte)(const CalendrierIcal &calendrier);
};
}

// The module's one entry.
extern "C" Q_DECL_EXPORT const Noyau::EcrivainIcal *korvani_ical();
