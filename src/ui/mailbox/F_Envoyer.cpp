#include "F_Envoyer.h"
#include "engine/agenda/Calendrier.h"
#include "engine/common/Erreur.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Envoi.h"
#include "engine/mailbox/Utilisateurs.h"
#include "platform/Boites.h"
#include "platform/Fichiers.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui_F_Envoyer.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCollator>
#include <QDir>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

using namespace Noyau;
using namespace Plateforme;

namespace {
Fenetres::FenetreUnique<F_Envoyer> g_envoyer;

// The toolbar's buttons, in the order of F_Envoyer::Outil.
struct Description
{
    const char *cle;
    const char *description;
    const char *infobulle;
    const char *image;
    bool coche;
};
// Entries are reached by int(Outil), so their order must be that of the enum; the assertion below
// checks the count, not the order. The last member says whether the button stays pressed.
const Description kOutils[] = {
    {"G", "Gras", "Caractères gras", "gras", true},
    {"I", "Italique", "Caractères italiques", "italique", true},
    {"S", "Souligné", "Caractères soulignés", "souligne", true},
    {"^", "Plus grand", "Caractères plus grands", "plus-grand", false},
    {"v", "Normal", "Caractères de taille normale", "normal", false},
    {"RV", "Rouge", "Caractères en rouge", "rouge", true},
    {"VV", "Vert", "Caractères en vert", "vert", true},
    {"BV", "Bleu", "Caractères en bleu", "bleu", true},
    {"JC", "Centré", "Centré", "centre", true},
    {"JD", "Droite", "Justifié à droite", "droite", true},
};
static_assert(std::size(kOutils) == F_Envoyer::kNombreOutils);

// Each colour has a single non-zero component, which is how tTexte_SelChange tells which button to
// press.
const QColor kRouge(208, 0, 0), kVert(0, 208, 0), kBleu(0, 0, 208);

// A picture of the toolbar (drawn at build time); the undetermined variant is the same picture
// faded over a grey weave.
QPixmap Image(const char *nom, int cote, bool mixte)
{
    // Both %1 take the side: 16 and "gras" give ":/mailbox/16x16/apps/gras.png".
    const QImage dessin(QStringLiteral(":/mailbox/%1x%1/apps/%2.png").arg(cote).arg(QLatin1String(nom)));
    if (!mixte)
        return QPixmap::fromImage(dessin);
    // A new QImage holds undefined pixels, so it is made transparent before anything is painted
    // over it. The weave goes in at full strength, then the picture at 0.45 so that the weave
    // shows through.
    QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(image.rect(), QBrush(QColor(128, 128, 128), Qt::Dense5Pattern));
    p.setOpacity(0.45);
    p.drawImage(0, 0, dessin);
    p.end();
    return QPixmap::fromImage(image);
}

bool DrapeauRiche(int rangee)
{
    if (rangee < 1 || rangee >= Noyau::UtilisateursTable().size())
        return false;
    return Noyau::UtilisateursTable()[rangee].Riche != 0;
}

QString InitialesDe(int rangee)
{
    if (rangee < 1 || rangee >= Noyau::UtilisateursTable().size())
        return QString();
    return Noyau::UtilisateursTable()[rangee].Initiales;
}
}

