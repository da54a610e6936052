// The start-up sequence: one copy, the splash, identification and settings, the main window.
#include "Lancement.h"
#include "engine/admin/MiseAJour.h"
#include "engine/agenda/Agenda.h"
#include "engine/core/Demarrage.h"
#include "engine/core/Restes.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/scheduler/Automatismes.h"
#include "F_Init.h"
#include "F_Main.h"
#include "platform/Boites.h"
#include "platform/Polices.h"
#include "platform/Systeme.h"
#include "ui/mailbox/F_Messagerie.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QListWidget>
#include <memory>

using namespace Noyau;
using namespace Plateforme;

using Plateforme::Icone;

namespace Fenetres {
namespace {
std::unique_ptr<Plateforme::InstanceUnique> g_garde;
// How long a later copy waits for the copy before it to answer, or to give its lock back.
constexpr int kAttenteVerrouMs = 5000;
const QString L2 = QStringLiteral("\r\n\r\n");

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
    using Issue = Plateforme::InstanceUnique::Issue;
    g_garde = std::make_unique<Plateforme::InstanceUnique>(Plateforme::DossierProgrammeSysteme());
    const QString titre = Plateforme::NomProgramme();
    // A copy that is ending, or still starting, or the updater at work: asked again for a while.
    QDeadlineTimer fin(kAttenteVerrouMs);
    Issue issue;
    while ((issue = g_garde->Prend()) == Issue::Occupee) {
        if (g_garde->DemandeAuPremier()) {
            if (avertir.value_or(true))
                Plateforme::Message(Icone::Critique, titre, QStringLiteral("Ce programme est déjà en exécution."));
            g_garde.reset();
            return false;
        }
        if (fin.hasExpired())
            break;
        QThread::msleep(250);
    }
    if (issue == Issue::Premiere) {
        QObject::connect(g_garde.get(), &Plateforme::InstanceUnique::AuPremierPlan, [] { PremierPlan(); });
        return true;
    }
    if (issue == Issue::Impossible) {
        // Nothing of another's may keep the user from his program: it starts, told of the risk.
        Plateforme::Message(Icone::Exclamation, titre,
                            QStringLiteral("Je ne peux pas vérifier qu'une seule copie de ce programme fonctionne : ") +
                                g_garde->Raison() + QStringLiteral(".") + L2 +
                                QStringLiteral("Ne le lancez pas deux fois."));
        return true;
    }
    const QString qui = g_garde->Detenteur();
    Plateforme::Message(Icone::Critique, titre,
                        QStringLiteral("Je ne peux pas démarrer : le verrou \"") + QDir::toNativeSeparators(g_garde->Verrou()) +
                            QStringLiteral("\" est tenu par un programme") +
                            (qui.isEmpty() ? QString() : QStringLiteral(" (") + qui + QLatin1Char(')')) +
                            QStringLiteral(" qui ne répond pas comme une copie de ") + titre + QStringLiteral(".") + L2 +
                            QStringLiteral("Si une mise à jour est en cours, relancez le programme dans un moment."));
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
    RestesRetire();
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
