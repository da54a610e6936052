// The parameters dialog: shows Session's parameters and stores what the user leaves in it.
#include "F_Param.h"
#include "engine/admin/Parametres.h"
#include "engine/core/Session.h"
#include "F_Avance.h"
#include "platform/Boites.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"
#include "ui_F_Param.h"

#include <QCloseEvent>

using namespace Plateforme;
using namespace Noyau;
using namespace Fenetres;

namespace {
// The one parameters dialog of the program. ParamMontre takes it from here, ParamOuvert looks it
// up, and the destructor reports its end with Part.
Fenetres::FenetreUnique<F_Param> g_param;
}

// The handlers are connected before the stored values are put into the controls, so filling the
// scroll bars already runs them and writes the texts beside the bars.
F_Param::F_Param(QWidget *parent) : QDialog(parent), ui(new Ui::F_Param)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The two figures are twips, divided by TwipsParPixel to give the pixels that Qt expects.
    setFixedSize(6975 / TwipsParPixel, 3975 / TwipsParPixel);
    setModal(false);
    // The place in the list is the number that OrdreAffichage stores, so the three buttons must
    // stay in this order, the one bOk_Click also uses.
    m_cOrdre = {ui->cOrdre_0, ui->cOrdre_1, ui->cOrdre_2};
    m_ZF = {ui->ZF_0, ui->ZF_1, ui->ZF_2, ui->ZF_3, ui->ZF_4};

    connect(ui->sDélai, &QScrollBar::valueChanged, this, &F_Param::sDélai_Change);
    connect(ui->sFact, &QScrollBar::valueChanged, this, &F_Param::sFact_Change);
    connect(ui->bAvancés, &QPushButton::clicked, this, &F_Param::bAvancés_Click);
    connect(ui->bOk, &QPushButton::clicked, this, &F_Param::bOk_Click);
    connect(ui->bAnn, &QPushButton::clicked, this, &F_Param::bAnn_Click);
    AidesAttache();

    setWindowTitle(Noyau::TitreVersion() + QStringLiteral(" Paramètres"));
    FormPositionRestaure(this);
    const Noyau::TParametres p = Noyau::ParametresSession();
    // A stored delay between two steps is rounded down by the handler as it is loaded: 25 becomes
    // 20, and Ok then stores 20.
    ui->sDélai->setValue(p.DelaiVeille);
    sDélai_Change(); // also when the value was already there
    ui->sFact->setValue(p.FacteurImpression);
    sFact_Change();
    ui->cRestaurer->setChecked(p.AfficherNouveau);
    ui->cBeep->setChecked(p.BeepNouveau);
    ui->cMess->setChecked(p.MessageExecution);
    // A stored order outside 0 to 2 shows as the first, which Ok would store.
    m_cOrdre.value(p.OrdreAffichage, ui->cOrdre_0)->setChecked(true);
    // Without the mail system the controls that concern it are greyed but keep the values loaded
    // above. bOk_Click reads them like the others, so Ok writes them back instead of losing them.
    if (Noyau::SansMessagerie()) {
        for (QWidget *w : std::initializer_list<QWidget *>{ui->ZF_0, ui->ZF_1, ui->sDélai, ui->T, ui->cRestaurer, ui->cBeep,
                                                           ui->cOrdre_0, ui->cOrdre_1, ui->cOrdre_2})
            w->setEnabled(false);
    }
    ui->Help->clear();
}

// The form object is a plain pointer owned by this class, hence the explicit delete; the widgets
// themselves are children of the dialog and go with it.
F_Param::~F_Param()
{
    g_param.Part(this);
    delete ui;
}

QScrollBar *F_Param::sDélai() const { return ui->sDélai; }
QScrollBar *F_Param::sFact() const { return ui->sFact; }
QLineEdit *F_Param::T() const { return ui->T; }
QLineEdit *F_Param::tFact() const { return ui->tFact; }
// value() gives nullptr for an index outside the list, where at() would stop on an assertion.
QRadioButton *F_Param::cOrdre(int i) const { return m_cOrdre.value(i); }
QCheckBox *F_Param::cRestaurer() const { return ui->cRestaurer; }
QCheckBox *F_Param::cBeep() const { return ui->cBeep; }
QCheckBox *F_Param::cMess() const { return ui->cMess; }
QGroupBox *F_Param::ZF(int i) const { return m_ZF.value(i); }
QPushButton *F_Param::bAvancés() const { return ui->bAvancés; }
QPushButton *F_Param::bAnn() const { return ui->bAnn; }
QPushButton *F_Param::bOk() const { return ui->bOk; }
QLabel *F_Param::Help() const { return ui->Help; }

