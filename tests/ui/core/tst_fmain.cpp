// The main window: its first state, menus, caption, help lines, keys, closing, and the end of the session.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/scheduler/Automatismes.h"
#include "Fenetres.h"
#include "platform/Horloge.h"
#include "platform/Texte.h"
#include "ui/admin/F_Param.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Multimedia.h"
#include "ui/core/F_Help.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/F_Archives.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui/scheduler/F_Auto.h"

#include <QAction>
#include <QApplication>
#ifdef KORVANI_SON_QT
#include <QAudioOutput>
#include <QMediaPlayer>
#endif
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using Noyau::Automatisme;
using Noyau::TableAutomatismes;

namespace {
// Converts design units to pixels at 15 units per pixel, by integer division. The coordinates
// passed in this file are multiples of 15, so nothing is cut off: Twips(4200, 0, 1080, 255) gives
// x 280, y 0, width 72, height 17. A value that is not a multiple of 15 would be truncated without
// notice.
QRect Twips(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }
// A line 1 pixel high from x1 to x2.
QRect Ligne(int x1, int x2, int y) { return QRect(x1 / 15, y / 15, (x2 - x1) / 15, 1); }

// Keeps the order of the actions and adds an empty string for one without a name, so comparing the
// result checks names, order and count at once.
QStringList Noms(const QList<QAction *> &actions)
{
    QStringList n;
    for (const QAction *a : actions)
        n << a->objectName();
    return n;
}

// Gives whatever lines LignesLit puts into the list. The tests compare the size before they index
// the result, because an index past the end would stop the whole program instead of failing one
// test.
QStringList Lignes(const QString &chemin)
{
    QStringList l;
    Plateforme::LignesLit(chemin, l);
    return l;
}

// The program that appends "debut <nom>" to the trace, waits a little, then appends "fin <nom>".
const QString kEtape = QStringLiteral(KORVANI_ETAPE);

// Builds one row for TableAutomatismes. The last run is set to 1 January 1990 at 08:00, so a row
// that did not run can be told in the saved file from one stamped with the current clock. The
// window argument defaults to 1 and reappears as the number closing the Shell text in the log.
Automatisme Action(const QString &programme, const QString &parametres, const QString &repetition, bool actif,
                   qint16 fenetre = 1)
{
    Automatisme a;
    a.Programme = programme;
    a.Parametres = parametres;
    a.Repetition = repetition;
    a.Actif = actif;
    a.Fenetre = fenetre;
    a.Echeance = QDateTime(QDate(1998, 1, 1), QTime(9, 0));
    a.DerniereExecution = QDateTime(QDate(1990, 1, 1), QTime(8, 0));
    return a;
}

// The ways a user can close the window, one per case of the switch in fermetures. They travel
// through the data table as int, so the enum needs no registration with Qt's type system.
enum Geste { CaseFermeture, Close, Echap, Reduire, Terminer };
}

// Qt runs init and cleanup around each test and each data row, so a row starts with a new bench
// and no main window. A test first prepares what the window reads while loading (settings,
// initials, the action table), then asks for the window through Fenetre, FenetreActive or
// Fenetres::FMain. The Noyau variables are global and shared by the whole program, which is why a
// test sets the values it depends on itself.
class TestFMain : public QObject
{
    Q_OBJECT
    std::unique_ptr<Banc> m_banc;

    // Loads the main window if it is not loaded yet, stops its timer and shows it. Settings and
    // initials that affect loading must be written before this call. Showing it matters too:
    // isVisible() on a child is false as long as its window is hidden.
    F_Main *Fenetre()
    {
        F_Main *f = Fenetres::FMain();
        Controle<QTimer>(f, QStringLiteral("Chrono"))->stop(); // no poll in the middle of a test
        f->show();
        return f;
    }
    // For tests that depend on keyboard focus, which Qt gives to the active window.
    F_Main *FenetreActive()
    {
        F_Main *f = Fenetre();
        QApplication::setActiveWindow(f);
        // A window that does not become active in time gives a warning and the test goes on. The
        // callers compare f->focusWidget(), which is the window's own record of its focused child
        // and is kept even while the window is inactive.
        if (!QTest::qWaitForWindowActive(f))
            qWarning("fenêtre non active");
        return f;
    }

private slots:
    // Gives each test a subscriber's initials as the starting state. The titre test replaces them
    // before it loads the window.
    void init()
    {
        m_banc = std::make_unique<Banc>();
        Noyau::Session.Initiales = QStringLiteral("AL");
    }
    // Takes things down from the outside in: compose window, help boxes, main window, then the
    // bench they ran on. Deleting a null compose window does nothing.
    void cleanup()
    {
        delete Fenetres::EnvoyerOuvert();
        // topLevelWidgets() returns a list of its own, so deleting a widget inside the loop does
        // not disturb the iteration.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<F_Help *>(w))
                delete w;
        Fenetres::FMainDecharge();
        QVERIFY(!Fenetres::FMainChargee());
        // The errors belong to the bench, so the result and the text are copied before the bench
        // goes. The check comes last because a failing QVERIFY2 leaves the function at once, and
        // the bench would then stay alive.
        const bool boitesOk = m_banc->boites.erreurs.isEmpty();
        const QString erreurs = m_banc->boites.erreurs.join(QLatin1Char('\n'));
        m_banc.reset();
        QVERIFY2(boitesOk, qPrintable(erreurs));
    }

