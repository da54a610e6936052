// The mailbox status and the engine's part of the 10-second tick.
#include "Veille.h"
#include "Agenda.h"
#include "Automatismes.h"
#include "Envoi.h"
#include "Moteur.h"
#include "Reception.h"
#include "Session.h"
#include "Systeme.h"
#include "Utilisateurs.h"
#include "Utilitaires.h"

#include <QFileInfo>

namespace Noyau {
TEtatMessagerie EtatMessagerie;
int CompteurVeille = 0;

namespace {
const QString kAnnuaire = QStringLiteral("Utilisateurs.dat");

void VersAucune() { EtatMessagerie.DossierUtilise = QStringLiteral("-"); }

void VersOperationnelle(qint16 ancien)
{
    EtatMessagerie.DossierUtilise = Session.DossierMessagerie;
    // Another user rewrote the directory.
    if (QFileInfo(Session.DossierMessagerie + kAnnuaire).lastModified() != EtatMessagerie.DateUtilisateurs)
        UtilisateursCharge();
    if (ancien == 2)
        return;
    Q_EMIT moteur().StatutQuitte(ancien, 2);
    switch (ancien) {
    case 0:
        TemporairesNettoie();
        DestructionsTraite();
        EnvoisVide();
        MessagesCharge();
        break;
    case 1:
        MessagesCharge();
        break;
    case 3:
        TemporairesNettoie();
        DestructionsTraite();
        EnvoisVide();
        MessagesRecoit();
        UtilisateursCharge();
        Plateforme::Bip();
        break;
    default:
        break;
    }
}

void VersLocale(qint16 ancien)
{
    EtatMessagerie.DossierUtilise = Session.DossierProgramme;
    if (ancien == 3)
        return;
    Q_EMIT moteur().StatutQuitte(ancien, 3);
    MessagesCharge();
}
}

void MessagerieVerifie()
{
    qint16 s;
    if (Session.DossierMessagerie == QLatin1String("-"))
        s = 1;
    else if (Utilitaires::FichierExiste(Session.DossierMessagerie + kAnnuaire))
        s = 2;
    else
        s = 3;
    MessagerieStatut(s);
}

void MessagerieStatut(qint16 nouveau)
{
    if (nouveau < 1 || nouveau > 3)
        return;
    const qint16 ancien = EtatMessagerie.Statut;
    switch (nouveau) {
    case 1:
        VersAucune();
        if (ancien != 1)
            Q_EMIT moteur().StatutQuitte(ancien, 1);
        break;
    case 2: VersOperationnelle(ancien); break;
    default: VersLocale(ancien); break;
    }
    EtatMessagerie.Statut = nouveau;
    if (nouveau != ancien) {
        Q_EMIT moteur().StatutChange(ancien, nouveau);
        // Losing the mailbox is heard, once its banner shows.
        if (ancien == 2 && nouveau == 3)
            Plateforme::Bip();
    }
}

qint16 MessagerieEtat()
{
    MessagerieVerifie();
    return EtatMessagerie.Statut;
}

QString MessagerieDossier() { return EtatMessagerie.DossierUtilise; }

void ChronoTick()
{
    AgendaSurveille();
    AutomatismesExecute();
    int n = CompteurVeille - 1;
    if (n <= 0) {
        MessagerieVerifie();
        MessagesRecoit();
        n = Session.DelaiVeille / 10;
    }
    CompteurVeille = n;
}
}