// Each text is tied to one widget and they all share the Help label, so a control added to the
// form needs its own line here to be explained.
void F_Param::AidesAttache()
{
    QLabel *aide = ui->Help;
    AideFond(this, aide);
    AideAttache(ui->ZF_0, aide, QStringLiteral("Détermine le comportement du programme à l'arrivée d'un nouveau message."));
    AideAttache(ui->ZF_1, aide,
                QStringLiteral("Détermine l'apparence de la liste des destinataires lors de l'envoi d'un message."));
    AideAttache(ui->ZF_2, aide,
                QStringLiteral("Facteur d'aggrandissement des caractères à l'impression d'un message. Modifiable au moyen du "
                               "curseur à sa droite."));
    AideAttache(
        ui->ZF_3, aide,
        QStringLiteral("Délai entre deux relèves de la \"boîte à lettres\". Modifiable au moyen du curseur à sa droite."));
    AideAttache(ui->ZF_4, aide, QStringLiteral("Détermine si un message doit être envoyé lors d'une exécution automatique."));
    AideAttache(ui->cOrdre_0, aide, QStringLiteral("Affiche les initiales puis le nom saisi."));
    AideAttache(ui->cOrdre_1, aide, QStringLiteral("Affiche le nom saisi puis les initiales."));
    AideAttache(ui->cOrdre_2, aide,
                QStringLiteral("Affiche la seconde partie du nom saisi (le nom de famille p.ex.), puis la première partie puis "
                               "les initiales."));
    AideAttache(ui->cRestaurer, aide, QStringLiteral("Fait apparaître la fenêtre des messages au premier plan."));
    AideAttache(ui->cBeep, aide, QStringLiteral("Émet un bip sonore."));
    AideAttache(ui->bAvancés, aide, QStringLiteral("Accès aux paramètres avancés. A UTILISER AVEC PRUDENCE !"));
    AideAttache(ui->bOk, aide, QStringLiteral("Enregistre les nouveaux paramètres."));
    AideAttache(ui->bAnn, aide, QStringLiteral("Ferme cette fenêtre sans modifier les paramètres."));
}

// Keeps the delay on multiples of ten and shows it in words. At 47 it sets the bar to 40, which
// runs this method a second time, and that inner call writes the text for 40.
void F_Param::sDélai_Change()
{
    const int v = ui->sDélai->value();
    // Dragged between two steps: to the step below, whose change shows it.
    if (v % 10 != 0) {
        ui->sDélai->setValue(v - v % 10);
        // The text is already up to date here; going on would overwrite it with the words for the
        // old value of v.
        return;
    }
    ui->T->setText(Noyau::DelaiEnMots(v));
}

void F_Param::sFact_Change() { ui->tFact->setText(Noyau::FacteurTexte(ui->sFact->value())); }

// The advanced dialog opens after a yes to the warning; any other answer leaves the parameters
// dialog as it was.
void F_Param::bAvancés_Click()
{
    if (Plateforme::Question(QStringLiteral("Attention"),
                             QStringLiteral("L'utilisation normale de ce programme ne nécéssite aucunement l'accès aux "
                                            "paramètres avancés.") +
                                 SautsDeLigne(2) + QStringLiteral("Voulez-vous tout de même le faire ?")))
        Fenetres::AvanceMontre();
}

// Builds a fresh TParametres from the controls and hands it over whole, so a parameter added to
// that type must be read here as well as shown in the constructor. The casts to qint16 rely on the
// bars staying at or below 32767.
void F_Param::bOk_Click()
{
    Noyau::TParametres p;
    p.DelaiVeille = qint16(ui->sDélai->value());
    p.FacteurImpression = qint16(ui->sFact->value());
    p.AfficherNouveau = ui->cRestaurer->isChecked();
    p.BeepNouveau = ui->cBeep->isChecked();
    // With neither the second nor the third button checked the order is 0, so the first button
    // needs no test.
    p.OrdreAffichage = ui->cOrdre_1->isChecked() ? 1 : ui->cOrdre_2->isChecked() ? 2 : 0;
    p.MessageExecution = ui->cMess->isChecked();
    Noyau::ParametresEnregistre(p);
    // Leaves by the same path as Annuler, which saves the position and hides the dialog. The
    // values are stored by then, so nothing is undone.
    ui->bAnn->click();
}

// Hides the dialog without destroying it: the object stays loaded, and the constructor does not
// run again when it is next shown.
void F_Param::bAnn_Click()
{
    FormPositionSauve(this);
    hide();
}

// QDialog calls this for Escape. The default would hide the dialog without saving its position.
void F_Param::reject() { bAnn_Click(); }

void F_Param::closeEvent(QCloseEvent *e)
{
    // Closed by the window manager: put away like Annuler, never unloaded.
    bAnn_Click();
    // Refusing the event stops Qt from carrying out the close itself; the dialog is already hidden
    // by the line above.
    e->ignore();
}

namespace Fenetres {
void ParamMontre() { FenetreDevant(g_param.PrendSur(Fenetres::FenetreDesDialogues())); }

F_Param *ParamOuvert() { return g_param.Ouverte(); }

// Deleting nullptr does nothing, so this may be called when the dialog was not loaded.
void ParamDecharge() { delete g_param.Ouverte(); }
}
