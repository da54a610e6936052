#include "F_Messagerie.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Messagerie.h"
#include "engine/mailbox/Utilisateurs.h"
#include "platform/Disques.h"
#include "platform/Libelles.h"
#include "platform/Partage.h"
#include "platform/Texte.h"
#include "ui/common/BoitesQt.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"
#include "ui_F_Messagerie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <utility>

using namespace Noyau;
using namespace Fenetres;
using namespace Plateforme;
using Plateforme::Icone;

namespace {
const QString L1 = Plateforme::CRLF;
const QString L2 = Plateforme::CRLF + Plateforme::CRLF;
const QString kPasDeMessagerie = QStringLiteral("Il n'a PAS de messagerie dans ce dossier !");
const QString kMessagerie = QStringLiteral("Il y a une messagerie dans ce dossier.");

constexpr int kChemin = Qt::UserRole;     // the line's folder, in Qt's form
constexpr int kNiveau = Qt::UserRole + 1; // its depth under the drive's root
// Pixels per level: a folder three levels under the root is shifted by 36.
constexpr int kRetrait = 12;

QString Sep() { return QString(QDir::separator()); }

// A root already ends with its separator and is left as it is, so a file name can be appended
// directly in either case.
QString AvecSep(QString d)
{
    if (!d.endsWith(Sep()))
        d += Sep();
    return d;
}

// Qt's form of a folder: "/" separators, no "." or "..", no separator at the end except a root's.
QString Propre(const QString &p) { return p.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(p)); }

QString RacineDe(const QString &dossier) { return Propre(Plateforme::LieuDe(dossier)); }

// Climbs from parent to parent until a folder exists: for "/a/b/c" where only "/a" is left, the
// result is "/a". Empty when no ancestor exists.
QString ExistantProche(QString p)
{
    p = Propre(p);
    while (!p.isEmpty() && !QFileInfo(p).isDir()) {
        const QString parent = Propre(QFileInfo(p).path());
        // A root is its own parent; without this test a missing drive would keep the loop running
        // forever.
        if (parent == p)
            return QString();
        p = parent;
    }
    return p;
}

// The folder list shows the path from the drive's root down, each level indented.
class RetraitDossiers final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the left edge moves, on a copy of the option, so the line gets narrower instead of
    // sliding out on the right.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        o.rect.adjust(index.data(kNiveau).toInt() * kRetrait, 0, 0, 0);
        QStyledItemDelegate::paint(p, o, index);
    }
    // Adds the same shift as paint, otherwise deep lines would be measured too narrow for their
    // text.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.rwidth() += index.data(kNiveau).toInt() * kRetrait;
        return s;
    }
};
}

F_Messagerie::F_Messagerie(QWidget *parent) : QDialog(parent), ui(new Ui::F_Messagerie)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(6705 / TwipsParPixel, 4830 / TwipsParPixel);
    ui->bCréer->hide();
    ui->rMessagerie->setItemDelegate(new RetraitDossiers(ui->rMessagerie));
    ui->rMessagerie->installEventFilter(this);
    ui->rMessagerie->viewport()->installEventFilter(this);
    ui->T_0->installEventFilter(this);
    ui->T_1->installEventFilter(this);

    for (const QString &r : Plateforme::Lieux())
        DisqueAjoute(r);
    ui->dMessagerie->setCurrentIndex(-1);

    connect(ui->cMessagerie, &QCheckBox::toggled, this, &F_Messagerie::cMessagerie_Click);
    connect(ui->dMessagerie, &QComboBox::currentIndexChanged, this, &F_Messagerie::dMessagerie_Change);
    connect(ui->rMessagerie, &QListWidget::itemClicked, this, &F_Messagerie::rMessagerie_Click);
    connect(ui->T_0, &QLineEdit::textChanged, this, &F_Messagerie::T_0_Change);
    connect(ui->bCréer, &QPushButton::clicked, this, &F_Messagerie::bCréer_Click);
    connect(ui->bOk, &QPushButton::clicked, this, &F_Messagerie::bOk_Click);
    connect(ui->bAnn, &QPushButton::clicked, this, &F_Messagerie::bAnn_Click);
    // "Chercher" has no action of its own.
}

