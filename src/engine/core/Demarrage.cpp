// Start-up: the user's settings, his initials, his record on this machine, the start with the session.
#include "Demarrage.h"
#include "engine/common/Reglages.h"
#include "engine/common/Utilitaires.h"
#include "engine/mailbox/Messagerie.h"
#include "engine/mailbox/Utilisateurs.h"
#include "platform/Boites.h"
#include "platform/Horloge.h"
#include "platform/Installation.h"
#include "platform/Libelles.h"
#include "platform/Systeme.h"
#include "Session.h"
#include "Veille.h"

#include <QDir>

#include <algorithm>

using namespace Plateforme;
using namespace Noyau;
using Plateforme::Icone;

namespace Noyau {
namespace {
// Ends a paragraph of a box's text and leaves one blank line after it.
const QString L2 = QStringLiteral("\r\n\r\n");

// The task was ended from outside while starting: nothing more is asked nor recorded.
bool Fin() { return Plateforme::FinDeSessionDemandee(); }
}

void Identification()
{
    EtatMessagerie.DossierUtilise = FichierExiste(Session.DossierMessagerie + kFichierUtilisateurs)
                                        ? Session.DossierMessagerie
                                        : Session.DossierProgramme;
    UtilisateursCharge();
    // A mailbox directory that cannot be read makes no registered user a new one: the local copy
    // knows him, as when the mailbox is away.
    if (Session.Initiales.isEmpty() && UtilisateursIllisible() &&
        EtatMessagerie.DossierUtilise != Session.DossierProgramme) {
        const QString messagerie = EtatMessagerie.DossierUtilise;
        EtatMessagerie.DossierUtilise = Session.DossierProgramme;
        UtilisateursCharge();
        // Someone new after all: he registers in the mailbox, which refuses to replace what it could not read.
        if (Session.Initiales.isEmpty()) {
            EtatMessagerie.DossierUtilise = messagerie;
            UtilisateursCharge();
        }
    }
    if (!Session.Initiales.isEmpty())
        return;
    QString invite = QStringLiteral("Bonjour ") + Session.NomUtilisateur + QStringLiteral(" !") + L2 +
                     QStringLiteral("Cet ordinateur est configuré pour pouvoir utiliser une messagerie, mais je n'ai "
                                    "pas le plaisir de vous compter parmis ses abonnés.");
    QString saisie;
    while (Session.Initiales.isEmpty()) {
        const auto r = Plateforme::boites().Saisie(
            Plateforme::NomProgramme(), invite + L2 + QStringLiteral("Veuillez m'indiquer vos initiales svp :"), saisie);
        if (Fin())
            return;
        // Blanks around them are no part of the initials, as in the mailbox dialog.
        saisie = r.value_or(QString()).trimmed();
        if (!saisie.isEmpty()) {
            // The initials name the user's inbox folder: the dialog's rule holds here too.
            if (const QString refus = InitialesRefus(saisie); !refus.isEmpty()) {
                invite = refus;
                continue;
            }
            const int row = TableCherche(TableUtilisateurs, saisie.toUpper(), true);
            Abonne &ligne = TableUtilisateurs[row];
            if (!ligne.Initiales.isEmpty()) {
                invite = QStringLiteral("Ces initiales sont déjà prises par ") + ligne.Nom + QStringLiteral(" !");
                continue;
            }
            ligne = Abonne{ligne.Cle, saisie, Session.NomUtilisateur, -1, QString()};
            UtilisateursSauve();
            Session.Initiales = saisie;
            continue;
        }
        const bool renonce =
            Plateforme::Question(QStringLiteral("Attention"), QStringLiteral("Vous n'avez pas indiqué vos initiales !") + L2 +
                                                                  QStringLiteral("Désirez-vous RENONCER à la messagerie ?"));
        if (Fin())
            return;
        if (renonce) {
            Session.Initiales = kAucun;
            Session.DossierMessagerie = kAucun;
        } else {
            invite = QStringLiteral("Ne soyez pas timide : j'ai besoin de connaître vos initiales pour faire "
                                    "fonctionner la messagerie !");
        }
    }
}

// Writes two entries: the user's name with the day of his first start, then a numbered line with
// his initials and name. The initials are taken as they stand, so Identification has to come
// before.
void UtilisateurEnregistre()
{
    // The entry under his name marks a user already recorded. His numbered line is then left as it
    // is, even if his initials have changed since.
    if (!ParametreLit(Session.NomUtilisateur, QString(), true).isEmpty())
        return;
    const QDate d = Plateforme::Maintenant().date();
    // Day and month are written without leading zeros: the fifth of March begins "5.3.".
    ParametreEcrit(Session.NomUtilisateur, QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year()), QString(), true);
    // Takes the first number whose entry is empty: with "Utilisateur 1" and "Utilisateur 2"
    // filled, n stops at 3. A gap in the numbers is filled before a new one is added at the end.
    int n = 1;
    while (!ParametreLit(QStringLiteral("Utilisateur ") + QString::number(n), QString(), true).isEmpty())
        ++n;
    ParametreEcrit(QStringLiteral("Utilisateur ") + QString::number(n),
                   Session.Initiales + Tabulations() + Session.NomUtilisateur, QString(), true);
}

