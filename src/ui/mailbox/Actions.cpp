// What the main window's message area does with the message shown, apart from its controls: show,
// answer, forward, print, take the attached file or the appointment.
#include "Actions.h"
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Calendrier.h"
#include "engine/common/Reglages.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Envoi.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Recus.h"
#include "engine/mailbox/Utilisateurs.h"
#include "F_Envoyer.h"
#include "Impression.h"
#include "platform/Boites.h"
#include "platform/Horloge.h"
#include "platform/Texte.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"

#include <QDir>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace Fenetres {
using namespace Plateforme;
using namespace Noyau;
using namespace Fenetres;

namespace {
int g_affichageMax = kAffichageMax;
}

void BanniereEcrit(BoiteRiche *boite)
{
    QTextCursor c(boite->document());
    c.movePosition(QTextCursor::End);
    // Starts from the format in place, so the font is kept and only weight and colour change.
    QTextCharFormat f = c.charFormat();
    f.setFontWeight(QFont::Bold);
    f.setForeground(QColor(153, 0, 0));
    c.insertText(QStringLiteral("La messagerie est en panne, probablement parce que le réseau ne fonctionne plus.") +
                     QStringLiteral("\n\n") +
                     QStringLiteral("Vous pouvez cependant toujours envoyer des messages à d'autres destinataires. "
                                    "Ils seront stockés et envoyés automatiquement dès la liaison rétablie."),
                 f);
    // A new cursor stands at the start of the document, so the box shows the beginning of the
    // notice.
    boite->setTextCursor(QTextCursor(boite->document()));
}

QDate DateAffichee()
{
    const QDate d = CalendrierCurseur().DateAffichee;
    return d.isValid() ? d : Plateforme::Maintenant().date();
}

bool FichierJointEnregistre(const MessageRecu &m, const QString &objet)
{
    QString dossier = ReglageLit(QStringLiteral("DestinationFichiers"));
    if (dossier.trimmed().isEmpty())
        dossier = QDir::homePath() + QLatin1Char('/');
    const QString chemin =
        FichierEnregistreSous(QStringLiteral("Enregistrer sous ..."), dossier, NomProposeExtrait(objet.mid(8)));
    if (chemin.isEmpty())
        return false;
    ReglageEcrit(QStringLiteral("DestinationFichiers"), DossierExtrait(chemin));

    QString source, erreur;
    bool copie = false;
    {
        Sablier sablier;
        copie = FichierJointCopie(m, chemin, &source, &erreur);
    }
    if (!copie) {
        ErreurMontre(EchecFichier(QStringLiteral("Je ne peux pas copier le fichier \"") + source +
                                      QStringLiteral("\" vers "),
                                  chemin, erreur));
        return false;
    }
    Plateforme::Message(Plateforme::Icone::Information, QStringLiteral("Korvani - Ok"),
                        QStringLiteral("Le fichier a été enregistré sous \"") + chemin + QStringLiteral("\"."));
    return true;
}

int RendezVousRecuPrend(const MessageRecu &m)
{
    RendezVous r;
    QString chemin, erreur;
    bool lu = false;
    {
        Sablier sablier;
        lu = RendezVousRecuLit(m, r, &chemin, &erreur);
    }
    if (!lu) {
        // The message stays, so that nothing received is lost.
        FichierErreur(QStringLiteral("Je ne peux pas lire le rendez-vous du fichier "), chemin, erreur);
        return -1;
    }
    // Not written, not taken: the message stays for another try.
    return RendezVousAjoute(r, m.Expediteur);
}

void MessageRecuImprime(const MessageRecu &m, BoiteRiche *texte, const QString &ligne)
{
    const QString entete = QStringLiteral("Message de ") + ExpediteurNom(m.Expediteur) + QStringLiteral(" à ") +
                           Session.NomUtilisateur + QStringLiteral(", imprimé le ") +
                           Plateforme::Maintenant().toString(QStringLiteral("d.M.yy"));
    Sablier sablier;
    MessageImprime(texte, ligne, entete);
}

std::optional<GenreMessage> MessageAffiche(const MessageRecu &recu, QLineEdit *zoneObjet, BoiteRiche *zoneTexte)
{
    TexteEfface(zoneTexte);
    const std::optional<MessageLu> lu = MessageContenu(recu);
    if (!lu) {
        // The reason goes in the subject field, and the empty result tells the caller that no
        // message is shown.
        zoneObjet->setText(QStringLiteral("Impossible d'ouvrir ce fichier !"));
        return std::nullopt;
    }
    zoneObjet->setText(lu->Objet);
    MessageTexteMontre(zoneTexte, lu->Texte);
    // The kind is judged from the file name, not from the content.
    return GenreDe(recu.NomFichier);
}

void AffichageMaxFixe(int caracteres) { g_affichageMax = caracteres > 0 ? caracteres : kAffichageMax; }

void MessageTexteMontre(BoiteRiche *boite, const QString &texte)
{
    // True means the text was cut, and the notice is added. TextRTFEntier still gives the entire
    // message.
    if (!boite->setTextRTFLimite(texte, g_affichageMax))
        return;
    QTextCursor c(boite->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setFontItalic(true);
    f.setForeground(QColor(153, 0, 0));
    c.insertText(QStringLiteral("\n\n(Message trop long pour être affiché en entier : seul son début est affiché. "
                                "Répondre, Transférer, Imprimer et Archiver prennent le message entier.)"),
                 f);
    boite->setTextCursor(QTextCursor(boite->document()));
}

void ReponsePrepare(bool transfert, const MessageRecu &m, const QString &objet, const QString &texte)
{
    F_Envoyer *e = EnvoyerMontre();
    if (!e)
        return;
    e->DestinatairesLibere();
    RendezVousEnvoiAbandonne();

    // Without a readable appointment the message goes alone.
    if (transfert && GenreDe(m.NomFichier) == GenreMessage::RendezVous)
        RendezVousTransmet(m);
    if (!transfert) {
        const int rangee = TableTrouve(UtilisateursTable(), m.Expediteur.toUpper());
        if (rangee > 0)
            e->DestinataireChoisit(rangee);
    }

    e->ReponseCompose(transfert, objet, texte, Session.NomUtilisateur);
}

QString FichierEnregistreSous(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre)
{
    // Callers take an empty path as a cancelled dialog.
    return Plateforme::boites().FichierEnregistrer(titre, dossier, nom, filtre);
}
}
