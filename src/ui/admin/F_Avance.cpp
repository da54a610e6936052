// The advanced dialog: its three pages in one place, the status report, the suggestions' editor, the
// gateway panel, and the uninstall.
#include "F_Avance.h"
#include "engine/admin/Desinstallation.h"
#include "engine/admin/Passerelle.h"
#include "engine/admin/Statut.h"
#include "engine/admin/Suggestions.h"
#include "engine/common/Erreur.h"
#include "engine/common/Reglages.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/scheduler/Automatismes.h"
#include "engine/scheduler/AutomatismesFichiers.h"
#include "platform/Boites.h"
#include "platform/Installation.h"
#include "platform/Systeme.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui_F_Avance.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QTimer>

using namespace Plateforme;
using namespace Noyau;
using namespace Fenetres;
using Noyau::SuggestionsTable;

namespace {
Fenetres::FenetreUnique<F_Avance> g_avance;

// A null line, or one without data, gives 0: L_DblClick does nothing with it, and bSaisieOk_Click
// uses the same 0 for a new entry.
int Nombre(const QListWidgetItem *ligne) { return ligne ? ligne->data(Qt::UserRole).toInt() : 0; }

// The item has no owner until it is put in the list, which then deletes it; takeItem gives that
// duty back to the caller.
QListWidgetItem *Ligne(const QString &texte, int nombre)
{
    auto *l = new QListWidgetItem(texte);
    l->setData(Qt::UserRole, nombre);
    return l;
}
}

F_Avance::F_Avance(QWidget *parent) : QDialog(parent), ui(new Ui::F_Avance)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(9495 / TwipsParPixel, 4680 / TwipsParPixel);
    setModal(false);
    m_bEdit = {ui->bEdit_0, ui->bEdit_1, ui->bEdit_2};
    m_T = {ui->T_0, ui->T_1, ui->T_2};
    m_oFréq = {ui->oFréq_0, ui->oFréq_1, ui->oFréq_2, ui->oFréq_3, ui->oFréq_4};
    Fenetres::RepetitionsSession(ui->oFréq_3, ui->oFréq_4);
    m_oTyp = {ui->oTyp_0, ui->oTyp_1, ui->oTyp_2};
    m_oPass = {ui->oPass_0, ui->oPass_1};

    setWindowTitle(Noyau::TitreVersion() + QStringLiteral(" Paramètres avancés"));
    FormPositionRestaure(this);
    Fenetres::FormOuverte(this, true);
    for (QGroupBox *f : {ui->FSelect, ui->fSaisie, ui->fVRD})
        f->move(ui->EPos->pos());
    m_modifiees = false;

    connect(ui->L, &QListWidget::itemSelectionChanged, this, &F_Avance::L_Click);
    connect(ui->L, &QListWidget::itemDoubleClicked, this, &F_Avance::L_DblClick);
    connect(ui->bAuto, &QPushButton::clicked, this, &F_Avance::bAuto_Click);
    for (int i = 0; i < m_bEdit.size(); ++i)
        connect(m_bEdit.at(i), &QPushButton::clicked, this, [this, i] { bEdit_Click(i); });
    for (QLineEdit *t : {ui->T_0, ui->T_2, ui->tMax, ui->tDélai})
        connect(t, &QLineEdit::textChanged, this, &F_Avance::Contrôle);
    for (QLineEdit *t : {ui->T_0, ui->T_1, ui->T_2, ui->tMax, ui->tDélai})
        t->installEventFilter(this);
    for (int i = 0; i < m_oFréq.size(); ++i)
        connect(m_oFréq.at(i), &QRadioButton::toggled, this, [this, i](bool choisi) {
            if (choisi)
                oFréq_Click(i);
        });
    connect(ui->bParcourir, &QPushButton::clicked, this, &F_Avance::bParcourir_Click);
    connect(ui->bSaisieOk, &QPushButton::clicked, this, &F_Avance::bSaisieOk_Click);
    connect(ui->bAnn, &QPushButton::clicked, this, [this] { Saisie(false); });
    connect(ui->bVRD, &QPushButton::clicked, this, &F_Avance::bVRD_Click);
    connect(ui->bVRDOk, &QPushButton::clicked, this, &F_Avance::bVRDOk_Click);
    for (int i = 0; i < m_oPass.size(); ++i)
        connect(m_oPass.at(i), &QRadioButton::toggled, this, [this, i](bool choisi) {
            if (choisi)
                oPass_Click(i);
        });
    connect(ui->bEnvoyer, &QPushButton::clicked, this, &F_Avance::bEnvoyer_Click);
    connect(ui->bDésinst, &QPushButton::clicked, this, &F_Avance::bDésinst_Click);
    connect(ui->bOk, &QPushButton::clicked, this, &F_Avance::bOk_Click);
    // The poll's status changes refresh the report; the other pages keep what the user is doing there.
    connect(&Noyau::moteur(), &Noyau::Moteur::StatutChange, this, [this] {
        if (StatutAffiche())
            AfficherStatut();
    });

    {
        // Chosen as designed, without the click: the délais stay disabled until an entry is shown.
        const QSignalBlocker bloque(ui->oFréq_2);
        ui->oFréq_2->setChecked(true);
    }
    ui->oTyp_0->setChecked(true);
    ui->cFocus->setChecked(true);
    ui->oPass_0->setChecked(true);
    AfficherStatut();
    ui->eMsg->clear();
    // Switched on by hand by an administrator; the program never writes it.
    if (ParametreLit(QStringLiteral("VRD"), QString(), true).toUpper() == QLatin1String("OUI"))
        ui->bVRD->show();
    Saisie(false);
}

