// The appointment editor window, and the message that sends an appointment.
#include "F_Agenda.h"
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Calendrier.h"
#include "engine/agenda/Edition.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Envoi.h"
#include "platform/Horloge.h"
#include "platform/Texte.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui_F_Agenda.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTimer>

using namespace Plateforme;
using namespace Noyau;
using namespace Fenetres;

namespace {
// The one editor window. AgendaEditeurMontre takes it from here, closeEvent reports the closing
// and the destructor reports the end of the object.
Fenetres::FenetreUnique<F_Agenda> g_agenda;

// The appointment of the main window's selected day-list line; 0 when none (a new appointment).
int IndexChoisi() { return Fenetres::FMainChargee() ? Fenetres::FMain()->RendezVousChoisi() : 0; }

// The day a saved appointment will fall on: the one the calendar shows, or today when the calendar
// has no valid date.
QDate JourAffiche()
{
    const QDate d = Noyau::CalendrierCurseur().DateAffichee;
    return d.isValid() ? d : Plateforme::Maintenant().date();
}
}

F_Agenda::F_Agenda(QWidget *parent) : QWidget(parent), ui(new Ui::F_Agenda)
{
    ui->setupUi(this);
    // Closing destroys the editor, unlike a dialog that is merely hidden, so its fields do not
    // outlive it and the next opening builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed tool window without title-bar buttons, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    // The index in this list is the Option number that bOk_Click stores and that OptionsDuCode
    // gives back, so the order must not change.
    m_oRépet = {ui->oRépet_0, ui->oRépet_1, ui->oRépet_2, ui->oRépet_3, ui->oRépet_4};
    m_bOk = {ui->bOk_0, ui->bOk_1};
    QPalette rouge = ui->eMsg->palette();
    rouge.setColor(QPalette::WindowText, Qt::red);
    ui->eMsg->setPalette(rouge);

    for (QLineEdit *champ : {ui->tClé, ui->tDélai})
        connect(champ, &QLineEdit::textChanged, this, &F_Agenda::Contrôle);
    // The time and the duration go through HeureChange, which puts the separators right before
    // checking; the keyword and the delay are checked directly.
    for (QLineEdit *champ : {ui->tHeure, ui->tDurée})
        connect(champ, &QLineEdit::textChanged, this, [this, champ] { HeureChange(champ); });
    // A change of choice emits toggled twice, once for the button going off and once for the one
    // coming on. Acting on the second alone runs the handler once.
    for (QRadioButton *o : std::as_const(m_oRépet))
        connect(o, &QRadioButton::toggled, this, [this](bool choisi) {
            if (choisi)
                oRépet_Click();
        });
    // The index tells the two buttons apart in bOk_Click: 0 saves, 1 saves and sends.
    for (int i = 0; i < m_bOk.size(); ++i)
        connect(m_bOk.at(i), &QPushButton::clicked, this, [this, i] { bOk_Click(i); });
    connect(ui->bAnn, &QPushButton::clicked, this, &QWidget::close);
    for (QLineEdit *champ : {ui->tClé, ui->tHeure, ui->tDélai})
        champ->installEventFilter(this);

    QLabel *aide = ui->Help;
    AideFond(this, aide);
    AideAttache(
        ui->tClé, aide,
        QStringLiteral("Saisissez l'objet ou les mots-clés du rendez-vous. Ce texte pourra être consulté par des tiers."));
    AideAttache(ui->tTexte, aide,
                QStringLiteral("Saisissez la description du rendez-vous. Ce texte ne pourra pas être consulté par des tiers."));
    AideAttache(ui->tHeure, aide, QStringLiteral("Saisissez l'heure du rendez-vous."));
    AideAttache(ui->tDélai, aide,
                QStringLiteral("Saisissez le nombre de minutes dont l'alarme doit précéder le rendez-vous. Laissez vide pour "
                               "renoncer à l'alarme."));
    AideAttache(ui->tDurée, aide, QStringLiteral("Durée prévue du rendez-vous."));
    AideAttache(ui->cDépl, aide,
                QStringLiteral("Indique si ce rendez-vous peut être éventuellement déplacé au profit d'un autre."));
    AideAttache(ui->cSauf, aide, QStringLiteral("Saute ou non les samedis et dimanches."));
    AideAttache(ui->oRépet_0, aide, QStringLiteral("Rendez-vous unique."));
    AideAttache(ui->oRépet_1, aide, QStringLiteral("Rendez-vous se répétant chaque jour à la même heure."));
    AideAttache(ui->oRépet_2, aide, QStringLiteral("Rendez-vous se répétant chaque semaine, le même jour à la même heure."));
    AideAttache(ui->oRépet_3, aide, QStringLiteral("Rendez-vous apparaissant toujours jusqu'à suppression."));
    // oRépet_4 has no help text: the line keeps what it shows.
    AideAttache(ui->bOk_0, aide, QStringLiteral("Enregistre le rendez-vous."));
    AideAttache(ui->bOk_1, aide, QStringLiteral("Enregistre le rendez-vous et l'envoie à un ou plusieurs destinataires."));
    // A function instead of a fixed text, because the wording depends on whether a line is
    // selected in the main window, and that can change while the editor is open.
    AideAttache(ui->bAnn, aide, [] {
        return IndexChoisi() > 0 ? QStringLiteral("Annulation de la modification du rendez-vous.")
                                 : QStringLiteral("Annulation de l'adjonction d'un rendez-vous.");
    });

    setWindowTitle(Noyau::TitreVersion() + QStringLiteral(" Agenda"));
    FormPositionRestaure(this);
    Fenetres::FormOuverte(this, true);
    Charge();
}

