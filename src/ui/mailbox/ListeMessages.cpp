// The message list of the main window, driven by the engine's signals.
#include "ListeMessages.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Reception.h"
#include "platform/Systeme.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>

using namespace Noyau;
using namespace Plateforme;

namespace Fenetres {
namespace {
const QColor kBlanc(0xFF, 0xFF, 0xFF);
const QColor kGris(0xC0, 0xC0, 0xC0);

const QStringList &Banniere()
{
    // Built once, at the first call. The last line is 34 asterisks, the length of the two texts
    // above it.
    static const QStringList b = {QStringLiteral("*** LA MESSAGERIE EST EN PANNE ***"),
                                  QStringLiteral("** FONCTIONNEMENT EN MODE LOCAL **"), QString(34, QLatin1Char('*'))};
    return b;
}

void Couleur(QListWidget *l, const QColor &c)
{
    QPalette p = l->palette();
    // The disabled group is set too: the background must also hold while StatutQuitte has the list
    // disabled.
    for (const auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(groupe, QPalette::Base, c);
    l->setPalette(p);
}

QListWidgetItem *Ligne(const QString &texte, int nombre)
{
    auto *item = new QListWidgetItem(texte);
    // The number ties a line to the table: 1 or more is a message's index, 0 a filler line, -1 a
    // banner line.
    item->setData(Qt::UserRole, nombre);
    return item;
}

void BanniereInsere(QListWidget *l)
{
    {
        // Lines moving down are no new choice of the user.
        const QSignalBlocker bloque(l);
        for (int i = 0; i < Banniere().size(); ++i)
            l->insertItem(i, Ligne(Banniere().at(i), -1));
    }
    // Outside the block on purpose: the move to the banner's first line is signalled like a user's
    // choice.
    l->setCurrentRow(0);
}

void BanniereRetire(QListWidget *l)
{
    const QSignalBlocker bloque(l);
    // From the bottom up, so that a removal does not shift the rows still to be checked. A row
    // that is missing or is no banner line is skipped, so the call does no harm on a list without
    // a banner.
    for (int i = 2; i >= 0; --i) {
        QListWidgetItem *it = l->item(i);
        if (!it || it->data(Qt::UserRole).toInt() != -1)
            continue;
        // Deselected first, or the list would move the selection to a neighbouring message.
        // takeItem then hands the line over, and it has to be deleted here.
        if (it->isSelected())
            l->setCurrentRow(-1);
        delete l->takeItem(i);
    }
}

void AbsenteAffiche(QListWidget *l)
{
    l->clear();
    for (int i = 0; i < 5; ++i)
        l->addItem(Ligne(QString(), 0));
    l->addItem(Ligne(QStringLiteral("  -- Messagerie absente --"), 0));
}

bool SelectionEstBanniere(QListWidget *l)
{
    const QList<QListWidgetItem *> s = l->selectedItems();
    return !s.isEmpty() && s.first()->data(Qt::UserRole).toInt() < 0;
}

}

ListeMessages::ListeMessages(F_Main *fenetre) : QObject(fenetre), m_fenetre(fenetre)
{
    Moteur *m = &moteur();
    connect(m, &Moteur::StatutQuitte, this, &ListeMessages::StatutQuitte);
    connect(m, &Moteur::StatutChange, this, &ListeMessages::StatutChange);
    connect(m, &Moteur::MessagesCharges, this, &ListeMessages::MessagesCharges);
    connect(m, &Moteur::MessagesPartis, this, &ListeMessages::MessagesPartis);
    connect(m, &Moteur::MessagesAjoutes, this, &ListeMessages::MessagesAjoutes);
    connect(m, &Moteur::MessageRetire, this, &ListeMessages::MessageRetire);
}

void ListeMessages::BoutonsActive(bool actifs)
{
    for (int i = 0; i < 4; ++i)
        if (QPushButton *b = m_fenetre->bMessage(i))
            b->setEnabled(actifs);
}

// Clearing the list: the buttons follow the selection, the list is enabled and emptied.
void ListeMessages::Vide()
{
    QListWidget *l = m_fenetre->lMessage();
    BoutonsActive(!l->selectedItems().isEmpty());
    l->setEnabled(true);
    l->clear();
}

void ListeMessages::StatutQuitte(StatutMessagerie ancien, StatutMessagerie nouveau)
{
    QListWidget *l = m_fenetre->lMessage();
    QCheckBox *archiver = m_fenetre->cArchiver();
    switch (nouveau) {
    case StatutMessagerie::Desactivee:
        // Grey is set only for Locale, so a list coming from Operationnelle is white already.
        if (ancien == StatutMessagerie::Inconnu || ancien == StatutMessagerie::Locale)
            Couleur(l, kBlanc);
        archiver->setEnabled(false);
        BoutonsActive(false);
        l->setEnabled(false);
        AbsenteAffiche(l);
        break;
    case StatutMessagerie::Operationnelle:
        archiver->setEnabled(true);
        // Back from local mode the message lines stay and only the banner goes. The selection is
        // tested before BanniereRetire drops it; since that removal is silent, the message area is
        // emptied here.
        if (ancien == StatutMessagerie::Locale) {
            if (SelectionEstBanniere(l)) {
                m_fenetre->tObjet()->clear();
                Fenetres::TexteEfface(m_fenetre->tTexte());
            }
            Couleur(l, kBlanc);
            BanniereRetire(l);
            break;
        }
        if (ancien == StatutMessagerie::Inconnu)
            Couleur(l, kBlanc);
        // Enables the list again and removes the lines AbsenteAffiche left after Desactivee.
        Vide();
        break;
    case StatutMessagerie::Locale:
        archiver->setEnabled(false);
        Couleur(l, kGris);
        // After Operationnelle the messages stay in the list, under the banner that StatutChange
        // inserts. That insertion has to follow this step, since Vide would clear the banner away.
        if (ancien != StatutMessagerie::Operationnelle)
            Vide();
        break;
    case StatutMessagerie::Inconnu: break;
    }
}

void ListeMessages::StatutChange(StatutMessagerie, StatutMessagerie nouveau)
{
    if (nouveau == StatutMessagerie::Locale)
        BanniereInsere(m_fenetre->lMessage());
}

void ListeMessages::MessagesCharges()
{
    QListWidget *l = m_fenetre->lMessage();
    l->clear();
    // Starts at 1: index 0 is no message, and 0 also marks filler lines and elements that left.
    for (int i = 1; i < MessagesTable().size(); ++i)
        LigneAjoute(l, i);
    if (l->count() > 0)
        l->setCurrentRow(l->count() - 1);
}

void ListeMessages::MessagesPartis(const QVector<int> &nouveau, int partis)
{
    LignesRenumerote(m_fenetre->lMessage(), nouveau, partis);
}

// New messages are announced: the window restored, brought to the front and a beep, as the user's
// settings say.
void ListeMessages::MessagesAjoutes(int premier)
{
    QListWidget *l = m_fenetre->lMessage();
    for (int i = premier; i < MessagesTable().size(); ++i)
        LigneAjoute(l, i);
    l->setCurrentRow(l->count() - 1);
    FenetreNormale(m_fenetre);
    if (Session.AfficherNouveau)
        FenetreDessus(m_fenetre, true);
    if (Session.BeepNouveau)
        Plateforme::Bip();
    if (Session.AfficherNouveau)
        FenetreDessus(m_fenetre, false);
}

// The user's deletion: its line goes, the message area empties, the next line is chosen.
void ListeMessages::MessageRetire(int element)
{
    QListWidget *liste = m_fenetre->lMessage();
    int rang = -1;
    {
        // The selection changes while the line goes are no choice of the user.
        const QSignalBlocker silence(liste);
        for (int i = 0; i < liste->count(); ++i) {
            QListWidgetItem *l = liste->item(i);
            const int numero = l->data(Qt::UserRole).toInt();
            // Each line is visited once, so a renumbered line is not taken for the removed one.
            // With element 3 leaving 1 to 5, its line is noted, 4 becomes 3 and 5 becomes 4.
            // Banner lines, at -1, keep their number.
            if (numero == element && rang < 0)
                rang = i;
            else if (numero > element)
                l->setData(Qt::UserRole, numero - 1);
        }
        if (rang >= 0)
            delete liste->takeItem(rang);
        liste->clearSelection();
    }
    BoutonsActive(false);
    m_fenetre->tObjet()->clear();
    Fenetres::TexteEfface(m_fenetre->tTexte());
    // Signalled, and last, so that what the selection triggers is not wiped by the clearing above.
    // Since the selection was cleared, it changes even if this line is already current. Removing
    // the last of four lines gives rank 3 and count 3, so row 2 is chosen.
    if (rang >= 0 && liste->count() > 0)
        liste->setCurrentRow(std::min(rang, liste->count() - 1), QItemSelectionModel::ClearAndSelect);
}

void LigneAjoute(QListWidget *l, int index)
{
    auto *item = new QListWidgetItem(MessageLigne(index));
    item->setData(Qt::UserRole, index);
    l->addItem(item);
}

void LignesRenumerote(QListWidget *l, const QVector<int> &nouveau, int partis)
{
    const int n = int(nouveau.size());
    const int lignes = l->count();
    // The new number of each line, kPart for a line that goes.
    constexpr int kPart = std::numeric_limits<int>::min();
    QVector<int> numeros(lignes);
    int premiere = -1, restent = 0;
    for (int r = 0; r < lignes; ++r) {
        QListWidgetItem *it = l->item(r);
        const int v = it->data(Qt::UserRole).toInt();
        const int w = v < 1 ? v : v < n ? nouveau[v] : v - partis;
        const bool part = v >= 1 && w == 0;
        // A marker of its own, because 0 is a valid number for a filler line.
        numeros[r] = part ? kPart : w;
        // Lines before the first departure are renumbered in place; later ones wait until they are
        // out of the list.
        if (premiere < 0 && part)
            premiere = r;
        else if (premiere < 0 && w != v)
            it->setData(Qt::UserRole, w);
        else if (premiere >= 0 && !part)
            ++restent;
    }
    // No line leaves: the numbers are up to date and the list, its selection and its scrolling
    // stay untouched.
    if (premiere < 0)
        return;

    const QSignalBlocker bloque(l);
    // Nothing would remain, so there is no position or selection to restore.
    if (premiere == 0 && restent == 0) {
        l->clear();
        return;
    }
    QListWidgetItem *courante = l->currentItem();
    const bool choisie = courante && courante->isSelected();
    // Read before the lines are taken out, which can move the scroll bar.
    const int defilement = l->verticalScrollBar()->value();
    // The list would choose a neighbour of the current line when it is taken out.
    if (l->currentRow() >= premiere)
        l->setCurrentRow(-1);
    else
        courante = nullptr;
    QVector<QListWidgetItem *> sorties(lignes - premiere);
    // Taken from the end, so the rows still to take keep their place; `sorties` is filled
    // backwards to keep the list's order.
    for (int r = lignes - 1; r >= premiere; --r)
        sorties[r - premiere] = l->takeItem(r);
    for (int k = 0; k < sorties.size(); ++k) {
        QListWidgetItem *it = sorties.at(k);
        const int numero = numeros.at(premiere + k);
        if (numero == kPart) {
            // Forgotten before the deletion, or the restoring below would use a dead pointer.
            if (it == courante)
                courante = nullptr;
            delete it;
            continue;
        }
        it->setData(Qt::UserRole, numero); // out of the list: no signal
        l->addItem(it);
    }
    // Null when the current line left or was never taken out. NoUpdate makes the line current
    // again without selecting it, if it was not selected before.
    if (courante)
        l->setCurrentItem(courante, choisie ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
    l->verticalScrollBar()->setValue(defilement);
}

}
