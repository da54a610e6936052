// The scheduler window: the list panel of the user's actions and the entry panel of one action.
#include "F_Auto.h"
#include "engine/common/Dates.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/scheduler/Automatismes.h"
#include "engine/scheduler/AutomatismesFichiers.h"
#include "engine/scheduler/AutomatismesPasse.h"
#include "platform/Horloge.h"
#include "platform/Installation.h"
#include "platform/Libelles.h"
#include "platform/Processus.h"
#include "ui/common/Formes.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui_F_Auto.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

using namespace Plateforme;
using namespace Noyau;
using namespace Fenetres;
using Noyau::Automatisme;
using Noyau::AutomatismesTable;

namespace {
// Holder of the scheduler window. AutoMontre takes the window from it and AutoOuvert asks it for
// the one loaded. Ferme and the destructor both report to it, so a window that is closing or gone
// is not handed out again.
Fenetres::FenetreUnique<F_Auto> g_auto;

const QColor kBleuFonce(0, 0, 128);

// Colours one palette role for the active and inactive states. The disabled group is left alone,
// so a disabled field keeps its greyed look.
void Couleur(QWidget *w, QPalette::ColorRole role, const QColor &c)
{
    QPalette p = w->palette();
    for (const auto groupe : {QPalette::Active, QPalette::Inactive})
        p.setColor(groupe, role, c);
    w->setPalette(p);
}

// Builds the list line of one action and stores its table row under Qt::UserRole. The other
// methods go by that number and not by the position in the list, because Enregistre puts a saved
// action back at the end whatever its row.
QListWidgetItem *Ligne(int rangee)
{
    auto *item = new QListWidgetItem(Noyau::AutomatismeDecrit(qint16(rangee)));
    item->setData(Qt::UserRole, rangee);
    return item;
}

// A zero duration shows as an empty field: 01:30 gives "01:30", 00:00 gives nothing. Enregistre
// does the reverse for tMax, where an empty field is stored as 00:00.
QString Duree(const QTime &t, const QString &format) { return Secondes(t) == 0 ? QString() : t.toString(format); }
}

F_Auto::F_Auto(QWidget *parent) : QDialog(parent), ui(new Ui::F_Auto)
{
    ui->setupUi(this);
    // Qt::CustomizeWindowHint with only the title hint leaves the caption without a close button,
    // so the usual ways out are bFin, Escape and a click on eMsg.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(9465 / TwipsParPixel, 4920 / TwipsParPixel);
    setModal(false);
    // The position in this vector is the option number used throughout: 0 once, 1 daily, 2 weekly,
    // 3 end of session, 4 at launch. Relie and AidesAttache loop over it, so it must be filled
    // before they are called.
    m_oRépet = {ui->oRépet_0, ui->oRépet_1, ui->oRépet_2, ui->oRépet_3, ui->oRépet_4};
    Fenetres::RepetitionsSession(ui->oRépet_3, ui->oRépet_4);
    m_oTyp = {ui->oTyp_0, ui->oTyp_1, ui->oTyp_2};
    ui->lAutom->setFont(PoliceListe());
    Couleur(ui->cProg, QPalette::Text, kBleuFonce);
    Couleur(ui->tParam, QPalette::Text, kBleuFonce);
    Couleur(ui->eMsg, QPalette::WindowText, Qt::red);
    for (QLabel *indice : {ui->Z_5, ui->Z_6, ui->Z_9, ui->Z_11})
        Couleur(indice, QPalette::WindowText, QColor(0x60, 0x60, 0x60));

    setWindowTitle(Noyau::TitreVersion() + QStringLiteral(" Programmation"));
    Fenetres::FormOuverte(this, true);
    FormPositionRestaure(this);
    // Both panels are laid out once here; afterwards Saisie merely hides one and shows the other.
    ui->FSaisie->move(ui->ePos->pos());
    ui->fSelect->move(0, 0);
    ui->eMsg->clear();
    ui->Help->clear();
    Relie();
    AidesAttache();
    ListeRemplit();

    // The suggestions in the order of their names, each knowing its row.
    QVector<int> rangees;
    for (int i = 1; i < Noyau::SuggestionsTable().size(); ++i)
        rangees << i;
    // Sorts the row numbers and leaves the table itself untouched. With "b" in row 1 and "A" in
    // row 2 the result is 2, 1; rows whose names differ only in case keep their table order.
    std::stable_sort(rangees.begin(), rangees.end(), [](int a, int b) {
        return Noyau::SuggestionsTable().at(a).Description.compare(Noyau::SuggestionsTable().at(b).Description, Qt::CaseInsensitive) <
               0;
    });
    {
        // Filling the list is no choice of the user's.
        const QSignalBlocker bloque(ui->cProg);
        // The table row travels as the item's data, since the sorted position in the box no longer
        // matches it. cProg_Click reads it back.
        for (int i : rangees)
            ui->cProg->addItem(Noyau::SuggestionsTable().at(i).Description, i);
        // An editable combo box selects its first item once filled, so index and text are both
        // reset to leave no suggestion chosen.
        ui->cProg->setCurrentIndex(-1);
        ui->cProg->setEditText(QString());
    }
    Saisie(false);
}