F_Envoyer::F_Envoyer(QWidget *parent) : QWidget(parent), ui(new Ui::F_Envoyer)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // A tool window without minimize, maximize or close button, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(8940 / Fenetres::TwipsParPixel, 5925 / Fenetres::TwipsParPixel);
    QFont police = ui->lDest->font();
    police.setFamilies(Fenetres::FamillesListe());
    police.setStyleHint(QFont::TypeWriter);
    police.setPointSizeF(8.25);
    ui->lDest->setFont(police);
    ui->cArchiver->raise(); // it sits on the right end of bEnvoi
    OutilsCree();

    connect(ui->lDest, &QListWidget::itemSelectionChanged, this, &F_Envoyer::lDest_Click);
    connect(ui->tObjet, &QLineEdit::textChanged, this, &F_Envoyer::EnvoiVerifie);
    connect(ui->bFichier, &QPushButton::clicked, this, &F_Envoyer::bFichier_Click);
    connect(ui->cArchiver, &QCheckBox::toggled, this, &F_Envoyer::cArchiver_Click);
    connect(ui->bEnvoi, &QPushButton::clicked, this, &F_Envoyer::bEnvoi_Click);
    connect(ui->bRenoncer, &QPushButton::clicked, this, &QWidget::close);
    for (const int entree : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(Qt::CTRL | entree), this), &QShortcut::activated, this, [this] {
            EnvoiVerifie();
            if (ui->bEnvoi->isEnabled())
                ui->bEnvoi->click();
        });
    connect(ui->tTexte, &BoiteRiche::SelChange, this, &F_Envoyer::tTexte_SelChange);
    ui->tObjet->installEventFilter(this);
    ui->tTexte->viewport()->installEventFilter(this);

    using Fenetres::AideAttache;
    Fenetres::AideFond(this, ui->Help);
    AideAttache(ui->lDest, ui->Help, QStringLiteral("Sélectionnez un ou plusieurs destinataires en cliquant sur leur nom."));
    AideAttache(ui->tObjet, ui->Help, QStringLiteral("Saisissez l'objet du message ici."));
    AideAttache(ui->bFichier, ui->Help, QStringLiteral("Choix d'un fichier à envoyer en annexe au message."));
    AideAttache(ui->tTexte, ui->Help, QStringLiteral("Saisissez le corps du message dans cette zone."), true);
    AideAttache(ui->bRenoncer, ui->Help, QStringLiteral("Annulation du message en cours d'élaboration."));
    AideAttache(ui->cArchiver, ui->Help, [this] { return AideArchiver(); });
    AideAttache(ui->bEnvoi, ui->Help, [this] { return AideEnvoi(); });
    const QString aideOutils =
        QStringLiteral("Boutons de mise en valeur du texte sélectionné dans le corps du message.");
    AideAttache(ui->bOutils, ui->Help, aideOutils);
    for (QAction *a : m_outils)
        AideAttache(ui->bOutils->widgetForAction(a), ui->Help, aideOutils);

    // Its place, the archive box as last left, the recipients and the default text.
    setWindowTitle(QStringLiteral("Envoi de message"));
    Fenetres::FormPositionRestaure(this);
    Fenetres::FormOuverte(this, true);
    {
        const QSignalBlocker silence(ui->cArchiver);
        ui->cArchiver->setChecked(Noyau::EntierTete(Noyau::ReglageLit(QStringLiteral("ArchiverEnvois"))) != 0);
    }
    ArchiveLegende();
    ui->Help->clear();
    DestinatairesRemplit();
    if (ui->tTexte->Longueur() == 0)
        TexteParDefaut();
    tTexte_SelChange();
}

F_Envoyer::~F_Envoyer()
{
    // A window deleted without being closed is no longer open either.
    Fenetres::FormOuverte(this, false);
    g_envoyer.Part(this);
    delete ui;
}

void F_Envoyer::SaisieCommence() { ui->tObjet->setFocus(); }

QString F_Envoyer::Full(const QString &texte, int largeur)
{
    // Cuts or pads to exactly the width: with 6, "AB" gets four spaces and "ABCDEFGH" becomes
    // "ABCDEF". A negative width counts as 0 and gives an empty text.
    largeur = std::max(largeur, 0);
    return texte.left(largeur).leftJustified(largeur, QLatin1Char(' '));
}

