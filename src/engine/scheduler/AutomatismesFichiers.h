// The two "Automatismes.dat" files (the user's scheduled actions, the mailbox's suggested functions):
// each reader beside its writer, and the line the scheduler's list shows for an action.
#pragma once
#include "Automatismes.h"

#include <QStringList>

namespace Noyau {
// The name of both files.
inline const QString kFichierAutomatismes = QStringLiteral("Automatismes.dat");
// The user's file: program folder + "Automatismes.dat"; the suggestions: mailbox folder + the same name.
QString AutomatismesFichier();
QString SuggestionsFichier();

// One action as a line of the user's file (ten fields, no line end), and back. A due date or time
// that cannot be read makes the action inactive, its other fields kept: it is listed, it never
// runs on a guess, and the user can give it a date again.
QString AutomatismeLigne(const Automatisme &a);
Automatisme AutomatismeLit(QString ligne);
// The whole file for rows 1 on, rows whose target is blank left out, each line ended by CR LF.
QString AutomatismesTexte();
// TableAutomatismes anew from the lines of a file; blank lines and lines beginning with "[" are skipped.
void AutomatismesLignesLit(const QStringList &lignes);
// Writes TableAutomatismes whole through the safe rewrite, with no box; false with the reason.
bool AutomatismesEcrit(QString *erreur = nullptr);

// One suggestion as a line of the mailbox's file (seven fields, the limit before the start delay), and back.
QString SuggestionLigne(const Suggestion &s);
Suggestion SuggestionLit(QString ligne);
// Every row from 1, none left out, each line ended by CR LF.
QString SuggestionsTexte();
// TableSuggestions anew: every line, an empty one too, is a suggestion.
void SuggestionsLignesLit(const QStringList &lignes);
bool SuggestionsEcrit(QString *erreur = nullptr);
// Writes TableSuggestions to the mailbox's file; false, after the error box, when it cannot be done
// (the table stays as it is). The advanced dialog calls it when its suggestions have changed.
bool AutosEnregistrer();

// The line of the scheduler's list for a row of TableAutomatismes; empty for a row that does not exist.
QString AutomatismeDecrit(qint16 rangee);

// What a target is, by its form: a message when it begins with a double quote, a sound when it
// ends with ".WAV" or ".MID" (case ignored), a program otherwise.
enum class GenreCible { Message, Son, Programme };
GenreCible CibleGenre(const QString &programme);
}