F_Auto::~F_Auto()
{
    // The holder is told before the widgets go. Deleting ui frees only the structure of pointers;
    // the widgets are children of the dialog and are destroyed with it.
    g_auto.Part(this);
    delete ui;
}

void F_Auto::Relie()
{
    connect(ui->lAutom, &QListWidget::itemSelectionChanged, this, &F_Auto::BoutonsSuivent);
    connect(ui->lAutom, &QListWidget::itemDoubleClicked, this, [this] { Saisie(true); });
    // Saisie decides between editing and creating by looking at the selection. Without clearing it
    // first, this button would open the selected action instead of a blank one.
    connect(ui->bAutom_0, &QPushButton::clicked, this, [this] {
        ui->lAutom->clearSelection();
        ui->lAutom->setCurrentItem(nullptr);
        Saisie(true);
    });
    connect(ui->bAutom_1, &QPushButton::clicked, this, [this] { Saisie(true); });
    connect(ui->bAutom_2, &QPushButton::clicked, this, &F_Auto::Supprime);
    connect(ui->bFin, &QPushButton::clicked, this, &F_Auto::Ferme);
    // A label has no clicked signal, so its mouse presses are caught in eventFilter.
    ui->eMsg->installEventFilter(this);

    connect(ui->cProg, &QComboBox::editTextChanged, this, &F_Auto::cProg_Change);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the resets
    // in Saisie do not load a suggestion.
    connect(ui->cProg, &QComboBox::activated, this, &F_Auto::cProg_Click);
    connect(ui->bParcourir, &QPushButton::clicked, this, &F_Auto::bParcourir_Click);
    // textChanged also fires on setText, so Contrôle runs several times while Saisie fills the
    // panel. The messages of those half-filled moments are replaced by its last run.
    for (QLineEdit *t : {ui->tJour, ui->tHeure, ui->tDélai, ui->tMax})
        connect(t, &QLineEdit::textChanged, this, &F_Auto::Contrôle);
    // Changing option makes two buttons toggle, the one left and the one chosen. Only the chosen
    // one may act, or the enabling of the fields could follow the wrong option.
    for (int i = 0; i < m_oRépet.size(); ++i)
        connect(m_oRépet.at(i), &QRadioButton::toggled, this, [this, i](bool choisi) {
            if (choisi)
                oRépet_Click(i);
        });
    connect(ui->cDésactivé, &QCheckBox::toggled, this, &F_Auto::cDésactivé_Click);
    // No maximised window without the focus.
    connect(ui->oTyp_2, &QRadioButton::toggled, this, [this](bool choisi) {
        if (choisi)
            ui->cFocus->setChecked(true);
    });
    // The other half of the rule: taking the focus away from a maximised window turns it into a
    // normal one. FenetreLue then gives 4, as there is no code for maximised without focus.
    connect(ui->cFocus, &QCheckBox::toggled, this, [this](bool coche) {
        if (!coche && ui->oTyp_2->isChecked())
            ui->oTyp_0->setChecked(true);
    });
    connect(ui->bOk, &QPushButton::clicked, this, &F_Auto::Enregistre);
    connect(ui->bAnn, &QPushButton::clicked, this, [this] { Saisie(false); });

    const Noyau::Moteur &moteur = Noyau::moteur();
    // The window follows the engine while it is open. With this as the receiver, Qt drops the
    // connections when the window is destroyed.
    connect(&moteur, &Noyau::Moteur::AutomatismeChange, this, &F_Auto::LigneChangee);
    connect(&moteur, &Noyau::Moteur::AutomatismeFini, this, &F_Auto::LigneRetiree);
    connect(&moteur, &Noyau::Moteur::AutomatismeRetire, this, &F_Auto::RangeeRetiree);
    connect(&moteur, &Noyau::Moteur::AutomatismesPasses, this, &F_Auto::PasseFinie);
}