void F_Envoyer::OutilsCree()
{
    QToolBar *barre = ui->bOutils;
    barre->setContentsMargins(0, 0, 0, 0);
    if (barre->layout()) {
        barre->layout()->setContentsMargins(0, 0, 0, 0);
        barre->layout()->setSpacing(0);
    }
    // Ten buttons of 24 pixels in a bar of 241: no room for the style's own margins.
    barre->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: none; }"
                                        "QToolButton[mixte=\"true\"] { border: 1px dotted #707070; }"));
    for (int i = 0; i < kNombreOutils; ++i) {
        const Description &o = kOutils[i];
        const QString cle = QString::fromUtf8(o.cle);
        for (int cote : {16, 32}) {
            m_icones[i].addPixmap(Image(o.image, cote, false));
            m_iconesMixtes[i].addPixmap(Image(o.image, cote, true));
        }
        auto *a = new QAction(m_icones[i], QString::fromUtf8(o.description), this);
        a->setObjectName(cle);
        a->setToolTip(QString::fromUtf8(o.infobulle));
        a->setStatusTip(QString::fromUtf8(o.description));
        a->setWhatsThis(QString::fromUtf8(o.description));
        a->setCheckable(o.coche);
        barre->addAction(a);
        if (QWidget *b = barre->widgetForAction(a)) {
            b->setObjectName(QStringLiteral("bOutils_") + cle);
            b->setProperty("mixte", false);
            b->setFixedSize(24, 24);
        }
        m_outils[i] = a;
    }
    // Centred and right: one at most, or neither for the left.
    auto *alignement = new QActionGroup(this);
    alignement->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    alignement->addAction(Bouton(Outil::Centre));
    alignement->addAction(Bouton(Outil::Droite));

    // The keys of every word processor, on the text and the bar; the tooltips say them.
    const std::pair<Outil, QKeySequence::StandardKey> touches[] = {
        {Outil::Gras, QKeySequence::Bold}, {Outil::Italique, QKeySequence::Italic}, {Outil::Souligne, QKeySequence::Underline}};
    for (const auto &[outil, touche] : touches) {
        QAction *a = Bouton(outil);
        a->setShortcut(touche);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ui->tTexte->addAction(a);
        a->setToolTip(a->toolTip() + QStringLiteral(" (") + a->shortcut().toString(QKeySequence::NativeText) +
                      QLatin1Char(')'));
    }

    connect(Bouton(Outil::Gras), &QAction::triggered, this, &F_Envoyer::Gras);
    connect(Bouton(Outil::Italique), &QAction::triggered, this, &F_Envoyer::Italique);
    connect(Bouton(Outil::Souligne), &QAction::triggered, this, &F_Envoyer::Souligne);
    connect(Bouton(Outil::PlusGrand), &QAction::triggered, this, &F_Envoyer::PlusGrand);
    connect(Bouton(Outil::Normal), &QAction::triggered, this, &F_Envoyer::Normal);
    connect(Bouton(Outil::Rouge), &QAction::triggered, this, &F_Envoyer::Rouge);
    connect(Bouton(Outil::Vert), &QAction::triggered, this, &F_Envoyer::Vert);
    connect(Bouton(Outil::Bleu), &QAction::triggered, this, &F_Envoyer::Bleu);
    connect(Bouton(Outil::Centre), &QAction::triggered, this, &F_Envoyer::Centre);
    connect(Bouton(Outil::Droite), &QAction::triggered, this, &F_Envoyer::Droite);
}

QAction *F_Envoyer::Bouton(Outil outil) const { return m_outils[int(outil)]; }

QAction *F_Envoyer::Bouton(const QString &cle) const
{
    for (QAction *a : m_outils)
        if (a->objectName() == cle)
            return a;
    // An unknown key gives nullptr; Valeur and Mixte then answer 0 and false.
    return nullptr;
}

int F_Envoyer::Valeur(const QString &cle) const
{
    const QAction *a = Bouton(cle);
    return a && a->isChecked() ? 1 : 0;
}

bool F_Envoyer::Mixte(const QString &cle) const
{
    QAction *a = Bouton(cle);
    const QWidget *b = a ? ui->bOutils->widgetForAction(a) : nullptr;
    return b && b->property("mixte").toBool();
}

void F_Envoyer::MixteFixe(Outil outil, bool mixte)
{
    QAction *a = Bouton(outil);
    QWidget *b = ui->bOutils->widgetForAction(a);
    // The selection changes at each move of the caret; leaving early when nothing differs spares
    // the restyling below.
    if (!b || b->property("mixte").toBool() == mixte)
        return;
    b->setProperty("mixte", mixte);
    a->setIcon(mixte ? m_iconesMixtes[int(outil)] : m_icones[int(outil)]);
    // A style sheet rule that depends on a property is not applied again when the property
    // changes; taking the style off and putting it back makes the dotted border appear or go.
    b->style()->unpolish(b);
    b->style()->polish(b);
    b->update();
}

void F_Envoyer::ValeurFixe(Outil outil, bool presse) { Bouton(outil)->setChecked(presse); }

