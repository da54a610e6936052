// The archives window, and the move of the archives of the older layout out of the mailbox.
#include "F_Archives.h"
#include "Actions.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Archives.h"
#include "engine/mailbox/Envoi.h"
#include "engine/mailbox/Utilisateurs.h"
#include "F_Envoyer.h"
#include "Impression.h"
#include "platform/Boites.h"
#include "platform/Horloge.h"
#include "platform/Partage.h"
#include "platform/Texte.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui_F_Archives.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace Plateforme;
using namespace Noyau;
using namespace Fenetres;
using Noyau::Session;

namespace {
Fenetres::FenetreUnique<F_Archives> g_archives;
}

F_Archives::F_Archives(QWidget *parent) : QDialog(parent), ui(new Ui::F_Archives)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    setModal(false);
    m_oTyp = {ui->oTyp_0, ui->oTyp_1};
    m_bEdit = {ui->bEdit_0, ui->bEdit_1, ui->bEdit_2};

    setWindowTitle(Noyau::TitreVersion() + QStringLiteral(" Archives"));
    FormPositionRestaure(this);
    Fenetres::FormOuverte(this, true);
    ui->Help->clear();

    for (int i = 0; i < m_oTyp.size(); ++i)
        connect(m_oTyp.at(i), &QRadioButton::toggled, this, [this, i](bool choisi) {
            if (choisi)
                oTyp_Click(i);
        });
    connect(ui->L, &QListWidget::itemSelectionChanged, this, &F_Archives::L_Click);
    for (int i = 0; i < m_bEdit.size(); ++i)
        connect(m_bEdit.at(i), &QPushButton::clicked, this, [this, i] { bEdit_Click(i); });
    connect(ui->bOk, &QPushButton::clicked, this, &F_Archives::bOk_Click);

    QLabel *aide = ui->Help;
    AideFond(this, aide);
    AideAttache(ui->oTyp_0, aide, QStringLiteral("Affichage des messages reçus"));
    AideAttache(ui->oTyp_1, aide, QStringLiteral("Affichage des messages envoyés."));
    AideAttache(ui->L, aide, [this] {
        return QStringLiteral("Liste des messages ") +
               (ui->oTyp_1->isChecked() ? QStringLiteral("envoyés") : QStringLiteral("reçus")) +
               QStringLiteral(" archivés. Cliquez sur un message pour l'afficher ou agir dessus.");
    });
    AideAttache(ui->bEdit_0, aide, QStringLiteral("Renvoi du message sélectionné à un ou plusieurs destinataires."));
    AideAttache(ui->bEdit_1, aide, QStringLiteral("Destruction définitive du message sélectionné."));
    AideAttache(ui->bEdit_2, aide, QStringLiteral("Impression du message sélectionné."));
    AideAttache(ui->bOk, aide, QStringLiteral("Fermeture de la fenêtre des messages archivés."));
    AideAttache(ui->tTexte, aide, QStringLiteral("Zone d'affichage du corps du message sélectionné."), true);

    connect(&Noyau::moteur(), &Noyau::Moteur::ArchiveEcrite, this, [](bool recu) { Fenetres::ArchivesRafraichit(recu); });
    RécupérerAnciens();
    if (!ui->oTyp_0->isChecked() && !ui->oTyp_1->isChecked())
        ui->oTyp_0->setChecked(true);
}

F_Archives::~F_Archives()
{
    // A window deleted without being closed is no longer open either.
    Fenetres::FormOuverte(this, false);
    g_archives.Part(this);
    delete ui;
}

// An index outside the list gives nullptr, which TypeChoisit tests for.
QRadioButton *F_Archives::oTyp(int i) const { return m_oTyp.value(i); }
QListWidget *F_Archives::L() const { return ui->L; }
BoiteRiche *F_Archives::tTexte() const { return ui->tTexte; }
QPushButton *F_Archives::bEdit(int i) const { return m_bEdit.value(i); }
QPushButton *F_Archives::bOk() const { return ui->bOk; }
QLabel *F_Archives::Help() const { return ui->Help; }

void F_Archives::BoutonsActive(bool actif)
{
    for (QPushButton *b : std::as_const(m_bEdit))
        b->setEnabled(actif);
}

void F_Archives::RécupérerAnciens() { Noyau::ArchivesAnciennesRecupere(); }

void F_Archives::TypeChoisit(int index)
{
    QRadioButton *o = oTyp(index);
    if (!o)
        return;
    // Marking an option that is already marked fires nothing, so the listing is asked for
    // directly; in the other case toggled does it, and calling both would list twice.
    if (o->isChecked())
        oTyp_Click(index);
    else
        o->setChecked(true);
}

