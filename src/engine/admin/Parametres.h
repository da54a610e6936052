// The user's parameters as the parameters dialog shows and stores them: the poll delay in words, the
// print factor, what a new message does, the list order and the warning message.
#pragma once
#include <QString>

namespace Noyau {
struct TParametres
{
    qint16 DelaiVeille = 10;
    qint16 FacteurImpression = 150;
    bool AfficherNouveau = true;
    bool BeepNouveau = false;
    qint16 OrdreAffichage = 0;
    bool MessageExecution = false;
};

// What Session holds now (read from the settings at start-up by ReglagesCharge).
TParametres ParametresSession();
// Into Session and the user's settings, in the dialog's order; the poll countdown starts again
// from the new delay.
void ParametresEnregistre(const TParametres &p);
// "10 sec.", "1 min.", "1 min. 30 sec.", "60 min.".
QString DelaiEnMots(int secondes);
// "150%".
QString FacteurTexte(int pourcent);
}
