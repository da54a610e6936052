// The main window: its design and load, menus, help lines, the clock, and the end of the session.
#include "F_Main.h"
#include "engine/common/Reglages.h"
#include "engine/core/FinDeSession.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "F_Help.h"
#include "platform/Horloge.h"
#include "platform/Systeme.h"
#include "ui/admin/F_Avance.h"
#include "ui/admin/F_Param.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui/common/Multimedia.h"
#include "ui/common/Plateau.h"
#include "ui/mailbox/Actions.h"
#include "ui/mailbox/AnnonceMessages.h"
#include "ui/mailbox/F_Archives.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui/mailbox/F_Messagerie.h"
#include "ui/mailbox/ListeMessages.h"
#include "ui/scheduler/F_Auto.h"
#include "ui_F_Main.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

using namespace Plateforme;
using namespace Noyau;
using namespace Fenetres;

namespace {
Fenetres::FenetreUnique<F_Main> g_fmain;

// The window's font; the named families first, then what the system has that looks alike.
QFont PoliceFenetre()
{
    QFont f;
    f.setFamilies(FamillesFenetre());
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    return f;
}

void TaillePoints(QWidget *w, double points)
{
    QFont f = w->font();
    f.setPointSizeF(points);
    w->setFont(f);
}

// The program's icon, drawn at build time from the same picture as the one its package installs
// (PNGs: no SVG module to load).
QIcon IconeProgramme()
{
    QIcon icone;
    for (int cote : {16, 24, 32, 48, 64})
        icone.addFile(QStringLiteral(":/core/%1x%1/apps/korvani.png").arg(cote), QSize(cote, cote));
    return icone;
}
}

F_Main::F_Main(QWidget *parent) : QMainWindow(parent), ui(new Ui::F_Main)
{
    // The load below calls handlers that reach the window through Fenetres::FMain().
    g_fmain.Arrive(this);
    // Before the controls are made, so that each is measured once, in the font it keeps.
    setFont(PoliceFenetre());
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(IconeProgramme());
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(windowIcon());

    for (QWidget *w : std::initializer_list<QWidget *>{ui->Z_3, ui->Z_4, ui->bPrécédent, ui->bSuivant})
        TaillePoints(w, 9.75);
    ui->lAgenda->setFont(PoliceListe());
    ui->lMessage->setFont(PoliceListe());
    // The keyboard buttons are out of sight: Tab never stops on them.
    ui->bEnvoyer->setFocusPolicy(Qt::NoFocus);
    ui->bFin->setFocusPolicy(Qt::NoFocus);

    m_bAgenda = {ui->bAgenda_0, ui->bAgenda_1, ui->bAgenda_2, ui->bAgenda_3, ui->bAgenda_4};
    m_bMessage = {ui->bMessage_0, ui->bMessage_1, ui->bMessage_2, ui->bMessage_3};
    m_aA = {ui->aA_0, ui->aA_1};
    for (int i = 0; i < 37; ++i)
        m_aJ.append(findChild<QLabel *>(QStringLiteral("aJ_%1").arg(i)));
    for (int i = 0; i < 12; ++i)
        m_aM.append(findChild<QLabel *>(QStringLiteral("aM_%1").arg(i)));

    // The client area: the controls, with the left margin again on the right, down to the help line.
    const QSize zone(9495 / TwipsParPixel, 6375 / TwipsParPixel);
    ui->centralwidget->setFixedSize(zone);
    setFixedSize(zone.width(), zone.height() + menuBar()->heightForWidth(zone.width()));

    m_chrono = new QTimer(this);
    m_chrono->setObjectName(QStringLiteral("Chrono"));
    m_chrono->setInterval(10000);

    Connecte();
    AidesAttache();
    // The scheduler plays its sounds on this window's control.
    Noyau::SonFournisseur([this] { return Son(); });
    Charge();
}

F_Main::~F_Main()
{
    // No handler may run on a window that is going away.
    for (QObject *o : findChildren<QObject *>())
        QObject::disconnect(o, nullptr, this, nullptr);
    m_chrono->stop();
    delete ui;
    if (g_fmain.Ouverte() == this)
        Noyau::SonFournisseur(nullptr);
    g_fmain.Part(this);
}

void F_Main::Charge()
{
    FormPositionRestaure(this);
    setWindowTitle(Noyau::TitreVersion() + QLatin1Char(' ') + Noyau::Session.NomUtilisateur + QStringLiteral(" / ") +
                   Noyau::Session.Initiales);
    AgendaAfficher(Plateforme::Maintenant());
    // Through the box's own handler, which also captions bMessage_3.
    ui->cArchiver->setChecked(EntierTete(ReglageLit(QStringLiteral("ArchiverReçus"))) != 0);
    ui->Help->clear();
    // Enter then opens the compose window, not the button that would have had the focus.
    ui->lMessage->setFocus();
    m_chrono->start();
    Fenetres::FinDeSessionEcoute();
}