F_Agenda::~F_Agenda()
{
    g_agenda.Part(this);
    delete ui;
}

QLineEdit *F_Agenda::tClé() const { return ui->tClé; }
QPlainTextEdit *F_Agenda::tTexte() const { return ui->tTexte; }
QLineEdit *F_Agenda::tHeure() const { return ui->tHeure; }
QLineEdit *F_Agenda::tDélai() const { return ui->tDélai; }
QLineEdit *F_Agenda::tDurée() const { return ui->tDurée; }
QCheckBox *F_Agenda::cDépl() const { return ui->cDépl; }
QCheckBox *F_Agenda::cSauf() const { return ui->cSauf; }
QRadioButton *F_Agenda::oRépet(int i) const { return m_oRépet.value(i, nullptr); }
QLabel *F_Agenda::eMsg() const { return ui->eMsg; }
QPushButton *F_Agenda::bOk(int i) const { return m_bOk.value(i, nullptr); }
QPushButton *F_Agenda::bAnn() const { return ui->bAnn; }
QLabel *F_Agenda::Help() const { return ui->Help; }

// Empties the editor, then fills it from the selected line if there is one. The constructor calls
// it, and so does AgendaEditeurMontre for an editor already open, so it must reset whatever an
// earlier appointment left behind.
void F_Agenda::Charge()
{
    ui->Help->clear();
    // A new appointment: empty fields, "Ne pas répéter", nothing to save yet.
    for (QLineEdit *champ : {ui->tClé, ui->tHeure, ui->tDélai, ui->tDurée}) {
        // Without the blocker each clear would run the checks on a half-emptied form and could put
        // a message in eMsg.
        const QSignalBlocker silence(champ);
        champ->clear();
    }
    ui->tTexte->clear();
    ui->cDépl->setChecked(false);
    ui->cSauf->setChecked(false);
    ui->oRépet_0->setChecked(true);
    // Called directly because setChecked emits nothing when the button was already checked, and
    // cSauf would then keep its earlier enabled state.
    oRépet_Click();
    ui->eMsg->clear();
    for (QPushButton *b : std::as_const(m_bOk))
        b->setEnabled(false);

    const int i = IndexChoisi();
    // Index 0 means no line is selected: the fields stay empty and the save buttons stay off until
    // something is typed.
    if (i == 0)
        return;
    // Filling the fields runs their change handlers: the save buttons of a valid appointment come on.
    const Noyau::RendezVous &r = Noyau::AgendaTable().at(i);
    ui->tClé->setText(r.MotCle);
    ui->tTexte->setPlainText(Plateforme::TexteEnLf(r.Detail));
    ui->cDépl->setChecked(r.Deplacable != 0);
    int option = 0;
    bool sauf = false;
    // Splits the stored repetition code into a button index and the weekend flag. The index goes
    // to at() below, so it has to lie between 0 and 4.
    Noyau::OptionsDuCode(r.Repetition, option, sauf);
    ui->cSauf->setChecked(sauf);
    m_oRépet.at(option)->setChecked(true);
    const QTime h = r.DateHeure.time();
    // Midnight stands for an appointment without a time and leaves the field empty; five past nine
    // shows as 9:05.
    if (h.msecsSinceStartOfDay() != 0)
        ui->tHeure->setText(h.toString(QStringLiteral("H:mm")));
    // A negative delay means no alarm and leaves the field empty, while 0 is a real delay and
    // shows as 0.
    if (r.DelaiAlarme >= 0)
        ui->tDélai->setText(QString::number(r.DelaiAlarme));
    if (r.Duree.isValid() && r.Duree.msecsSinceStartOfDay() != 0)
        ui->tDurée->setText(r.Duree.toString(QStringLiteral("H:mm")));
    // A last check with all the fields in place, since setText emits nothing for a field whose
    // text did not change, and the checks made during the filling saw an incomplete form.
    Contrôle();
}

