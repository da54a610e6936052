// The entry of a suggested function in the advanced dialog: the fields as shown, their checks, and the
// row of TableSuggestions they make.
#pragma once
#include "engine/scheduler/Automatismes.h"

#include <QString>
#include <QTime>

namespace Noyau {
// The entry panel's fields. Frequence: 0 once, 1 every day, 2 every week, 3 at each shutdown, 4 at
// each start after a delay. Fenetre: 0 normal, 1 minimized, 2 maximized, -1 none chosen.
struct TSaisieSuggestion
{
    QString Description;
    QString Programme;
    QString Parametres;
    int Frequence = 2;
    bool SaufWeekEnd = false;
    QString Maximum; // "hh:mm"
    QString Delai;   // "hh:mm:ss"
    int Fenetre = 0;
    bool Activee = true;
};

// "hh:mm" or "hh:mm:ss" (one or two digits each) as a time of day.
bool TempsLit(const QString &texte, QTime &temps);
// The reasons why the entry cannot be saved, each ended by ". "; empty when it can.
QString SuggestionRaisons(const TSaisieSuggestion &s);
// The suggestion the entry makes (checked first by SuggestionRaisons).
Suggestion SuggestionDeSaisie(const TSaisieSuggestion &s);
// The entry that shows a suggestion for its modification.
TSaisieSuggestion SaisieDeSuggestion(const Suggestion &s);
// The entry into row `r` of TableSuggestions (a new row at the end when it names none); its row.
// The file is written when the advanced dialog leaves the page (AutosEnregistrer).
int SuggestionEnregistre(int r, const TSaisieSuggestion &s);
// Removes row `r` of TableSuggestions, the rows after it moving up.
void SuggestionRetire(int r);
}