void F_Envoyer::DestinatairesRemplit()
{
    using Noyau::UtilisateursTable;
    struct Ligne
    {
        QString texte;
        int rangee;
    };
    QVector<Ligne> lignes;
    for (int r = 1; r < UtilisateursTable().size(); ++r) {
        const QString initiales = InitialesDe(r);
        const QString nom = UtilisateursTable()[r].Nom;
        QString texte;
        switch (Noyau::Session.OrdreAffichage) {
        case 1:
            texte = nom + QStringLiteral(" / ") + initiales;
            break;
        case 2: {
            const qsizetype espace = nom.indexOf(QLatin1Char(' '));
            if (espace < 0)
                texte = nom + QStringLiteral(" / ") + initiales;
            else
                texte = nom.mid(espace + 1) + QLatin1Char(' ') + nom.left(espace) + QStringLiteral(" / ") + initiales;
            break;
        }
        default:
            texte = Full(initiales, 6) + nom;
            break;
        }
        if (DrapeauRiche(r))
            texte += QStringLiteral(" *");
        lignes.append({texte, r});
    }
    // A sorted list box orders its lines as the language does: "Émile" among the E, case aside.
    QCollator tri(QLocale(QLocale::French, QLocale::France));
    tri.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(lignes.begin(), lignes.end(),
                     [&tri](const Ligne &a, const Ligne &b) { return tri.compare(a.texte, b.texte) < 0; });
    const QSignalBlocker silence(ui->lDest);
    ui->lDest->clear();
    for (const Ligne &l : std::as_const(lignes)) {
        auto *item = new QListWidgetItem(l.texte, ui->lDest);
        item->setData(Qt::UserRole, l.rangee);
    }
}

void F_Envoyer::TexteParDefaut()
{
    BoiteRiche *t = ui->tTexte;
    t->setText(Noyau::SautsDeLigne(2) + Noyau::UtilisateurWindows());
    t->setSelStart(t->Longueur());
    t->setSelAlignment(Rtf::Alignement::Droite);
    t->setSelStart(0);
}

bool F_Envoyer::DestinataireChoisit(int rangee, bool choisi)
{
    const int i = Fenetres::ListeCherche(ui->lDest, rangee);
    if (i < 0)
        return false;
    ui->lDest->item(i)->setSelected(choisi);
    return true;
}

void F_Envoyer::DestinatairesLibere() { ui->lDest->clearSelection(); }

void F_Envoyer::MessagePrepare(int rangee, const QString &objet, const QString &texteRtf)
{
    DestinatairesLibere();
    ui->tObjet->clear();
    Fenetres::TexteEfface(ui->tTexte);
    if (rangee > 0)
        DestinataireChoisit(rangee);
    ui->tObjet->setText(objet);
    ui->tTexte->setTextRTF(texteRtf);
    EnvoiVerifie();
}

void F_Envoyer::ReponseCompose(bool transfert, const QString &objet, const QString &texteRtf, const QString &signature)
{
    using Noyau::SautsDeLigne;
    ui->tObjet->setText(!objet.trimmed().isEmpty() ? objet
                        : transfert                ? QStringLiteral("Message transmis")
                                                   : QStringLiteral("Réponse"));
    BoiteRiche *t = ui->tTexte;
    Fenetres::TexteEfface(t);
    t->setSelText(SautsDeLigne(2));
    t->setSelAlignment(Rtf::Alignement::Droite);
    t->setSelText(signature + SautsDeLigne(2));
    t->setSelAlignment(Rtf::Alignement::Gauche);
    t->setSelItalic(true);
    t->setSelUnderline(true);
    t->setSelText((transfert ? QStringLiteral("(Message suivant transmis :") : QStringLiteral("(Réponse au message suivant :")) +
                  SautsDeLigne(2));
    t->setSelUnderline(false);
    const int p = t->SelStart();
    t->setSelRTF(texteRtf);
    const int fin = t->SelStart();
    t->setSelItalic(true);
    t->setSelText(QStringLiteral(")"));
    t->setSelStart(p);
    t->setSelLength(fin - p);
    t->setSelItalic(true);
    t->setSelStart(0);
    EnvoiVerifie();
    t->setFocus();
}

