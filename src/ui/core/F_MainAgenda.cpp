// The agenda half of the main window: the calendar's clicks, the day list, "<", ">", "Aujourd'hui",
// the five agenda buttons, and the alarm windows.
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Calendrier.h"
#include "engine/agenda/Edition.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Envoi.h"
#include "F_Main.h"
#include "platform/Horloge.h"
#include "platform/Systeme.h"
#include "ui/agenda/AnnonceAlarmes.h"
#include "ui/agenda/F_Agenda.h"
#include "ui/agenda/F_Show.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui/mailbox/F_Envoyer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Plateforme;
using namespace Noyau;
using namespace Fenetres;

namespace {
// Property holding a calendar label's position in its vector; the event filter reads it back to
// know which year, month or day cell was clicked.
const char *const kIndice = "indice";
// Property of the fifth agenda button holding the pending move as text, with no number in it when
// no move is pending.
const char *const kTag = "tag";

// Read from the clock at each call, so a window left open past midnight works with the new date at
// the next click.
QDate Aujourdhui() { return Plateforme::Maintenant().date(); }

// The calendar's labels are clicked like buttons; a click on the day-list line already selected
// changes no selection but shows the line again.
class ClicsAgenda final : public QObject
{
public:
    ClicsAgenda(F_Main *f, QWidget *vue) : QObject(f), m_f(f), m_vue(vue) {}
    // Set by a press in the day list and cleared when the selection changes. If it is still set
    // when itemClicked arrives, the click fell on the line already selected.
    bool SansChangement = false;

protected:
    bool eventFilter(QObject *objet, QEvent *e) override
    {
        if (objet == m_vue) {
            if (e->type() == QEvent::MouseButtonPress)
                SansChangement = true;
            // The press is only noted; the list must still receive it to select the line.
            return false;
        }
        if (e->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton)
            return false;
        auto *w = static_cast<QWidget *>(objet);
        // As with a button, a release outside the label does nothing.
        if (!w->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint()))
            return false;
        const int i = w->property(kIndice).toInt();
        // One filter serves the three groups of labels; the prefix of the object name picks the
        // handler, so renaming a label in the form cuts off its clicks.
        const QString nom = w->objectName();
        if (nom.startsWith(QLatin1String("aJ_")))
            m_f->aJ_Click(i);
        else if (nom.startsWith(QLatin1String("aM_")))
            m_f->aM_Click(i);
        else if (nom.startsWith(QLatin1String("aA_")))
            m_f->aA_Click(i);
        return false;
    }

private:
    F_Main *m_f;
    QObject *m_vue; // the day list's, compared only: the filter also sees the window's last events
};

// Cyan for the label chosen, the button face for the others.
void Couleur(QLabel *l, bool choisi, bool gras = false)
{
    const QColor fond = choisi ? QColor(Qt::cyan) : QGuiApplication::palette().color(QPalette::Button);
    // Palette and font are touched only when they differ, so repainting all the cells at each
    // click costs little.
    if (!l->autoFillBackground() || l->palette().color(QPalette::Window) != fond) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, fond);
        l->setPalette(p);
        l->setAutoFillBackground(true);
    }
    QFont f = l->font();
    // `gras` is false by default, so a call without it also removes the bold left by an earlier
    // choice.
    if (f.bold() != gras) {
        f.setBold(gras);
        l->setFont(f);
    }
}

// Reads the selection, not the current line: clearSelection can leave a current line behind, and
// that one must not count as chosen.
QListWidgetItem *LigneChoisie(const QListWidget *l)
{
    const QList<QListWidgetItem *> choisies = l->selectedItems();
    return choisies.isEmpty() ? nullptr : choisies.constFirst();
}

// The appointment of a line; 0 when the line names none.
int IndexDe(const QListWidgetItem *ligne)
{
    const int i = ligne ? ligne->data(Qt::UserRole).toInt() : 0;
    // Element 0 of the table stands for no appointment. With a table of size 5, lines numbered 1
    // to 4 are accepted and 5 gives 0.
    return i >= 1 && i < Noyau::AgendaTable().size() ? i : 0;
}

