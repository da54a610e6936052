/*
 * Holds the session record the engine shares, answers from it whether a mailbox is set, and resets
 * the engine's global state.
 */
#include "Session.h"
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Calendrier.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "engine/scheduler/Automatismes.h"
#include "platform/Systeme.h"
#include "Veille.h"

namespace Noyau {
TSession Session;

// Not the opposite of SansMessagerie: an empty folder makes both false.
bool DossierDefini(const QString &dossier) { return !dossier.isEmpty() && dossier != kAucun; }

bool SansMessagerie() { return Session.DossierMessagerie == kAucun; }

QString NumeroVersion()
{
    return QStringLiteral("%1.%2.%3").arg(KORVANI_VERSION_MAJEURE).arg(KORVANI_VERSION_MINEURE).arg(KORVANI_VERSION_REVISION);
}

QString TitreVersion() { return QStringLiteral("(%1 v%2)").arg(Plateforme::NomProgramme(), NumeroVersion()); }

QString UtilisateurWindows() { return Plateforme::NomLogon(); }

void EtatReinitialise()
{
    Session = TSession();
    EtatMessagerie = TEtatMessagerie();
    AnnuaireVide();
    TableMessages = QVector<MessageRecu>(1);
    TableAgenda = QVector<RendezVous>(1);
    AgendaIllisibles.clear();
    // -1 means no appointment goes with the next message; 0 would pass the `>= 0` test in Remet.
    RendezVousEnvoi = -1;
    CurseurCalendrier = TCurseurCalendrier();
    TableAutomatismes = QVector<Automatisme>(1);
    TableSuggestions = QVector<Suggestion>(1);
    // The first ChronoTick computes 0 - 1 = -1 and so polls at once.
    CompteurVeille = 0;
}
}
