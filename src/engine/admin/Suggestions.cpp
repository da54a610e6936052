// The suggested functions' entry: its checks, the suggestion it makes and back, the rows of the table.
#include "Suggestions.h"
#include "engine/common/Dates.h"
#include "engine/common/Utilitaires.h"

namespace Noyau {
namespace {
// Blank or unreadable text becomes 00:00, the value that stands for no delay.
QTime Temps(const QString &texte)
{
    QTime t(0, 0);
    return texte.trimmed().isEmpty() || !TempsLit(texte, t) ? QTime(0, 0) : t;
}

// The way back from Temps: 00:00 is shown as an empty field.
QString SansZero(const QTime &t, const QString &format) { return t == QTime(0, 0) ? QString() : t.toString(format); }
}

bool TempsLit(const QString &texte, QTime &temps) { return Noyau::HeureLit(texte, temps); }

QString SuggestionRaisons(const TSaisieSuggestion &s)
{
    QString r;
    QTime t;
    if (s.Description.trimmed().isEmpty())
        r += QStringLiteral("Description obligatoire. ");
    const QString programme = s.Programme.trimmed();
    if (!programme.startsWith(QLatin1Char('"')) && !Noyau::FichierExiste(programme))
        r += QStringLiteral("Fichier inexistant. ");
    if (s.Frequence == 4 && !TempsLit(s.Delai, t))
        r += QStringLiteral("Délai après démarrage incorrect. ");
    if (s.Frequence < 3 && !s.Maximum.trimmed().isEmpty() && !TempsLit(s.Maximum, t))
        r += QStringLiteral("Délai maximum incorrect. ");
    return r;
}

// The times start at 00:00, and only the one that the chosen frequency uses is read. Text left in
// the other field is ignored.
Suggestion SuggestionDeSaisie(const TSaisieSuggestion &s)
{
    Suggestion r;
    r.Description = s.Description.trimmed();
    r.Programme = s.Programme.trimmed();
    r.Parametres = s.Parametres.trimmed();
    r.DelaiMaximum = QTime(0, 0);
    r.DelaiDemarrage = QTime(0, 0);
    switch (s.Frequence) {
    case 0: r.Repetition = QStringLiteral("U"); break;
    // The weekend choice has no field of its own in the suggestion: it is carried by the letter,
    // "O" with it and "J" without, and SaisieDeSuggestion splits them again.
    case 1: r.Repetition = s.SaufWeekEnd ? QStringLiteral("O") : QStringLiteral("J"); break;
    case 2: r.Repetition = QStringLiteral("S"); break;
    case 3: r.Repetition = QStringLiteral("A"); break;
    default: r.Repetition = QStringLiteral("L"); break;
    }
    if (s.Frequence < 3)
        r.DelaiMaximum = Temps(s.Maximum);
    else if (s.Frequence == 4)
        r.DelaiDemarrage = Temps(s.Delai);
    // One number holds both the window's kind and whether it is activated. Kind 1 without
    // activation gives 6, which reads back as kind 1, not activated. Kind 2 gives 3 either way.
    switch (s.Fenetre) {
    case 0: r.Fenetre = s.Activee ? 1 : 4; break;
    case 1: r.Fenetre = s.Activee ? 2 : 6; break;
    case 2: r.Fenetre = 3; break;
    default: r.Fenetre = 1; break;
    }
    return r;
}

// The inverse of SuggestionDeSaisie, whose codes must be changed together with these. An unknown
// repetition reads as frequency 0, an unknown window number as kind 0.
TSaisieSuggestion SaisieDeSuggestion(const Suggestion &s)
{
    TSaisieSuggestion r;
    r.Programme = s.Programme;
    r.Parametres = s.Parametres;
    r.Description = s.Description;
    if (s.Repetition == QLatin1String("J") || s.Repetition == QLatin1String("O")) {
        r.Frequence = 1;
        r.SaufWeekEnd = s.Repetition == QLatin1String("O");
    } else if (s.Repetition == QLatin1String("S")) {
        r.Frequence = 2;
    } else if (s.Repetition == QLatin1String("L")) {
        r.Frequence = 4;
    } else if (s.Repetition == QLatin1String("A")) {
        r.Frequence = 3;
    } else {
        r.Frequence = 0;
    }
    if (r.Frequence < 3)
        r.Maximum = SansZero(s.DelaiMaximum, QStringLiteral("hh:mm"));
    else if (r.Frequence == 4)
        // Seconds are shown when there are some: saving again must not lose them.
        r.Delai = SansZero(s.DelaiDemarrage, s.DelaiDemarrage.second() ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
    switch (s.Fenetre) {
    case 2:
    case 6: r.Fenetre = 1; break;
    case 3: r.Fenetre = 2; break;
    default: r.Fenetre = 0; break;
    }
    // Codes 4 and 6 alone mean not activated, so 3 reads back as activated whatever was entered.
    r.Activee = s.Fenetre != 4 && s.Fenetre != 6;
    return r;
}

// Replaces row `r` when it lies from 1 to the last row, and otherwise appends. With 3 rows in the
// table, 2 is replaced, while 0 or 3 adds a row and returns 3. The caller needs the result to know
// where the entry went.
int SuggestionEnregistre(int r, const TSaisieSuggestion &s)
{
    if (r < 1 || r >= TableSuggestions.size()) {
        TableSuggestions.append(Suggestion());
        r = int(TableSuggestions.size()) - 1;
    }
    TableSuggestions[r] = SuggestionDeSaisie(s);
    return r;
}

// An index outside the table, or row 0, is ignored. The rows after the removed one move down by
// one, so indexes kept elsewhere change: after removing row 2, the former row 3 is row 2.
void SuggestionRetire(int r)
{
    if (r < 1 || r >= TableSuggestions.size())
        return;
    TableSuggestions.remove(r);
}
}