void F_Main::Connecte()
{
    connect(m_chrono, &QTimer::timeout, this, &F_Main::Chrono_Timer);
    // The desktop's notification first: the list's announce may bring the window forward.
    new Fenetres::AnnonceMessages(this);
    new Fenetres::ListeMessages(this);
    new Fenetres::Plateau(this, {ui->ZM_1, ui->ZM_2, ui->ZM_3, ui->mF_1, ui->MH_1});

    ui->lMessage->viewport()->installEventFilter(this);
    connect(ui->lMessage, &QListWidget::itemSelectionChanged, this, [this] {
        m_clicSansChangement = false;
        lMessage_Click();
    });
    connect(ui->lMessage, &QListWidget::itemClicked, this, [this] {
        if (!m_clicSansChangement)
            return;
        m_clicSansChangement = false;
        lMessage_Click();
    });
    for (int i = 0; i < m_bMessage.size(); ++i)
        connect(m_bMessage[i], &QPushButton::clicked, this, [this, i] { bMessage_Click(i); });
    // toggled: the program setting the box has the effect of a click.
    connect(ui->cArchiver, &QCheckBox::toggled, this, &F_Main::cArchiver_Click);

    auto envoyer = [] {
        Sablier s;
        Fenetres::EnvoyerMontre();
    };
    connect(ui->bEnvoyer, &QPushButton::clicked, this, envoyer);
    connect(ui->ZM_1, &QAction::triggered, this, envoyer);
    connect(ui->bFin, &QPushButton::clicked, this, &F_Main::bFin_Click);

    connect(ui->mF_0, &QAction::triggered, this, [this] {
        // A modal dialog: the hourglass stays over this window only, not over the dialog.
        setCursor(Qt::WaitCursor);
        Fenetres::MessagerieDialogue();
        unsetCursor();
    });
    connect(ui->mF_1, &QAction::triggered, this, [] {
        Sablier s;
        Fenetres::ParamMontre();
    });
    connect(ui->mF_3, &QAction::triggered, ui->bFin, &QPushButton::click);
    connect(ui->ZM_2, &QAction::triggered, this, [] {
        Sablier s;
        Fenetres::ArchivesMontre();
    });
    connect(ui->ZM_3, &QAction::triggered, this, [] {
        Sablier s;
        Fenetres::AutoMontre();
    });
    connect(ui->MH_1, &QAction::triggered, this, [] { Fenetres::AProposMontre(); });
    AgendaConnecte();
}

void F_Main::AidesAttache()
{
    QLabel *aide = ui->Help;
    AideAttache(ui->lMessage, aide,
                QStringLiteral("Cette liste affiche les titres des messages reçus. Cliquez une ligne pour l'afficher ou agir dessus."));
    AideAttache(ui->tTexte, aide,
                QStringLiteral("Zone d'affichage des rendez-vous ou des messages reçus. Cliquez sur un rendez-vous ou sur un message."),
                true);
    AideAttache(ui->bMessage_0, aide, QStringLiteral("Envoi d'une réponse à l'expéditeur du message sélectionné."));
    AideAttache(ui->bMessage_1, aide, QStringLiteral("Transmission du message sélectionné à un ou plusieurs destinataires."));
    QPushButton *b2 = ui->bMessage_2;
    AideAttache(b2, aide, [b2] {
        if (b2->text() == QLatin1String("AGENDER"))
            return QStringLiteral("Inscription du rendez-vous sélectionné dans l'agenda.");
        if (b2->text() == QLatin1String("PRENDRE"))
            return QStringLiteral("Enregistrement du fichier reçu.");
        return QStringLiteral("Impression du message sélectionné.");
    });
    QCheckBox *c = ui->cArchiver;
    AideAttache(ui->bMessage_3, aide, [c] {
        return c->isChecked()
                   ? QStringLiteral("Effacement et archivage du message sélectionné. Le petit carré blanc supprime l'archivage.")
                   : QStringLiteral("Effacement du message sélectionné. Le petit carré blanc demande l'archivage.");
    });
    AideAttache(c, aide, [c] {
        return c->isChecked() ? QStringLiteral("Suppression de l'archivage avant effacement.")
                              : QStringLiteral("Activation de l'archivage avant effacement.");
    });
    // The agenda half.
    AideAttache(ui->bAujourdHui, aide, QStringLiteral("Positionnement de l'agenda à ajourd'hui."));
    AideAttache(ui->bSuivant, aide, QStringLiteral("Recherche le jour suivant le plus proche ayant un rendez-vous."));
    AideAttache(ui->bPrécédent, aide, QStringLiteral("Recherche le jour précédent le plus proche ayant un rendez-vous."));
    for (QLabel *j : std::as_const(m_aJ))
        AideAttache(j, aide, QStringLiteral("Cette zone sert à choisir un jour pour en afficher le contenu de l'agenda."));
    for (QLabel *m : std::as_const(m_aM))
        AideAttache(m, aide,
                    QStringLiteral("Cette zone sert à choisir un mois pour en afficher le contenu de l'agenda. Cliquez sur un "
                                   "mois puis choisissez un jour."));
    for (QLabel *a : std::as_const(m_aA))
        AideAttache(a, aide,
                    QStringLiteral("Cette zone sert à choisir une année pour en afficher le contenu de l'agenda. Cliquez sur "
                                   "une année puis choisissez un mois."));
    AideAttache(ui->lAgenda, aide,
                QStringLiteral("Cette liste affiche les titres des rendez-vous du jour choisi. Cliquez une ligne pour afficher "
                               "ou agir dessus."));
    AideAttache(ui->tObjet, aide, QStringLiteral("Objet ou mots-clés du message ou du rendez-vous affiché."));
    const QStringList agenda = {QStringLiteral("Adjonction d'un rendez-vous au jour sélectionné."),
                                QStringLiteral("Modification du rendez-vous sélectionné."),
                                QStringLiteral("Envoi du rendez-vous sous forme d'un message à un ou plusieurs destinataires."),
                                QStringLiteral("Effacement du rendez-vous sélectionné."),
                                QStringLiteral("Déplacement du rendez-vous sélectionné.")};
    for (int i = 0; i < m_bAgenda.size(); ++i)
        AideAttache(m_bAgenda[i], aide, agenda.value(i));
    AideFond(ui->centralwidget, aide);
}

