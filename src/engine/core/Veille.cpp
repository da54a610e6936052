// The mailbox status and the engine's part of the 10-second tick.
#include "Veille.h"
#include "engine/admin/Passerelle.h"
#include "engine/agenda/Agenda.h"
#include "engine/mailbox/Envoi.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "engine/scheduler/Automatismes.h"
#include "Moteur.h"
#include "platform/Systeme.h"
#include "Session.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace Noyau {
TEtatMessagerie EtatMessagerie;
int CompteurVeille = 0;

namespace {
void VersAucune() { EtatMessagerie.DossierUtilise = kAucun; }

// `annuaire`: the mailbox's directory file, looked at once for the whole change.
void VersOperationnelle(StatutMessagerie ancien, const QFileInfo &annuaire)
{
    EtatMessagerie.DossierUtilise = Session.DossierMessagerie;
    // Another user rewrote the directory.
    const bool relu = annuaire.lastModified() != EtatMessagerie.DateUtilisateurs;
    if (relu)
        UtilisateursCharge();
    if (ancien == StatutMessagerie::Operationnelle)
        return;
    Q_EMIT moteur().StatutQuitte(ancien, StatutMessagerie::Operationnelle);
    switch (ancien) {
    case StatutMessagerie::Inconnu:
        // The program's own folders were cleaned at start (RestesRetire), before the mailbox was known.
        TemporairesNettoie(PasserelleDossier());
        DestructionsTraite();
        EnvoisVide();
        MessagesCharge();
        break;
    case StatutMessagerie::Desactivee:
        MessagesCharge();
        break;
    case StatutMessagerie::Locale:
        TemporairesLocauxNettoie();
        TemporairesNettoie(PasserelleDossier());
        DestructionsTraite();
        EnvoisVide();
        MessagesRecoit();
        // Back from local mode the directory is read again, once: not when it was just read above.
        if (!relu)
            UtilisateursCharge();
        Plateforme::Bip();
        break;
    case StatutMessagerie::Operationnelle:
        break;
    }
}

void VersLocale(StatutMessagerie ancien)
{
    EtatMessagerie.DossierUtilise = Session.DossierProgramme;
    if (ancien == StatutMessagerie::Locale)
        return;
    Q_EMIT moteur().StatutQuitte(ancien, StatutMessagerie::Locale);
    MessagesCharge();
}

void Passe(StatutMessagerie nouveau, const QFileInfo &annuaire)
{
    const StatutMessagerie ancien = EtatMessagerie.Statut;
    switch (nouveau) {
    case StatutMessagerie::Inconnu: return;
    case StatutMessagerie::Desactivee:
        VersAucune();
        if (ancien != StatutMessagerie::Desactivee)
            Q_EMIT moteur().StatutQuitte(ancien, nouveau);
        break;
    case StatutMessagerie::Operationnelle: VersOperationnelle(ancien, annuaire); break;
    case StatutMessagerie::Locale: VersLocale(ancien); break;
    }
    EtatMessagerie.Statut = nouveau;
    if (nouveau != ancien) {
        Q_EMIT moteur().StatutChange(ancien, nouveau);
        // Losing the mailbox is heard, once its banner shows.
        if (ancien == StatutMessagerie::Operationnelle && nouveau == StatutMessagerie::Locale)
            Plateforme::Bip();
    }
}
}

void MessagerieVerifie()
{
    // A box shown during a change of status lets the timer tick: the change is not made again
    // inside itself (the flush, the deletions, their boxes twice); the next poll looks again.
    static bool enCours = false;
    if (enCours)
        return;
    const QScopedValueRollback<bool> garde(enCours, true);
    if (SansMessagerie()) {
        Passe(StatutMessagerie::Desactivee, QFileInfo());
        return;
    }
    // One look at the directory says both whether it is there and whether it was rewritten.
    const QFileInfo annuaire(Session.DossierMessagerie + kFichierUtilisateurs);
    Passe(annuaire.exists() && !annuaire.isDir() ? StatutMessagerie::Operationnelle : StatutMessagerie::Locale, annuaire);
}

StatutMessagerie MessagerieEtat()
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