F_Avance::~F_Avance()
{
    g_avance.Part(this);
    if (!m_ferme)
        Fenetres::FormOuverte(this, false);
    delete ui;
}

QGroupBox *F_Avance::FSelect() const { return ui->FSelect; }
QGroupBox *F_Avance::fSaisie() const { return ui->fSaisie; }
QGroupBox *F_Avance::fVRD() const { return ui->fVRD; }
QListWidget *F_Avance::L() const { return ui->L; }
// value() gives nullptr for an index out of range, so bEdit(3) returns nullptr where at(3) would
// be an error. The other accessors that take an index work the same way.
QPushButton *F_Avance::bEdit(int i) const { return m_bEdit.value(i); }
QPushButton *F_Avance::bDésinst() const { return ui->bDésinst; }
QPushButton *F_Avance::bVRD() const { return ui->bVRD; }
QPushButton *F_Avance::bAuto() const { return ui->bAuto; }
QPushButton *F_Avance::bOk() const { return ui->bOk; }
QLineEdit *F_Avance::T(int i) const { return m_T.value(i); }
QPushButton *F_Avance::bParcourir() const { return ui->bParcourir; }
QRadioButton *F_Avance::oFréq(int i) const { return m_oFréq.value(i); }
QCheckBox *F_Avance::cWeekEnd() const { return ui->cWeekEnd; }
QLineEdit *F_Avance::tMax() const { return ui->tMax; }
QLineEdit *F_Avance::tDélai() const { return ui->tDélai; }
QRadioButton *F_Avance::oTyp(int i) const { return m_oTyp.value(i); }
QCheckBox *F_Avance::cFocus() const { return ui->cFocus; }
QPushButton *F_Avance::bSaisieOk() const { return ui->bSaisieOk; }
QPushButton *F_Avance::bAnn() const { return ui->bAnn; }
QLabel *F_Avance::eMsg() const { return ui->eMsg; }
QRadioButton *F_Avance::oPass(int i) const { return m_oPass.value(i); }
QCheckBox *F_Avance::cVider() const { return ui->cVider; }
QPushButton *F_Avance::bEnvoyer() const { return ui->bEnvoyer; }
QPushButton *F_Avance::bVRDOk() const { return ui->bVRDOk; }

// The tag alone is not enough, because the entry and gateway panels hide FSelect without touching
// it. isHidden looks at the panel's own state, so the answer holds even while the dialog itself is
// not on screen, where isVisible would say false.
bool F_Avance::StatutAffiche() const { return !ui->FSelect->isHidden() && m_tagAuto.isEmpty(); }

// "Modifier" and "Supprimer" follow the selection, whatever emptied or filled the list.
void F_Avance::BoutonsSuivent()
{
    // The selection is tested rather than the current item: a line can be current without being
    // selected.
    const bool choisie = !ui->L->selectedItems().isEmpty();
    ui->bEdit_1->setEnabled(choisie);
    ui->bEdit_2->setEnabled(choisie);
}

void F_Avance::L_Click() { BoutonsSuivent(); }

// The list keeps the suggestions in alphabetical order, as a sorted list box does; the report's
// lines keep the places they are given.
void F_Avance::Ajoute(const QString &texte, int nombre)
{
    int i = 0;
    // Stepping past equal texts puts a duplicate after the one already there: with "Agenda" and
    // "Mail" listed, "mail" goes to place 2, the end. This relies on the lines being in order
    // already, so the suggestions page must add its lines through here only.
    while (i < ui->L->count() && ui->L->item(i)->text().compare(texte, Qt::CaseInsensitive) <= 0)
        ++i;
    ui->L->insertItem(i, Ligne(texte, nombre));
}

