/*
 * Decides whether the mailbox is disabled, operational or local, and adapts the main window to
 * each change. ChronoTick counts ticks down, then calls MessagerieVerifie, which derives a status
 * from the configured folder and hands it to MessagerieStatut; that runs the transition for the
 * new status, giving it the old one. The transitions set the folder in use in EtatMessagerie at
 * once, while the status itself is recorded only after they return.
 */
#include "Veille.h"
#include "Agenda.h"
#include "Automatismes.h"
#include "BoiteRiche.h"
#include "Envoi.h"
#include "F_Avance.h"
#include "F_Main.h"
#include "Formes.h"
#include "Reception.h"
#include "Reglages.h"
#include "Session.h"
#include "Systeme.h"
#include "Utilisateurs.h"
#include "Utilitaires.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>

namespace Noyau {
TEtatMessagerie EtatMessagerie;

namespace {
const QString kAnnuaire = QStringLiteral("Utilisateurs.dat");
const QColor kBlanc(0xFF, 0xFF, 0xFF);
const QColor kGris(0xC0, 0xC0, 0xC0);

const QStringList &Banniere()
{
    // All three lines are 34 characters wide. BanniereRetire looks at rows 2 to 0, so a longer
    // banner needs a change there too.
    static const QStringList b = {QStringLiteral("*** LA MESSAGERIE EST EN PANNE ***"),
                                  QStringLiteral("** FONCTIONNEMENT EN MODE LOCAL **"), QString(34, QLatin1Char('*'))};
    return b;
}

void Couleur(QListWidget *l, const QColor &c)
{
    if (!l)
        return;
    QPalette p = l->palette();
    // Set for all three groups, so the background stays the same when the window loses focus or
    // the list is disabled.
    for (const auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(groupe, QPalette::Base, c);
    l->setPalette(p);
}

void Archiver(F_Main *f, bool actif)
{
    if (QCheckBox *c = f->cArchiver())
        c->setEnabled(actif);
}

void Boutons(F_Main *f, bool actifs)
{
    for (int i = 0; i < 4; ++i)
        if (QPushButton *b = f->bMessage(i))
            b->setEnabled(actifs);
}

// The number kept in Qt::UserRole tells lines apart: -1 marks a banner line, 0 a line that stands
// for no message.
QListWidgetItem *Ligne(const QString &texte, int nombre)
{
    auto *item = new QListWidgetItem(texte);
    item->setData(Qt::UserRole, nombre);
    return item;
}

// Clearing the list: the buttons follow the selection, the list is enabled and emptied.
void ListeVide(F_Main *f)
{
    QListWidget *l = f->lMessage();
    Boutons(f, l && !l->selectedItems().isEmpty());
    if (!l)
        return;
    l->setEnabled(true);
    l->clear();
}

void BanniereInsere(QListWidget *l)
{
    if (!l)
        return;
    {
        // Lines moving down are no new choice of the user.
        const QSignalBlocker bloque(l);
        for (int i = 0; i < Banniere().size(); ++i)
            l->insertItem(i, Ligne(Banniere().at(i), -1));
    }
    // Outside the blocked scope on purpose: selecting the banner is signalled, unlike the shift of
    // the lines.
    l->setCurrentRow(0);
}

void BanniereRetire(QListWidget *l)
{
    if (!l)
        return;
    const QSignalBlocker bloque(l);
    // Goes backwards so that taking a row does not shift those still to be checked. Rows not
    // marked -1 are kept.
    for (int i = 2; i >= 0; --i) {
        QListWidgetItem *it = l->item(i);
        if (!it || it->data(Qt::UserRole).toInt() != -1)
            continue;
        // Deselected first, or Qt would move the current row to a neighbour when this one goes.
        if (it->isSelected())
            l->setCurrentRow(-1);
        // takeItem gives up ownership, so the item must be deleted here.
        delete l->takeItem(i);
    }
}

void AbsenteAffiche(QListWidget *l)
{
    if (!l)
        return;
    l->clear();
    for (int i = 0; i < 5; ++i)
        l->addItem(Ligne(QString(), 0));
    l->addItem(Ligne(QStringLiteral("  -- Messagerie absente --"), 0));
}

int NombreSelectionne(QListWidget *l)
{
    if (!l)
        return 0;
    const QList<QListWidgetItem *> s = l->selectedItems();
    return s.isEmpty() ? 0 : s.first()->data(Qt::UserRole).toInt();
}

bool SelectionEstBanniere(QListWidget *l) { return l && !l->selectedItems().isEmpty() && NombreSelectionne(l) < 0; }

void VersAucune(F_Main *f, qint16 ancien)
{
    EtatMessagerie.DossierUtilise = QStringLiteral("-");
    if (ancien == 1)
        return;
    QListWidget *l = f->lMessage();
    // Coming from operational, the list is already white.
    if (ancien == 0 || ancien == 3)
        Couleur(l, kBlanc);
    Archiver(f, false);
    Boutons(f, false);
    if (l)
        l->setEnabled(false);
    AbsenteAffiche(l);
}

void VersOperationnelle(F_Main *f, qint16 ancien)
{
    EtatMessagerie.DossierUtilise = Session.DossierMessagerie;
    // Another user rewrote the directory.
    if (QFileInfo(Session.DossierMessagerie + kAnnuaire).lastModified() != EtatMessagerie.DateUtilisateurs)
        UtilisateursCharge();
    QListWidget *l = f->lMessage();
    // Staying operational matches no case, so only the directory check above is repeated. From
    // unknown or disabled the list is emptied and loaded; from local it is kept and polled for new
    // messages.
    switch (ancien) {
    case 0:
        Archiver(f, true);
        Couleur(l, kBlanc);
        ListeVide(f);
        TemporairesNettoie();
        DestructionsTraite();
        EnvoisVide();
        MessagesCharge();
        break;
    case 1:
        Archiver(f, true);
        ListeVide(f);
        MessagesCharge();
        break;
    case 3:
        Archiver(f, true);
        // Tested before BanniereRetire, which drops that selection. The subject and text are
        // cleared only if they belong to a banner line.
        if (SelectionEstBanniere(l)) {
            if (QLineEdit *o = f->tObjet())
                o->clear();
            Utilitaires::TexteEfface(f->tTexte());
        }
        Couleur(l, kBlanc);
        BanniereRetire(l);
        TemporairesNettoie();
        DestructionsTraite();
        EnvoisVide();
        MessagesRecoit();
        UtilisateursCharge();
        Plateforme::Bip();
        break;
    default:
        break;
    }
}

void VersLocale(F_Main *f, qint16 ancien)
{
    EtatMessagerie.DossierUtilise = Session.DossierProgramme;
    // Already local: going on would insert a second banner at each check.
    if (ancien == 3)
        return;
    QListWidget *l = f->lMessage();
    Archiver(f, false);
    Couleur(l, kGris);
    if (ancien != 2)
        ListeVide(f);
    MessagesCharge();
    BanniereInsere(l);
    if (ancien == 2)
        Plateforme::Bip();
}
}

void MessagerieVerifie()
{
    qint16 s;
    // A folder of "-" means no mailbox. Otherwise the presence of Utilisateurs.dat decides, not
    // that of the folder itself.
    if (Session.DossierMessagerie == QLatin1String("-"))
        s = 1;
    else if (Utilitaires::FichierExiste(Session.DossierMessagerie + kAnnuaire))
        s = 2;
    else
        s = 3;
    MessagerieStatut(s);
}

void MessagerieStatut(qint16 nouveau)
{
    if (nouveau < 1 || nouveau > 3)
        return;
    // Kept aside because the transitions depend on the status being left. An unchanged status
    // still goes through its transition.
    const qint16 ancien = EtatMessagerie.Statut;
    F_Main *f = FMain();
    switch (nouveau) {
    case 1: VersAucune(f, ancien); break;
    case 2: VersOperationnelle(f, ancien); break;
    default: VersLocale(f, ancien); break;
    }
    EtatMessagerie.Statut = nouveau;
    // The report asks for a fresh status itself; recorded by now, it finds no change.
    if (nouveau != ancien && Utilitaires::FormEstOuverte(QStringLiteral("F_Avancé")))
        AfficherStatut();
}

qint16 MessagerieEtat()
{
    MessagerieVerifie();
    return EtatMessagerie.Statut;
}

QString MessagerieDossier() { return EtatMessagerie.DossierUtilise; }

void ChronoTick()
{
    F_Main *f = FMain();
    QTimer *chrono = f->Chrono();
    // Ticks never overlap, however long this one takes.
    if (chrono)
        chrono->stop();
    if (f->SonExiste()) {
        QMediaPlayer *son = f->Son();
        if (son && son->playbackState() == QMediaPlayer::StoppedState && !son->source().isEmpty())
            son->setSource(QUrl());
    }
    AgendaSurveille();
    AutomatismesExecute();
    // The tag holds the ticks left. With DelaiVeille at 60 a poll stores 6, the next ticks count 5
    // to 1, and the sixth reaches 0 and polls again. A delay below 10 stores 0, which polls at
    // every tick.
    int n = Utilitaires::EntierTete(f->ChronoTag()) - 1;
    if (n <= 0) {
        MessagerieVerifie();
        MessagesRecoit();
        n = Session.DelaiVeille / 10;
    }
    f->setChronoTag(QString::number(n));
    // The interval starts anew here, so the time this tick took is added to the period.
    if (chrono)
        chrono->start();
}
}