// Runs at each change of the four one-line fields and keeps the message and both save buttons in
// step. The description is passed empty: it has no change handler, and bOk_Click submits it in its
// own check.
void F_Agenda::Contrôle()
{
    const Noyau::ControleSaisie c =
        Noyau::SaisieControle({ui->tClé->text(), QString(), ui->tHeure->text(), ui->tDélai->text(), ui->tDurée->text()});
    ui->eMsg->setText(c.Message);
    for (QPushButton *b : std::as_const(m_bOk))
        b->setEnabled(c.Valide);
}

// Corrects the separators while the user types. When something was replaced, setText calls this
// handler again with the new text, and the inner call does the checking; the recursion stops as
// soon as HeureSeparateurs returns the text unchanged.
void F_Agenda::HeureChange(QLineEdit *champ)
{
    const QString t = champ->text();
    const QString remplace = Noyau::HeureSeparateurs(t);
    if (remplace != t) {
        // setText sends the caret to the end, so its place is noted first and put back afterwards;
        // otherwise typing in the middle of the time would jump.
        const int position = champ->cursorPosition();
        champ->setText(remplace); // runs this handler again, which checks
        champ->setCursorPosition(position);
        return;
    }
    Contrôle();
}

// Skipping weekends can be chosen for the daily repetition alone. The box is greyed for the others
// but keeps its tick.
void F_Agenda::oRépet_Click() { ui->cSauf->setEnabled(ui->oRépet_1->isChecked()); }