// A move is pending while the tag of "Déplacer" (the fifth agenda button) holds the index of the
// appointment to move.
int Deplacement(const QVector<QPushButton *> &boutons) { return boutons.at(4)->property(kTag).toString().toInt(); }
// Tag and caption change together, so the caption tells which half of the move comes next. Index 7
// stores "7" and shows "Placer ici"; index 0 cancels the move.
void DeplacementFixe(const QVector<QPushButton *> &boutons, int index)
{
    QPushButton *b = boutons.at(4);
    b->setProperty(kTag, index > 0 ? QString::number(index) : QString());
    b->setText(index > 0 ? QStringLiteral("Placer ici") : QStringLiteral("Déplacer"));
}

// Buttons 1 to 3 act on the selected line. Button 0 needs none, and button 4 also depends on a
// pending move, so callers set it apart.
void BoutonsActive(const QVector<QPushButton *> &boutons, bool actif)
{
    for (int i = 1; i <= 3; ++i)
        boutons.at(i)->setEnabled(actif);
}

QListWidgetItem *LigneAjoute(QListWidget *l, const QString &texte, int index)
{
    auto *ligne = new QListWidgetItem(texte);
    // The index is set before the line enters the list, so no handler meets a line without its
    // appointment.
    ligne->setData(Qt::UserRole, index);
    l->addItem(ligne);
    return ligne;
}
}

void F_Main::AgendaConnecte()
{
    auto *clics = new ClicsAgenda(this, lAgenda()->viewport());
    for (const QVector<QLabel *> *labels : {&m_aJ, &m_aM, &m_aA})
        for (int i = 0; i < labels->size(); ++i) {
            labels->at(i)->setProperty(kIndice, i);
            labels->at(i)->installEventFilter(clics);
        }
    QListWidget *l = lAgenda();
    l->viewport()->installEventFilter(clics);
    // For a click on another line this runs before itemClicked; clearing the flag here keeps the
    // appointment from being shown twice.
    connect(l, &QListWidget::itemSelectionChanged, this, [this, clics] {
        clics->SansChangement = false;
        lAgenda_Click();
    });
    connect(l, &QListWidget::itemClicked, this, [this, clics] {
        if (!clics->SansChangement)
            return;
        clics->SansChangement = false;
        lAgenda_Click();
    });
    // Goes through the button, so a double click does nothing while that button is disabled.
    connect(l, &QListWidget::itemDoubleClicked, this, [this] { bAgenda(1)->click(); });
    for (int i = 0; i < m_bAgenda.size(); ++i)
        connect(m_bAgenda.at(i), &QPushButton::clicked, this, [this, i] { bAgenda_Click(i); });
    bAgenda(4)->setProperty(kTag, QString());

    // Each alarm the tick rings opens its window, and the desktop tells it.
    connect(&Noyau::moteur(), &Noyau::Moteur::AlarmeSonne, this,
            [](int element) { Fenetres::AlarmeAffiche(Noyau::AgendaTable().at(element)); });
    new Fenetres::AnnonceAlarmes(this);
    // An appointment just sent shows its new detail when it is the one shown.
    connect(&Noyau::moteur(), &Noyau::Moteur::RendezVousChange, this, [this](int element) {
        // RendezVousChoisi gives 0 when no line is selected, so the first test keeps an element 0
        // from matching an empty selection.
        if (element > 0 && RendezVousChoisi() == element)
            lAgenda_Click();
    });

    connect(bAujourdHui(), &QPushButton::clicked, this, [this] { AgendaAfficher(Plateforme::Maintenant()); });
    connect(bSuivant(), &QPushButton::clicked, this, [this] {
        // No value means there is no day to go to: the display stays as it is and a beep tells the
        // user.
        const std::optional<QDate> jour = Noyau::JourSuivant(Noyau::CalendrierCurseur().DateAffichee, Aujourdhui());
        if (jour)
            AgendaAfficher(QDateTime(*jour, QTime(0, 0)));
        else
            Plateforme::Bip();
    });
    connect(bPrécédent(), &QPushButton::clicked, this, [this] {
        const std::optional<QDate> jour = Noyau::JourPrecedent(Noyau::CalendrierCurseur().DateAffichee);
        if (jour)
            AgendaAfficher(QDateTime(*jour, QTime(0, 0)));
        else
            Plateforme::Bip();
    });
}