// Serves both to refresh the report and to come back from the suggestions. The list is rebuilt
// whole, so the selection and the user lines added by a double click go.
void F_Avance::AfficherStatut()
{
    // A fresh status first: a change it finds refreshes this report too, before it is filled here.
    const QVector<Noyau::LigneListe> lignes = Noyau::StatutLignes(Noyau::MessagerieEtat());
    for (QPushButton *b : std::as_const(m_bEdit))
        b->hide();
    ui->L->clear();
    for (const Noyau::LigneListe &l : lignes)
        ui->L->addItem(Ligne(l.Texte, l.Nombre));
    ui->FSelect->setTitle(QStringLiteral("Statut"));
    ui->bAuto->setText(QStringLiteral("Fonctions automatiques suggérées"));
    m_tagAuto.clear();
    BoutonsSuivent();
}

// The suggestions are loaded again here, so changes must be written before this page is rebuilt;
// m_modifiees starts again from false.
void F_Avance::AfficherAuto()
{
    // The fresh status first: a change it finds refreshes the report, before this page replaces it.
    const bool operationnelle = Noyau::MessagerieEtat() == Noyau::StatutMessagerie::Operationnelle;
    ui->L->clear();
    if (operationnelle) {
        for (QPushButton *b : std::as_const(m_bEdit))
            b->show();
        // The mailbox's file as it is now: it may have been out of reach at start-up, or changed since,
        // and what is written when the page is left replaces it whole.
        Noyau::SuggestionsCharge();
        AfficherAutos();
    } else {
        for (QPushButton *b : std::as_const(m_bEdit))
            b->hide();
        // Both lines carry 0, so a double click on them opens nothing, and the edit buttons are
        // hidden.
        ui->L->addItem(Ligne(QString(), 0));
        ui->L->addItem(Ligne(QStringLiteral("Je ne peux effectuer cette opération que quand le réseau est opérationnel !"), 0));
    }
    ui->FSelect->setTitle(QStringLiteral("Fonctions automatiques suggérées"));
    ui->bAuto->setText(QStringLiteral("Statut"));
    // Set even when only the message is shown: bAuto must lead back to the report, and a status
    // change must not draw the report over this page.
    m_tagAuto = QStringLiteral("1");
    m_modifiees = false;
    BoutonsSuivent();
}

void F_Avance::AfficherAutos()
{
    ui->L->clear();
    for (int i = 1; i < SuggestionsTable().size(); ++i)
        Ajoute(SuggestionsTable().at(i).Description, i);
    BoutonsSuivent();
}

void F_Avance::L_DblClick(QListWidgetItem *ligne)
{
    if (!ligne)
        return;
    const int n = Nombre(ligne);
    if (n == Noyau::kOuvreMessagerie || n == Noyau::kOuvreProgramme) {
        const QString dossier = Noyau::StatutDossier(n);
        if (!dossier.isEmpty())
            Plateforme::DossierExplore(dossier);
    } else if (n == Noyau::kListeUtilisateurs) {
        ligne->setData(Qt::UserRole, 0); // listed once
        for (const QString &u : Noyau::UtilisateursLignes())
            ui->L->addItem(Ligne(u, 0));
    } else if (n > 0) {
        // Saisie and bSaisieOk_Click both find their row through the first selected line, so the
        // line clicked must be the only one.
        ui->L->setCurrentItem(ligne, QItemSelectionModel::ClearAndSelect);
        Saisie(true);
    }
}

void F_Avance::bAuto_Click()
{
    if (!m_tagAuto.isEmpty()) {
        // Changes that could not be written stay on their page, where they can be written again.
        if (m_modifiees && !Noyau::AutosEnregistrer())
            return;
        AfficherStatut();
    } else {
        AfficherAuto();
        m_modifiees = false;
    }
}