void F_Envoyer::RendezVousCompose(const QString &objet, const QDate &jour, const QTime *heure, const QString &cle,
                                  const QString &detail, const QString &signature)
{
    using Noyau::SautsDeLigne;
    ui->tObjet->setText(objet);
    BoiteRiche *t = ui->tTexte;
    Fenetres::TexteEfface(t);
    t->setSelBold(true);
    t->setSelUnderline(true);
    QString titre = QStringLiteral("A agender svp : ") + Noyau::DateEnLettres(jour);
    if (heure)
        titre += QStringLiteral(" à ") + heure->toString(QStringLiteral("H:mm"));
    t->setSelText(titre);
    t->setSelBold(false);
    t->setSelUnderline(false);
    t->setSelText(SautsDeLigne(2));
    t->setSelUnderline(true);
    t->setSelText(cle);
    t->setSelUnderline(false);
    t->setSelText(SautsDeLigne(1) + detail + SautsDeLigne(2));
    t->setSelAlignment(Rtf::Alignement::Droite);
    t->setSelText(signature);
    EnvoiVerifie();
}

QVector<int> F_Envoyer::Choisies() const
{
    QVector<int> rangees;
    for (int i = 0; i < ui->lDest->count(); ++i)
        if (const QListWidgetItem *item = ui->lDest->item(i); item->isSelected())
            rangees << item->data(Qt::UserRole).toInt();
    return rangees;
}

void F_Envoyer::lDest_Click()
{
    const QVector<int> rangees = Choisies();
    ui->eListe->setText(Noyau::DestinatairesLigne(rangees));
    m_nombreDestinataires = int(rangees.size());
    EnvoiVerifie();
    ui->tObjet->setFocus();
}

void F_Envoyer::EnvoiVerifie()
{
    // A text of blanks alone counts as empty. The subject is not required.
    ui->bEnvoi->setEnabled(!ui->tTexte->Text().trimmed().isEmpty() && !ui->eListe->text().isEmpty());
}

bool F_Envoyer::eventFilter(QObject *objet, QEvent *e)
{
    if (objet == ui->tObjet) {
        if (e->type() == QEvent::KeyPress) {
            // What a file name cannot hold becomes "#": the subject names the archive file.
            const QString t = static_cast<QKeyEvent *>(e)->text();
            // Returning true swallows the key, so the character itself is never typed. A read-only
            // subject, as after a file is joined, swallows it without putting "#" in its place.
            if (t.size() == 1 && QStringLiteral(":\\/|<>*?\"").contains(t.at(0))) {
                if (!ui->tObjet->isReadOnly())
                    ui->tObjet->insert(QStringLiteral("#"));
                return true;
            }
        } else if (e->type() == QEvent::FocusIn) {
            // After the click that gave the focus, which would place the caret.
            QTimer::singleShot(0, ui->tObjet, &QLineEdit::selectAll);
        }
    } else if (objet == ui->tTexte->viewport() && e->type() == QEvent::MouseButtonRelease) {
        // The click goes on to the box afterwards, since the base class's answer is returned.
        EnvoiVerifie();
    }
    return QWidget::eventFilter(objet, e);
}

void F_Envoyer::bFichier_Click()
{
    QString source = Noyau::ReglageLit(QStringLiteral("SourceFichier"));
    if (source.isEmpty())
        source = QDir::rootPath();
    const QString chemin = Fenetres::FichierChoisit(QStringLiteral("Fichier à joindre au message"), source);
    if (chemin.isEmpty())
        return;
    Noyau::ReglageEcrit(QStringLiteral("SourceFichier"), Fenetres::DossierExtrait(chemin));
    m_fichier = chemin;
    ui->bFichier->setEnabled(false);
    ui->tObjet->setText(Fenetres::NomFichierExtrait(chemin));
    ui->tObjet->setReadOnly(true);

    BoiteRiche *t = ui->tTexte;
    t->setSelStart(0);
    t->setSelText(QStringLiteral("\n"));
    t->setSelStart(0);
    t->setSelColor(QColor(0, 0, 0));
    t->setSelBold(false);
    t->setSelItalic(false);
    t->setSelUnderline(false);
    t->setSelStrikeThru(false);
    t->setSelAlignment(Rtf::Alignement::Gauche);
    const QString ligne = QStringLiteral("Fichier \"") + chemin + QStringLiteral("\".");
    t->setSelText(ligne);
    t->setSelStart(int(ligne.size()) + 1); // after the line break
    // The file dialog gone, the window manager may have made another window active.
    raise();
    activateWindow();
    t->setFocus();
}

void F_Envoyer::ArchiveLegende()
{
    ui->bEnvoi->setText(ui->cArchiver->isChecked() ? QStringLiteral("Envoyer et archiver") : QStringLiteral("Envoyer"));
}

