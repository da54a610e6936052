// The alarm window, one per alarm the engine rings.
#include "F_Show.h"
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Alarmes.h"
#include "platform/Texte.h"
#include "ui/common/Formes.h"
#include "ui_F_Show.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using namespace Noyau;
using namespace Plateforme;

namespace {
// Also the label's position inside the window, so E_Change gets the right and bottom margins back
// from e->x() and e->y().
constexpr int kMarge = 120 / Fenetres::TwipsParPixel; // around the label, and between it and the button
}

F_Show::F_Show(QWidget *parent) : QDialog(parent), ui(new Ui::F_Show)
{
    ui->setupUi(this);
    // AlarmeAffiche keeps no pointer to the window, so closing it, by accept() included, is what
    // frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // A fixed single border, no title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // This is only the starting size. E_Change may raise the width but never lowers it, and
    // recomputes the height for each text.
    setFixedSize(2220 / Fenetres::TwipsParPixel, 960 / Fenetres::TwipsParPixel);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, Qt::red);
    setPalette(fond);
    setAutoFillBackground(true);

    QFont police = ui->E->font();
    police.setFamilies(Fenetres::FamillesFenetre());
    police.setStyleHint(QFont::SansSerif);
    police.setPointSizeF(9.75);
    police.setBold(true);
    ui->E->setFont(police);
    QPalette blanc = ui->E->palette();
    blanc.setColor(QPalette::WindowText, Qt::white);
    ui->E->setPalette(blanc);
    ui->E->setAutoFillBackground(false);
    ui->E->move(kMarge, kMarge);

    ui->bOk->setDefault(true);
    ui->bOk->setAutoDefault(true);
    // Enter and Escape too: the default button, and the dialog's own cancel.
    connect(ui->bOk, &QPushButton::clicked, this, &QDialog::accept);
}

F_Show::~F_Show() { delete ui; }

QLabel *F_Show::E() const { return ui->E; }
QPushButton *F_Show::bOk() const { return ui->bOk; }

void F_Show::ETexte(const QString &texte)
{
    ui->E->setText(Plateforme::TexteEnLf(texte));
    E_Change();
}

// Measures the text unwrapped, wraps or cuts it to the screen, then fits the window around it. The
// height comes last because it depends on where the button ends up.
void F_Show::E_Change()
{
    QLabel *e = ui->E;
    e->setWordWrap(false);
    e->adjustSize();
    // A line longer than the screen is wrapped, and a text taller than it cut, so that "Ok" stays in sight.
    const QScreen *ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect dispo = ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame is usually still zero before the window is shown, which is when AlarmeAffiche sets
    // the text; hence the minimum of 30 for the title bar below.
    const QSize cadre = frameGeometry().size() - size();
    const int largeurMax = dispo.width() - cadre.width() - 2 * kMarge;
    if (e->width() > largeurMax) {
        e->setWordWrap(true);
        e->resize(largeurMax, e->heightForWidth(largeurMax));
    }
    // Three margins: above the label, between label and button, and below the button.
    const int hauteurMax = dispo.height() - std::max(cadre.height(), 30) - 3 * kMarge - ui->bOk->height();
    if (e->height() > hauteurMax)
        e->resize(e->width(), std::max(hauteurMax, 16));

    const int besoin = e->width() + 2 * e->x();
    // The button is centred under the label only when the window widens; otherwise it keeps its
    // horizontal place from the form.
    if (besoin > width()) {
        setFixedWidth(besoin);
        ui->bOk->move(e->x() + (e->width() - ui->bOk->width()) / 2, ui->bOk->y());
    }
    // QRect::bottom() is the last row inside: a label at y 10 and 40 high gives 49, so + 1 gives
    // 50, the first free row.
    ui->bOk->move(ui->bOk->x(), e->geometry().bottom() + 1 + kMarge);
    setFixedHeight(ui->bOk->geometry().bottom() + 1 + e->y());
}

namespace Fenetres {
void AlarmeAffiche(const RendezVous &rendezVous)
{
    auto *f = new F_Show;
    const QScreen *ecran = QGuiApplication::primaryScreen();
    // Placed, and sized by ETexte, before show(), so the window does not appear first at another
    // place or size.
    f->move(ecran ? ecran->geometry().topLeft() : QPoint(0, 0));
    f->setWindowTitle(QStringLiteral("Alarme"));
    f->ETexte(AlarmeTexte(rendezVous));
    f->show();
    f->raise();
}
}