void F_Avance::bEdit_Click(int index)
{
    switch (index) {
    case 0:
        // An empty selection is what makes Saisie open for an addition, so it has to be cleared
        // before the call.
        ui->L->clearSelection();
        ui->L->setCurrentItem(nullptr);
        Saisie(true);
        break;
    case 1: Saisie(true); break;
    case 2: {
        const QList<QListWidgetItem *> choisies = ui->L->selectedItems();
        if (choisies.isEmpty())
            return;
        QListWidgetItem *ligne = choisies.constFirst();
        const int r = Nombre(ligne);
        Noyau::SuggestionRetire(r);
        m_modifiees = true;
        // The rows after the one removed move down by one, and the lines must follow. With rows 1,
        // 2 and 3, removing 2 turns the line of 3 into 2 and leaves 1 alone; otherwise the next
        // edit would reach the wrong row.
        for (int i = 0; i < ui->L->count(); ++i)
            if (const int n = Nombre(ui->L->item(i)); n > r)
                ui->L->item(i)->setData(Qt::UserRole, n - 1);
        delete ui->L->takeItem(ui->L->row(ligne));
        // No other line takes its place as the one chosen.
        ui->L->clearSelection();
        ui->L->setCurrentItem(nullptr);
        BoutonsSuivent();
        break;
    }
    default: break;
    }
}

void F_Avance::Saisie(bool Vrai)
{
    if (!Vrai) {
        ui->fSaisie->hide();
        ui->FSelect->show();
        ui->bSaisieOk->setDefault(false);
        ui->bOk->setDefault(true);
        return;
    }
    ui->tDélai->clear();
    ui->tMax->clear();
    const QList<QListWidgetItem *> choisies = ui->L->selectedItems();
    Noyau::TSaisieSuggestion e;
    if (choisies.isEmpty()) {
        ui->fSaisie->setTitle(QStringLiteral("Adjonction"));
        e.SaufWeekEnd = ui->cWeekEnd->isChecked();
    } else {
        ui->fSaisie->setTitle(QStringLiteral("Modification"));
        const int r = Nombre(choisies.constFirst());
        if (r > 0 && r < SuggestionsTable().size())
            e = Noyau::SaisieDeSuggestion(SuggestionsTable().at(r));
    }
    ui->T_0->setText(e.Programme);
    ui->T_1->setText(e.Parametres);
    ui->T_2->setText(e.Description);
    ui->cWeekEnd->setChecked(e.SaufWeekEnd);
    m_oFréq.value(e.Frequence, ui->oFréq_0)->setChecked(true);
    oFréq_Click(e.Frequence);
    ui->tMax->setText(e.Maximum);
    ui->tDélai->setText(e.Delai);
    m_oTyp.value(e.Fenetre, ui->oTyp_0)->setChecked(true);
    ui->cFocus->setChecked(e.Activee);
    ui->FSelect->hide();
    ui->fSaisie->show();
    ui->bOk->setDefault(false);
    Contrôle();
    ui->T_2->setFocus();
}

Noyau::TSaisieSuggestion F_Avance::Entree() const
{
    Noyau::TSaisieSuggestion e;
    e.Description = ui->T_2->text();
    e.Programme = ui->T_0->text();
    e.Parametres = ui->T_1->text();
    for (int i = 0; i < m_oFréq.size(); ++i)
        if (m_oFréq.at(i)->isChecked())
            e.Frequence = i;
    e.SaufWeekEnd = ui->cWeekEnd->isChecked();
    e.Maximum = ui->tMax->text();
    e.Delai = ui->tDélai->text();
    // With no button chosen Fenetre stays at -1, while Frequence keeps its default.
    e.Fenetre = -1;
    for (int i = 0; i < m_oTyp.size(); ++i)
        if (m_oTyp.at(i)->isChecked())
            e.Fenetre = i;
    e.Activee = ui->cFocus->isChecked();
    return e;
}

// An empty text from SuggestionRaisons means the entry is acceptable. Otherwise the reasons are
// shown and the Ok button is neither enabled nor the default.
void F_Avance::Contrôle()
{
    const QString raisons = Noyau::SuggestionRaisons(Entree());
    ui->eMsg->setText(raisons);
    ui->bSaisieOk->setEnabled(raisons.isEmpty());
    ui->bSaisieOk->setDefault(raisons.isEmpty());
}

// Index 1 opens the weekend box and the maximum, 0 and 2 the maximum alone, 4 the delay alone, and
// 3 none of them. A disabled field keeps its content, which Entree still reads.
void F_Avance::oFréq_Click(int index)
{
    ui->cWeekEnd->setEnabled(index == 1);
    ui->tMax->setEnabled(index < 3);
    ui->tDélai->setEnabled(index == 4);
    Contrôle();
}

void F_Avance::bParcourir_Click()
{
    // The box opens on the folder of the program typed, when it names one.
    const QString chemin =
        Fenetres::FichierChoisit(QStringLiteral("Programme à planifier :"), Fenetres::DossierExtrait(ui->T_0->text()), QString(),
                              Plateforme::FiltreProgrammes());
    if (!chemin.isEmpty())
        ui->T_0->setText(chemin);
}