QListWidget *F_Main::lMessage() const { return ui->lMessage; }
QListWidget *F_Main::lAgenda() const { return ui->lAgenda; }
QLineEdit *F_Main::tObjet() const { return ui->tObjet; }
BoiteRiche *F_Main::tTexte() const { return ui->tTexte; }
BoiteRiche *F_Main::RTFPrint()
{
    if (!m_rtfPrint) {
        m_rtfPrint = new BoiteRiche(ui->centralwidget);
        m_rtfPrint->setObjectName(QStringLiteral("RTFPrint"));
        m_rtfPrint->setGeometry(4080 / TwipsParPixel, 2400 / TwipsParPixel, 5295 / TwipsParPixel, 3555 / TwipsParPixel);
        m_rtfPrint->hide();
    }
    return m_rtfPrint;
}
QPushButton *F_Main::bMessage(int i) const { return m_bMessage.value(i, nullptr); }
QPushButton *F_Main::bAgenda(int i) const { return m_bAgenda.value(i, nullptr); }
QPushButton *F_Main::bPrécédent() const { return ui->bPrécédent; }
QPushButton *F_Main::bSuivant() const { return ui->bSuivant; }
QPushButton *F_Main::bAujourdHui() const { return ui->bAujourdHui; }
QCheckBox *F_Main::cArchiver() const { return ui->cArchiver; }

void F_Main::ChronoArrete() { m_chrono->stop(); }
void F_Main::ChronoRelance() { m_chrono->start(); }

void F_Main::Chrono_Timer()
{
    m_chrono->stop();
    if (m_son)
        m_son->FermeSiFini();
    Noyau::ChronoTick();
    m_chrono->start();
}

ControleMultimedia *F_Main::Son()
{
    if (!m_son) {
        m_son = new ControleMultimedia(this);
        m_son->setObjectName(QStringLiteral("Son"));
    }
    return m_son;
}

bool F_Main::SonExiste() const { return m_son != nullptr; }

void F_Main::bFin_Click()
{
    FormPositionSauve(this);
    showMinimized();
}

void F_Main::keyPressEvent(QKeyEvent *e)
{
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // As on a dialog: Enter presses the button that has the focus, else the default one.
            auto *b = qobject_cast<QPushButton *>(focusWidget());
            (b ? b : ui->bEnvoyer)->click();
            return;
        }
        case Qt::Key_Escape:
            ui->bFin->click();
            return;
        default:
            break;
        }
    }
    QMainWindow::keyPressEvent(e);
}

bool F_Main::eventFilter(QObject *objet, QEvent *e)
{
    if (objet == ui->lMessage->viewport() && e->type() == QEvent::MouseButtonPress)
        m_clicSansChangement = true;
    return QMainWindow::eventFilter(objet, e);
}

void F_Main::closeEvent(QCloseEvent *e)
{
    if (m_finVoulue) {
        e->accept();
        return;
    }
    // The user closing the window only puts it away: the program goes on.
    bFin_Click();
    e->ignore();
}

void F_Main::FinDeSession()
{
    if (m_finVoulue)
        return;
    m_finVoulue = true;
    FormPositionSauve(this);
    showMinimized();
    Noyau::AutomatismesDeFin();
    close();
    // Not quit(), which does nothing before the program's event loop runs (during a question of the
    // start-up): exit() also ends the loop of an open box.
    QCoreApplication::exit(0);
}

namespace Fenetres {
F_Main *FMain() { return g_fmain.Prend(); }
bool FMainChargee() { return g_fmain.Ouverte() != nullptr; }
void FMainDecharge() { delete g_fmain.Ouverte(); }

void FinDeSessionEcoute()
{
    Plateforme::FinDeSessionEcoute([] {
        if (FMainChargee())
            FMain()->FinDeSession();
        else
            QCoreApplication::exit(0); // the start-up question open returns, and start-up stops
    });
}
}