// ui is null before the deletion starts, which is the state eventFilter tests before touching a
// control.
F_Messagerie::~F_Messagerie() { delete std::exchange(ui, nullptr); }

bool F_Messagerie::Charge()
{
    setWindowTitle(TitreVersion() + QStringLiteral(" Choix d'une messagerie"));
    FormPositionRestaure(this);
    // "Renoncer" gives back the initials and address the dialog opened with.
    m_consultation = Consultation();
    const QString dossier = Session.DossierMessagerie;
    const QString programme = RacineDe(Session.DossierProgramme);
    if (SansMessagerie()) {
        // The drive comes before the unticking: DossierExamine disables Ok in a folder without a
        // mailbox, and the toggle's fMessagerie_Enabled must have the last word to enable it
        // again.
        DisqueChoisit(programme);
        ui->cMessagerie->setChecked(false);
    } else if (dossier.isEmpty()) {
        DisqueChoisit(programme);
    } else if (Plateforme::DossierJoignable(dossier)) {
        // Choosing the drive shows its root first; DossierChoisit then goes down to the mailbox.
        // If that second step fails, the root stays shown.
        DisqueChoisit(RacineDe(dossier));
        DossierChoisit(dossier);
    } else {
        if (!Plateforme::Question(
                QStringLiteral("Attention !"),
                QStringLiteral("Attention : Le disque \"") + Plateforme::DisqueNom(dossier) + QStringLiteral("\" n'est pas disponible !") +
                    L2 + QStringLiteral("Il est possible que ce soit temporaire (panne réseau, serveur ou autre)") + L1 +
                    QStringLiteral("Si tel est le cas, je vous suggère d'attendre que son fonctionnement soit rétabli avant "
                                   "de modifier les paramètres du réseau.") +
                    L2 + QStringLiteral("Désirez-vous tout de même modifier ces paramètres ?")))
            return false;
        // The user wants to change the settings although the folder is out of reach: start from
        // its nearest existing ancestor, or from the program's drive when there is none.
        const QString proche = ExistantProche(dossier);
        if (proche.isEmpty() || !DossierChoisit(proche))
            DisqueChoisit(programme);
    }
    return true;
}

QString F_Messagerie::Dossier() const { return QDir::toNativeSeparators(m_dossier); }

// The initials locked in T(0) are the user's own, read from the directory: they already name his inbox.
bool F_Messagerie::InitialesAcceptables() const
{
    return ui->T_0->isReadOnly() || Noyau::InitialesRefus(ui->T_0->text()).isEmpty();
}

// A refusal of the initials takes the place of the folder's text. That text is kept in
// m_texteDossier, so it comes back as soon as the initials are acceptable.
void F_Messagerie::TexteMontre()
{
    const QString refus = ui->T_0->isReadOnly() ? QString() : Noyau::InitialesRefus(ui->T_0->text());
    ui->eMessagerie->setText(refus.isEmpty() ? m_texteDossier : refus);
}

int F_Messagerie::DisqueAjoute(const QString &racine)
{
    ui->dMessagerie->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), Plateforme::DisqueTexte(racine), racine);
    return ui->dMessagerie->count() - 1;
}

void F_Messagerie::DisqueChoisit(const QString &racine)
{
    const QString r = Propre(racine);
    const int i = ui->dMessagerie->findData(r);
    ui->dMessagerie->setCurrentIndex(i < 0 ? DisqueAjoute(r) : i);
}

// The drive list follows the folder shown, without moving the folder list.
void F_Messagerie::DisqueSynchronise()
{
    // Unblocked, the new index would go through dMessagerie_Change and send the folder list back
    // to the drive's root.
    const QSignalBlocker bloque(ui->dMessagerie);
    if (m_dossier.isEmpty()) {
        ui->dMessagerie->setCurrentIndex(-1);
        return;
    }
    DisqueChoisit(RacineDe(m_dossier));
}

void F_Messagerie::dMessagerie_Change(int index)
{
    // No drive selected, so there is no folder to open.
    if (index < 0)
        return;
    const QString racine = ui->dMessagerie->itemData(index).toString();
    const QStorageInfo s(racine);
    // A drive that is not ready (an empty removable drive) leaves the folder list where it was.
    if (!s.isValid() || !s.isReady() || !DossierChoisit(racine))
        DisqueSynchronise();
}

