// The sentences that name the system, on Windows.
#include "Libelles.h"

namespace Plateforme {
// Gives the fixed French sentence for each value of Libelle, worded for Windows, without keeping
// any state.
QString LibelleSysteme(Libelle l)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a value added without its sentence.
    switch (l) {
    case Libelle::DemarrageQuestion:
        return QStringLiteral("Désirez-vous que ce programme soit lancé automatiquement à chaque démarrage de Windows ?");
    case Libelle::IdentificationRaison:
        return QStringLiteral("Pour ce faire, vous devez vous identifier lors du lancement de la session Windows, ce que vous "
                              "n'avez pas fait.");
    case Libelle::ArretSession:
        return QStringLiteral("A chaque arrêt de Windows");
    case Libelle::ArretSessionAide:
        return QStringLiteral("Exécution à chaque arrêt de Windows, avant la fin du programme.");
    case Libelle::LancementSession:
        return QStringLiteral("A chaque lancement de Windows après un délai de");
    case Libelle::ReglagesMemorises:
        return QStringLiteral("Ceci est mémorisé dans la base de registres votre ordinateur.");
    // The leading space matters: the text is joined after the quoted initials.
    case Libelle::NomReserveRefus:
        return QStringLiteral(" est un nom réservé de Windows : choisissez d'autres initiales !");
    }
    // Reached only by a value that matches no case; the caller then gets a null string.
    return QString();
}
}
