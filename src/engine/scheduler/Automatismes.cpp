// The scheduled actions' table, its save with the box, the window's save and deletion, the log, the wait.
#include "Automatismes.h"
#include "AutomatismesFichiers.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "platform/Horloge.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"

namespace Noyau {
// Both tables start with the unused row 0 alone, so a size of 1 means empty and real rows run from
// 1 to size - 1.
QVector<Automatisme> TableAutomatismes(1);
QVector<Suggestion> TableSuggestions(1);

const QVector<Automatisme> &AutomatismesTable() { return TableAutomatismes; }
const QVector<Suggestion> &SuggestionsTable() { return TableSuggestions; }

bool AutomatismesSauve()
{
    QString erreur;
    if (AutomatismesEcrit(&erreur))
        return true;
    Noyau::FichierErreur(QStringLiteral("Je ne peux pas enregistrer les automatismes "), AutomatismesFichier(), erreur);
    return false;
}

int AutomatismeEnregistre(int rangee, const Automatisme &a)
{
    // With a table of size 3, rows 1 and 2 are replaced in place, while 0, -1 or 3 appends and
    // gives back 3.
    if (rangee < 1 || rangee >= TableAutomatismes.size()) {
        TableAutomatismes.append(a);
        rangee = int(TableAutomatismes.size()) - 1;
    } else {
        TableAutomatismes[rangee] = a;
    }
    // The result is dropped: after a failed write the row stays in memory and its number is still
    // returned.
    AutomatismesSauve();
    return rangee;
}

void AutomatismeEfface(int rangee)
{
    if (rangee < 1 || rangee >= TableAutomatismes.size())
        return;
    // Emptied rather than removed, so later rows keep their numbers; AutomatismesTexte skips a
    // blank Programme, which takes the action out of the file.
    TableAutomatismes[rangee].Programme.clear();
    TableAutomatismes[rangee].Actif = false;
    AutomatismesSauve();
}

// Joined as they stand, so DossierProgramme must already end with a separator.
QString JournalFichier() { return Session.DossierProgramme + Plateforme::NomProgramme() + kExtensionJournal; }

void JournalEcrit(const QString &texte, const QString &commande)
{
    QString entree = Plateforme::Maintenant().toString(QStringLiteral("dd.MM.yy hh:mm")) + QLatin1Char(' ') + texte;
    if (!commande.isEmpty())
        entree += QStringLiteral(" : ") + commande;
    // Nothing reads the log: an entry that cannot be written must not stop what goes on.
    QString erreur;
    if (!Plateforme::FichierAjoute(JournalFichier(), entree + Plateforme::CRLF, &erreur))
        qWarning("Journal %s : %s", qPrintable(JournalFichier()), qPrintable(erreur));
}

Plateforme::Lancement ProgrammeAttend(const QString &commande, qint16 fenetre)
{
    return Plateforme::ProgrammeExecute(commande, fenetre);
}
}