void F_Avance::bSaisieOk_Click()
{
    if (!ui->bSaisieOk->isEnabled())
        return;
    const Noyau::TSaisieSuggestion e = Entree();
    const QList<QListWidgetItem *> choisies = ui->L->selectedItems();
    int r = 0;
    if (!choisies.isEmpty()) {
        r = Nombre(choisies.constFirst());
        delete ui->L->takeItem(ui->L->row(choisies.constFirst()));
        ui->L->clearSelection();
        ui->L->setCurrentItem(nullptr);
    }
    r = Noyau::SuggestionEnregistre(r, e);
    Ajoute(SuggestionsTable().at(r).Description, r);
    m_modifiees = true;
    BoutonsSuivent();
    Saisie(false);
}

void F_Avance::bVRD_Click()
{
    ui->FSelect->hide();
    ui->fVRD->show();
    ui->bOk->setDefault(false);
    ui->bVRDOk->setDefault(true);
}

// Also called after an order has been sent, and through the button by Escape.
void F_Avance::bVRDOk_Click()
{
    ui->fVRD->hide();
    ui->FSelect->show();
    ui->bVRDOk->setDefault(false);
    ui->bOk->setDefault(true);
}

// Emptying goes only with the log order, the first choice.
void F_Avance::oPass_Click(int index) { ui->cVider->setEnabled(index == 0); }

void F_Avance::bEnvoyer_Click()
{
    Noyau::Ordre ordre = Noyau::Ordre::Statut;
    // The first choice gives LogVide with cVider ticked and Log without it; the second gives
    // Statut. On failure the panel stays open for another try.
    if (ui->oPass_0->isChecked())
        ordre = ui->cVider->isChecked() ? Noyau::Ordre::LogVide : Noyau::Ordre::Log;
    QString erreur;
    if (!Noyau::OrdreEnvoie(ordre, nullptr, &erreur)) {
        ErreurMontre({QStringLiteral("Je ne peux pas envoyer l'ordre à la passerelle"), erreur, {}});
        return;
    }
    bVRDOk_Click();
}

void F_Avance::bDésinst_Click()
{
    if (!Noyau::DesinstallationConfirmee())
        return;
    Noyau::MessagerieEtat();
    // No alarm, scheduled action or poll from now on.
    if (Fenetres::FMainChargee())
        Fenetres::FMain()->ChronoArrete();
    QCoreApplication::processEvents();
    Noyau::DesinstallationEffectue();
    // The end at once: no window saves its place into the settings just removed, no shutdown action runs.
    m_ferme = true;
    Fenetres::FormOuverte(this, false);
    QCoreApplication::exit(0);
}

void F_Avance::bOk_Click()
{
    // Changes that could not be written keep the dialog open: nothing is lost.
    if (m_modifiees && !Noyau::AutosEnregistrer())
        return;
    Ferme();
}

void F_Avance::Ferme()
{
    // A second close, from whichever path, does nothing.
    if (m_ferme)
        return;
    m_ferme = true;
    g_avance.Ferme(this);
    hide();
    // Ferme can run inside the click of the dialog's own button, so the deletion waits for the
    // event loop; deleting at once would destroy the button while its signal is being sent.
    deleteLater();
}

// QDialog::reject is not called. On the main page Escape therefore acts as Ok: it writes the
// changes, and the dialog stays if that fails.
void F_Avance::reject()
{
    // Escape presses the cancel button of the page shown.
    if (!ui->fSaisie->isHidden())
        ui->bAnn->click();
    else if (!ui->fVRD->isHidden())
        ui->bVRDOk->click();
    else
        ui->bOk->click();
}

void F_Avance::closeEvent(QCloseEvent *e)
{
    Ferme();
    e->accept();
}

bool F_Avance::eventFilter(QObject *objet, QEvent *e)
{
    // Entering a text box selects its text, after the click that gave it the focus.
    if (e->type() == QEvent::FocusIn)
        if (auto *t = qobject_cast<QLineEdit *>(objet))
            QTimer::singleShot(0, t, &QLineEdit::selectAll);
    // The event is only observed; the text box still receives it.
    return QDialog::eventFilter(objet, e);
}

namespace Fenetres {
void AvanceMontre() { FenetreDevant(g_avance.PrendSur(Fenetres::FenetreDesDialogues())); }

F_Avance *AvanceOuvert() { return g_avance.Ouverte(); }
}
