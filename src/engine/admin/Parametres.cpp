// The parameters dialog's values: read from Session, stored in Session and the user's settings, told in words.
#include "Parametres.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"

using namespace Plateforme;
using namespace Noyau;

namespace Noyau {
namespace {
// The form in which a yes-or-no parameter is stored: these words are written to the settings, not
// 0 or 1.
QString OuiNon(bool v) { return v ? QStringLiteral("Oui") : QStringLiteral("Non"); }
}

// Returns a copy, so a dialog can change it freely; Session keeps its values until
// ParametresEnregistre is called.
TParametres ParametresSession()
{
    TParametres p;
    p.DelaiVeille = Session.DelaiVeille;
    p.FacteurImpression = Session.FacteurImpression;
    p.AfficherNouveau = Session.AfficherNouveau;
    p.BeepNouveau = Session.BeepNouveau;
    p.OrdreAffichage = Session.OrdreAffichage;
    p.MessageExecution = Session.MessageExecution;
    return p;
}

// Each value goes to Session for the current run and to the settings for the next ones. The
// countdown set at the end is the delay in whole tens: 90 gives 9, and so does 95.
void ParametresEnregistre(const TParametres &p)
{
    Session.DelaiVeille = p.DelaiVeille;
    ReglageEcrit(QStringLiteral("Délai de veille"), int(p.DelaiVeille));
    Session.FacteurImpression = p.FacteurImpression;
    ReglageEcrit(QStringLiteral("FacteurImpression"), int(p.FacteurImpression));
    Session.AfficherNouveau = p.AfficherNouveau;
    ReglageEcrit(QStringLiteral("Afficher nouveau message"), OuiNon(p.AfficherNouveau));
    Session.BeepNouveau = p.BeepNouveau;
    ReglageEcrit(QStringLiteral("Beep nouveau message"), OuiNon(p.BeepNouveau));
    Session.OrdreAffichage = p.OrdreAffichage;
    ReglageEcrit(QStringLiteral("Ordre affichage"), int(p.OrdreAffichage));
    Session.MessageExecution = p.MessageExecution;
    ReglageEcrit(QStringLiteral("MessageExécution"), OuiNon(p.MessageExecution));
    // The next poll comes after the new delay, counted from now.
    CompteurVeille = p.DelaiVeille / 10;
}

// Splits the delay by 60 and leaves out a part that is zero: 90 gives "1 min." and " 30 sec.", 120
// gives "2 min.", 45 gives "45 sec.". A delay of 0 gives an empty text.
QString DelaiEnMots(int secondes)
{
    const QString minutes = secondes < 60 ? QString() : QString::number(secondes / 60) + QStringLiteral(" min.");
    QString reste;
    // The space belongs to the seconds and is added only after minutes, so neither part stands
    // with a stray blank.
    if (secondes % 60 != 0)
        reste = (minutes.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(secondes % 60) + QStringLiteral(" sec.");
    return minutes + reste;
}

QString FacteurTexte(int pourcent) { return QString::number(pourcent) + QLatin1Char('%'); }
}