    // One row per control, named after the control, so a failure tells which one differs. The
    // texts and positions here are the reference: moving a control or changing its caption means
    // changing its row.
    void demarreCommePrevu_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("texte"); // null: the control has no caption
        QTest::addColumn<bool>("actif");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QRect>("geometrie");
        // A null string, which the test tells apart from an empty one. Rows that pass
        // QLatin1String("") do have a caption to check, and it must be empty.
        const QString sans;
        auto ligne = [](const QString &nom, const char *classe, const QString &texte, bool actif, bool visible, QRect g) {
            QTest::newRow(qPrintable(nom)) << nom << QString::fromLatin1(classe) << texte << actif << visible << g;
        };
        // The two rules and the title between them join without a gap: the first rule runs from
        // pixel 8 to 280, the title from 280 to 352, the second rule from 352 to 624.
        ligne("ZL_0", "QFrame", sans, true, true, Ligne(120, 4200, 120));
        ligne("ZL_1", "QFrame", sans, true, true, Ligne(5280, 9360, 120));
        ligne("Z_3", "QLabel", "Agenda", true, true, Twips(4200, 0, 1080, 255));
        const QStringList agenda = {"Ajouter", "Modifier", "Envoyer", "Effacer", "Déplacer"};
        // At start the first button alone is enabled. The buttons are 48 pixels wide and touch:
        // for i = 2, x is (120 + 1440) / 15 = 104.
        for (int i = 0; i < 5; ++i)
            ligne(QStringLiteral("bAgenda_%1").arg(i), "QPushButton", agenda[i], i == 0, true, Twips(120 + 720 * i, 360, 720, 255));
        ligne("lAgenda", "QListWidget", sans, true, true, Twips(120, 600, 3855, 1530));
        const QStringList jours = {"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"};
        // The step is 480 / 15 = 32 pixels and the width 495 / 15 = 33, so neighbours overlap by
        // one pixel and share a border. The day cells use the same step and width and stay aligned
        // below these headings.
        for (int i = 0; i < 7; ++i)
            ligne(QStringLiteral("ZJ_%1").arg(i), "QLabel", jours[i], true, true, Twips(4080 + 480 * i, 360, 495, 255));
        // The calendar opens on the bench's day, Wednesday 24 December 1997: December starts on a
        // Monday (cell 0), the days before the 24th stay hidden, and the cells after the 31st show nothing.
        for (int i = 0; i < 37; ++i)
            ligne(QStringLiteral("aJ_%1").arg(i), "QLabel", i < 31 ? QString::number(i + 1) : QLatin1String(""), true,
                  i >= 23 && i < 31, Twips(4080 + 480 * (i % 7), 600 + 240 * (i / 7), 495, 255));
        const QStringList mois = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                  "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
        // Two columns of six: January to June at x 496, July to December at x 560. December, i =
        // 11, lands at y (600 + 240 * 5) / 15 = 120 and is the one month visible, as the bench's
        // clock stands in December.
        for (int i = 0; i < 12; ++i)
            ligne(QStringLiteral("aM_%1").arg(i), "QLabel", mois[i], true, i == 11,
                  Twips(i < 6 ? 7440 : 8400, 600 + 240 * (i % 6), 975, 255));
        // The clock of the bench stands in 1997.
        ligne("aA_0", "QLabel", "1997", true, true, Twips(7440, 360, 975, 255));
        // The second cell holds the year after the clock's, so both year rows depend on the date
        // of the bench.
        ligne("aA_1", "QLabel", "1998", true, true, Twips(8400, 360, 975, 255));
        ligne("bPrécédent", "QPushButton", "<", true, true, Twips(5040, 1800, 375, 255));
        // Shown only on another day than today.
        ligne("bAujourdHui", "QPushButton", "Aujourd'hui", true, false, Twips(5400, 1800, 1695, 255));
        ligne("bSuivant", "QPushButton", ">", true, true, Twips(7080, 1800, 375, 255));