void F_Auto::AidesAttache()
{
    QLabel *aide = ui->Help;
    // The element type is spelled out because the pointers are of different classes, from which a
    // plain braced list could not deduce one.
    for (QWidget *fond : std::initializer_list<QWidget *>{this, ui->fSelect, ui->FSaisie, ui->fRépet, ui->ZF_0})
        AideFond(fond, aide);
    AideAttache(ui->lAutom, aide,
                QStringLiteral("Liste des automatismes programmés. Cliquez une ligne pour la modifier ou la supprimer."));
    AideAttache(ui->bAutom_0, aide, QStringLiteral("Adjonction d'un nouvel automatisme."));
    AideAttache(ui->bAutom_1, aide, QStringLiteral("Modification de l'automatisme sélectionné."));
    AideAttache(ui->bAutom_2, aide, QStringLiteral("Suppression immédiate de l'automatisme sélectionné."));
    AideAttache(ui->bFin, aide, QStringLiteral("Fermeture de la fenêtre de programmation."));
    AideAttache(ui->cProg, aide,
                QStringLiteral("Programme, fichier son ou message à programmer ; la liste propose les automatismes suggérés."));
    AideAttache(ui->bParcourir, aide, QStringLiteral("Recherche du programme ou du fichier son sur le disque."));
    AideAttache(ui->tParam, aide, QStringLiteral("Paramètres donnés au programme à son lancement."));
    AideAttache(ui->cDésactivé, aide,
                QStringLiteral("L'automatisme est conservé mais n'est plus exécuté tant que cette case est cochée."));
    // Same order as m_oRépet: the loop below pairs text and button by index, so a new option needs
    // its text at the same place.
    const QStringList repetitions = {
        QStringLiteral("Exécution une seule fois, à la date et à l'heure indiquées."),
        QStringLiteral("Exécution chaque jour à l'heure indiquée, à partir de la date indiquée."),
        QStringLiteral("Exécution chaque semaine, le même jour, à l'heure indiquée."),
        Plateforme::LibelleSysteme(Plateforme::Libelle::ArretSessionAide),
        QStringLiteral("Exécution à chaque lancement du programme, une fois le délai indiqué écoulé.")};
    for (int i = 0; i < m_oRépet.size(); ++i)
        AideAttache(m_oRépet.at(i), aide, repetitions.value(i));
    AideAttache(ui->cWeekEnd, aide, QStringLiteral("Pas d'exécution le samedi ni le dimanche."));
    AideAttache(ui->tJour, aide, QStringLiteral("Date de la prochaine exécution (jj.mm.aaaa)."));
    AideAttache(ui->tHeure, aide, QStringLiteral("Heure de la prochaine exécution (hh:mm)."));
    AideAttache(ui->tDélai, aide, QStringLiteral("Délai après le lancement avant l'exécution (hh:mm:ss)."));
    AideAttache(ui->tMax, aide,
                QStringLiteral("Retard au-delà duquel une exécution manquée est abandonnée (hh:mm). Vide : sans limite."));
    AideAttache(ui->oTyp_0, aide, QStringLiteral("Le programme s'ouvre dans une fenêtre de taille normale."));
    AideAttache(ui->oTyp_1, aide, QStringLiteral("Le programme s'ouvre dans une fenêtre réduite."));
    AideAttache(ui->oTyp_2, aide, QStringLiteral("Le programme s'ouvre dans une fenêtre agrandie."));
    AideAttache(ui->cFocus, aide, QStringLiteral("La fenêtre du programme devient la fenêtre active."));
    AideAttache(ui->bOk, aide, QStringLiteral("Enregistrement de l'automatisme."));
    AideAttache(ui->bAnn, aide, QStringLiteral("Retour à la liste sans enregistrer."));
    AideAttache(ui->eMsg, aide, QStringLiteral("Un clic ici ferme la fenêtre sans enregistrer."));
}

