// The message half of the main window: the message list's click, the four message buttons and the
// archive box; what they do with the message lies in Actions.
#include "engine/agenda/Agenda.h"
#include "engine/common/Reglages.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Recus.h"
#include "F_Main.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui/mailbox/Actions.h"
#include "ui_F_Main.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Plateforme;
using namespace Noyau;
using namespace Fenetres;

namespace {
const QString kEffacer = QStringLiteral("Effacer     ");
const QString kArchiver = QStringLiteral("Archiver     ");
const QString kPrendre = QStringLiteral("PRENDRE");
const QString kAgender = QStringLiteral("AGENDER");
const QString kImprimer = QStringLiteral("Imprimer");

QListWidgetItem *LigneChoisie(const QListWidget *liste)
{
    const QList<QListWidgetItem *> choisies = liste->selectedItems();
    return choisies.isEmpty() ? nullptr : choisies.constFirst();
}
}

int F_Main::MessageChoisi() const
{
    const QListWidgetItem *ligne = LigneChoisie(ui->lMessage);
    const int n = ligne ? ligne->data(Qt::UserRole).toInt() : 0;
    // The outage line, numbered -1, also gives 0, so no button acts on it as on a message.
    return n > 0 && n < Noyau::MessagesTable().size() ? n : 0;
}

// Counts lines, not messages: the outage line makes this false too.
bool F_Main::MessagesAucun() const { return ui->lMessage->count() == 0; }

void F_Main::MessageClique(int element)
{
    LigneClique(ui->lMessage, ListeCherche(ui->lMessage, element), [this] { lMessage_Click(); });
}

void F_Main::MessageBoutonsActive(bool actif)
{
    for (QPushButton *b : std::as_const(m_bMessage))
        b->setEnabled(actif);
}

void F_Main::lMessage_Click()
{
    TexteEfface(ui->tTexte);
    ui->tObjet->clear();
    const QListWidgetItem *ligne = LigneChoisie(ui->lMessage);
    const int numero = ligne ? ligne->data(Qt::UserRole).toInt() : 0;
    // A number beyond the table is treated like no selection: empty fields and disabled buttons.
    if (numero == 0 || numero >= Noyau::MessagesTable().size()) {
        MessageBoutonsActive(false);
        return;
    }
    // -1 marks the line that reports an outage: it has a text to show but no message to act on.
    if (numero == -1) {
        MessageBoutonsActive(false);
        ui->tObjet->setText(QStringLiteral("Panne de la messagerie"));
        Fenetres::BanniereEcrit(ui->tTexte);
        return;
    }
    // Done before the fields are filled: it runs lAgenda_Click, which empties them. With no line
    // selected that handler returns before touching the message list, so the message stays
    // selected.
    ui->lAgenda->clearSelection();
    if (numero < 0)
        return;

    const std::optional<Noyau::GenreMessage> genre =
        Fenetres::MessageAffiche(Noyau::MessagesTable().at(numero), ui->tObjet, ui->tTexte);
    // A message that yields no kind is deleted at once, by the same path as the delete button, so
    // the archive box applies to it too.
    if (!genre) {
        bMessage_Click(3);
        return;
    }
    // Kept for bMessage_Click, so that the third button does what its caption says.
    m_genre = *genre;
    switch (*genre) {
    case Noyau::GenreMessage::Fichier: ui->bMessage_2->setText(kPrendre); break;
    case Noyau::GenreMessage::RendezVous: ui->bMessage_2->setText(kAgender); break;
    case Noyau::GenreMessage::Texte: ui->bMessage_2->setText(kImprimer); break;
    }
    MessageBoutonsActive(true);
}

void F_Main::bMessage_Click(int index)
{
    const int n = MessageChoisi();
    if (n <= 0)
        return;
    // A copy, because the steps below may delete the message from the table while `m` is still in
    // use.
    const Noyau::MessageRecu m = Noyau::MessagesTable().at(n);
    switch (index) {
    case 0:
    case 1: {
        Sablier sablier;
        // Buttons 0 and 1 share this step; only button 1 passes true.
        Fenetres::ReponsePrepare(index == 1, m, ui->tObjet->text(), ui->tTexte->TextRTFEntier());
        break;
    }
    case 2:
        // What the button does follows the kind of the message shown, as its caption does.
        switch (m_genre) {
        case Noyau::GenreMessage::Fichier:
            // The message is deleted only once its file has been saved; otherwise it stays in the
            // list.
            if (Fenetres::FichierJointEnregistre(m, ui->tObjet->text()))
                bMessage_Click(3);
            break;
        case Noyau::GenreMessage::RendezVous: RendezVousPrend(m); break;
        case Noyau::GenreMessage::Texte: {
            const QListWidgetItem *ligne = LigneChoisie(ui->lMessage);
            Fenetres::MessageRecuImprime(m, ui->tTexte, ligne ? ligne->text() : QString());
            break;
        }
        }
        break;
    case 3: MessageEfface(); break;
    default: break;
    }
}

// The deletion (bMessage(3)): archive when asked, delete the files; the list follows the table.
void F_Main::MessageEfface()
{
    const int n = MessageChoisi();
    if (n <= 0)
        return;
    Sablier sablier;
    Noyau::MessageEfface(n, ui->cArchiver->isChecked(), ui->tTexte->TextRTFEntier());
}

// The appointment received goes into the agenda and the day list shown, and its message is deleted
// without an archive.
void F_Main::RendezVousPrend(const Noyau::MessageRecu &m)
{
    const int element = Fenetres::RendezVousRecuPrend(m);
    // Negative when the appointment was not taken: the message is then kept.
    if (element < 0)
        return;
    const Noyau::RendezVous &r = Noyau::AgendaTable().at(element);
    // An appointment for another day gets no line now; aJ_Click lists it when its day is shown.
    if (r.DateHeure.date() == Fenetres::DateAffichee())
        RendezVousLigneAjoute(element);

    QCheckBox *archiver = ui->cArchiver;
    const bool coche = archiver->isChecked();
    // MessageEfface reads the box itself, so it is unchecked for this one deletion and the user's
    // choice put back afterwards.
    archiver->setChecked(false);
    MessageEfface();
    // Waiting events run while the box is still unchecked, before the choice returns.
    QCoreApplication::processEvents();
    archiver->setChecked(coche);
}

void F_Main::cArchiver_Click()
{
    const bool coche = ui->cArchiver->isChecked();
    // The caption tells what the button will do, since MessageEfface reads this same box; the
    // choice is also written to the settings as 1 or 0.
    ui->bMessage_3->setText(coche ? kArchiver : kEffacer);
    ReglageEcrit(QStringLiteral("ArchiverReçus"), coche ? 1 : 0);
}
