// The uninstall: the two confirmations, the walk of the machine's users, what each left, the settings.
#include "Desinstallation.h"
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Ical.h"
#include "engine/common/Reglages.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Utilisateurs.h"
#include "platform/Arbre.h"
#include "platform/Boites.h"
#include "platform/Installation.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"

using namespace Plateforme;
using namespace Noyau;
using Plateforme::Icone;

namespace Noyau {
namespace {
// Asks twice before an uninstall, then removes what the program keeps for its recorded users. The
// walk reads each numbered entry from the machine's settings, checks the two names in it, and
// builds from them the paths to delete under Session.DossierProgramme. The settings go only after
// the walk, since they hold the list being walked.
const QString kTitre = QStringLiteral("Désinstallation de KORVANI");
const QString L2 = Plateforme::CRLF + Plateforme::CRLF;

bool Oui(Icone icone, const QString &texte)
{
    // Any answer other than Yes counts as a refusal.
    return Plateforme::Message(icone, kTitre, texte, Plateforme::Boutons::OuiNon) == Plateforme::Reponse::Oui;
}

// A user recorded by a start of the program, as he must be to name his own files.
bool EntreeSure(const QString &initiales, const QString &logon)
{
    // Empty names pass, as the caller skips the deletions that would use them; one bad name
    // refuses the whole entry.
    if (!initiales.isEmpty() && !InitialesLisibles(initiales))
        return false;
    return logon.isEmpty() || NomSur(logon);
}
}

bool DesinstallationConfirmee()
{
    // A refusal here returns at once, and the second box is not shown.
    if (!Oui(Icone::Exclamation,
             QStringLiteral("Attention !") + L2 +
                 QStringLiteral("Vous êtes sur le point de désinstaller ce programme. Ceci en supprimera toute trace sur votre "
                                "ordinateur.") +
                 L2 + QStringLiteral("VOULEZ-VOUS VRAIMENT SUPPRIMER CE PROGRAMME ?")))
        return false;
    return Oui(Icone::Critique, QStringLiteral("Attention !") + L2 +
                                    QStringLiteral("La désinstallation n'a pas de fonction \"Annnuler\" !") + L2 +
                                    QStringLiteral("VOULEZ-VOUS VRAIMENT DÉTRUIRE TOUTE TRACE DU PROGRAMME KORVANI SUR VOTRE "
                                                   "ORDINATEUR ?") +
                                    L2 + QStringLiteral("(Ceci est la dernière demande de confirmation !)"));
}

// Does not ask the two questions itself: the caller has to get true from DesinstallationConfirmee
// first.
void DesinstallationEffectue()
{
    // Names are appended directly to this path, so it must end with a separator.
    const QString p = Session.DossierProgramme;
    // Numbers must follow on from 1, as the first empty entry ends the walk: with 1 and 2 filled
    // and 3 empty, it stops at n = 3.
    for (int n = 1;; ++n) {
        QString entree = ParametreLit(QStringLiteral("Utilisateur ") + QString::number(n), QString(), true);
        if (entree.isEmpty())
            break;
        // Each call takes the next field off entree, so the order matters: initials first, then
        // the logon name.
        QString initiales = ChampExtrait(entree);
        const QString logon = ChampExtrait(entree);
        // "-": a user who gave up the mailbox, with no folder of his own.
        if (initiales == kAucun)
            initiales.clear();
        // Comes after "-" has been cleared, so a user without a mailbox still has his agenda files
        // removed. A refused entry is skipped without ending the walk.
        if (!EntreeSure(initiales, logon))
            continue;
        // With empty initials the path would be p alone, the whole program folder. Answering No
        // keeps the user's folder, but his agenda files below are still deleted.
        if (!initiales.isEmpty() &&
            Plateforme::Question(QStringLiteral("Désinstallation"),
                                 QStringLiteral("Destruction du dossier \"") + p + initiales + QStringLiteral("\" ?")))
            Plateforme::DossierDetruit(p + initiales);
        if (!logon.isEmpty()) {
            FichierEfface(p + logon + kExtensionAgenda);
            // The agenda's copy for other calendars, beside it.
            FichierEfface(p + logon + kExtensionIcal);
        }
    }
    FichierEfface(p + kFichierUtilisateurs);

    const QString nom = Plateforme::NomProgramme();
    // Must stay after the loop, which reads the "Utilisateur" entries from the machine-wide
    // settings.
    Plateforme::RegistreDetruit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, nom);
    Plateforme::RegistreDetruit(Plateforme::Racine::Machine, QStringLiteral("Software\\TAV Soft"), nom);
    Plateforme::RegistreDetruit(Plateforme::Racine::Utilisateur, QStringLiteral("Software\\TAV Soft"), nom);

    // The program folder itself is not deleted here; the box names it for the user to remove.
    QString texte = QStringLiteral("La désinstallation de Korvani est terminée.") + L2 +
                    QStringLiteral("Je vous laisse le soin de supprimer le dossier \"") + p + QStringLiteral("\".");
    // An installed program is the system's to remove.
    if (Plateforme::ProgrammeInstalle())
        texte += L2 + Plateforme::RetraitProgramme();
    Plateforme::Message(Icone::Information, QStringLiteral("Désinstallation terminée."), texte);
}
}