        ligne("ZL_2", "QFrame", sans, true, true, Ligne(120, 1440, 2280));
        ligne("ZL_3", "QFrame", sans, true, true, Ligne(2520, 3960, 2280));
        ligne("Z_4", "QLabel", "Messages", true, true, Twips(1440, 2160, 1080, 255));
        // The five spaces after the last caption are part of it, and the comparison is exact. The
        // archive box lies over the right end of that button: the button covers x 200 to 265, the
        // box x 248 to 260.
        const QStringList message = {"Répondre", "Transférer", "Imprimer", "Effacer     "};
        for (int i = 0; i < 4; ++i)
            ligne(QStringLiteral("bMessage_%1").arg(i), "QPushButton", message[i], false, true,
                  Twips(120 + 960 * i, 2520, 975, 255));
        ligne("cArchiver", "QCheckBox", QLatin1String(""), true, true, Twips(3720, 2550, 180, 195));
        ligne("lMessage", "QListWidget", sans, true, true, Twips(120, 2760, 3855, 3210));
        ligne("Z_2", "QLabel", "Objet", true, true, Twips(4080, 2160, 480, 285));
        ligne("tObjet", "QLineEdit", QLatin1String(""), true, true, Twips(4560, 2160, 4815, 285));
        // The text box and the print box share one rectangle, so the print box has to stay hidden
        // or it would cover the text.
        ligne("tTexte", "BoiteRiche", sans, true, true, Twips(4080, 2400, 5295, 3555));
        ligne("RTFPrint", "BoiteRiche", sans, true, false, Twips(4080, 2400, 5295, 3555));
        ligne("Help", "QLabel", QLatin1String(""), true, true, Twips(120, 6000, 9255, 375));
        // At x 688 this button lies outside the client area, which is 633 pixels wide, and yet it
        // is expected to be visible: isVisible() tells whether a widget is shown, not whether it
        // can be seen.
        ligne("bFin", "QPushButton", "Terminer", true, true, Twips(10320, 600, 1215, 495));
        ligne("bEnvoyer", "QPushButton", "Envoyer", true, true, Twips(10320, 1200, 1215, 495));
    }
    // Loads a new window for each row and compares one control with it. The null check on the
    // control must stay ahead of the others, since they all go through the pointer.
    void demarreCommePrevu()
    {
        QFETCH(QString, nom);
        QFETCH(QString, classe);
        QFETCH(QString, texte);
        QFETCH(bool, actif);
        QFETCH(bool, visible);
        QFETCH(QRect, geometrie);
        F_Main *f = Fenetre();
        // The hidden print box is made at the first print: asked for, it is as designed.
        QWidget *w = nom == QLatin1String("RTFPrint") ? f->RTFPrint() : f->findChild<QWidget *>(nom);
        QVERIFY2(w, qPrintable(nom));
        // inherits() also accepts a class derived from the expected one, so a control may be
        // specialised without changing its row.
        QVERIFY2(w->inherits(qPrintable(classe)), w->metaObject()->className());
        // A child's geometry is relative to its parent, so the coordinates of the table mean
        // something only if the parent is the central widget.
        QCOMPARE(w->parentWidget(), f->centralWidget());
        // The text is read as a property by name, which lets one line serve labels, buttons, check
        // boxes and line edits. With a null expected text, a BoiteRiche must be empty, and frames
        // and lists have nothing to check.
        if (!texte.isNull())
            QCOMPARE(w->property("text").toString(), texte);
        else if (auto *boite = qobject_cast<BoiteRiche *>(w))
            QVERIFY(boite->Text().isEmpty());
        QCOMPARE(w->isEnabled(), actif);
        QCOMPARE(w->isVisible(), visible);
        QCOMPARE(w->geometry(), geometrie);
    }

    void formeDeLaFenetre()
    {
        F_Main *f = Fenetre();
        // The object name is relied on elsewhere too: the saved position is stored under the
        // setting of the same name.
        QCOMPARE(f->objectName(), QStringLiteral("F_Main"));
        // Fixed size, minimize button, no maximize button.
        QCOMPARE(f->minimumSize(), f->maximumSize());
        QVERIFY(f->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!f->windowIcon().isNull());
        // The client area holds every control but the two keyboard buttons, which lie beyond it.
        QWidget *zone = f->centralWidget();
        // The width follows from the design: the rightmost controls inside the area end at pixel
        // 625, for instance Help at 8 + 617, which leaves a margin of 8.
        QCOMPARE(zone->size(), QSize(633, 425));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. An area of 425 rows
        // starting at row 21 has its bottom at 445, and the window must then be 446 high, with
        // nothing below the area.
        QCOMPARE(f->height(), zone->geometry().bottom() + 1);
        // Direct children only: deeper widgets, such as the viewport of a list, have coordinates
        // relative to another parent and cannot be compared with this rectangle.
        for (QWidget *w : zone->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w == Controle<QPushButton>(f, QStringLiteral("bEnvoyer")) ||
                w == Controle<QPushButton>(f, QStringLiteral("bFin")))
                QVERIFY2(!zone->rect().intersects(w->geometry()), qPrintable(w->objectName()));
            else
                QVERIFY2(zone->rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        // Control arrays, each element by its name.
        for (int i = 0; i < 4; ++i)
            QVERIFY(Controle<QPushButton>(f, QStringLiteral("bMessage"), i));
        for (int i = 0; i < 5; ++i)
            QVERIFY(Controle<QPushButton>(f, QStringLiteral("bAgenda"), i));
        // 37 cells are what a month can need at most: if it starts on a Sunday, 6 cells stay empty
        // before its 31 days.
        for (int i = 0; i < 37; ++i)
            QVERIFY(Controle<QLabel>(f, QStringLiteral("aJ"), i));
        for (int i = 0; i < 12; ++i)
            QVERIFY(Controle<QLabel>(f, QStringLiteral("aM"), i));
        QVERIFY(Controle<QLabel>(f, QStringLiteral("aA"), 1));
        // No element beyond the arrays.
        for (const char *nom : {"bMessage_4", "bAgenda_5", "aJ_37", "aM_12", "aA_2"})
            QVERIFY2(!f->findChild<QWidget *>(QLatin1String(nom)), nom);
        QVERIFY(Controle<QPushButton>(f, QStringLiteral("bPrécédent")));
        // Boxes and lists.
        QVERIFY(Controle<QListWidget>(f, QStringLiteral("lAgenda"))->isSortingEnabled());
        // The message list keeps the order of insertion. The clicDeLaListe test counts on this
        // when it addresses its two lines as rows 0 and 1.
        QVERIFY(!Controle<QListWidget>(f, QStringLiteral("lMessage"))->isSortingEnabled());
        // Read-only, yet it can still take the focus, which the "sujet" row of entree_data uses.
        QVERIFY(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->isReadOnly());
        QVERIFY(Controle<QLabel>(f, QStringLiteral("Help"))->alignment() & Qt::AlignHCenter);
        QVERIFY(Controle<QLabel>(f, QStringLiteral("aJ"), 0)->alignment() & Qt::AlignHCenter);
        QVERIFY(Controle<QLabel>(f, QStringLiteral("aJ"), 0)->frameShape() != QFrame::NoFrame &&
                Controle<QLabel>(f, QStringLiteral("aM"), 11)->frameShape() != QFrame::NoFrame &&
                Controle<QLabel>(f, QStringLiteral("aA"), 0)->frameShape() != QFrame::NoFrame);
        // Enter opens the compose window from the start.
        QCOMPARE(f->focusWidget(), Controle<QListWidget>(f, QStringLiteral("lMessage")));
    }

    // Sizes are compared in points. At 96 dots per inch, 8.25 points are 11 pixels and 9.75 points
    // are 13 pixels, so both fall on whole pixels.
    void polices()
    {
        F_Main *f = Fenetre();
        for (QListWidget *l :
             {Controle<QListWidget>(f, QStringLiteral("lMessage")), Controle<QListWidget>(f, QStringLiteral("lAgenda"))}) {
            // QFontInfo describes the font Qt really found, while QFont only holds what was asked
            // for. The check therefore fails on a machine where the request ends in a proportional
            // font, and the message names that font.
            QVERIFY2(QFontInfo(l->font()).fixedPitch(), qPrintable(QFontInfo(l->font()).family()));
            QCOMPARE(l->font().pointSizeF(), 8.25);
        }
        for (const char *nom : {"Z_3", "Z_4"}) {
            const QFont p = f->findChild<QLabel *>(nom)->font();
            QVERIFY(p.bold());
            QCOMPARE(p.pointSizeF(), 9.75);
        }
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bPrécédent"))->font().pointSizeF(), 9.75);
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bSuivant"))->font().pointSizeF(), 9.75);
        QVERIFY(Controle<QLabel>(f, QStringLiteral("aA"), 0)->font().bold() &&
                Controle<QLabel>(f, QStringLiteral("aA"), 1)->font().bold());
        QVERIFY(!Controle<QLabel>(f, QStringLiteral("aM"), 0)->font().bold() &&
                !Controle<QLabel>(f, QStringLiteral("aJ"), 0)->font().bold());
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bMessage"), 0)->font().pointSizeF(), 8.25);
    }

    // Compares the menu bar from the outside in: titles, the menus behind them, then the items of
    // the two real menus. Names, order and captions must all match.
    void menus()
    {
        F_Main *f = Fenetre();
        const QList<QAction *> titres = f->menuBar()->actions();
        QStringList textes;
        for (const QAction *a : titres)
            textes << a->text();
        QCOMPARE(textes, (QStringList{"&Fichier", "&ENVOYER UN MESSAGE", "&Archives", "&Programmation", "&?"}));
        auto *fichier = f->findChild<QMenu *>(QStringLiteral("ZM_0"));
        auto *aide = f->findChild<QMenu *>(QStringLiteral("ZM_4"));
        // Both pointers are used right below, so this has to come first.
        QVERIFY(fichier && aide);
        // A title that opens a menu is that menu's own action, so comparing the pointers proves
        // which menu opens under which title.
        QCOMPARE(titres[0], fichier->menuAction());
        QCOMPARE(titres[4], aide->menuAction());
        // The three middle titles are commands themselves, without items.
        QCOMPARE(Noms(titres.mid(1, 3)), (QStringList{"ZM_1", "ZM_2", "ZM_3"}));
        QStringList menus;
        // Menus without a name are left out, so the comparison covers the named ones. Sorting
        // frees the result from the order in which the menus were created.
        for (const QMenu *m : f->findChildren<QMenu *>())
            if (!m->objectName().isEmpty())
                menus << m->objectName();
        menus.sort();
        QCOMPARE(menus, (QStringList{"ZM_0", "ZM_4"}));

        const QList<QAction *> items = fichier->actions();
        QCOMPARE(Noms(items), (QStringList{"mF_0", "mF_1", "mF_2", "mF_3"}));
        QCOMPARE(items[0]->text(), QStringLiteral("&Messagerie"));
        QCOMPARE(items[1]->text(), QStringLiteral("&Paramètres"));
        QVERIFY(items[2]->isSeparator());
        QVERIFY2(items[2]->text().isEmpty(), "the style draws a separator's caption beside its line");
        QCOMPARE(items[3]->text(), QStringLiteral("&Réduire"));
        for (const QAction *a : items)
            QVERIFY(a->isVisible() && a->isEnabled());

        const QList<QAction *> aides = aide->actions();
        QCOMPARE(Noms(aides), (QStringList{"MH_0", "MH_1"}));
        QCOMPARE(aides[0]->text(), QStringLiteral("&SOS"));
        // The item exists but is hidden. It still counts as an action of the menu, which is why
        // the list above has two names.
        QVERIFY(!aides[0]->isVisible());
        QCOMPARE(aides[1]->text(), QStringLiteral("&A propos ..."));
        QVERIFY(aides[1]->isVisible());
    }

    void titre_data()
    {
        QTest::addColumn<QString>("initiales");
        QTest::newRow("abonné") << "AL";
        QTest::newRow("sans messagerie") << "-";
        QTest::newRow("sans initiales") << "";
    }
    // The initials must be set before the window is loaded, since the caption is compared as
    // loading leaves it. They are appended as they are: with empty initials the caption ends in
    // the slash and its space.
    void titre()
    {
        QFETCH(QString, initiales);
        Noyau::Session.Initiales = initiales;
        F_Main *f = Fenetre();
        QCOMPARE(f->windowTitle(), Noyau::TitreVersion() + QStringLiteral(" alice / ") + initiales);
    }

    void chargement()
    {
        // The position is stored as left and top in design units, separated by a tab: 1500 / 15 =
        // 100 and 3000 / 15 = 200, the point compared below.
        Noyau::ReglageEcrit(QStringLiteral("F_Main"), QStringLiteral("1500\t3000"));
        // Asks for the window directly, because Fenetre() would stop the timer whose running state
        // is checked here.
        F_Main *f = Fenetres::FMain();
        QCOMPARE(f->pos(), QPoint(100, 200));
        QVERIFY(Controle<QLabel>(f, QStringLiteral("Help"))->text().isEmpty());
        QVERIFY(Controle<QTimer>(f, QStringLiteral("Chrono"))->isActive());
        // In milliseconds, so one poll every ten seconds.
        QCOMPARE(Controle<QTimer>(f, QStringLiteral("Chrono"))->interval(), 10000);
        QVERIFY(Controle<QTimer>(f, QStringLiteral("Chrono")));
        QVERIFY(Controle<QTimer>(f, QStringLiteral("Chrono"))->isSingleShot() == false);
        // One window, whoever asks for it.
        QCOMPARE(Fenetres::FMain(), f);
        // The player is made when first used, not at start.
        QVERIFY(!f->SonExiste());
        // Asking for the player creates it, so the check that none exists has to come before this
        // line. The second call below must return the same object.
        ControleMultimedia *son = f->Son();
        QVERIFY(son);
#ifdef KORVANI_SON_QT
        // The sound module's player, with its output.
        const QList<QMediaPlayer *> lecteurs = son->findChildren<QMediaPlayer *>();
        QCOMPARE(lecteurs.size(), 1);
        QVERIFY(lecteurs.at(0)->audioOutput());
#endif
        QVERIFY(f->SonExiste());
        QCOMPARE(f->Son(), son);
        // So is the print box.
        QVERIFY(!f->findChild<BoiteRiche *>(QStringLiteral("RTFPrint")));
        // findChild() only looks, while RTFPrint() creates the box on its first call. That is why
        // the absence is checked with the former and the creation done with the latter.
        BoiteRiche *impression = f->RTFPrint();
        QCOMPARE(f->findChild<BoiteRiche *>(QStringLiteral("RTFPrint")), impression);
        QCOMPARE(f->RTFPrint(), impression);
    }

    // The timer's tick is the poll cycle's: it counts the countdown down.
    void tic()
    {
        // The timer has to be running here, as a stopped QTimer has no valid id to put in the
        // event. Fenetre() would have stopped it.
        F_Main *f = Fenetres::FMain();
        Noyau::CompteurVeille = 5;
        // QTimer reacts to an event carrying its own id by emitting its timeout signal. Sending
        // one by hand runs the handler before sendEvent() returns, without waiting ten seconds,
        // and the counter goes from 5 to 4.
        QTimerEvent tic(Controle<QTimer>(f, QStringLiteral("Chrono"))->timerId());
        QCoreApplication::sendEvent(Controle<QTimer>(f, QStringLiteral("Chrono")), &tic);
        QCOMPARE(Noyau::CompteurVeille, 4);
        QVERIFY(Controle<QTimer>(f, QStringLiteral("Chrono"))->isActive());
    }

    void archiverAuChargement_data()
    {
        QTest::addColumn<QString>("reglage"); // null: absent
        QTest::addColumn<bool>("coche");
        QTest::addColumn<QString>("legende");
        QTest::newRow("absent") << QString() << false << "Effacer     ";
        QTest::newRow("0") << "0" << false << "Effacer     ";
        QTest::newRow("1") << "1" << true << "Archiver     ";
    }
    // The setting must be written before the window is loaded. A null value writes nothing, which
    // leaves the setting absent and expects the same result as "0".
    void archiverAuChargement()
    {
        QFETCH(QString, reglage);
        QFETCH(bool, coche);
        QFETCH(QString, legende);
        if (!reglage.isNull())
            Noyau::ReglageEcrit(QStringLiteral("ArchiverReçus"), reglage);
        F_Main *f = Fenetre();
        QCOMPARE(Controle<QCheckBox>(f, QStringLiteral("cArchiver"))->isChecked(), coche);
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bMessage"), 3)->text(), legende);
        // The user's click goes through the same handler.
        QTest::mouseClick(Controle<QCheckBox>(f, QStringLiteral("cArchiver")), Qt::LeftButton);
        QCOMPARE(Controle<QCheckBox>(f, QStringLiteral("cArchiver"))->isChecked(), !coche);
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bMessage"), 3)->text(),
                 coche ? QStringLiteral("Effacer     ") : QStringLiteral("Archiver     "));
        // The click saves the new state at once. In row "1" the box starts ticked, so the click
        // must untick it, bring back the erase caption and store "0".
        QCOMPARE(Noyau::ReglageLit(QStringLiteral("ArchiverReçus")), coche ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // A line chosen by the program or clicked, even the line already chosen, runs the list's handler.
    void clicDeLaListe()
    {
        F_Main *f = Fenetre();
        QListWidget *l = Controle<QListWidget>(f, QStringLiteral("lMessage"));
        // The list does not sort, so these become row 0, the empty line, and row 1, the notice.
        for (const char *t : {"", "  -- Messagerie absente --"}) {
            auto *item = new QListWidgetItem(QString::fromLatin1(t), l);
            item->setData(Qt::UserRole, 0);
        }
        // A marker: the list's handler empties this field, so text still there after a selection
        // or a click would show that the handler did not run.
        Controle<QLineEdit>(f, QStringLiteral("tObjet"))->setText(QStringLiteral("reste"));
        l->setCurrentRow(1);
        QVERIFY(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text().isEmpty());

        Controle<QLineEdit>(f, QStringLiteral("tObjet"))->setText(QStringLiteral("reste"));
        // visualItemRect() gives viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        const QPoint centre = l->visualItemRect(l->item(1)).center();
        // Row 1 is already the current one, so Qt reports no change of row. The field is emptied
        // only if the handler also answers to the click itself.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(l->currentRow(), 1);
        QVERIFY(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text().isEmpty());

        Controle<QLineEdit>(f, QStringLiteral("tObjet"))->setText(QStringLiteral("reste"));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(l->item(0)).center());
        QCOMPARE(l->currentRow(), 0);
        QVERIFY(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text().isEmpty());
    }

    // Each row names a control, the state to put the window in, the gesture and the help line
    // expected. For the control arrays of the calendar, the first and the last element stand for
    // the whole array.
    void aides_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("legende2"); // null: bMessage_2 as it is
        QTest::addColumn<bool>("coche");
        QTest::addColumn<bool>("clic"); // pressing a button instead of moving over
        QTest::addColumn<QString>("attendu");
        // Null, so that the row leaves the caption of bMessage_2 alone.
        const QString l;
        QTest::newRow("lMessage") << "lMessage" << l << false << false
                                  << "Cette liste affiche les titres des messages reçus. Cliquez une ligne pour l'afficher ou agir dessus.";
        QTest::newRow("tTexte cliqué") << "tTexte" << l << false << true
                                       << "Zone d'affichage des rendez-vous ou des messages reçus. Cliquez sur un rendez-vous ou sur un message.";
        // The text box shows its help when pressed, not when the pointer passes over it: the test
        // clears the line first, and it must still be empty afterwards.
        QTest::newRow("tTexte survolé") << "tTexte" << l << false << false << "";
        QTest::newRow("répondre") << "bMessage_0" << l << false << false << "Envoi d'une réponse à l'expéditeur du message sélectionné.";
        QTest::newRow("transférer") << "bMessage_1" << l << false << false
                                    << "Transmission du message sélectionné à un ou plusieurs destinataires.";
        // One button with three uses: its help line follows the caption it has at that moment, so
        // these three rows set the caption first.
        QTest::newRow("imprimer") << "bMessage_2" << "Imprimer" << false << false << "Impression du message sélectionné.";
        QTest::newRow("agender") << "bMessage_2" << "AGENDER" << false << false << "Inscription du rendez-vous sélectionné dans l'agenda.";
        QTest::newRow("prendre") << "bMessage_2" << "PRENDRE" << false << false << "Enregistrement du fichier reçu.";
        QTest::newRow("effacer") << "bMessage_3" << l << false << false
                                 << "Effacement du message sélectionné. Le petit carré blanc demande l'archivage.";
        QTest::newRow("archiver") << "bMessage_3" << l << true << false
                                  << "Effacement et archivage du message sélectionné. Le petit carré blanc supprime l'archivage.";
        QTest::newRow("case vide") << "cArchiver" << l << false << false << "Activation de l'archivage avant effacement.";
        QTest::newRow("case cochée") << "cArchiver" << l << true << false << "Suppression de l'archivage avant effacement.";
        // The agenda half.
        QTest::newRow("aujourd'hui") << "bAujourdHui" << l << false << false << "Positionnement de l'agenda à ajourd'hui.";
        QTest::newRow("suivant") << "bSuivant" << l << false << false << "Recherche le jour suivant le plus proche ayant un rendez-vous.";
        QTest::newRow("précédent") << "bPrécédent" << l << false << false
                                   << "Recherche le jour précédent le plus proche ayant un rendez-vous.";
        const QString jour = QStringLiteral("Cette zone sert à choisir un jour pour en afficher le contenu de l'agenda.");
        QTest::newRow("premier jour") << "aJ_0" << l << false << false << jour;
        QTest::newRow("dernier jour") << "aJ_36" << l << false << false << jour;
        const QString mois = QStringLiteral("Cette zone sert à choisir un mois pour en afficher le contenu de l'agenda. Cliquez sur "
                                            "un mois puis choisissez un jour.");
        QTest::newRow("janvier") << "aM_0" << l << false << false << mois;
        QTest::newRow("décembre") << "aM_11" << l << false << false << mois;
        const QString annee = QStringLiteral("Cette zone sert à choisir une année pour en afficher le contenu de l'agenda. Cliquez "
                                             "sur une année puis choisissez un mois.");
        QTest::newRow("cette année") << "aA_0" << l << false << false << annee;
        QTest::newRow("l'an prochain") << "aA_1" << l << false << false << annee;
        QTest::newRow("lAgenda") << "lAgenda" << l << false << false
                                 << "Cette liste affiche les titres des rendez-vous du jour choisi. Cliquez une ligne pour "
                                    "afficher ou agir dessus.";
        QTest::newRow("tObjet") << "tObjet" << l << false << false << "Objet ou mots-clés du message ou du rendez-vous affiché.";
        QTest::newRow("ajouter") << "bAgenda_0" << l << false << false << "Adjonction d'un rendez-vous au jour sélectionné.";
        QTest::newRow("modifier") << "bAgenda_1" << l << false << false << "Modification du rendez-vous sélectionné.";
        QTest::newRow("envoyer le rendez-vous") << "bAgenda_2" << l << false << false
                                                << "Envoi du rendez-vous sous forme d'un message à un ou plusieurs destinataires.";
        QTest::newRow("effacer le rendez-vous") << "bAgenda_3" << l << false << false << "Effacement du rendez-vous sélectionné.";
        QTest::newRow("déplacer") << "bAgenda_4" << l << false << false << "Déplacement du rendez-vous sélectionné.";
    }
    // Prepares the state before the gesture, since the help for bMessage_2, bMessage_3 and
    // cArchiver depends on it. The line is cleared in between, so text written during the
    // preparation cannot pass for the answer.
    void aides()
    {
        QFETCH(QString, nom);
        QFETCH(QString, legende2);
        QFETCH(bool, coche);
        QFETCH(bool, clic);
        QFETCH(QString, attendu);
        F_Main *f = Fenetre();
        Controle<QCheckBox>(f, QStringLiteral("cArchiver"))->setChecked(coche);
        if (!legende2.isNull())
            Controle<QPushButton>(f, QStringLiteral("bMessage"), 2)->setText(legende2);
        Controle<QLabel>(f, QStringLiteral("Help"))->clear();
        QWidget *w = f->findChild<QWidget *>(nom);
        QVERIFY(w);
        if (clic) {
            // A scroll area receives mouse presses through its viewport, a plain widget receives
            // them itself.
            auto *zone = qobject_cast<QAbstractScrollArea *>(w);
            QTest::mousePress(zone ? zone->viewport() : w, Qt::LeftButton);
        } else {
            // The event is sent straight to the control, without moving a pointer. Rows for
            // controls that are hidden at start, such as aJ_0 or bAujourdHui, and for disabled
            // ones, such as bMessage_0, work in this way too.
            QEnterEvent entree(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(w, &entree);
        }
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("Help"))->text(), attendu);

        // The bare window empties the line.
        Controle<QLabel>(f, QStringLiteral("Help"))->setText(QStringLiteral("texte"));
        // The controls begin at pixel 8, so x = 3 is in the bare left margin. The check below
        // guards this assumption: if a control ever covers the point, the test fails here and not
        // with a misleading help text.
        const QPoint nu(3, 200);
        QVERIFY(!f->centralWidget()->childAt(nu));
        QMouseEvent survol(QEvent::MouseMove, QPointF(nu), f->centralWidget()->mapToGlobal(QPointF(nu)), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f->centralWidget(), &survol);
        QVERIFY(Controle<QLabel>(f, QStringLiteral("Help"))->text().isEmpty());
    }

    // Enter presses the default button, or the button that has the focus.
    void entree_data()
    {
        // The last column tells whether the compose window must open. It opens for controls that
        // are not push buttons, while a focused button takes the key for itself.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("touche");
        QTest::addColumn<bool>("composition");
        QTest::newRow("liste, Entrée") << "lMessage" << int(Qt::Key_Return) << true;
        QTest::newRow("liste, pavé numérique") << "lMessage" << int(Qt::Key_Enter) << true;
        QTest::newRow("sujet") << "tObjet" << int(Qt::Key_Return) << true;
        QTest::newRow("bouton Ajouter") << "bAgenda_0" << int(Qt::Key_Return) << false;
    }
    // Sends the key to the focused control and then looks at who answered: the compose window, or
    // the focused button.
    void entree()
    {
        QFETCH(QString, focus);
        QFETCH(int, touche);
        QFETCH(bool, composition);
        F_Main *f = FenetreActive();
        QWidget *w = f->findChild<QWidget *>(focus);
        w->setFocus();
        QCOMPARE(f->focusWidget(), w);
        auto *bouton = qobject_cast<QPushButton *>(w);
        // The spy exists only when the focused control is a button. It must be in place before the
        // key is sent, because it counts from its creation on.
        std::unique_ptr<QSignalSpy> clics(bouton ? new QSignalSpy(bouton, &QPushButton::clicked) : nullptr);
        QTest::keyClick(w, Qt::Key(touche));
        QCOMPARE(Fenetres::EnvoyerOuvert() != nullptr, composition);
        if (composition)
            QVERIFY(Fenetres::EnvoyerOuvert()->isVisible());
        if (clics)
            QCOMPARE(clics->count(), 1);
        // An override cursor left behind would stay over the whole application, so none may
        // remain, whether a window opened or not.
        QVERIFY(!QApplication::overrideCursor());
    }

    // Tab and Shift+Tab leave the message body for the next control, and type nothing into it.
    void tabulationHorsDuTexte_data()
    {
        QTest::addColumn<bool>("arriere");
        QTest::newRow("Tab") << false;
        QTest::newRow("Maj+Tab") << true;
    }
    // The text is set first so that a tab character typed into it would show as a difference.
    void tabulationHorsDuTexte()
    {
        QFETCH(bool, arriere);
        F_Main *f = FenetreActive();
        auto *t = f->findChild<BoiteRiche *>(QStringLiteral("tTexte"));
        QVERIFY(t);
        t->setText(QStringLiteral("Bonjour"));
        t->setFocus();
        QCOMPARE(f->focusWidget(), t);
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, together with the Shift modifier.
        QTest::keyClick(t, arriere ? Qt::Key_Backtab : Qt::Key_Tab, arriere ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(f->focusWidget() && f->focusWidget() != t);
        QCOMPARE(t->Text(), QStringLiteral("Bonjour"));
    }

    // Two rows per dialog: over the normal window and with the window minimised.
    void dialoguesSurLaFenetre_data()
    {
        QTest::addColumn<QString>("dialogue");
        QTest::addColumn<bool>("reduite");
        for (const char *d : {"F_Help", "F_Param", "F_Archives", "F_Auto"}) {
            QTest::newRow(d) << d << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, fenêtre réduite").arg(QLatin1String(d)))) << d << true;
        }
    }
    // The dialogs of the main window belong to it and open over it; while it is minimised they are
    // windows of their own, which a minimised window cannot hide.
    void dialoguesSurLaFenetre()
    {
        QFETCH(QString, dialogue);
        QFETCH(bool, reduite);
        F_Main *f = FenetreActive();
        // A known position on the screen, so that the check of the dialog's place does not depend
        // on a saved one.
        f->move(30, 40);
        if (reduite)
            f->showMinimized();
        if (dialogue == QLatin1String("F_Help"))
            Fenetres::AProposMontre();
        else if (dialogue == QLatin1String("F_Param"))
            Fenetres::ParamMontre();
        else if (dialogue == QLatin1String("F_Archives"))
            Fenetres::ArchivesMontre();
        else
            Fenetres::AutoMontre();
        QWidget *d = nullptr;
        // A dialog with a parent is still a top-level widget, so one search by object name finds
        // it in both cases.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == dialogue)
                d = w;
        QVERIFY(d && d->isWindow());
        QCOMPARE(d->parentWidget(), reduite ? nullptr : f);
        // The centre of the dialog has to fall inside the main window. The whole dialog need not
        // fit, and the message gives its position if the check fails.
        if (!reduite)
            QVERIFY2(f->frameGeometry().contains(d->frameGeometry().center()),
                     qPrintable(QStringLiteral("%1,%2").arg(d->x()).arg(d->y())));
        // While the main window is minimised the dialog has no parent, so unloading the window in
        // cleanup would not delete it and it would still be there for the next row.
        delete d;
        Fenetres::ParamDecharge();
    }

    // This title of the menu bar has no menu behind it, so triggering its action is the whole
    // command. The compose window stays open and is deleted in cleanup.
    void menuEnvoyer()
    {
        F_Main *f = Fenetre();
        f->findChild<QAction *>(QStringLiteral("ZM_1"))->trigger();
        QVERIFY(Fenetres::EnvoyerOuvert() && Fenetres::EnvoyerOuvert()->isVisible());
        QVERIFY(!Fenetres::EnvoyerOuvert()->isModal());
        QVERIFY(!QApplication::overrideCursor()); // the hourglass is gone again
    }

    void menuAPropos()
    {
        F_Main *f = Fenetre();
        QAction *a = f->findChild<QAction *>(QStringLiteral("MH_1"));
        // Triggered twice: the second call must reuse the box already open. The calls return with
        // the box still on screen, which a box run modally with exec() would not allow.
        a->trigger();
        a->trigger();
        QList<F_Help *> boites;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *h = qobject_cast<F_Help *>(w))
                boites << h;
        QCOMPARE(boites.size(), 1);
        QVERIFY(boites[0]->isVisible());
        QVERIFY(!boites[0]->isModal());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // None of the user's ways of closing ends the program or runs a shutdown action.
    void fermetures_data()
    {
        QTest::addColumn<int>("geste");
        QTest::newRow("case de fermeture") << int(CaseFermeture);
        QTest::newRow("close()") << int(Close);
        QTest::newRow("Échap") << int(Echap);
        QTest::newRow("Réduire") << int(Reduire);
        QTest::newRow("Terminer") << int(Terminer);
    }
    void fermetures()
    {
        QFETCH(int, geste);
        const QString trace = m_banc->racine() + QStringLiteral("/trace.txt");
        // An active shutdown action that would create the trace file if it ran. Without it, a
        // missing trace would prove nothing.
        TableAutomatismes << Action(kEtape, QStringLiteral("fin ") + trace, QStringLiteral("A"), true);
        F_Main *f = Fenetre();
        f->move(150, 90);
        // Becomes null if the window is deleted, so it can be tested after the gesture where the
        // plain pointer could not.
        QPointer<F_Main> garde(f);
        switch (geste) {
        case CaseFermeture:
            // Closes through the native window's handle, the path a click on the close box takes.
            // The result is false when the widget refuses the close event.
            QVERIFY(!f->windowHandle()->close());
            break;
        case Close:
            QVERIFY(!f->close());
            break;
        // The key goes to the list, so this also shows that the list lets Escape through to the
        // window.
        case Echap: QTest::keyClick(Controle<QListWidget>(f, QStringLiteral("lMessage")), Qt::Key_Escape); break;
        case Reduire:
            f->findChild<QAction *>(QStringLiteral("mF_3"))->trigger();
            break;
        case Terminer: Controle<QPushButton>(f, QStringLiteral("bFin"))->click(); break;
        }
        QCoreApplication::processEvents();
        QVERIFY(garde);
        QVERIFY(f->isMinimized());
        // A minimised window still counts as visible for Qt. This tells minimising apart from
        // hiding, which is what FinDeSession() does.
        QVERIFY(f->isVisible());
        QVERIFY(Fenetres::FMainChargee());
        // The position is saved in design units: 150 * 15 = 2250 and 90 * 15 = 1350. It is the
        // position before minimising.
        QCOMPARE(Noyau::ReglageLit(QStringLiteral("F_Main")), QStringLiteral("2250\t1350"));
        QVERIFY(!QFile::exists(trace));
        QVERIFY(!QFile::exists(m_banc->programme() + QStringLiteral("Automatismes.dat")));
    }

    // Two shutdown actions one after the other, an inactive one and ones of other kinds (a small "a"
    // included) skipped, a missing program logged; the dates of those that ran are saved.
    void finDeSession()
    {
        // The fixed clock makes the results exact: it gives "02.03.98 18:30" in the log and
        // "02.03.1998" with "18:30" in the saved table.
        Plateforme::MaintenantFixe(QDateTime(QDate(1998, 3, 2), QTime(18, 30)));
        const QString trace = m_banc->racine() + QStringLiteral("/trace.txt");
        const QString absent = m_banc->programme() + QStringLiteral("absent");
        TableAutomatismes << Action(kEtape, QStringLiteral("un ") + trace, QStringLiteral("A"), true)
                          << Action(kEtape, QStringLiteral("inactif ") + trace, QStringLiteral("A"), false)
                          << Action(absent, QStringLiteral("x y"), QStringLiteral("A"), true, 3)
                          << Action(kEtape, QStringLiteral("jour ") + trace, QStringLiteral("J"), true)
                          << Action(kEtape, QStringLiteral("minuscule ") + trace, QStringLiteral("a"), true)
                          << Action(kEtape, QStringLiteral("deux ") + trace, QStringLiteral("A"), true);
        F_Main *f = Fenetre();
        QPointer<F_Main> garde(f);
        f->FinDeSession();

        // The order proves that the second action waits for the first: started together, "debut
        // deux" could be written before "fin un".
        QCOMPARE(Lignes(trace), (QStringList{"debut un", "fin un", "debut deux", "fin deux"}));
        QVERIFY(!f->isVisible());

        const QStringList journal = Lignes(Noyau::JournalFichier());
        QCOMPARE(journal.size(), 1);
        // The end of the log line repeats the command as program, space, parameters, followed by
        // the window argument, which is 3 for this action.
        const QString suite = QStringLiteral(" : Shell (\"") + absent + QStringLiteral(" x y\", 3)");
        QVERIFY2(journal[0].startsWith(QStringLiteral("02.03.98 18:30 ")), qPrintable(journal[0]));
        QVERIFY2(journal[0].endsWith(suite), qPrintable(journal[0]));
        // The prefix "02.03.98 18:30 " has 15 characters. What lies between it and the suffix is
        // the error's description, whose wording is not fixed here, so it only has to be present.
        const QString description = journal[0].mid(15, journal[0].size() - 15 - suite.size());
        QVERIFY2(!description.trimmed().isEmpty(), qPrintable(journal[0]));

        const QStringList fichier = Lignes(m_banc->programme() + QStringLiteral("Automatismes.dat"));
        QCOMPARE(fichier.size(), 6);
        // The rows keep the order of the table. The first and the last ran and carry the clock's
        // time. The missing program, third, failed to start and keeps its old date like the
        // skipped ones.
        const QStringList derniere = {"02.03.1998\t18:30", "01.01.1990\t08:00", "01.01.1990\t08:00", "01.01.1990\t08:00",
                                      "01.01.1990\t08:00", "02.03.1998\t18:30"};
        for (int i = 0; i < 6; ++i) {
            const QStringList champs = fichier[i].split(QLatin1Char('\t'));
            // Ten fields separated by tabs, of which 7 and 8, counted from 0, are the date and the
            // time of the last run.
            QCOMPARE(champs.size(), 10);
            QCOMPARE(champs[7] + QLatin1Char('\t') + champs[8], derniere[i]);
        }

        // A second end (the task ended after the session's end) runs nothing again.
        f->FinDeSession();
        QCOMPARE(Lignes(trace).size(), 4);
        QCOMPARE(Lignes(Noyau::JournalFichier()).size(), 1);
        QVERIFY(garde);
    }

    // The only action fails to start, so there is no new date to save. The failure must still be
    // logged.
    void finSansReussite()
    {
        TableAutomatismes << Action(m_banc->programme() + QStringLiteral("absent"), QString(), QStringLiteral("A"), true);
        Fenetre()->FinDeSession();
        QCOMPARE(Lignes(Noyau::JournalFichier()).size(), 1);
        // With empty parameters the space between program and parameters remains, hence the blank
        // before the closing quote. The 1 is the default window argument of Action().
        QVERIFY(Lignes(Noyau::JournalFichier())[0].endsWith(QStringLiteral("absent \", 1)")));
        // Nothing ran: the table is not written back.
        QVERIFY(!QFile::exists(m_banc->programme() + QStringLiteral("Automatismes.dat")));
    }

    // The task ended from outside.
    void finDeTache()
    {
        const QString trace = m_banc->racine() + QStringLiteral("/trace.txt");
        TableAutomatismes << Action(kEtape, QStringLiteral("un ") + trace, QStringLiteral("A"), true);
        F_Main *f = Fenetre();
        FIN_DE_TACHE();
        // Runs the event loop until the window is hidden or the time limit passes. The trace is
        // then read without a second try, so the action must have run to its end by the time the
        // loop returns with the window hidden.
        QTRY_VERIFY(!f->isVisible());
        QCOMPARE(Lignes(trace), (QStringList{"debut un", "fin un"}));
        QVERIFY(QFile::exists(m_banc->programme() + QStringLiteral("Automatismes.dat")));
    }
};

// Creates the QApplication the widgets need and runs the private slots. The class is declared in a
// .cpp file, so the moc output has to be included at the end, after the class.
QTEST_MAIN(TestFMain)
#include "tst_fmain.moc"