void F_Auto::ListeRemplit()
{
    // Starts at 1 because row 0 stands for no action in this window. Lines are only appended, so a
    // caller that refills the list must clear it first, as PasseFinie does.
    for (int i = 1; i < AutomatismesTable().size(); ++i)
        ui->lAutom->addItem(Ligne(i));
}

void F_Auto::BoutonsSuivent()
{
    // Changing and deleting both need a selected line. The methods that alter the list call this
    // themselves too, so the buttons do not depend on the selection signal alone.
    const bool choisie = !ui->lAutom->selectedItems().isEmpty();
    ui->bAutom_1->setEnabled(choisie);
    ui->bAutom_2->setEnabled(choisie);
}

void F_Auto::Ferme()
{
    // Closing can be asked for more than once, for instance by a close event after bFin. The flag
    // lets the first request through and makes the later ones do nothing.
    if (m_ferme)
        return;
    m_ferme = true;
    g_auto.Ferme(this);
    hide();
    // The deletion waits for the event loop, because this runs inside a signal or event of one of
    // the window's own widgets, which must outlive the call.
    deleteLater();
}

void F_Auto::reject()
{
    // Goes through the buttons so that Escape takes the same path as the mouse. QDialog::reject is
    // not called, so on the entry panel the dialog stays open and just returns to the list.
    // isHidden tells which panel was hidden even when the window itself is not on screen.
    if (!ui->FSaisie->isHidden())
        ui->bAnn->click();
    else
        ui->bFin->click();
}

void F_Auto::closeEvent(QCloseEvent *e)
{
    Ferme();
    e->accept();
}

bool F_Auto::eventFilter(QObject *objet, QEvent *e)
{
    // The red message line closes the window, whichever panel shows, without saving.
    if (objet == ui->eMsg && e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        Ferme();
        // The press is consumed here. The label still exists at this point, as Ferme only
        // schedules the deletion.
        return true;
    }
    return QDialog::eventFilter(objet, e);
}

int F_Auto::Option() const
{
    for (int i = 0; i < m_oRépet.size(); ++i)
        if (m_oRépet.at(i)->isChecked())
            return i;
    // No option is chosen. Contrôle then asks for neither date nor delay, and Enregistre falls
    // back on option 0.
    return -1;
}

// Chooses an option with the effects of a click, also when it was chosen already.
void F_Auto::OptionChoisit(int index)
{
    // value() gives a null pointer for an index out of range, where at() would assert.
    QRadioButton *o = m_oRépet.value(index);
    if (!o)
        return;
    // setChecked on a button already checked emits no toggled signal, so the handler is called
    // directly. Otherwise the fields would keep the enabling of an earlier state.
    if (o->isChecked())
        oRépet_Click(index);
    else
        o->setChecked(true);
}

void F_Auto::RepetitionMontre(const QString &code)
{
    if (code == QLatin1String("U")) {
        OptionChoisit(0);
    } else if (code == QLatin1String("J") || code == QLatin1String("O")) {
        ui->cWeekEnd->setChecked(code == QLatin1String("O"));
        OptionChoisit(1);
    } else if (code == QLatin1String("S")) {
        OptionChoisit(2);
    } else if (code == QLatin1String("A")) {
        OptionChoisit(3);
    } else if (code == QLatin1String("L") || code == QLatin1String("l")) {
        OptionChoisit(4);
    }
}

// Splits the stored window code into a size and a focus box; FenetreLue is the inverse. 4 gives
// normal without focus and is read back as 4, while 0 shows like 1 and is saved as 1. An unknown
// code leaves the buttons as they were.
void F_Auto::FenetreMontre(qint16 fenetre)
{
    int option;
    bool focus;
    switch (fenetre) {
    case 0:
    case 1: option = 0, focus = true; break;
    case 4: option = 0, focus = false; break;
    case 2: option = 1, focus = true; break;
    case 6: option = 1, focus = false; break;
    case 3: option = 2, focus = true; break;
    default: return;
    }
    m_oTyp.at(option)->setChecked(true);
    ui->cFocus->setChecked(focus);
}

qint16 F_Auto::FenetreLue() const
{
    // Tested first and without looking at the focus box, since the maximised window has a single
    // code.
    if (ui->oTyp_2->isChecked())
        return 3;
    const bool focus = ui->cFocus->isChecked();
    if (ui->oTyp_1->isChecked())
        return focus ? 2 : 6;
    return focus ? 1 : 4;
}

