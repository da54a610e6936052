// The start-up sequence: one copy, the splash, identification and settings, the main window.
#include "Lancement.h"
#include "Agenda.h"
#include "Automatismes.h"
#include "Boites.h"
#include "Demarrage.h"
#include "F_Init.h"
#include "F_Main.h"
#include "F_Messagerie.h"
#include "MiseAJour.h"
#include "Session.h"
#include "Systeme.h"
#include "Polices.h"
#include "Veille.h"

#include <QApplication>
#include <QListWidget>
#include <memory>

using Plateforme::Icone;

namespace Noyau {
namespace {
std::unique_ptr<Plateforme::InstanceUnique> g_garde;

// The task was ended from outside while starting: nothing more is asked nor recorded.
bool Fin() { return Plateforme::FinDeSessionDemandee(); }

void PremierPlan()
{
    if (!FMainChargee())
        return;
    F_Main *f = FMain();
    f->showNormal();
    f->raise();
    f->activateWindow();
}

}

Plateforme::InstanceUnique *Garde() { return g_garde.get(); }

bool InstanceUnique(std::optional<bool> avertir)
{
    g_garde = std::make_unique<Plateforme::InstanceUnique>(Plateforme::NomLogon(), Plateforme::DossierProgrammeSysteme());
    if (g_garde->Premiere()) {
        QObject::connect(g_garde.get(), &Plateforme::InstanceUnique::AuPremierPlan, [] { PremierPlan(); });
        return true;
    }
    const QString titre = Plateforme::NomProgramme();
    if (avertir.value_or(true))
        Plateforme::Message(Icone::Critique, titre, QStringLiteral("Ce programme est déjà en exécution."));
    g_garde->DemandeAuPremier();
    g_garde.reset();
    return false;
}

bool Main()
{
    // From the first moment: ended during a question, the program ends.
    FinDeSessionEcoute();
    if (!InstanceUnique(false))
        return false;
    // Before the first box or window.
    Plateforme::PolicesAttend();
    if (!MiseAJourVerifie(g_garde->Verrou()))
        return false;
    auto splash = std::make_unique<F_Init>();
    splash->show();
    QApplication::processEvents();
    if (Fin())
        return false;

    if (!SessionOuvre())
        return false;

    // The first start: the mailbox dialog, when the user wants one.
    if (Session.DossierMessagerie.isEmpty()) {
        const bool oui = MessageriePropose();
        const QString tag = oui && !Fin() ? MessagerieDialogue() : QString();
        if (Fin())
            return false;
        if (!oui || tag == QStringLiteral("Annulé"))
            MessagerieRenonce();
    }

    if (DossierDefini(Session.DossierMessagerie))
        Identification();
    if (Fin())
        return false;

    UtilisateurEnregistre();
    AgendaCharge();
    AutomatismesCharge();
    // The first check fills the message list of the main window, loaded first.
    F_Main *f = FMain();
    MessagerieVerifie();
    if (Fin())
        return false;
    if (f->MessagesAucun())
        f->showMinimized();
    else
        f->show();
    DemarrageTermine();
    DemarrageAutomatique();
    if (Fin())
        return false;
    SuggestionsCharge();
    splash.reset();
    return true;
}
}
