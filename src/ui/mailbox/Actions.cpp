// What the message area of the main window does with the message shown: show, answer, forward,
// print, take the attached file or the appointment, delete (archiving first when asked).
#include "Actions.h"
#include "Agenda.h"
#include "BoiteRiche.h"
#include "Boites.h"
#include "Calendrier.h"
#include "Envoi.h"
#include "F_Envoyer.h"
#include "F_Main.h"
#include "Formes.h"
#include "Horloge.h"
#include "Impression.h"
#include "Reception.h"
#include "Recus.h"
#include "Reglages.h"
#include "Session.h"
#include "Texte.h"
#include "Utilisateurs.h"
#include "Utilitaires.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

namespace Noyau {
using namespace Utilitaires;

namespace {
// Selecting a line runs lMessage_Click, which finds the message through the TableMessages element
// stored in that line, shows it, records its kind and sets the caption of button 2. bMessage_Click
// then acts on the same selection, and for button 2 on the recorded kind, so a message must be
// shown before its buttons are used. Taking a file or an appointment ends by deleting the message,
// and a failure on the way leaves it in place. Replies and forwards read the subject and text back
// from the display, not from the table.
const QString kEffacer = QStringLiteral("Effacer     ");
const QString kArchiver = QStringLiteral("Archiver     ");
const QString kPrendre = QStringLiteral("PRENDRE");
const QString kAgender = QStringLiteral("AGENDER");
const QString kImprimer = QStringLiteral("Imprimer");

// Limit on the text put in the box; AffichageMaxFixe with 0 or a negative number restores the
// default.
int g_affichageMax = kAffichageMax;

QListWidgetItem *LigneChoisie(QListWidget *liste)
{
    const QList<QListWidgetItem *> choisies = liste->selectedItems();
    return choisies.isEmpty() ? nullptr : choisies.constFirst();
}

// The element of TableMessages of the selected line; 0 when no message is selected.
int ElementChoisi()
{
    const QListWidgetItem *ligne = LigneChoisie(FMain()->lMessage());
    if (!ligne)
        return 0;
    const int n = ligne->data(Qt::UserRole).toInt();
    // The outage line carries -1 and so gives 0 here: no button can act on it.
    return n > 0 && n < TableMessages.size() ? n : 0;
}

void BoutonsActive(bool actif)
{
    for (int i = 0; i < 4; ++i)
        FMain()->bMessage(i)->setEnabled(actif);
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

// The deletion (bMessage(3)): archive when asked, delete the files; the list follows the table.
void MessageEfface()
{
    F_Main *f = FMain();
    const int n = ElementChoisi();
    if (n <= 0)
        return;
    Sablier sablier;
    // The qualified name reaches the function with three arguments, which the one here hides. It
    // gets the entire text, as the box may show just the start of a long message.
    Noyau::MessageEfface(n, f->cArchiver()->isChecked(), f->tTexte()->TextRTFEntier());
}

void FichierPrend(const MessageRecu &m)
{
    F_Main *f = FMain();
    QString dossier = ReglageLit(QStringLiteral("DestinationFichiers"));
    // Until a folder has been remembered, the home folder is proposed.
    if (dossier.trimmed().isEmpty())
        dossier = QDir::homePath() + QLatin1Char('/');
    const QString chemin = FichierEnregistreSous(QStringLiteral("Enregistrer sous ..."), dossier,
                                                 NomProposeExtrait(f->tObjet()->text().mid(8)));
    // An empty path means the dialog was cancelled; the message stays.
    if (chemin.isEmpty())
        return;
    // Remembered before the copy, so a failed attempt still proposes this folder next time.
    ReglageEcrit(QStringLiteral("DestinationFichiers"), DossierExtrait(chemin));

    QString source, erreur;
    bool copie = false;
    {
        // The block ends the Sablier before a message box opens.
        Sablier sablier;
        copie = FichierJointCopie(m, chemin, &source, &erreur);
    }
    if (!copie) {
        ErreurMontre(EchecFichier(QStringLiteral("Je ne peux pas copier le fichier \"") + source +
                                      QStringLiteral("\" vers "),
                                  chemin, erreur));
        return;
    }
    Plateforme::Message(Plateforme::Icone::Information, QStringLiteral("Korvani - Ok"),
                        QStringLiteral("Le fichier a été enregistré sous \"") + chemin + QStringLiteral("\"."));
    // Reached after a successful copy alone. The deletion follows the archive box, unlike that of
    // an appointment.
    bMessage_Click(3);
}

void RendezVousPrend(const MessageRecu &m)
{
    F_Main *f = FMain();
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
        return;
    }
    // Not written, not taken: the message stays for another try.
    const int element = RendezVousAjoute(r, m.Expediteur);
    if (element < 0)
        return;

    // The new line is needed only if its day is on display; for another day, aJ_Click builds the
    // lines from the table when that day is chosen.
    if (QListWidget *jour = f->lAgenda(); jour && r.DateHeure.date() == DateAffichee()) {
        auto *l = new QListWidgetItem(LigneJour(r, false));
        // The same index the other lines of the day list carry, so selecting, moving and deleting
        // work on it.
        l->setData(Qt::UserRole, element);
        jour->addItem(l);
    }

    QCheckBox *archiver = f->cArchiver();
    const bool coche = archiver->isChecked();
    // An appointment taken is in the agenda, so its message goes without being archived. The
    // user's choice is put back afterwards.
    archiver->setChecked(false);
    MessageEfface();
    QCoreApplication::processEvents();
    archiver->setChecked(coche);
}

void MessageImprimeRecu(const MessageRecu &m)
{
    F_Main *f = FMain();
    const QListWidgetItem *ligne = LigneChoisie(f->lMessage());
    const QString entete = QStringLiteral("Message de ") + ExpediteurNom(m.Expediteur) + QStringLiteral(" à ") +
                           Session.NomUtilisateur + QStringLiteral(", imprimé le ") +
                           Plateforme::Maintenant().toString(QStringLiteral("d.M.yy"));
    Sablier sablier;
    // The text comes from the display, so the message must be the one shown there.
    MessageImprime(f->tTexte(), ligne ? ligne->text() : QString(), entete);
}
}

QDate DateAffichee()
{
    const QDate d = CurseurCalendrier.DateAffichee;
    // Before the calendar has a valid day, today stands in for it.
    return d.isValid() ? d : Plateforme::Maintenant().date();
}

void lMessage_Click()
{
    F_Main *f = FMain();
    TexteEfface(f->tTexte());
    f->tObjet()->clear();
    const QListWidgetItem *ligne = LigneChoisie(f->lMessage());
    // A positive number is an element of TableMessages, -1 the outage line, 0 no line at all.
    const int numero = ligne ? ligne->data(Qt::UserRole).toInt() : 0;
    // An element past the end of the table is treated like no selection.
    if (numero == 0 || numero >= TableMessages.size()) {
        BoutonsActive(false);
        return;
    }
    if (numero == -1) {
        BoutonsActive(false);
        f->tObjet()->setText(QStringLiteral("Panne de la messagerie"));
        BanniereEcrit(f->tTexte());
        return;
    }
    // Clearing the day list runs lAgenda_Click, which empties the shared fields. It must therefore
    // come before the message is shown, or the message would be wiped.
    if (QListWidget *jour = f->lAgenda())
        jour->clearSelection();
    if (numero < 0)
        return;

    const std::optional<GenreMessage> genre = MessageAffiche(TableMessages.at(numero), f->tObjet(), f->tTexte());
    // A message that cannot be opened is deleted by the path of button 3. The deletion may change
    // the selection and the table, so numero is not used after it.
    if (!genre) {
        bMessage_Click(3);
        return;
    }
    // Kind and caption are set from one value, so that button 2 does what it says.
    f->setGenreAffiche(*genre);
    switch (*genre) {
    case GenreMessage::Fichier: f->bMessage(2)->setText(kPrendre); break;
    case GenreMessage::RendezVous: f->bMessage(2)->setText(kAgender); break;
    case GenreMessage::Texte: f->bMessage(2)->setText(kImprimer); break;
    }
    // Enabled last, once the message and its kind are in place.
    BoutonsActive(true);
}

void bMessage_Click(int index)
{
    const int n = ElementChoisi();
    if (n <= 0)
        return;
    // A copy, because the functions below hold it by reference while the message may be removed
    // from the table.
    const MessageRecu m = TableMessages.at(n);
    switch (index) {
    case 0:
    case 1: {
        Sablier sablier;
        // Buttons 0 and 1 share the preparation: 0 answers, 1 forwards.
        ReponsePrepare(index == 1);
        break;
    }
    case 2:
        // What the button does follows the kind of the message shown, as its caption does.
        switch (FMain()->GenreAffiche()) {
        case GenreMessage::Fichier: FichierPrend(m); break;
        case GenreMessage::RendezVous: RendezVousPrend(m); break;
        case GenreMessage::Texte: MessageImprimeRecu(m); break;
        }
        break;
    case 3: MessageEfface(); break;
    default: break;
    }
}

void cArchiver_Click()
{
    F_Main *f = FMain();
    const bool coche = f->cArchiver()->isChecked();
    f->bMessage(3)->setText(coche ? kArchiver : kEffacer);
    // Stored at each change, as 1 or 0.
    ReglageEcrit(QStringLiteral("ArchiverReçus"), coche ? 1 : 0);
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

void ReponsePrepare(bool transfert)
{
    F_Main *f = FMain();
    const int n = ElementChoisi();
    if (n <= 0)
        return;
    const MessageRecu m = TableMessages.at(n);
    F_Envoyer *e = EnvoyerMontre();
    if (!e)
        return;
    // What an earlier message left in the window is dropped first. Done after RendezVousTransmet,
    // it would drop the appointment being forwarded.
    e->DestinatairesLibere();
    RendezVousEnvoiAbandonne();

    // Without a readable appointment the message goes alone.
    if (transfert && GenreDe(m.NomFichier) == GenreMessage::RendezVous)
        RendezVousTransmet(m);
    if (!transfert) {
        // The sender becomes the recipient when the user table knows the name; otherwise, as for a
        // forward, the user chooses.
        const int rangee = TableCherche(TableUtilisateurs, m.Expediteur.toUpper(), false);
        if (rangee > 0)
            e->DestinataireChoisit(rangee);
    }

    const QString objet = f->tObjet()->text();
    // The trimmed subject serves for the test alone; a subject that is not blank is taken over
    // unchanged.
    e->tObjet()->setText(!objet.trimmed().isEmpty() ? objet
                                                    : transfert ? QStringLiteral("Message transmis")
                                                                : QStringLiteral("Réponse"));

    BoiteRiche *t = e->tTexte();
    TexteEfface(t);
    // Two line breaks leave room at the top for the user's own words.
    t->setSelText(SautsDeLigne(2));
    t->setSelAlignment(Rtf::Alignement::Droite);
    t->setSelText(Session.NomUtilisateur + SautsDeLigne(2));
    t->setSelAlignment(Rtf::Alignement::Gauche);
    t->setSelItalic(true);
    t->setSelUnderline(true);
    t->setSelText((transfert ? QStringLiteral("(Message suivant transmis :") : QStringLiteral("(Réponse au message suivant :")) +
                  SautsDeLigne(2));
    t->setSelUnderline(false);
    // The start of the quoted text is noted because the insertion brings its own formatting, and
    // the italic has to be laid over it afterwards.
    const int p = t->SelStart();
    t->setSelRTF(f->tTexte()->TextRTFEntier());
    const int fin = t->SelStart();
    t->setSelItalic(true);
    t->setSelText(QStringLiteral(")"));
    t->setSelStart(p);
    // From p to fin is exactly the quoted message: starting at 60 and ending at 200, 140
    // characters are selected.
    t->setSelLength(fin - p);
    t->setSelItalic(true);
    // The caret returns to the top, in the space left for writing.
    t->setSelStart(0);
    e->EnvoiVerifie();
    t->setFocus();
}

QString FichierEnregistreSous(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre)
{
    // Callers take an empty path as a cancelled dialog.
    return Plateforme::boites().FichierEnregistrer(titre, dossier, nom, filtre);
}
}