void F_Auto::Saisie(bool Vrai)
{
    if (!Vrai) {
        ui->FSaisie->hide();
        ui->fSelect->show();
        return;
    }
    ui->fSelect->hide();
    const QList<QListWidgetItem *> choisies = ui->lAutom->selectedItems();
    // No selection gives 0, and 0 or a row beyond the table opens a new action. Enregistre reads
    // the same selection later, so it must not change while the entry panel is open.
    const int rangee = choisies.isEmpty() ? 0 : choisies.constFirst()->data(Qt::UserRole).toInt();
    if (rangee < 1 || rangee >= AutomatismesTable().size()) {
        const QDateTime maintenant = Plateforme::Maintenant();
        ui->cProg->setCurrentIndex(-1);
        ui->cProg->setEditText(QString());
        ui->tParam->clear();
        FenetreMontre(1);
        // A new action is proposed as a daily one, first due tomorrow at the present time, so
        // saving it unchanged does not run it at once.
        ui->tJour->setText(maintenant.date().addDays(1).toString(QStringLiteral("dd.MM.yy")));
        ui->tHeure->setText(maintenant.time().toString(QStringLiteral("hh:mm")));
        ui->tMax->clear();
        OptionChoisit(1);
        ui->tDélai->clear();
    } else {
        const Automatisme a = AutomatismesTable().at(rangee);
        ui->cProg->setEditText(a.Programme);
        ui->tParam->setText(a.Parametres);
        FenetreMontre(a.Fenetre);
        RepetitionMontre(a.Repetition);
        if (a.Actif) {
            ui->cDésactivé->setChecked(false);
            // For an action run at launch, the time part of Echeance holds the delay and not an
            // hour of the day. RepetitionMontre must come before this, since Option() reads the
            // button it checks.
            if (Option() == 4) {
                ui->tJour->clear();
                ui->tHeure->clear();
                ui->tDélai->setText(HeureDe(a.Echeance).toString(QStringLiteral("hh:mm:ss")));
            } else {
                ui->tJour->setText(JourDe(a.Echeance).toString(QStringLiteral("dd.MM.yy")));
                ui->tHeure->setText(HeureDe(a.Echeance).toString(QStringLiteral("hh:mm")));
                ui->tDélai->clear();
            }
            ui->tMax->setText(Duree(a.DelaiMaximum, QStringLiteral("hh:mm")));
        } else {
            // An inactive action is saved with an empty Echeance, so there is no date or time to
            // show.
            ui->cDésactivé->setChecked(true);
            ui->tJour->clear();
            ui->tHeure->clear();
            ui->tDélai->clear();
            ui->tMax->clear();
        }
    }
    // The boxes that kept their state still give the fields their enabling.
    cDésactivé_Click();
    Contrôle();
    ui->FSaisie->show();
}

// Collects the reasons one after another, so several can show together. The fields asked for
// follow the option: 0 to 2 need a date and a time, 4 needs a delay, 3 needs neither. A disabled
// action is checked for its target alone, so it can be saved with empty fields.
void F_Auto::Contrôle()
{
    QString raisons;
    const QString cible = ui->cProg->currentText();
    // A target that starts with a quotation mark is not a file name, so no file is looked for.
    if (!cible.startsWith(QLatin1Char('"')) && !FichierExiste(cible))
        raisons += QStringLiteral("Fichier inexistant. ");
    if (!ui->cDésactivé->isChecked()) {
        const int option = Option();
        QDate jour;
        QTime heure;
        if (option >= 0 && option <= 2) {
            if (!DateLit(ui->tJour->text(), jour))
                raisons += QStringLiteral("Date incorrecte. ");
            if (!HeureLit(ui->tHeure->text(), heure))
                raisons += QStringLiteral("Heure incorrecte. ");
        }
        if (option == 4 && !HeureLit(ui->tDélai->text(), heure))
            raisons += QStringLiteral("Délai après démarrage incorrect. ");
        // Empty is valid and means no limit; only text that cannot be read as a time is refused.
        if (!ui->tMax->text().trimmed().isEmpty() && !HeureLit(ui->tMax->text(), heure))
            raisons += QStringLiteral("Délai maximum incorrect. ");
    }
    ui->eMsg->setText(raisons);
    ui->bOk->setEnabled(raisons.isEmpty());
}