QString F_Envoyer::AideArchiver() const
{
    return ui->cArchiver->isChecked() ? QStringLiteral("Désactivation de l'archivage.")
                                      : QStringLiteral("Activation de l'archivage.");
}

QString F_Envoyer::AideEnvoi() const
{
    const bool coche = ui->cArchiver->isChecked();
    return QStringLiteral("Envoi ") + (coche ? QStringLiteral("et archivage ") : QString()) +
           QStringLiteral("du message. Le petit carré blanc ") +
           (coche ? QStringLiteral("désactive") : QStringLiteral("active")) +
           QStringLiteral(" l'archivage du message envoyé.");
}

void F_Envoyer::cArchiver_Click()
{
    ArchiveLegende();
    // The mouse that clicked the box is still over it: its help line follows the new state.
    if (ui->cArchiver->underMouse())
        ui->Help->setText(AideArchiver());
    Noyau::ReglageEcrit(QStringLiteral("ArchiverEnvois"), ui->cArchiver->isChecked() ? 1 : 0);
}

void F_Envoyer::bEnvoi_Click()
{
    QVector<Noyau::Remise> remises;
    {
        const Fenetres::Sablier sablier;
        ui->bEnvoi->setEnabled(false);
        remises =
            Noyau::MessageDiffuse(Choisies(), ui->tObjet->text(), *ui->tTexte->document(), m_fichier, ui->cArchiver->isChecked());
        m_fichier.clear();
        m_nombreDestinataires = 0;
    }
    // Each recipient the message did not reach as it should is said, in the list's order.
    for (const Noyau::Remise &r : std::as_const(remises))
        if (r.Echec)
            Noyau::ErreurMontre(*r.Echec);
    ui->bRenoncer->click();
}

// Each formatting action applies to the selection (or what is typed next) and gives the text the
// keyboard back; the buttons then show what the selection holds.
void F_Envoyer::Bascule(Outil outil, void (BoiteRiche::*fixe)(bool), std::optional<bool> (BoiteRiche::*lit)() const)
{
    BoiteRiche *t = ui->tTexte;
    // The click has already switched the action, so this is the state wanted, not the one before.
    const bool presse = Bouton(outil)->isChecked();
    (t->*fixe)(presse);
    // The button shows what the box reports after the change; if the selection is still mixed, it
    // keeps the state just asked for.
    ValeurFixe(outil, (t->*lit)().value_or(presse));
    t->setFocus();
}

void F_Envoyer::Gras() { Bascule(Outil::Gras, &BoiteRiche::setSelBold, &BoiteRiche::SelBold); }

void F_Envoyer::Italique() { Bascule(Outil::Italique, &BoiteRiche::setSelItalic, &BoiteRiche::SelItalic); }

void F_Envoyer::Souligne() { Bascule(Outil::Souligne, &BoiteRiche::setSelUnderline, &BoiteRiche::SelUnderline); }

void F_Envoyer::PlusGrand()
{
    BoiteRiche *t = ui->tTexte;
    std::optional<double> taille = t->SelFontSize();
    // No value means several sizes in the selection. It is narrowed to one character to read a
    // size, then given its length back so that the whole selection is enlarged.
    if (!taille) {
        // Mixed sizes: the size of the first character.
        const int longueur = t->SelLength();
        t->setSelLength(1);
        taille = t->SelFontSize();
        t->setSelLength(longueur);
    }
    // Each click multiplies by 1.2: 10 becomes 12, then 14.4. Mixed sizes all end at one size, and
    // the box's own size serves when none can be read.
    t->setSelFontSize(taille.value_or(t->TaillePolice()) * 1.2);
    t->setFocus();
}

void F_Envoyer::Normal()
{
    BoiteRiche *t = ui->tTexte;
    t->setSelFontSize(t->TaillePolice());
    t->setFocus();
}

// A colour already there goes back to black.
void F_Envoyer::CouleurBascule(const QColor &voulue)
{
    BoiteRiche *t = ui->tTexte;
    const std::optional<QColor> actuelle = t->SelColor();
    // Red text clicked with Rouge turns black; text of another colour, or of several, turns red.
    // rgb() leaves transparency out of the comparison.
    t->setSelColor(actuelle && actuelle->rgb() == voulue.rgb() ? QColor(0, 0, 0) : voulue);
    t->setFocus();
}