// A false return leaves the dialog untouched. On success m_dossier must be set first, because the
// three calls after it all read it.
bool F_Messagerie::DossierChoisit(const QString &dossier)
{
    const QString p = Propre(dossier);
    if (p.isEmpty() || !QFileInfo(p).isDir())
        return false;
    // One spelling per folder, so that the comparison below works: "/data/x/../y/" becomes
    // "/data/y".
    const QString absolu = Propre(QFileInfo(p).absoluteFilePath());
    if (absolu == m_dossier)
        return true;
    m_dossier = absolu;
    ListeRemplit();
    DisqueSynchronise();
    DossierExamine();
    return true;
}

// Shows the way down to m_dossier, then its subfolders. With "/home" as the volume's root,
// "/home/a/b" gives "/home", "/home/a" and "/home/a/b" at levels 0, 1 and 2, and its subfolders at
// level 3.
void F_Messagerie::ListeRemplit()
{
    QListWidget *l = ui->rMessagerie;
    l->clear();
    const QString racine = RacineDe(m_dossier);
    QStringList chaine;
    for (QString c = m_dossier;;) {
        chaine.prepend(c);
        const QString parent = Propre(QFileInfo(c).path());
        // Normally stops at the volume's root. The two other tests end the climb when that root is
        // never met on the way up.
        if (c == racine || parent.isEmpty() || parent == c)
            break;
        c = parent;
    }
    const auto ajoute = [&](QStyle::StandardPixmap icone, const QString &texte, const QString &chemin, int niveau) {
        auto *item = new QListWidgetItem(style()->standardIcon(icone), texte, l);
        item->setData(kChemin, chemin);
        item->setData(kNiveau, niveau);
        item->setToolTip(QDir::toNativeSeparators(chemin));
        return item;
    };
    // Ends on the last link of the chain, the folder shown. The chain holds at least m_dossier, so
    // this is not null when it is selected below.
    QListWidgetItem *courant = nullptr;
    for (int i = 0; i < chaine.size(); ++i)
        courant = ajoute(i == 0 ? QStyle::SP_DriveHDIcon : QStyle::SP_DirOpenIcon,
                         i == 0 ? QDir::toNativeSeparators(chaine[i]) : QFileInfo(chaine[i]).fileName(), chaine[i], i);
    const auto sous = QDir(m_dossier).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : sous)
        ajoute(QStyle::SP_DirClosedIcon, fi.fileName(), Propre(fi.absoluteFilePath()), int(chaine.size()));
    l->setCurrentItem(courant);
    l->scrollToItem(courant);
}

void F_Messagerie::rMessagerie_Click(QListWidgetItem *item)
{
    // Return pressed in the list passes currentItem(), which may be null.
    if (!item)
        return;
    // Read before the list is rebuilt, which deletes the item.
    const QString chemin = item->data(kChemin).toString();
    if (!DossierChoisit(chemin))
        ListeRemplit(); // the folder went away meanwhile
}

void F_Messagerie::cMessagerie_Click(bool coche) { fMessagerie_Enabled(coche); }

void F_Messagerie::fMessagerie_Enabled(bool Vrai)
{
    // Ok is not in this list: its state depends on the folder and is set just below.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->fMessagerie, ui->Z_0, ui->Z_1, ui->Z_2, ui->Z_3, ui->T_0, ui->T_1,
                                                       ui->bCréer, ui->bChercher, ui->eMessagerie, ui->dMessagerie,
                                                       ui->rMessagerie})
        w->setEnabled(Vrai);
    // Unticked, Ok means leaving the mailbox, which needs neither a valid folder nor initials;
    // hence it is enabled after DossierExamine, which may have disabled it.
    DossierExamine();
    if (!Vrai)
        ui->bOk->setEnabled(true);
}

void F_Messagerie::T_0_Verrouille(bool verrou)
{
    // The read-only flag also records that the initials come from the directory:
    // InitialesAcceptables, TexteMontre and bOk_Click rely on it.
    ui->T_0->setReadOnly(verrou);
    // The locked look comes from the style sheet, read again when the property changes.
    ui->T_0->style()->unpolish(ui->T_0);
    ui->T_0->style()->polish(ui->T_0);
}

