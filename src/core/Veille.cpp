#include "Veille.h"
#include "Session.h"
#include "Utilitaires.h"

namespace Noyau {
TEtatMessagerie EtatMessagerie;

void MessagerieVerifie()
{
    qint16 s;
    if (Session.DossierMessagerie == QLatin1String("-"))
        s = 1;
    else if (Utilitaires::FichierExiste(Session.DossierMessagerie + QStringLiteral("Utilisateurs.dat")))
        s = 2;
    else
        s = 3;
    MessagerieStatut(s);
}

void MessagerieStatut(qint16 nouveau)
{
    // The transitions come with the mailbox engine.
    switch (nouveau) {
    case 1: EtatMessagerie.DossierUtilise = QStringLiteral("-"); break;
    case 2: EtatMessagerie.DossierUtilise = Session.DossierMessagerie; break;
    case 3: EtatMessagerie.DossierUtilise = Session.DossierProgramme; break;
    default: break;
    }
    EtatMessagerie.Statut = nouveau;
}

qint16 MessagerieEtat()
{
    MessagerieVerifie();
    return EtatMessagerie.Statut;
}

QString MessagerieDossier() { return EtatMessagerie.DossierUtilise; }

void ChronoTick() {}
}