// Checks, stores, shows the line in the main window and, for the second button, opens the message.
// Each step depends on the one before, and a failure in the first two leaves the editor open with
// its contents.
void F_Agenda::bOk_Click(int index)
{
    Noyau::SaisieAgenda s{ui->tClé->text(), ui->tTexte->toPlainText(), ui->tHeure->text(), ui->tDélai->text(),
                          ui->tDurée->text()};
    for (int i = 0; i < m_oRépet.size(); ++i)
        if (m_oRépet.at(i)->isChecked())
            s.Option = i;
    s.Sauf = ui->cSauf->isChecked();
    s.Deplacable = ui->cDépl->isChecked();
    if (!Noyau::SaisieControle(s).Valide)
        return;
    // The text box gives bare line feeds while the agenda stores CRLF; Charge does the reverse
    // with TexteEnLf.
    s.Texte.replace(QLatin1Char('\n'), Plateforme::CRLF);

    // The day shown and the line selected at this moment decide the day and the target.
    const QDate jour = JourAffiche();
    // 0 adds a new appointment, a higher number replaces that one. It is read once, before the
    // saving and the list update, and the same value then tells the main window which case
    // applied.
    const int cible = IndexChoisi();
    const Noyau::RendezVous r = Noyau::RendezVousDeSaisie(s, jour);
    const int i = Noyau::RendezVousEnregistre(cible, r);
    if (i < 0)
        return; // the box has said why; the editor keeps what was typed

    if (Fenetres::FMainChargee())
        Fenetres::FMain()->RendezVousLigneMet(i, cible > 0);

    // The message gets the description straight from the box, with bare line feeds, because
    // s.Texte has been converted to CRLF by now.
    if (index == 1) {
        F_Envoyer *e = Fenetres::EnvoyerMontre();
        QTime heure;
        // An empty or unreadable time gives nullptr below, so the message can tell no time from
        // midnight.
        const bool avecHeure = !s.Heure.trimmed().isEmpty() && Noyau::HeureSaisieLit(s.Heure, heure);
        e->RendezVousCompose(s.Cle, jour, avecHeure ? &heure : nullptr, s.Cle, ui->tTexte->toPlainText(),
                             Noyau::UtilisateurWindows());
        Noyau::RendezVousEnvoiPrend(i);
    } else if (!Fenetres::EnvoyerOuvert()) {
        // An open compose window may be sending another appointment: it keeps it.
        Noyau::RendezVousEnvoiAbandonne();
    }
    // Goes through closeEvent, and WA_DeleteOnClose then has the object deleted, so callers must
    // not keep their pointer to the editor.
    close();
}

// Watches the keyword, time and delay fields: selects their content when they get the focus, and
// replaces forbidden characters typed in the keyword.
bool F_Agenda::eventFilter(QObject *objet, QEvent *e)
{
    auto *champ = qobject_cast<QLineEdit *>(objet);
    if (champ && e->type() == QEvent::FocusIn) {
        // After the click that gave the focus, which would place the caret.
        QTimer::singleShot(0, champ, &QLineEdit::selectAll);
    } else if (objet == ui->tClé && e->type() == QEvent::KeyPress) {
        // Keys such as the arrows have no text and pass through. A forbidden character is
        // swallowed by returning true and a # goes in at the caret instead, replacing any
        // selection as normal typing would.
        const QString t = static_cast<QKeyEvent *>(e)->text();
        if (t.size() == 1 && Noyau::MotCleInterdit(t.at(0))) {
            ui->tClé->insert(QStringLiteral("#"));
            return true;
        }
    }
    return QWidget::eventFilter(objet, e);
}

void F_Agenda::keyPressEvent(QKeyEvent *e)
{
    // The Enter key of the numeric pad carries KeypadModifier, so that one is ignored; with Ctrl,
    // Shift or Alt the key is left to the base class.
    const bool seule = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (e->key() == Qt::Key_Escape && seule) {
        ui->bAnn->click();
        return;
    }
    // Entrée as in a dialog: the button that has the focus, else "Enregistrer" when it may save
    // (the description keeps its own line breaks: its box takes the key first).
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && seule) {
        // A focused button wins, so Enter on Annuler cancels. With no button focused and saving
        // disabled, the key is consumed without effect.
        if (auto *b = qobject_cast<QPushButton *>(focusWidget()))
            b->click();
        else if (ui->bOk_0->isEnabled())
            ui->bOk_0->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Tells g_agenda at once, because Qt deletes the window a little later; the destructor's call to
// Part comes at that later moment.
void F_Agenda::closeEvent(QCloseEvent *e)
{
    g_agenda.Ferme(this);
    e->accept();
}

namespace Fenetres {
// Opens the editor or brings the open one forward. Whatever was typed in an open editor and not
// saved is replaced by the line selected now.
F_Agenda *AgendaEditeurMontre()
{
    // An open editor is filled again from the line chosen now.
    bool nouvelle = false;
    F_Agenda *f = g_agenda.Prend(&nouvelle);
    // A new editor has already run Charge in its constructor, so this is for a reused one.
    if (!nouvelle)
        f->Charge();
    FenetreDevant(f);
    // Taking the focus also triggers eventFilter, which selects the whole keyword ready to be
    // typed over.
    f->tClé()->setFocus();
    return f;
}

F_Agenda *AgendaEditeurOuvert() { return g_agenda.Ouverte(); }
}