void F_Messagerie::DossierExamine()
{
    T_0_Verrouille(false);
    ui->T_0->setMaxLength(std::max(5, int(ui->T_0->text().size())));
    const QString dossier = AvecSep(Dossier());
    if (m_dossier.isEmpty() || !FichierExiste(dossier + Noyau::kFichierUtilisateurs)) {
        m_texteDossier = kPasDeMessagerie;
        TexteMontre();
        ui->bCréer->show();
        ui->bChercher->show();
        ui->bOk->setEnabled(false);
        return;
    }
    m_texteDossier = kMessagerie;
    TexteMontre();
    const QString notees = ui->T_0->text().trimmed().toUpper();
    m_consultation.Examine(dossier);
    int prise = 0;
    for (int r = 1; r < UtilisateursTable().size(); ++r) {
        const Abonne &a = UtilisateursTable().at(r);
        if (EstMonNom(a.Nom)) {
            // Initials registered longer than a user may type stay whole.
            ui->T_0->setMaxLength(std::max(5, int(a.Initiales.size())));
            ui->T_0->setText(a.Initiales);
            T_0_Verrouille(true);
            if (ui->T_1->text().trimmed().isEmpty())
                ui->T_1->setText(a.Email);
            continue;
        }
        if (a.Cle == notees) {
            prise = r;
            break;
        }
    }
    TexteMontre();
    ui->bCréer->hide();
    ui->bChercher->hide();
    ui->bOk->setEnabled(!prise && !ui->T_0->text().trimmed().isEmpty() && InitialesAcceptables());
    if (prise)
        PriseSignale(UtilisateursTable().at(prise).Nom);
}

void F_Messagerie::PriseSignale(const QString &par)
{
    // When the focus comes from elsewhere, eventFilter also selects the text, ready to be typed
    // over.
    ui->T_0->setFocus();
    Plateforme::Message(Icone::Exclamation, QStringLiteral("Attention"),
                        QStringLiteral("Les initiales indiquées sont déjà prises par \"") + par + QStringLiteral("\" !"));
}

void F_Messagerie::T_0_Change()
{
    TexteMontre();
    if (!ui->bCréer->isHidden())
        return;
    const QString t = ui->T_0->text().trimmed().toUpper();
    const int prise = InitialesPrises(UtilisateursTable(), t);
    ui->bCréer->hide();
    ui->bChercher->hide();
    ui->bOk->setEnabled(!prise && !t.isEmpty() && InitialesAcceptables());
    if (prise)
        PriseSignale(UtilisateursTable().at(prise).Nom);
}

void F_Messagerie::bCréer_Click()
{
    ui->T_0->setText(ui->T_0->text().trimmed());
    ui->T_1->setText(EmailPropre(ui->T_1->text()));
    const QString t0 = ui->T_0->text();
    const QString t1 = ui->T_1->text();
    if (t0.isEmpty()) {
        Plateforme::Message(Icone::Exclamation, QStringLiteral("Attention"),
                            QStringLiteral("Vous devez indiquer vos initiales (et éventuellement votre adresse E-Mail sur "
                                           "Internet) avant de pouvoir créer une messagerie !"));
        return;
    }
    if (!InitialesAcceptables()) {
        ui->T_0->setFocus();
        Plateforme::Message(Icone::Exclamation, QStringLiteral("Attention"), Noyau::InitialesRefus(t0));
        return;
    }
    const QString dossier = Dossier();
    if (!Plateforme::Question(
            QStringLiteral("Création de messagerie"),
            QStringLiteral("Vous êtes sur le point de créer une messagerie dans le dossier \"") + dossier +
                QStringLiteral("\".") + L2 + QStringLiteral("- Est-ce bien ce que vous voulez faire ?") + L1 +
                QStringLiteral("- Êtes-vous sûrs qu'il n'existe pas déjà une messagerie existante ailleurs ?") + L1 +
                QStringLiteral("- Vous êtes-vous assurés que ce dossier \"") + dossier +
                QStringLiteral("\" sera accessible en lecture et écriture aux futurs \"abonnés\" de la nouvelle "
                               "messagerie ?") +
                L2 +
                QStringLiteral("Si vous pouvez répondre oui à toutes ces questions, veuillez svp confirmer la création "
                               "de la nouvelle messagerie.")))
        return;
    if (!MessagerieCree(dossier, t0, t1))
        return;
    Plateforme::Message(
        Icone::Information, QStringLiteral("Messagerie créée."),
        QStringLiteral("Une messagerie dont vous êtes l'administrateur a été créée dans le dossier \"") + dossier +
            QStringLiteral("\".") + L2 + Plateforme::LibelleSysteme(Plateforme::Libelle::ReglagesMemorises) +
            L2 +
            QStringLiteral("Il vous incombe d'indiquer le nom de ce dossier aux éventuels futurs \"abonnés\" qui "
                           "l'utiliseront depuis d'autres ordinateurs du réseau."));
    FormPositionSauve(this);
    m_tag.clear();
    done(QDialog::Accepted);
}

