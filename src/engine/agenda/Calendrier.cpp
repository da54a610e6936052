// The calendar's rules: the day shown, the occurrence of repeating appointments, the month's cells, the day list.
#include "Calendrier.h"

#include <algorithm>

namespace Noyau {
// State shared by the month view: the functions below write it, CelluleDuJour and
// CalendrierCellules read it. Decalage is worked out only in CalendrierMoisChoisit, so after the
// year or month changes that function must run before the cells are asked for. DateAffichee is set
// here only by CalendrierJourChoisit.
TCurseurCalendrier CurseurCalendrier;

const TCurseurCalendrier &CalendrierCurseur() { return CurseurCalendrier; }

namespace {
// Sunday 1 ... Saturday 7.
int SemaineJourDe(const QDate &d) { return d.dayOfWeek() % 7 + 1; }

// An empty Repetition counts as "-", which also keeps at(0) off an empty string. Only the first
// character decides.
QChar Code(const RendezVous &r) { return r.Repetition.isEmpty() ? QLatin1Char('-') : r.Repetition.at(0); }

// The appointment's moment as day and time taken apart: an hour the clocks skip makes an invalid
// QDateTime that still holds both, and comparing those would say nothing.
bool Avant(const RendezVous &a, const RendezVous &b)
{
    const QDate da = a.DateHeure.date(), db = b.DateHeure.date();
    return da != db ? da < db : a.DateHeure.time() < b.DateHeure.time();
}

bool MoisCourant(const QDate &aujourdhui)
{
    return CurseurCalendrier.Annee == aujourdhui.year() && CurseurCalendrier.Mois == aujourdhui.month();
}
}

// An invalid `aujourdhui` is accepted: it equals no real day, so a "C" appointment then occurs on
// its own day only.
JourRegle::JourRegle(const QDate &jour, const QDate &aujourdhui)
    : Jour(jour), SemaineJour(SemaineJourDe(jour)), MoisJour(jour.day()), DernierDuMois(jour.day() == jour.daysInMonth()),
      EstAujourdhui(jour == aujourdhui)
{}

bool JourRegle::Survient(const RendezVous &r) const
{
    const QDate propre = r.DateHeure.date();
    // The own day comes before the code: an "O" appointment made for a Saturday still shows on
    // that Saturday, and one with "-" or an unknown code shows on this day alone.
    if (propre == Jour)
        return true;
    switch (Code(r).unicode()) {
    case 'J': return true;
    case 'C': return EstAujourdhui;
    case 'O': return SemaineJour >= 2 && SemaineJour <= 6;
    case 'S': return SemaineJourDe(propre) == SemaineJour;
    case 'M': {
        const int d = propre.day();
        // On the last day of a short month the later days fall due too: an appointment of the 31st
        // occurs on 30 April (31 > 30), and on 28 February of a common year those of the 29th,
        // 30th and 31st all do.
        return d == MoisJour || (DernierDuMois && d > MoisJour);
    }
    default: return false;
    }
}

bool RendezVousSurvient(const RendezVous &r, const QDate &jour, const QDate &aujourdhui)
{
    return JourRegle(jour, aujourdhui).Survient(r);
}

QString LigneJour(const RendezVous &r, bool suffixe)
{
    // Put together by hand: a day of a large agenda draws many lines, and QTime::toString asks the locale.
    const QTime h = r.DateHeure.time();
    QString ligne;
    ligne.reserve(6 + r.MotCle.size() + 4);
    // Seconds are not looked at. The five spaces are as wide as "hh:mm" and sort before any digit,
    // which puts whole-day lines first in JourLignes.
    if (h.hour() == 0 && h.minute() == 0) {
        ligne = QStringLiteral("     ");
    } else {
        // The leading zero matters for the sort by text: "09:05" comes before "10:00", where
        // "9:05" would come after it.
        ligne += QLatin1Char(char('0' + h.hour() / 10));
        ligne += QLatin1Char(char('0' + h.hour() % 10));
        ligne += QLatin1Char(':');
        ligne += QLatin1Char(char('0' + h.minute() / 10));
        ligne += QLatin1Char(char('0' + h.minute() % 10));
    }
    ligne += QLatin1Char(' ');
    ligne += r.MotCle;
    const QChar code = Code(r);
    if (suffixe && QStringView(u"JOSMC").contains(code)) {
        ligne += QLatin1String(" (");
        ligne += code;
        ligne += QLatin1Char(')');
    }
    return ligne;
}

// Each line carries its table index, so a line can still be traced to its appointment after the
// sort. The sort is stable: equal texts stay in table order.
QVector<LigneAgenda> JourLignes(const QDate &jour, const QDate &aujourdhui)
{
    const JourRegle regle(jour, aujourdhui);
    QVector<LigneAgenda> lignes;
    for (int i = 1; i < TableAgenda.size(); ++i)
        if (regle.Survient(TableAgenda.at(i)))
            lignes.append({LigneJour(TableAgenda.at(i)), i});
    // The list's own order: by text, as QString compares it.
    std::stable_sort(lignes.begin(), lignes.end(), [](const LigneAgenda &a, const LigneAgenda &b) { return a.Texte < b.Texte; });
    return lignes;
}

// Gives 0 when the year and month make no valid date.
int JoursDuMois(int annee, int mois) { return QDate(annee, mois, 1).daysInMonth(); }

// Leaves Decalage and DateAffichee alone; the year and month choices complete the cursor. With
// today 10.06.2024, the date 05.03.2020 stores year 2020, month 1, day 5; choosing 2024 then
// raises the month to 6, and choosing that month raises the day to 10.
int CalendrierAffiche(const QDate &dte, const QDate &aujourdhui)
{
    CurseurCalendrier.Annee = qint16(dte.year());
    CurseurCalendrier.Mois = qint16(dte.month());
    CurseurCalendrier.Jour = qint16(dte.day());
    // A month of a past year is no later month of this one: the year click moves it up to the current month.
    if (dte.year() < aujourdhui.year())
        CurseurCalendrier.Mois = 1;
    return dte.year() == aujourdhui.year() + 1 ? 1 : 0;
}

void CalendrierAnneeChoisit(int annee, const QDate &aujourdhui)
{
    CurseurCalendrier.Annee = qint16(annee);
    if (annee == aujourdhui.year() && CurseurCalendrier.Mois < aujourdhui.month())
        CurseurCalendrier.Mois = qint16(aujourdhui.month());
}

bool MoisVisible(int mois, const QDate &aujourdhui)
{
    return !(CurseurCalendrier.Annee == aujourdhui.year() && mois < aujourdhui.month());
}

void CalendrierMoisChoisit(int mois, const QDate &aujourdhui)
{
    TCurseurCalendrier &c = CurseurCalendrier;
    c.Mois = qint16(mois);
    const int jours = JoursDuMois(c.Annee, c.Mois);
    // Turns Sunday-first numbers into Monday-first columns: Monday (2 + 5) % 7 = 0, Wednesday (4 +
    // 5) % 7 = 2, Sunday (1 + 5) % 7 = 6.
    c.Decalage = qint16((SemaineJourDe(QDate(c.Annee, c.Mois, 1)) + 5) % 7);
    if (c.Jour > jours)
        c.Jour = qint16(jours);
    // Covers a day that was already 0, or one cut to 0 by a month without valid days.
    if (c.Jour < 1)
        c.Jour = 1;
    // Comes after the cut to the month's length and cannot undo it, as today's day exists in the
    // current month.
    if (MoisCourant(aujourdhui) && c.Jour < aujourdhui.day())
        c.Jour = qint16(aujourdhui.day());
}

std::array<CelluleJour, kCellules> CalendrierCellules(const QDate &aujourdhui)
{
    // Value-initialised, so the cells before the 1st and after the last day keep Jour 0, which
    // CalendrierJourChoisit refuses.
    std::array<CelluleJour, kCellules> cellules{};
    const TCurseurCalendrier &c = CurseurCalendrier;
    const int jours = JoursDuMois(c.Annee, c.Mois);
    const bool courant = MoisCourant(aujourdhui);
    for (int d = 1; d <= jours; ++d) {
        const int k = CelluleDuJour(d);
        // With Decalage from 0 to 6 the last possible cell is 6 + 31 - 1 = 36, inside the 37; the
        // test matters only for an offset out of that range.
        if (k < 0 || k >= kCellules)
            continue;
        cellules[k].Jour = d;
        cellules[k].Visible = !(courant && d < aujourdhui.day());
        cellules[k].Choisie = d == c.Jour;
    }
    return cellules;
}

bool CalendrierJourChoisit(int cellule, const QDate &aujourdhui)
{
    if (cellule < 0 || cellule >= kCellules)
        return false;
    const CelluleJour c = CalendrierCellules(aujourdhui)[cellule];
    // Every refusal comes before the first write, so the cursor stays whole when false is
    // returned.
    if (c.Jour == 0 || !c.Visible)
        return false;
    CurseurCalendrier.Jour = qint16(c.Jour);
    CurseurCalendrier.DateAffichee = QDate(CurseurCalendrier.Annee, CurseurCalendrier.Mois, c.Jour);
    return true;
}

std::optional<QDate> JourSuivant(const QDate &affichee, const QDate &aujourdhui)
{
    // The calendar shows this year and the next only.
    const QDate limite(aujourdhui.year() + 2, 1, 1);
    const RendezVous *meilleur = nullptr;
    for (int i = 1; i < TableAgenda.size(); ++i) {
        const RendezVous &r = TableAgenda.at(i);
        const QDate propre = r.DateHeure.date();
        // Both bounds are strict: with today in 2024 the limit is 1.1.2026, so 31.12.2025 is still
        // found, and the day shown never finds itself again.
        if (propre > affichee && propre < limite && (!meilleur || Avant(r, *meilleur)))
            meilleur = &r;
    }
    if (!meilleur)
        return std::nullopt;
    return meilleur->DateHeure.date();
}

// Mirror of JourSuivant with no lower limit: appointments of past years are found as well.
std::optional<QDate> JourPrecedent(const QDate &affichee)
{
    const RendezVous *meilleur = nullptr;
    for (int i = 1; i < TableAgenda.size(); ++i) {
        const RendezVous &r = TableAgenda.at(i);
        if (r.DateHeure.date() < affichee && (!meilleur || Avant(*meilleur, r)))
            meilleur = &r;
    }
    if (!meilleur)
        return std::nullopt;
    return meilleur->DateHeure.date();
}
}

namespace Noyau {
QString DateEnLettres(const QDate &date)
{
    static const char *const kJours[] = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
    static const char *const kMois[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                        "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    // Must come before the lookups: an invalid date has month 0, which would index kMois at -1.
    if (!date.isValid())
        return QString();
    // Qt numbers Sunday 7, and 7 % 7 brings it to the first name. The year is padded to four
    // digits: 998 gives "0998".
    return QString::fromUtf8(kJours[date.dayOfWeek() % 7]) + QLatin1Char(' ') + QString::number(date.day()) + QLatin1Char(' ') +
           QString::fromUtf8(kMois[date.month() - 1]) + QLatin1Char(' ') +
           QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
}
}