// Start of the whole refresh: the calendar's cursor is set first, then aA_Click, aM_Click and
// aJ_Click run in turn, each redrawing its level and calling the next.
void F_Main::AgendaAfficher(const QDateTime &jour)
{
    const QDate aujourdhui = Aujourdhui();
    const int annee = Noyau::CalendrierAffiche(jour.date(), aujourdhui);
    // The captions must be written before aA_Click, which reads the chosen year from them. In 2025
    // they are 2025 and 2026, and index 1 chooses 2026.
    m_aA[0]->setText(QString::number(aujourdhui.year()));
    m_aA[1]->setText(QString::number(aujourdhui.year() + 1));
    aA_Click(annee);
}

void F_Main::aA_Click(int index)
{
    if (index < 0 || index >= m_aA.size())
        return;
    const QDate aujourdhui = Aujourdhui();
    Noyau::CalendrierAnneeChoisit(m_aA.at(index)->text().toInt(), aujourdhui);
    for (int i = 0; i < m_aA.size(); ++i)
        Couleur(m_aA.at(i), i == index, true);
    // Which months may be shown depends on the year just chosen, so this follows
    // CalendrierAnneeChoisit.
    for (int m = 0; m < m_aM.size(); ++m)
        m_aM.at(m)->setVisible(Noyau::MoisVisible(m + 1, aujourdhui));
    // Months count from 1 in the calendar and labels from 0: March, month 3, is label 2.
    aM_Click(Noyau::CalendrierCurseur().Mois - 1);
}

void F_Main::aM_Click(int index)
{
    const QDate aujourdhui = Aujourdhui();
    // A month gone by is never shown, so never chosen.
    if (index < 0 || index >= m_aM.size() || !Noyau::MoisVisible(index + 1, aujourdhui))
        return;
    Noyau::CalendrierMoisChoisit(index + 1, aujourdhui);
    for (int m = 0; m < m_aM.size(); ++m)
        Couleur(m_aM.at(m), m == index);
    const std::array<Noyau::CelluleJour, Noyau::kCellules> cellules = Noyau::CalendrierCellules(aujourdhui);
    for (int k = 0; k < Noyau::kCellules; ++k) {
        QLabel *cellule = m_aJ.at(k);
        const Noyau::CelluleJour &c = cellules[k];
        if (c.Jour > 0)
            cellule->setText(QString::number(c.Jour));
        // Clears the colour and bold left by the month shown before; aJ_Click then marks the
        // chosen day.
        Couleur(cellule, false);
        cellule->setVisible(c.Jour > 0 && c.Visible);
    }
    // The chosen day is turned into its cell, since day 1 need not fall in the first one.
    aJ_Click(Noyau::CelluleDuJour(Noyau::CalendrierCurseur().Jour));
}

