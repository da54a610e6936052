/*
 * Places, remembers, raises and tracks the program's windows, and adds list searching, fonts and
 * help lines for them. A window's objectName is the key both for its saved position and for the
 * table of open windows, so it must be set before those helpers run and stay the same. Restoring a
 * position takes the saved or centred corner, estimates the outer size of the window, then shifts
 * the corner onto a screen before moving it. The help lines work through event filters that belong
 * to the widgets they watch and let the events go on.
 */
#include "Formes.h"
#include "BoiteRiche.h"
#include "BoitesQt.h"
#include "engine/common/Reglages.h"
#include "platform/Boites.h"
#include "platform/Libelles.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QWidget>
#include <QAbstractButton>
#include <QWindow>
#include <QAbstractScrollArea>
#include <QPointer>
#include <algorithm>

using namespace Noyau;
using namespace Plateforme;

namespace Fenetres {
// Shared by FormOuverte, which enters and removes names, and FormEstOuverte, which looks them up.
// It holds names, not pointers: two windows with the same objectName count as one.
Noyau::Table2D FormsOuvertes = Noyau::TableVide(1);

void FormOuverte(QWidget *form, bool ouverte)
{
    if (ouverte)
        Noyau::TableCherche(FormsOuvertes, form->objectName(), true);
    else
        Noyau::TableRetire(FormsOuvertes, form->objectName());
}

void FenetreDevant(QWidget *f)
{
    f->show();
    f->raise();
    f->activateWindow();
}

void RepetitionsSession(QAbstractButton *arret, QAbstractButton *lancement)
{
    arret->setText(Plateforme::LibelleSysteme(Plateforme::Libelle::ArretSession));
    lancement->setText(Plateforme::LibelleSysteme(Plateforme::Libelle::LancementSession));
}

void FenetreNormale(QWidget *f)
{
    // The state is a set of flags: only these three are cleared, so WindowActive survives, and a
    // window already normal is not touched.
    const Qt::WindowStates s = f->windowState();
    if (s & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        f->setWindowState(s & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The order matters: the normal state comes first, since raising alone does not bring back a
// minimised window. The second FenetreDessus drops the stay-on-top hint without lowering the
// window, so a window that was kept on top before the call no longer is after it.
void FenetreAvance(QWidget *f)
{
    FenetreNormale(f);
    FenetreDessus(f, true);
    FenetreDessus(f, false);
}

void FenetreDessus(QWidget *feuille, bool dessus)
{
    if (!feuille)
        return;
    const Qt::WindowFlags avant = feuille->windowFlags();
    if (avant.testFlag(Qt::WindowStaysOnTopHint) != dessus) {
        // QWidget::setWindowFlag would make the native window again (an open menu closes, the
        // window manager sees a new window); the platform window takes the hint as it stands.
        const Qt::WindowFlags apres = avant ^ Qt::WindowStaysOnTopHint;
        // The widget's own record and the platform window must both get the flags, or the next
        // comparison with windowFlags() would be made on a stale value. With no platform window
        // yet, the record alone is enough: it serves when that window is made.
        feuille->overrideWindowFlags(apres);
        if (QWindow *w = feuille->windowHandle())
            w->setFlags(apres);
    }
    if (dessus && !feuille->isVisible())
        feuille->show();
    // Taking the hint away neither raises nor activates, so letting a window go back never steals
    // the focus.
    if (dessus) {
        feuille->raise();
        feuille->activateWindow();
    }
}
}

namespace Fenetres {

void FormPositionSauve(QWidget *form)
{
    // A minimised or maximised window has no position worth keeping; the one saved earlier stays.
    if (form->isMinimized() || form->isMaximized())
        return;
    // pos() is the corner of the frame, the same point that move() takes when the position is
    // restored.
    const QPoint p = form->pos();
    // Stored in twips, x first: a corner at (100, 40) is written as 1500 and 600, and
    // FormPositionRestaure divides by the same 15.
    ReglageEcrit(form->objectName(), QString::number(p.x() * TwipsParPixel) + Tabulations() +
                                         QString::number(p.y() * TwipsParPixel));
}

namespace {
// The size of the window with its frame. The system tells the frame once the window exists on
// screen; before that, the window's own size and a title bar of the style's height.
QSize TailleExterieure(const QWidget *form)
{
    const QSize cadre = form->frameGeometry().size();
    // A frame larger than the window means the system has already told it, so no estimate is
    // needed. Child widgets and frameless windows have no title bar to add.
    if (cadre != form->size() || !form->isWindow() || (form->windowFlags() & Qt::FramelessWindowHint))
        return cadre;
    switch (form->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop: return cadre;
    default: break;
    }
    // Only the height is estimated: with a 30 pixel title bar, a 400 x 300 window counts as 400 x
    // 330.
    return cadre + QSize(0, form->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form));
}

// Where a window of that outer size shows whole, moved the least from `p`: on the available area
// of the screen that asks the smallest move (a position saved on a screen that is gone, or larger
// than the one there now). A window too large for every screen goes to the largest one, its top
// left corner showing.
QPoint SurUnEcran(const QPoint &p, const QSize &taille)
{
    // Moves one coordinate as little as possible: v = 1900 for a 400 wide window on a zone from 0
    // to 1920 gives 1520. The test for a side too long also keeps the upper bound of std::clamp
    // from falling below the lower one, which is undefined.
    const auto place = [](int v, int debut, int longueur, int cote) {
        return cote >= longueur ? debut : std::clamp(v, debut, debut + longueur - cote);
    };
    QPoint meilleur = p;
    // -1 marks "none yet" for both, as a real distance or area is at least 0. They are 64-bit
    // because squares of coordinates read from a setting can exceed an int.
    qint64 moindre = -1, plusGrande = -1;
    QRect grande;
    for (const QScreen *ecran : QGuiApplication::screens()) {
        const QRect zone = ecran->availableGeometry();
        if (qint64(zone.width()) * zone.height() > plusGrande) {
            plusGrande = qint64(zone.width()) * zone.height();
            grande = zone;
        }
        // The largest screen is noted before this test, so that it is known even when the window
        // fits nowhere.
        if (taille.width() > zone.width() || taille.height() > zone.height())
            continue;
        const QPoint q(place(p.x(), zone.x(), zone.width(), taille.width()),
                       place(p.y(), zone.y(), zone.height(), taille.height()));
        const qint64 dx = q.x() - p.x(), dy = q.y() - p.y();
        // Strictly less: between two screens asking the same move, the first in Qt's list wins. A
        // window already whole on a screen has distance 0 and does not move.
        if (moindre < 0 || dx * dx + dy * dy < moindre) {
            moindre = dx * dx + dy * dy;
            meilleur = q;
        }
    }
    // Reached when no screen can hold the window; a side that does fit is still clamped normally.
    // With no screen at all, `p` comes back unchanged.
    if (moindre < 0 && plusGrande >= 0)
        meilleur = QPoint(place(p.x(), grande.x(), grande.width(), taille.width()),
                          place(p.y(), grande.y(), grande.height(), taille.height()));
    return meilleur;
}
}

void FormPositionRestaure(QWidget *form)
{
    QString v = ReglageLit(form->objectName());
    const QSize taille = TailleExterieure(form);
    int x, y;
    if (!v.isEmpty()) {
        // ChampExtrait takes the field it returns off the front of `v`, so these two lines must
        // stay in this order: x, then y.
        x = EntierTete(ChampExtrait(v)) / TwipsParPixel;
        y = EntierTete(ChampExtrait(v)) / TwipsParPixel;
    } else {
        // The first time over its window (its parent's, else the one it was opened from), else in the
        // middle of the screen.
        const QWidget *dessous = form->parentWidget() ? form->parentWidget()->window() : Fenetres::FenetreDesBoites();
        QRect r;
        // FenetreDesBoites may give back the form itself, which cannot be centred on itself.
        if (dessous && dessous != form && dessous->isVisible() && !dessous->isMinimized()) {
            r = dessous->frameGeometry();
        } else {
            const QScreen *ecran = QGuiApplication::primaryScreen();
            r = ecran ? ecran->geometry() : QRect(0, 0, 1024, 768);
        }
        // Centres the outer size: over a window at x = 100 and 1000 wide, a 400 wide form goes to
        // 400. A form larger than what lies below gets a corner outside it, which SurUnEcran then
        // brings back on screen if needed.
        x = r.x() + (r.width() - taille.width()) / 2;
        y = r.y() + (r.height() - taille.height()) / 2;
    }
    form->move(SurUnEcran(QPoint(x, y), taille));
}

QWidget *FenetreDesDialogues()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_Main") && w->isVisible() && !w->isMinimized())
            return w;
    return nullptr;
}

void LigneClique(QListWidget *liste, int rang, const std::function<void()> &clic)
{
    QListWidgetItem *ligne = liste ? liste->item(rang) : nullptr;
    if (!ligne)
        return;
    liste->scrollToItem(ligne);
    // Choosing the current line again would change nothing, and the list would signal nothing, so
    // `clic` is run by hand. In the other branch the list's own change signals do the work, and
    // `clic` is not called.
    if (liste->currentRow() == rang && ligne->isSelected()) {
        if (clic)
            clic();
    } else {
        liste->setCurrentRow(rang, QItemSelectionModel::ClearAndSelect);
    }
}

int ListeCherche(QObject *liste, const QVariant &valeur, const QString &operateur)
{
    QString op = operateur;
    static const QStringList ops = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
                                    QStringLiteral("<="), QStringLiteral(">=")};
    if (!ops.contains(op))
        op = QStringLiteral("=");
    // Tested before the kind of object, so an empty search gives -1 without the error box, even on
    // an object that cannot be searched.
    if ((!valeur.isValid() || valeur.isNull()))
        return -1;
    // The type of the QVariant decides, not its content: the string "12" is looked for in the
    // texts, the number 12 in the item data.
    const bool texte = valeur.typeId() == QMetaType::QString;
    if (texte && valeur.toString().isEmpty())
        return -1;

    auto *lw = qobject_cast<QListWidget *>(liste);
    auto *cb = qobject_cast<QComboBox *>(liste);
    if (!liste || (!lw && !cb) || (lw && lw->property("listeDossiers").toBool())) {
        QString msg;
        if (lw)
            msg = QStringLiteral("Je ne peux pas faire de recherches dans une liste de répertoires !") + SautsDeLigne(2) +
                  QStringLiteral("Utilisez la fonction ListeRépertoiresCherche.");
        else
            msg = QStringLiteral("Je ne peux pas faire de recherche dans un objet ") +
                  QString::fromLatin1(liste ? liste->metaObject()->className() : "Nothing") + QStringLiteral(" !");
        Plateforme::Message(Plateforme::Icone::Critique, QStringLiteral("Erreur ListeCherche"), msg);
        return -1;
    }
    const int n = lw ? lw->count() : cb->count();
    auto compare = [&op](auto a, auto b) {
        if (op == QLatin1String("<")) return a < b;
        if (op == QLatin1String(">")) return a > b;
        if (op == QLatin1String("<=")) return a <= b;
        if (op == QLatin1String(">=")) return a >= b;
        return a == b;
    };
    if (texte) {
        QString v = valeur.toString();
        bool prefixe = false;
        // With "=", "par*" becomes "PAR" and matches "Paris", whose first three letters in
        // capitals are the same. A lone "*" leaves an empty beginning, which equals that of the
        // first row. Case never counts.
        if (v.endsWith(QLatin1Char('*'))) {
            v.chop(1);
            prefixe = true;
        }
        v = v.toUpper();
        for (int i = 0; i < n; ++i) {
            QString t = (lw ? lw->item(i)->text() : cb->itemText(i)).toUpper();
            if (prefixe)
                t = t.left(v.size());
            if (compare(v, t))
                return i;
        }
        return -1;
    }
    bool ok = false;
    const double v = valeur.toDouble(&ok);
    if (!ok)
        return -1;
    for (int i = 0; i < n; ++i) {
        const QVariant d = lw ? lw->item(i)->data(Qt::UserRole) : cb->itemData(i);
        bool okr = false;
        const double r = d.toDouble(&okr);
        // Rows whose data is missing or not a number are passed over instead of counting as 0.
        if (okr && compare(r, v))
            return i;
    }
    return -1;
}

QStringList FamillesPresentes(const QStringList &familles)
{
    // The system's families are read once: the splash, the main window and its list each ask, and
    // the fonts installed do not change while the program runs. A family several foundries make is
    // listed once for each, as "Family [Foundry]".
    static const QSet<QString> systeme = [] {
        QSet<QString> s;
        for (QString f : QFontDatabase::families()) {
            // "Fixed [Misc]" is entered as "fixed". The set removes the duplicates this makes, and
            // the folded case lets the search ignore capitals while the result keeps the caller's
            // spelling and order.
            if (const qsizetype i = f.indexOf(QStringLiteral(" [")); i > 0 && f.endsWith(QLatin1Char(']')))
                f.truncate(i);
            s.insert(f.toCaseFolded());
        }
        return s;
    }();
    QStringList r;
    for (const QString &f : familles)
        if (systeme.contains(f.toCaseFolded()))
            r << f;
    return r.isEmpty() ? familles : r;
}

QStringList FamillesFenetre()
{
    return FamillesPresentes({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}

QStringList FamillesListe() { return FamillesPresentes({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")}); }

QFont PoliceListe()
{
    QFont f;
    f.setFamilies(FamillesListe());
    // The hint and the fixed pitch guide Qt's substitute when neither family is installed, so that
    // columns still line up.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(8.25);
    return f;
}

// Passes false where FormOuverte passes true to enter the name: asking must not add it. A result
// above 0 is a row found.
bool FormEstOuverte(const QString &nom) { return TableCherche(Fenetres::FormsOuvertes, nom, false) > 0; }

void TexteEfface(BoiteRiche *boite)
{
    if (boite)
        boite->Efface();
}

namespace {
// Sets the help text on events of the watched widget. `m_texte` is called at each such event, so
// the text may depend on the moment; it must not be empty, as calling an empty std::function
// throws. The label is held by QPointer because it may be deleted before the control.
class FiltreAide final : public QObject
{
public:
    FiltreAide(QObject *parent, QLabel *aide, std::function<QString()> texte, bool clic)
        : QObject(parent), m_aide(aide), m_texte(std::move(texte)), m_clic(clic)
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        const auto t = e->type();
        // Enter comes whether or not the control tracks the mouse; MouseMove without a button held
        // comes only if it does.
        if ((!m_clic && (t == QEvent::Enter || t == QEvent::MouseMove)) || (m_clic && t == QEvent::MouseButtonPress))
            if (m_aide)
                m_aide->setText(m_texte());
        return false;
    }

private:
    QPointer<QLabel> m_aide;
    std::function<QString()> m_texte;
    bool m_clic;
};

// Clears the help label when the mouse is over no child. The plain pointer to `fond` holds because
// the filter is its child and goes with it.
class FiltreFond final : public QObject
{
public:
    FiltreFond(QWidget *fond, QLabel *aide) : QObject(fond), m_fond(fond), m_aide(aide) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_fond && e->type() == QEvent::MouseMove && m_aide) {
            auto *m = static_cast<QMouseEvent *>(e);
            // A move that a child ignores is passed on to its parent, so receiving one here does
            // not prove that the mouse is over the bare window.
            if (!m_fond->childAt(m->position().toPoint()))
                m_aide->clear();
        }
        return false;
    }

private:
    QWidget *m_fond;
    QPointer<QLabel> m_aide;
};
}

void AideAttache(QWidget *controle, QLabel *aide, std::function<QString()> texte, bool clic)
{
    if (!controle)
        return;
    QWidget *cible = controle;
    // Text boxes take their mouse events in their viewport.
    if (auto *zone = qobject_cast<QAbstractScrollArea *>(controle); zone && clic)
        cible = zone->viewport();
    // The filter belongs to the control even when it watches the viewport. A second call on the
    // same control adds another filter and does not replace the first.
    cible->installEventFilter(new FiltreAide(controle, aide, std::move(texte), clic));
}

void AideFond(QWidget *fond, QLabel *aide)
{
    // Without tracking, Qt sends moves only while a button is held, and the help line would stay
    // filled.
    fond->setMouseTracking(true);
    fond->installEventFilter(new FiltreFond(fond, aide));
}

// Qt stacks override cursors, so nested hourglasses work as long as each is undone once; the
// destructor does it on an early return or an exception too.
Sablier::Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Sablier::~Sablier() { QApplication::restoreOverrideCursor(); }
}