void F_Auto::cProg_Change()
{
    const QString cible = ui->cProg->currentText();
    // The parameters are offered only for a program. The ending is compared in capitals, so
    // "calc.exe" passes by its last four characters; other names are left to ProgrammeExecutable.
    const bool programme = !cible.startsWith(QLatin1Char('"')) &&
                           (cible.right(4).toUpper() == QLatin1String(".EXE") || Plateforme::ProgrammeExecutable(cible));
    ui->Z_3->setVisible(programme);
    ui->tParam->setVisible(programme);
    Contrôle();
}

void F_Auto::cProg_Click(int index)
{
    const int rangee = ui->cProg->itemData(index).toInt();
    // An item without data gives 0, which is no suggestion.
    if (rangee < 1 || rangee >= Noyau::SuggestionsTable().size())
        return;
    const Noyau::Suggestion s = Noyau::SuggestionsTable().at(rangee);
    const QDateTime maintenant = Plateforme::Maintenant();
    // Choosing an item puts its description in the edit field; this replaces it with the target
    // itself, and through cProg_Change also shows or hides the parameters.
    ui->cProg->setEditText(s.Programme);
    ui->tParam->setText(s.Parametres);
    RepetitionMontre(s.Repetition.toUpper());
    // Saved as it stands, the action falls due at once.
    ui->tJour->setText(maintenant.date().toString(QStringLiteral("d.M.yyyy")));
    ui->tHeure->setText(maintenant.time().toString(QStringLiteral("H:mm")));
    FenetreMontre(s.Fenetre);
    ui->tMax->setText(Duree(s.DelaiMaximum, QStringLiteral("hh:mm")));
    if (s.Repetition.toUpper() == QLatin1String("L"))
        ui->tDélai->setText(s.DelaiDemarrage.toString(QStringLiteral("hh:mm:ss")));
}

void F_Auto::bParcourir_Click()
{
    // The box opens on the folder of the target typed, when it names one.
    const QString chemin =
        Fenetres::FichierChoisit(QStringLiteral("Programme à planifier :"), Fenetres::DossierExtrait(ui->cProg->currentText()),
                              QString(), Plateforme::FiltreProgrammes());
    // An empty path means that nothing was chosen, and the target typed before stays.
    if (!chemin.isEmpty())
        ui->cProg->setEditText(chemin);
}

// Enables just the fields the option uses: 4 leaves the delay, 0 to 2 the date and time, 1 also
// the weekend box, 3 none of them.
void F_Auto::oRépet_Click(int index)
{
    ui->tDélai->setEnabled(index == 4);
    ui->tJour->setEnabled(index < 3);
    ui->tHeure->setEnabled(index < 3);
    ui->cWeekEnd->setEnabled(index == 1);
    Contrôle();
}

void F_Auto::cDésactivé_Click()
{
    if (ui->cDésactivé->isChecked()) {
        ui->fRépet->setEnabled(false);
    } else {
        ui->fRépet->setEnabled(true);
        // The option may have changed while the box was ticked, so the delay field is set again
        // from the present one.
        ui->tDélai->setEnabled(Option() == 4);
    }
    Contrôle();
}

void F_Auto::Supprime()
{
    const QList<QListWidgetItem *> choisies = ui->lAutom->selectedItems();
    if (choisies.isEmpty())
        return;
    QListWidgetItem *ligne = choisies.constFirst();
    // The row is read before the table changes, as RangeeRetiree may renumber the lines once a row
    // is gone.
    const int rangee = ligne->data(Qt::UserRole).toInt();
    Noyau::AutomatismeEfface(rangee);
    // The line is found by its pointer and not by its row number, which the following action may
    // have taken over by now.
    delete ui->lAutom->takeItem(ui->lAutom->row(ligne));
    ui->lAutom->clearSelection();
    ui->lAutom->setCurrentItem(nullptr);
    BoutonsSuivent();
}

