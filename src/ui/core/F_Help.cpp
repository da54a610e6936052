/*
 * Builds and shows the About box, a small fixed-size window whose text is put together in code.
 * AProposMontre takes the box from one static holder and brings it to the front. The constructor
 * sets up the form, restores the saved position and has TexteRemplit write the text piece by piece
 * through Ajoute. Closing goes through done, which saves the position before the finished signal
 * schedules the deletion of the box, so nothing of it has to survive between two showings.
 */
#include "F_Help.h"
#include "engine/core/Session.h"
#include "platform/Texte.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui_F_Help.h"

using namespace Noyau;
using namespace Plateforme;


namespace {
const QColor Noir(0, 0, 0);
const QColor Bleu(0, 0, 255);
const QString &Saut = Plateforme::CRLF;
}

F_Help::F_Help(QWidget *parent) : QDialog(parent), ui(new Ui::F_Help)
{
    ui->setupUi(this);
    // A tool window without control box, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Sizes are in twips: at 15 to the pixel this makes 428 by 276 pixels.
    setFixedSize(6420 / Fenetres::TwipsParPixel, 4140 / Fenetres::TwipsParPixel);
    connect(ui->bOk, &QPushButton::clicked, this, &QDialog::accept);
    // The box frees itself once closed, so a pointer returned by AProposMontre must not be kept
    // beyond that.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);

    setWindowTitle(Noyau::TitreVersion());
    Fenetres::FormPositionRestaure(this);
    TexteRemplit();
}

F_Help::~F_Help() { delete ui; }

BoiteRiche *F_Help::T() const { return ui->T; }
QPushButton *F_Help::bOk() const { return ui->bOk; }

void F_Help::done(int r)
{
    // Saved before QDialog::done, which hides the window and emits finished. Accepting and
    // rejecting both pass here.
    Fenetres::FormPositionSauve(this);
    QDialog::done(r);
}

// Each piece goes at the end of the box with its own underline and colour.
void F_Help::Ajoute(const QString &texte, bool souligne, const QColor &couleur)
{
    BoiteRiche *t = ui->T;
    // The order matters: the caret goes to the end first, then underline and colour are set there,
    // so that the inserted text takes them and earlier pieces keep theirs.
    t->setSelStart(t->Longueur());
    t->setSelUnderline(souligne);
    t->setSelColor(couleur);
    t->setSelText(texte);
}

void F_Help::TexteRemplit()
{
    Ajoute(QString(), true, Noir);
    Ajoute(QStringLiteral("  "), false, Noir);
    Ajoute(QString(), true, Noir);
    Ajoute(QStringLiteral("  "), false, Noir);
    Ajoute(QString(), true, Noir);
    Ajoute(QStringLiteral(" ") + Saut + Saut, false, Noir);
    Ajoute(QStringLiteral("Il permet de : ") + Saut, false, Noir);
    Ajoute(QStringLiteral("- utiliser une messagerie sur un réseau local ou entre les utilisateurs d'un ordinateur") + Saut,
           false, Noir);
    Ajoute(QStringLiteral("- tenir un agenda personnel") + Saut, false, Noir);
    Ajoute(QStringLiteral("- programmer l'exécution de programmes de manière répétitive à des instants précis") + Saut,
           false, Noir);
    Ajoute(Saut, false, Noir);

    Ajoute(QStringLiteral("Korvani est conçu et entretenu par l'équipe Korvani.") + Saut, false, Noir);
    Ajoute(QStringLiteral("Internet : "), false, Noir);
    // Blue is only a colour here: Ajoute attaches no link to the text.
    Ajoute(QStringLiteral("contact@example.org"), false, Bleu);
    Ajoute(QStringLiteral(" et "), false, Noir);
    Ajoute(QStringLiteral("support@example.org"), false, Bleu);
    Ajoute(Saut + Saut, false, Noir);
    Ajoute(QStringLiteral("Merci au responsable des essais ("), false, Noir);
    Ajoute(QStringLiteral("essais@example.org"), false, Bleu);
    Ajoute(QStringLiteral(") et à tous les utilisateurs pour leurs remarques et leurs suggestions."), false, Noir);
    // Each Ajoute works at the end of the text; this puts the caret back at the beginning.
    ui->T->setSelStart(0);
}

namespace Fenetres {
F_Help *AProposMontre()
{
    static FenetreUnique<F_Help> boite;
    F_Help *f = boite.PrendSur(Fenetres::FenetreDesDialogues());
    FenetreDevant(f);
    return f;
}
}