void F_Main::aJ_Click(int index)
{
    const QDate aujourdhui = Aujourdhui();
    // A cell the calendar refuses changes nothing: the list and the day shown stay.
    if (!Noyau::CalendrierJourChoisit(index, aujourdhui))
        return;
    const std::array<Noyau::CelluleJour, Noyau::kCellules> cellules = Noyau::CalendrierCellules(aujourdhui);
    // isVisibleTo asks whether the cell would show with its window, so the colours are also right
    // while the window itself is still hidden.
    for (int k = 0; k < Noyau::kCellules; ++k)
        if (m_aJ.at(k)->isVisibleTo(this))
            Couleur(m_aJ.at(k), cellules[k].Choisie, cellules[k].Choisie);

    QListWidget *l = lAgenda();
    l->clear();
    TexteEfface(tTexte());
    tObjet()->clear();
    BoutonsActive(m_bAgenda, false);
    // The button stays usable on a day without appointments, so that a pending move can be placed
    // there.
    bAgenda(4)->setEnabled(Deplacement(m_bAgenda) > 0);
    const QDate affichee = Noyau::CalendrierCurseur().DateAffichee;
    bAujourdHui()->setVisible(affichee != aujourdhui);

    const QVector<Noyau::LigneAgenda> lignes = Noyau::JourLignes(affichee, aujourdhui);
    if (lignes.isEmpty())
        return;
    // The lines come in the list's order: no search for each one's place.
    l->setUpdatesEnabled(false);
    l->setSortingEnabled(false);
    for (const Noyau::LigneAgenda &ligne : lignes)
        LigneAjoute(l, ligne.Texte, ligne.Index);
    l->setSortingEnabled(true);
    l->setUpdatesEnabled(true);
    l->setCurrentRow(0); // the first line in sorted order; runs the day-list click
}

int F_Main::RendezVousChoisi() const { return IndexDe(LigneChoisie(lAgenda())); }

// Adds the line without selecting it, so what the shared text fields show is left alone.
void F_Main::RendezVousLigneAjoute(int element)
{
    LigneAjoute(lAgenda(), Noyau::LigneJour(Noyau::AgendaTable().at(element), false), element);
}

void F_Main::RendezVousLigneMet(int element, bool remplace)
{
    QListWidget *l = lAgenda();
    // The old line goes first, while it is still the selected one; with no selection this deletes
    // null, which does nothing.
    if (remplace)
        delete LigneChoisie(l);
    QListWidgetItem *ligne = LigneAjoute(l, Noyau::LigneJour(Noyau::AgendaTable().at(element), false), element);
    l->setCurrentItem(ligne); // runs the day-list click, which shows it
}

void F_Main::RendezVousClique(int element)
{
    AgendaAfficher(Plateforme::Maintenant());
    // With element 0 only the day of now is shown.
    if (element > 0)
        LigneClique(lAgenda(), ListeCherche(lAgenda(), element), [this] { lAgenda_Click(); });
}

void F_Main::lAgenda_Click()
{
    TexteEfface(tTexte());
    tObjet()->clear();
    const bool enAttente = Deplacement(m_bAgenda) > 0;
    const int i = IndexDe(LigneChoisie(lAgenda()));
    if (i == 0) {
        BoutonsActive(m_bAgenda, false);
        bAgenda(4)->setEnabled(enAttente);
        return;
    }
    // The shared display goes from the message shown to the appointment.
    lMessage()->clearSelection();
    // Done before the fields are filled, because lMessage_Click empties them when no message is
    // selected. It returns early in that case without touching the day list, so the two handlers
    // don't call each other endlessly.
    lMessage()->setCurrentRow(-1);
    const Noyau::RendezVous &r = Noyau::AgendaTable().at(i);
    tObjet()->setText(r.MotCle);
    tTexte()->setText(r.Detail);
    BoutonsActive(m_bAgenda, true);
    // A repeated appointment can't start a move, but with a move pending the button must work
    // whatever line is selected.
    bAgenda(4)->setEnabled(enAttente || r.Repetition == Noyau::kAucun);
}