void F_Auto::Enregistre()
{
    const QList<QListWidgetItem *> choisies = ui->lAutom->selectedItems();
    // Read before the line is deleted just below, since the item holds the only link to the row. 0
    // asks for a new action.
    int rangee = choisies.isEmpty() ? 0 : choisies.constFirst()->data(Qt::UserRole).toInt();
    if (!choisies.isEmpty())
        delete ui->lAutom->takeItem(ui->lAutom->row(choisies.constFirst()));
    // What the window does not show (the last run) stays as it was.
    Automatisme a = rangee >= 1 && rangee < AutomatismesTable().size() ? AutomatismesTable().at(rangee) : Automatisme();
    a.Programme = ui->cProg->currentText();
    a.Parametres = ui->tParam->text();
    a.Fenetre = FenetreLue();
    a.Actif = !ui->cDésactivé->isChecked();
    // Indexed by the option number, in the order of m_oRépet. "O" is missing because it is option
    // 1 with the weekend box ticked.
    static const QStringList codes = {QStringLiteral("U"), QStringLiteral("J"), QStringLiteral("S"), QStringLiteral("A"),
                                      QStringLiteral("L")};
    const int option = std::max(Option(), 0);
    a.Repetition = option == 1 && ui->cWeekEnd->isChecked() ? QStringLiteral("O") : codes.at(option);
    // The results of the readings are not tested here: bOk is enabled only when Contrôle has read
    // these same fields without complaint.
    if (a.Actif) {
        QDate jour;
        QTime heure(0, 0), delai(0, 0);
        if (a.Repetition == QLatin1String("L")) {
            HeureLit(ui->tDélai->text(), delai);
            // The delay is stored as a time on day zero: 00:05:00 typed becomes that day at 00:05,
            // and Saisie reads the time part back.
            a.Echeance = QDateTime(JourZero(), delai);
        } else if (a.Repetition == QLatin1String("A")) {
            // The end of a session has no known hour, so the action carries no due date.
            a.Echeance = QDateTime();
        } else {
            DateLit(ui->tJour->text(), jour);
            HeureLit(ui->tHeure->text(), heure);
            a.Echeance = QDateTime(jour, heure);
        }
        QTime maximum(0, 0);
        if (!ui->tMax->text().trimmed().isEmpty())
            HeureLit(ui->tMax->text(), maximum);
        a.DelaiMaximum = maximum;
    } else {
        a.Echeance = QDateTime();
    }
    // The row returned may differ from the one passed, at least for a new action passed as 0, so
    // the new line is built from it.
    rangee = Noyau::AutomatismeEnregistre(rangee, a);
    ui->lAutom->addItem(Ligne(rangee));
    ui->lAutom->clearSelection();
    ui->lAutom->setCurrentItem(nullptr);
    Saisie(false);
    BoutonsSuivent();
}

void F_Auto::LigneChangee(int rangee)
{
    // The row is looked up in the list each time. If no line carries it, item() gives null and
    // nothing is changed.
    const int ligne = ListeCherche(ui->lAutom, rangee);
    if (QListWidgetItem *item = ui->lAutom->item(ligne))
        item->setText(Noyau::AutomatismeDecrit(qint16(rangee)));
    BoutonsSuivent();
}

// Takes off the line but does not renumber the others; RangeeRetiree does that. The search goes by
// row number, so for one action it has to come before the renumbering, after which the next line
// bears the same number.
void F_Auto::LigneRetiree(int rangee)
{
    const int ligne = ListeCherche(ui->lAutom, rangee);
    if (ligne >= 0)
        delete ui->lAutom->takeItem(ligne);
    BoutonsSuivent();
}

void F_Auto::RangeeRetiree(int rangee)
{
    for (int i = 0; i < ui->lAutom->count(); ++i) {
        QListWidgetItem *item = ui->lAutom->item(i);
        const int n = item->data(Qt::UserRole).toInt();
        if (n > rangee)
            item->setData(Qt::UserRole, n - 1);
    }
    BoutonsSuivent();
}

void F_Auto::PasseFinie()
{
    // Rebuilding the list loses the selection, by which Enregistre knows the action being edited.
    // It is therefore done only while the list panel is the one showing.
    if (!ui->fSelect->isHidden()) {
        ui->lAutom->clear();
        ListeRemplit();
    }
    BoutonsSuivent();
}

namespace Fenetres {
void AutoMontre() { FenetreDevant(g_auto.PrendSur(Fenetres::FenetreDesDialogues())); }

F_Auto *AutoOuvert() { return g_auto.Ouverte(); }
}
