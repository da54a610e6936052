// The end of the session: the scheduled actions of the shutdown kind.
#include "FinDeSession.h"
#include "Automatismes.h"
#include "Horloge.h"

#include <exception>

namespace Noyau {
void AutomatismesDeFin()
{
    bool reussite = false;
    for (int i = 1; i < TableAutomatismes.size(); ++i) {
        const Automatisme a = TableAutomatismes.at(i);
        if (a.Repetition != QLatin1String("A") || !a.Actif)
            continue;
        const QString commande = a.Programme + QLatin1Char(' ') + a.Parametres;
        // Starting a program still throws when it fails (the scheduler's own rule to come): caught here.
        try {
            ProgrammeAttend(commande, a.Fenetre);
            TableAutomatismes[i].DerniereExecution = Plateforme::Maintenant();
            reussite = true;
        } catch (const std::exception &err) {
            JournalEcrit(QString::fromUtf8(err.what()), QStringLiteral("Shell (\"") + commande + QStringLiteral("\", ") +
                                                            QString::number(a.Fenetre) + QLatin1Char(')'));
        }
    }
    if (reussite)
        AutomatismesSauve();
}
}