void F_Archives::oTyp_Click(int index)
{
    // Emptying the list can change the selection; the flag makes L_Click ignore that.
    m_retrait = true;
    ui->L->clear();
    m_retrait = false;
    TexteEfface(ui->tTexte);
    BoutonsActive(false);
    m_dossier = Noyau::ArchiveDossier(index == 0);
    // The names come sorted, so the last row chosen below is the last by name. Choosing it runs
    // L_Click, which shows the message and enables the buttons; with an empty folder they stay
    // disabled.
    const QStringList fichiers = QDir(m_dossier).entryList({QStringLiteral("*.msg")}, QDir::Files);
    // The line is the file name without its four-character extension: "abc.msg" is listed as
    // "abc". L_Click and bEdit_Click add ".msg" again to find the file.
    for (const QString &nom : fichiers)
        ui->L->addItem(nom.chopped(4));
    if (ui->L->count() > 0)
        ui->L->setCurrentRow(ui->L->count() - 1, QItemSelectionModel::ClearAndSelect);
}

void F_Archives::L_Click()
{
    if (m_retrait)
        return;
    TexteEfface(ui->tTexte);
    const QList<QListWidgetItem *> choisies = ui->L->selectedItems();
    if (choisies.isEmpty())
        return;
    QStringList lignes;
    QString erreur;
    if (!Plateforme::LignesLit(m_dossier + choisies.constFirst()->text() + QStringLiteral(".msg"), lignes, &erreur)) {
        ErreurMontre({QStringLiteral("Je ne peux pas ouvrir ce fichier"), erreur, {}}, QStringLiteral("Erreur"));
    } else {
        const QString texte = lignes.join(Plateforme::CRLF);
        Fenetres::MessageTexteMontre(ui->tTexte, texte);
        if (ui->tTexte->Text().isEmpty())
            ui->tTexte->setText(texte);
    }
    BoutonsActive(true);
}

void F_Archives::bEdit_Click(int index)
{
    const QList<QListWidgetItem *> choisies = ui->L->selectedItems();
    if (choisies.isEmpty())
        return;
    QListWidgetItem *ligne = choisies.constFirst();
    switch (index) {
    case 0: {
        F_Envoyer *e = Fenetres::EnvoyerMontre();
        if (!e)
            return;
        QString reste = ligne->text();
        ChampSaute(reste, QStringLiteral(" "));
        ChampSaute(reste, QStringLiteral(" "));
        const QString correspondant = ChampExtrait(reste, QStringLiteral(" "));
        const int rangee = TableTrouve(Noyau::UtilisateursTable(), correspondant.toUpper());
        const qsizetype tiret = reste.indexOf(QLatin1Char('-'));
        e->MessagePrepare(rangee, tiret < 0 ? QString() : reste.mid(tiret + 1).trimmed(), ui->tTexte->TextRTFEntier());
        e->show();
        e->raise();
        e->activateWindow();
        bOk_Click();
        break;
    }
    case 1: {
        const QString chemin = m_dossier + ligne->text() + QStringLiteral(".msg");
        QString erreur;
        if (!FichierRecycle(chemin, &erreur)) {
            FichierErreur(QStringLiteral("Je ne peux pas effacer le fichier "), chemin, erreur);
            break;
        }
        const int rang = ui->L->row(ligne);
        m_retrait = true;
        delete ui->L->takeItem(rang);
        ui->L->clearSelection();
        m_retrait = false;
        TexteEfface(ui->tTexte);
        BoutonsActive(false);
        if (ui->L->count() > 0)
            ui->L->setCurrentRow(std::min(rang, ui->L->count() - 1), QItemSelectionModel::ClearAndSelect);
        break;
    }
    case 2: {
        QString reste = ligne->text().mid(17);
        const QString correspondant = ChampExtrait(reste, QStringLiteral("-")).trimmed();
        Fenetres::MessageImprime(ui->tTexte, ligne->text(),
                              QStringLiteral("Message ") +
                                  (ui->oTyp_0->isChecked() ? QStringLiteral("de ") : QStringLiteral("à ")) +
                                  correspondant + QStringLiteral(", imprimé le ") +
                                  Plateforme::Maintenant().toString(QStringLiteral("d.M.yy")));
        break;
    }
    default: break;
    }
}

void F_Archives::bOk_Click()
{
    // The button, Escape and closeEvent all lead here; the flag lets the closing run once.
    // Deletion is deferred because the call may come from a signal of the window's own button.
    if (m_ferme)
        return;
    m_ferme = true;
    g_archives.Ferme(this);
    hide();
    deleteLater();
}

void F_Archives::reject() { bOk_Click(); }

void F_Archives::closeEvent(QCloseEvent *e)
{
    bOk_Click();
    e->accept();
}

namespace Fenetres {
void ArchivesMontre()
{
    FenetreDevant(g_archives.PrendSur(Fenetres::FenetreDesDialogues()));
}

void ArchivesRafraichit(bool recu)
{
    if (F_Archives *f = g_archives.Ouverte(); f && Fenetres::FormEstOuverte(QStringLiteral("F_Archives")))
        f->TypeChoisit(recu ? 0 : 1);
}

F_Archives *ArchivesOuvert() { return g_archives.Ouverte(); }
}