void F_Messagerie::bOk_Click()
{
    ui->T_0->setText(ui->T_0->text().trimmed());
    ui->T_1->setText(EmailPropre(ui->T_1->text()));
    const QString t0 = ui->T_0->text();
    const QString t1 = ui->T_1->text();
    if (ui->cMessagerie->isChecked()) {
        // Asked again although Ok is normally disabled in these cases, since the fields have just
        // been rewritten above.
        if (t0.isEmpty() || !InitialesAcceptables())
            return;
        const Adhesion a = MessagerieRejoint(Dossier(), t0, t1);
        switch (a.Resultat) {
        case Adhesion::Issue::Faite: break;
        case Adhesion::Issue::Prises:
            // The join itself can find the initials taken after the dialog judged them free. Ok
            // stays off until the initials change or a folder is examined again.
            ui->bOk->setEnabled(false);
            PriseSignale(a.Par);
            return;
        case Adhesion::Issue::SansAnnuaire:
        case Adhesion::Issue::Echec:
            // Not registered: nothing is kept, the dialog stays open on the folder as it is now.
            DossierExamine();
            return;
        }
    } else {
        // The last argument tells whether the initials were locked, that is, whether the user was
        // found in the directory of the folder shown.
        MessagerieQuitte(t0, t1, ui->T_0->isReadOnly());
    }
    m_tag = QStringLiteral("Ok");
    FormPositionSauve(this);
    done(QDialog::Accepted);
}

void F_Messagerie::bAnn_Click()
{
    FormPositionSauve(this);
    m_consultation.Annule();
    m_tag = QStringLiteral("Annulé");
    // done() and not reject(): reject() is overridden to call this method and would recurse
    // without end.
    done(QDialog::Rejected);
}

// Escape and closing the window are "Renoncer".
void F_Messagerie::reject() { bAnn_Click(); }

bool F_Messagerie::eventFilter(QObject *objet, QEvent *evenement)
{
    if (!ui)
        return false;
    if (objet == ui->rMessagerie->viewport() && evenement->type() == QEvent::MouseButtonDblClick)
        return true; // a double click, the habit of other folder lists, opens the folder once
    // Return opens the selected folder. The key is consumed, otherwise the dialog would take it
    // for its default button.
    if (objet == ui->rMessagerie && evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            rMessagerie_Click(ui->rMessagerie->currentItem());
            return true;
        }
    }
    // Deferred to the next turn of the event loop, because the mouse press that gives the focus
    // then places the cursor and would undo a selection made now. With the field as context, the
    // call is dropped if the field is destroyed first.
    if ((objet == ui->T_0 || objet == ui->T_1) && evenement->type() == QEvent::FocusIn)
        QTimer::singleShot(0, static_cast<QLineEdit *>(objet), &QLineEdit::selectAll);
    return QDialog::eventFilter(objet, evenement);
}

namespace Fenetres {
QString MessagerieDialogue()
{
    // At the first start, over the splash, so that the window manager keeps it above.
    Fenetres::DemandeursSuivis();
    F_Messagerie f(FMainChargee() ? FMain() : Fenetres::FenetreDesBoites());
    if (!f.Charge())
        return QString();
    f.exec();
    return f.Tag();
}
}
