// The sentences that name the system, on Linux and the other Unix systems: the user's session and
// the computer's settings, where Windows names itself and its registry.
#include "Libelles.h"

namespace Plateforme {
QString LibelleSysteme(Libelle l)
{
    switch (l) {
    case Libelle::DemarrageQuestion:
        return QStringLiteral("Désirez-vous que ce programme soit lancé automatiquement à chaque ouverture de session ?");
    case Libelle::IdentificationRaison:
        return QStringLiteral("Pour ce faire, vous devez vous identifier lors de l'ouverture de la session, ce que vous n'avez "
                              "pas fait.");
    case Libelle::ArretSession:
        return QStringLiteral("A chaque fermeture de la session");
    case Libelle::ArretSessionAide:
        return QStringLiteral("Exécution à chaque fermeture de la session, avant la fin du programme.");
    case Libelle::LancementSession:
        return QStringLiteral("A chaque ouverture de la session après un délai de");
    case Libelle::ReglagesMemorises:
        return QStringLiteral("Ceci est mémorisé dans les réglages de votre ordinateur.");
    case Libelle::NomReserveRefus:
        // The mailbox's folders are shared with the office's Windows machines, which cannot open it.
        return QStringLiteral(" est un nom de fichier réservé : choisissez d'autres initiales !");
    }
    return QString();
}
}
