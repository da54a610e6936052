// The end of the session: the scheduled actions of the shutdown kind.
#include "FinDeSession.h"
#include "engine/scheduler/Automatismes.h"
#include "platform/Horloge.h"

namespace Noyau {
void AutomatismesDeFin()
{
    bool reussite = false;
    // Element 0 is the filler that EtatReinitialise leaves in the table, so a table of size 1 runs
    // nothing.
    for (int i = 1; i < TableAutomatismes.size(); ++i) {
        const Automatisme a = TableAutomatismes.at(i);
        if (a.Repetition != QLatin1String("A") || !a.Actif)
            continue;
        const QString commande = a.Programme + QLatin1Char(' ') + a.Parametres;
        const Plateforme::Lancement l = ProgrammeAttend(commande, a.Fenetre);
        if (l.Reussi) {
            // `a` is a copy: the date goes into the table itself, or it would be lost.
            TableAutomatismes[i].DerniereExecution = Plateforme::Maintenant();
            reussite = true;
        } else {
            JournalEcrit(l.Erreur, QStringLiteral("Shell (\"") + commande + QStringLiteral("\", ") + QString::number(a.Fenetre) +
                                       QLatin1Char(')'));
        }
    }
    // One write after the loop covers the whole run; a failed start neither stops the loop nor
    // causes a write by itself.
    if (reussite)
        AutomatismesSauve();
}
}