void F_Envoyer::Rouge() { CouleurBascule(kRouge); }
void F_Envoyer::Vert() { CouleurBascule(kVert); }
void F_Envoyer::Bleu() { CouleurBascule(kBleu); }

void F_Envoyer::Centre()
{
    BoiteRiche *t = ui->tTexte;
    // The group has already switched the action: pressing Centre releases Droite, and pressing
    // Centre again leaves both up, which means left.
    t->setSelAlignment(Bouton(Outil::Centre)->isChecked() ? Rtf::Alignement::Centre : Rtf::Alignement::Gauche);
    t->setFocus();
}

void F_Envoyer::Droite()
{
    BoiteRiche *t = ui->tTexte;
    t->setSelAlignment(Bouton(Outil::Droite)->isChecked() ? Rtf::Alignement::Droite : Rtf::Alignement::Gauche);
    t->setFocus();
}

void F_Envoyer::tTexte_SelChange()
{
    const BoiteRiche *t = ui->tTexte;
    // An attribute without a value is mixed within the selection: its button gets the undetermined
    // look and keeps its pressed state, since neither state would be true.
    const std::pair<Outil, std::optional<bool>> attributs[] = {
        {Outil::Gras, t->SelBold()}, {Outil::Italique, t->SelItalic()}, {Outil::Souligne, t->SelUnderline()}};
    for (const auto &[outil, valeur] : attributs) {
        MixteFixe(outil, !valeur);
        if (valeur)
            ValeurFixe(outil, *valeur);
    }

    const std::optional<Rtf::Alignement> alignement = t->SelAlignment();
    MixteFixe(Outil::Centre, !alignement);
    MixteFixe(Outil::Droite, !alignement);
    if (alignement) {
        // Left has no button, so both come up for it.
        ValeurFixe(Outil::Centre, *alignement == Rtf::Alignement::Centre);
        ValeurFixe(Outil::Droite, *alignement == Rtf::Alignement::Droite);
    }

    const std::optional<QColor> couleur = t->SelColor();
    for (Outil o : {Outil::Rouge, Outil::Vert, Outil::Bleu})
        MixteFixe(o, !couleur);
    if (couleur) {
        const int r = couleur->red(), v = couleur->green(), b = couleur->blue();
        // The button of the strictly largest component is pressed: (208, 0, 0) presses Rouge.
        // Black, greys and ties such as (200, 200, 0) press none.
        ValeurFixe(Outil::Rouge, r > v && r > b);
        ValeurFixe(Outil::Vert, v > r && v > b);
        ValeurFixe(Outil::Bleu, b > r && b > v);
    }
}

void F_Envoyer::closeEvent(QCloseEvent *e)
{
    Noyau::RendezVousEnvoiAbandonne();
    // The holder is told before the window goes: WA_DeleteOnClose deletes it once the event is
    // accepted.
    g_envoyer.Ferme(this);
    e->accept();
}

namespace Fenetres {
F_Envoyer *EnvoyerMontre()
{
    bool nouvelle = false;
    F_Envoyer *f = g_envoyer.Prend(&nouvelle);
    // A new one starts in its subject; an open one comes forward as it is.
    FenetreDevant(f);
    if (nouvelle)
        f->SaisieCommence();
    return f;
}

F_Envoyer *EnvoyerOuvert() { return g_envoyer.Ouverte(); }

QString FichierChoisit(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre)
{
    return Plateforme::boites().FichierOuvrir(titre, dossier, nom, filtre);
}

QString DossierExtrait(const QString &chemin)
{
    const qsizetype i = Plateforme::DernierSeparateur(chemin);
    // A bare file name has no folder and gives an empty text.
    if (i < 0)
        return QString();
    // The colon belongs to the drive and is kept: "C:a.txt" gives "C:". After any other separator
    // the text before it is the folder, so "docs/a.txt" gives "docs".
    if (chemin.at(i) == QLatin1Char(':')) // a drive without folder
        return chemin.left(i + 1);
    return chemin.left(i);
}

// Without a separator the index is -1, so mid(0) gives the whole text back.
QString NomFichierExtrait(const QString &chemin) { return chemin.mid(Plateforme::DernierSeparateur(chemin) + 1); }
}