void F_Main::bAgenda_Click(int index)
{
    QListWidget *l = lAgenda();
    switch (index) {
    case 0:
        // Both buttons open the same editor. Clearing the selection makes RendezVousChoisi give 0,
        // where button 1 leaves the line selected.
        l->clearSelection();
        Fenetres::AgendaEditeurMontre();
        return;
    case 1: Fenetres::AgendaEditeurMontre(); return;
    default: break;
    }
    const Sablier sablier;
    QListWidgetItem *ligne = LigneChoisie(l);
    const int i = IndexDe(ligne);

    if (index == 2) {
        if (i == 0)
            return;
        // A copy, so the message is composed from values that a change of the table can't disturb.
        const Noyau::RendezVous r = Noyau::AgendaTable().at(i);
        F_Envoyer *e = Fenetres::EnvoyerMontre();
        const QTime heure = r.DateHeure.time();
        // Midnight counts as no time given: 5 March 2025 at 0:00 gives "Agenda 5.3.25", at 14:30
        // "Agenda 5.3.25 14:30".
        const bool avecHeure = heure.msecsSinceStartOfDay() != 0;
        QString objet = QStringLiteral("Agenda ") + r.DateHeure.date().toString(QStringLiteral("d.M.yy"));
        if (avecHeure)
            objet += QLatin1Char(' ') + heure.toString(QStringLiteral("H:mm"));
        e->RendezVousCompose(objet, r.DateHeure.date(), avecHeure ? &heure : nullptr, r.MotCle, r.Detail,
                             Noyau::Session.NomUtilisateur);
        Noyau::RendezVousEnvoiPrend(i);
    } else if (index == 3) {
        if (i == 0 || !Noyau::RendezVousEfface(i))
            return;
        // A pending move follows its appointment; the deleted one's is cancelled.
        DeplacementFixe(m_bAgenda, Noyau::DeplacementApresEffacement(Deplacement(m_bAgenda), i));
        // Taken before the line is deleted, to select its neighbour afterwards.
        const int position = l->row(ligne);
        {
            // No line may be shown while the numbers are not yet those of the table.
            const QSignalBlocker silence(l);
            delete ligne;
            l->clearSelection();
            l->setCurrentRow(-1);
            for (int k = 0; k < l->count(); ++k) {
                QListWidgetItem *autre = l->item(k);
                // Lines after the deleted appointment move down by one with the table: after
                // deleting 3, the line numbered 5 becomes 4 and the line numbered 2 stays.
                const int n = autre->data(Qt::UserRole).toInt();
                if (n > i)
                    autre->setData(Qt::UserRole, n - 1);
            }
        }
        // The signals were blocked, so lAgenda_Click has not run; the display is emptied by hand,
        // which matters when no line is left.
        BoutonsActive(m_bAgenda, false);
        bAgenda(4)->setEnabled(false);
        TexteEfface(tTexte());
        tObjet()->clear();
        if (l->count() > 0)
            l->setCurrentRow(std::min(position, l->count() - 1));
        // The user clicks a line to act on it.
        BoutonsActive(m_bAgenda, false);
        // Selecting the neighbour enabled the buttons; they go off again, but a pending move can
        // still be placed. A click on the selected line turns them on through SansChangement.
        bAgenda(4)->setEnabled(Deplacement(m_bAgenda) > 0);
    } else if (index == 4) {
        // The first press only remembers the selected appointment; the second, after the user has
        // changed day, moves it to the day shown.
        const int enAttente = Deplacement(m_bAgenda);
        if (enAttente == 0) {
            if (i > 0)
                DeplacementFixe(m_bAgenda, i);
            return;
        }
        if (enAttente < Noyau::AgendaTable().size()) {
            const QDate jour = Noyau::CalendrierCurseur().DateAffichee;
            // Placed on its own day, the appointment doesn't move and its line is already listed:
            // the move just ends.
            const bool ailleurs = Noyau::AgendaTable().at(enAttente).DateHeure.date() != jour;
            if (ailleurs && !Noyau::RendezVousDeplace(enAttente, jour))
                return; // the box has said why; the move stays pending
            if (ailleurs)
                LigneAjoute(l, Noyau::LigneJour(Noyau::AgendaTable().at(enAttente)), enAttente);
        }
        DeplacementFixe(m_bAgenda, 0);
        // No move is pending any more, so the button again follows the selected line, by the rule
        // of lAgenda_Click.
        const int choisi = IndexDe(LigneChoisie(l));
        bAgenda(4)->setEnabled(choisi > 0 && Noyau::AgendaTable().at(choisi).Repetition == Noyau::kAucun);
    }
}