void DemarrageAutomatique()
{
    if (!Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, Plateforme::NomProgramme()).isEmpty())
        return;
    if (!Plateforme::Question(QStringLiteral("Attention"),
                              Plateforme::LibelleSysteme(Plateforme::Libelle::DemarrageQuestion)))
        return;
    Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, Plateforme::NomProgramme(),
                  Plateforme::CommandeDemarrage());
}

bool SessionOuvre()
{
    EtatReinitialise();
    Session.NomUtilisateur = UtilisateurWindows();
    const bool identifier =
        Session.NomUtilisateur.isEmpty() &&
        Plateforme::Question(QStringLiteral("Identification"),
                             QStringLiteral("Attention : Ce programme permet entre autres d'utiliser une messagerie.") + L2 +
                                 Plateforme::LibelleSysteme(Plateforme::Libelle::IdentificationRaison) +
                                 L2 + QStringLiteral("Désirez-vous le faire maintenant ?"));
    if (Fin())
        return false;
    if (!Session.NomUtilisateur.isEmpty()) {
        Session.DossierMessagerie = QString();
    } else if (identifier) {
        Plateforme::Message(Icone::Information, QStringLiteral("Identification"),
                            QStringLiteral("Utilisez l'icône \"Mots de passe\" du panneau de configuration :\r\n"
                                           "- Cliquez sur l'onglet \"Profils utilisateur\",\r\n"
                                           "- Sélectionnez \"Les utilisateurs peuvent personaliser ...\",\r\n"
                                           "- Cliquez \"Ok\".") +
                                L2 + QStringLiteral("Redémarrez l'ordinateur et tapez votre nom lorsqu'il vous sera demandé.") +
                                L2 +
                                QStringLiteral("Vous pourrez ensuite relancer ce programme pour la suite de sa configuration !"));
        return false;
    } else {
        Session.DossierMessagerie = kAucun;
    }

    if (!SansMessagerie())
        Session.DossierMessagerie = ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft"), true);
    Session.DossierProgramme = Plateforme::DossierProgrammeSysteme();
    // An installed program makes its user's data folder at the first start.
    if (!QDir().mkpath(Session.DossierProgramme) || !Plateforme::DossierInscriptible(Session.DossierProgramme)) {
        ErreurMontre({QStringLiteral("Je ne peux pas écrire dans le dossier \"") + Session.DossierProgramme +
                          QStringLiteral("\" où Korvani garde vos données"),
                      {},
                      {}});
        return false;
    }
    ReglagesCharge();
    return true;
}

// Gives back the answer and changes nothing.
bool MessageriePropose()
{
    return Plateforme::Question(QStringLiteral("Messagerie"),
                                QStringLiteral("Bonjour ") + Session.NomUtilisateur + L2 +
                                    QStringLiteral("Ce programme vous permet d'utiliser une messagerie sur un réseau "
                                                   "local ou entre les utilisateurs d'un même ordinateur.") +
                                    L2 +
                                    QStringLiteral("Désirez-vous vous connecter à une messagerie existante ou en créer une ?"));
}

// SansMessagerie() is true from here on, and the next MessagerieVerifie goes to Desactivee.
void MessagerieRenonce() { Session.DossierMessagerie = kAucun; }

void DemarrageTermine()
{
    // The delay is in seconds and a tick lasts ten: 60 gives 6 ticks, 95 gives 9. ReglagesCharge
    // must have run, as its lower bound of 10 keeps this count at 1 or more.
    CompteurVeille = Session.DelaiVeille / 10;
    Session.Demarrage = Plateforme::Maintenant();
}

void ReglagesCharge()
{
    const int delai = EntierTete(ReglageLit(QStringLiteral("Délai de veille")));
    Session.DelaiVeille = qint16(std::clamp(delai, 10, 3600));
    // Clamped before the cast, so that 40000 becomes 32767 instead of wrapping to a negative
    // number.
    Session.OrdreAffichage = qint16(std::clamp(EntierTete(ReglageLit(QStringLiteral("Ordre affichage"))), -32768, 32767));
    QString afficher = ReglageLit(QStringLiteral("Afficher nouveau message"));
    // An absent setting means yes here; for the two settings below, an empty value is not "OUI"
    // and means no.
    if (afficher.isEmpty())
        afficher = QStringLiteral("OUI");
    Session.AfficherNouveau = afficher.toUpper() == QLatin1String("OUI");
    Session.BeepNouveau = ReglageLit(QStringLiteral("Beep nouveau message")).toUpper() == QLatin1String("OUI");
    Session.MessageExecution = ReglageLit(QStringLiteral("MessageExécution")).toUpper() == QLatin1String("OUI");
    int facteur = EntierTete(ReglageLit(QStringLiteral("FacteurImpression")));
    // Zero is replaced before the clamp, which would otherwise turn it into 100. Other values are
    // bounded: 80 gives 100, 250 gives 200.
    if (facteur == 0)
        facteur = 150;
    Session.FacteurImpression = qint16(std::clamp(facteur, 100, 200));
}

}
