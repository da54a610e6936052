// Window helpers: remembered positions, the one window of a kind, the list of open windows, emptying a
// rich-text box, searching a list.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <memory>
#include <utility>

using namespace Plateforme;
using namespace Noyau;
using namespace Fenetres;

namespace {
// How much is known of the frame when the position is worked out: not shown yet, so estimated;
// shown, so measured; or no frame at all.
enum Genre { JamaisMontree, CadreConnu, SansCadre };

// A window kept by FenetreUnique whose load asks for the window of its kind, as F_Main's does.
class Unique : public QWidget
{
public:
    static inline Fenetres::FenetreUnique<Unique> *s_garde = nullptr;
    static inline int s_faites = 0;
    static inline int s_vivantes = 0;
    // The next one made makes, while it loads, another of its kind that takes the place first.
    static inline bool s_devancee = false;
    Unique()
    {
        ++s_faites;
        ++s_vivantes;
        if (std::exchange(s_devancee, false))
            new Unique;
        s_garde->Arrive(this);
        vue = s_garde->Prend();
    }
    ~Unique() override
    {
        --s_vivantes;
        if (s_partAuDepart)
            s_garde->Part(this);
    }
    static inline bool s_partAuDepart = true;
    Unique *vue = nullptr; // what the load found
};
}

class TestFormes : public QObject
{
    Q_OBJECT
private slots:
    // Never remembered: centred on the screen with its frame, the frame estimated before the first show.
    void centree_data()
    {
        QTest::addColumn<int>("genre");
        QTest::newRow("jamais montrée") << int(JamaisMontree);
        QTest::newRow("cadre connu") << int(CadreConnu);
        QTest::newRow("sans cadre") << int(SansCadre);
    }
    void centree()
    {
        QFETCH(int, genre);
        Banc b;
        QWidget w;
        w.setObjectName(QStringLiteral("F_Essai"));
        w.resize(300, 200);
        QSize exterieur(300, 200);
        if (genre == JamaisMontree) {
            // The window has no real frame yet, so the style's title bar height stands for it. The
            // check that follows makes sure it is not zero, or this row would prove no more than
            // the frameless one.
            exterieur.rheight() += w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w);
            QVERIFY(exterieur.height() > 200);
        } else if (genre == CadreConnu) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            exterieur = w.frameGeometry().size();
            // A frame of no thickness would make this row the same as the frameless one, so it is
            // skipped rather than passed.
            if (exterieur == w.size())
                QSKIP("this platform shows windows without a frame");
        } else {
            w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        }
        FormPositionRestaure(&w);
        // The whole screen counts, not the area left by panels. On a screen of 1280 by 1024, a
        // frameless window of 300 by 200 goes to (490, 412); with a title bar of 30 it goes to y =
        // (1024 - 230) / 2 = 397.
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(w.pos(), QPoint((ecran.width() - exterieur.width()) / 2, (ecran.height() - exterieur.height()) / 2));
    }

    void centreeSurSaFenetre_data()
    {
        QTest::addColumn<bool>("reduite");
        QTest::addColumn<bool>("parente"); // the window is its parent, and not active
        QTest::newRow("ouverte de sa fenêtre") << false << false;
        QTest::newRow("sur sa parente") << false << true;
        QTest::newRow("sa fenêtre réduite") << true << false;
    }
    // The first time, over the window it was opened from or belongs to; a minimised one leaves it
    // to the screen.
    void centreeSurSaFenetre()
    {
        QFETCH(bool, reduite);
        QFETCH(bool, parente);
        Banc b;
        QWidget principale;
        principale.setGeometry(40, 60, 500, 400);
        principale.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principale));
        principale.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &principale);
        if (reduite)
            principale.showMinimized();
        if (reduite || parente)
            QApplication::setActiveWindow(nullptr);
        QWidget w(parente ? &principale : nullptr, Qt::Window | Qt::FramelessWindowHint);
        w.setObjectName(QStringLiteral("F_Essai"));
        w.resize(300, 200);
        FormPositionRestaure(&w);
        const QRect sous = reduite ? QGuiApplication::primaryScreen()->geometry() : principale.frameGeometry();
        QCOMPARE(w.pos(), sous.topLeft() + QPoint((sous.width() - 300) / 2, (sous.height() - 200) / 2));
    }

    void positions()
    {
        Banc b;
        QWidget w;
        w.setObjectName(QStringLiteral("F_Essai"));
        w.resize(300, 200);
        w.move(100, 50);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FormPositionSauve(&w);
        // At 15 twips to the pixel, (100, 50) is stored as 1500, a tab and 750. The position is
        // read back from the window because a window manager may have put it elsewhere.
        QCOMPARE(ReglageLit(QStringLiteral("F_Essai")), QString::number(w.pos().x() * 15) + QLatin1Char('\t') + QString::number(w.pos().y() * 15));
        const QPoint garde = w.pos();
        // Minimized: the last normal position stays.
        w.showMinimized();
        // If the save took this position, the window below would reopen at (400, 400). That one
        // has the same object name, hence the same setting.
        w.move(400, 400);
        FormPositionSauve(&w);
        QWidget autre;
        autre.setObjectName(QStringLiteral("F_Essai"));
        FormPositionRestaure(&autre);
        QCOMPARE(autre.pos(), garde);
    }

    // The way back from a stored text: 1500 / 15 = 100 and 750 / 15 = 50.
    void positionStockee()
    {
        Banc b;
        ReglageEcrit(QStringLiteral("F_Essai"), QStringLiteral("1500\t750"));
        QWidget w;
        w.setObjectName(QStringLiteral("F_Essai"));
        FormPositionRestaure(&w);
        QCOMPARE(w.pos(), QPoint(100, 50));
    }

    void formesOuvertes()
    {
        Banc b;
        QWidget e, a;
        e.setObjectName(QStringLiteral("F_Envoyer"));
        a.setObjectName(QStringLiteral("F_Archives"));
        QVERIFY(!FormEstOuverte(QStringLiteral("F_Envoyer")));
        Fenetres::FormOuverte(&e, true);
        Fenetres::FormOuverte(&e, true);
        QCOMPARE(Fenetres::FormsOuvertes.size(), 2);
        QVERIFY(FormEstOuverte(QStringLiteral("F_Envoyer")));
        Fenetres::FormOuverte(&a, false); // never recorded: nothing changes
        QCOMPARE(Fenetres::FormsOuvertes.size(), 2);
        Fenetres::FormOuverte(&e, false);
        QCOMPARE(Fenetres::FormsOuvertes.size(), 1);
        QVERIFY(!FormEstOuverte(QStringLiteral("F_Envoyer")));
    }

    // Made once, the same one given back; forgotten when it says it leaves or when it is deleted.
    void fenetreUnique()
    {
        Fenetres::FenetreUnique<Unique> garde;
        Unique::s_garde = &garde;
        Unique::s_faites = 0;
        Unique::s_partAuDepart = true;
        QVERIFY(!garde.Ouverte());
        bool nouvelle = false;
        Unique *f = garde.Prend(&nouvelle);
        QVERIFY(f && nouvelle);
        QCOMPARE(Unique::s_faites, 1);
        QCOMPARE(f->vue, f); // its load found it, and made no other
        QCOMPARE(garde.Prend(&nouvelle), f);
        QVERIFY(!nouvelle);
        QCOMPARE(garde.Ouverte(), f);
        QCOMPARE(Unique::s_faites, 1);

        Unique autre; // another of the kind, not the one kept: its leaving changes nothing
        QCOMPARE(Unique::s_faites, 2);
        QCOMPARE(autre.vue, f);
        garde.Part(&autre);
        QCOMPARE(garde.Ouverte(), f);

        garde.Part(f);
        QVERIFY(!garde.Ouverte());
        Unique *g = garde.Prend(&nouvelle);
        QVERIFY(nouvelle);
        QCOMPARE(Unique::s_faites, 3);
        delete f;
        QCOMPARE(garde.Ouverte(), g);
        // Deleted without a word, it is forgotten all the same.
        Unique::s_partAuDepart = false;
        delete g;
        QVERIFY(!garde.Ouverte());
        Unique::s_partAuDepart = true;
        std::unique_ptr<Unique> h(garde.Prend(&nouvelle));
        QVERIFY(nouvelle);
        QCOMPARE(Unique::s_faites, 4);
    }

    // A window whose load made another that took the place: the one kept is given, the other goes.
    void fenetreUniqueDevancee()
    {
        Fenetres::FenetreUnique<Unique> garde;
        Unique::s_garde = &garde;
        Unique::s_faites = 0;
        Unique::s_vivantes = 0;
        Unique::s_partAuDepart = true;
        Unique::s_devancee = true;
        bool nouvelle = false;
        std::unique_ptr<Unique> f(garde.Prend(&nouvelle));
        QVERIFY(f && nouvelle);
        QCOMPARE(Unique::s_faites, 2);
        QCOMPARE(Unique::s_vivantes, 1);
        QCOMPARE(garde.Ouverte(), f.get());
        QCOMPARE(f->vue, f.get());
        QCOMPARE(garde.Prend(&nouvelle), f.get());
        QVERIFY(!nouvelle);
    }

    void texteEfface()
    {
        BoiteRiche r;
        // Everything the checks below look at is set away from its default: colour 1 of the table,
        // which is red, centring, the four styles, and a size of 40 half-points, or 20 points.
        r.setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\colortbl ;\\red200\\green0\\blue0;}\\qc\\b\\i\\ul\\strike\\cf1\\fs40 gros}"));
        QVERIFY(!r.Text().isEmpty());
        TexteEfface(&r);
        QVERIFY(r.Text().isEmpty());
        // Typed rather than set, because typed letters take the format left at the insertion
        // point. Removing the text alone could leave that format bold and red for the next
        // letters.
        QTest::keyClicks(&r, QStringLiteral("abc"));
        r.setSelStart(0);
        r.setSelLength(3);
        QCOMPARE(r.SelText(), QStringLiteral("abc"));
        QCOMPARE(r.SelBold(), std::optional<bool>(false));
        QCOMPARE(r.SelItalic(), std::optional<bool>(false));
        QCOMPARE(r.SelUnderline(), std::optional<bool>(false));
        QCOMPARE(r.SelStrikeThru(), std::optional<bool>(false));
        QCOMPARE(r.SelColor(), std::optional<QColor>(QColor(0, 0, 0)));
        QCOMPARE(r.SelFontSize(), std::optional<double>(r.TaillePolice()));
        // Alignment belongs to the paragraph and not to the letters, so resetting the character
        // format would not be enough to undo the centring.
        QCOMPARE(r.SelAlignment(), std::optional(Rtf::Alignement::Gauche));
    }

    void aide()
    {
        QWidget fond;
        // Children on the stack must be declared after their parent: they are then destroyed first
        // and leave it, whereas a parent destroyed first would delete them itself.
        QLabel aide(&fond), bouton(&fond);
        bouton.setGeometry(10, 10, 50, 20);
        aide.setGeometry(0, 100, 200, 20);
        fond.resize(200, 130);
        AideAttache(&bouton, &aide, QStringLiteral("Un bouton."));
        AideFond(&fond, &aide);
        fond.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fond));
        // The event is sent straight to the label, so the help text does not depend on where the
        // real pointer is.
        QEvent entree(QEvent::Enter);
        QCoreApplication::sendEvent(&bouton, &entree);
        QCOMPARE(aide.text(), QStringLiteral("Un bouton."));
        // A point of the bare background: the button stops before x = 60 and the help line starts
        // at y = 100.
        QTest::mouseMove(&fond, QPoint(150, 50));
        QTRY_COMPARE(aide.text(), QString());
    }

    void listeChercheNombres()
    {
        Banc banc;
        QListWidget l;
        for (int n : {5, 7, 7}) {
            auto *it = new QListWidgetItem(QStringLiteral("ligne"), &l);
            // Numbers are looked for in this role. The lines share one text, so a search by text
            // could not tell them apart.
            it->setData(Qt::UserRole, n);
        }
        // Rows 1 and 2 both hold 7: the first one wins.
        QCOMPARE(ListeCherche(&l, 7), 1);
        QCOMPARE(ListeCherche(&l, 9), -1);
        QCOMPARE(ListeCherche(&l, 6, QStringLiteral("<")), 0);  // row number < value
        // The number stored in the row is compared, not its index: no index of a list of three is
        // above 6, but the 7 of row 1 is.
        QCOMPARE(ListeCherche(&l, 6, QStringLiteral(">")), 1);
        // Taken as "different from", it would give row 0, which holds 5.
        QCOMPARE(ListeCherche(&l, 7, QStringLiteral("<>")), 1); // unknown operator means "="
        QListWidget vide;
        QCOMPARE(ListeCherche(&vide, 7), -1);
        QComboBox c;
        // The second argument goes to the user role, as in the list above, so the same search
        // works on both.
        c.addItem(QStringLiteral("x"), 3);
        c.addItem(QStringLiteral("y"), 4);
        QCOMPARE(ListeCherche(&c, 4), 1);
        BANC_BOITES_VERIFIE(banc);
    }
    // A text value is compared with the text of the lines, whatever the case. "ab*" takes the
    // first that begins so, "Abc" in row 0; "ab" wants the whole text and passes over it to "aB"
    // in row 1.
    void listeChercheTextes()
    {
        Banc banc;
        QListWidget l;
        l.addItems({QStringLiteral("Abc"), QStringLiteral("aB"), QStringLiteral("xab")});
        QCOMPARE(ListeCherche(&l, QStringLiteral("ab*")), 0);
        QCOMPARE(ListeCherche(&l, QStringLiteral("ab")), 1);
        QCOMPARE(ListeCherche(&l, QStringLiteral("*")), 0);
        QCOMPARE(ListeCherche(&l, QStringLiteral("zz")), -1);
        BANC_BOITES_VERIFIE(banc);
    }
    void listeChercheRefus()
    {
        Banc banc;
        QLineEdit t;
        // An empty value is refused without a word, whatever the object.
        QCOMPARE(ListeCherche(&t, QString()), -1);
        QCOMPARE(ListeCherche(&t, QVariant()), -1);
        QVERIFY(banc.boites.vues.isEmpty());
        // The answer is given before the call, since the box comes up and is answered inside it.
        banc.boites.Repond(Plateforme::Reponse::Ok);
        QCOMPARE(ListeCherche(&t, 3), -1);
        QCOMPARE(banc.boites.vues.size(), 1);
        QCOMPARE(banc.boites.vues[0].titre, QStringLiteral("Erreur ListeCherche"));
        QCOMPARE(banc.boites.vues[0].icone, Plateforme::Icone::Critique);
        QCOMPARE(banc.boites.vues[0].texte, QStringLiteral("Je ne peux pas faire de recherche dans un objet QLineEdit !"));
        QListWidget dossiers;
        // The property alone makes the difference: the object is still a QListWidget, which is
        // searched when it does not have it.
        dossiers.setProperty("listeDossiers", true);
        banc.boites.Repond(Plateforme::Reponse::Ok);
        QCOMPARE(ListeCherche(&dossiers, 3), -1);
        // The boxes seen add up over the test, so this second refusal is at index 1.
        QCOMPARE(banc.boites.vues[1].texte,
                 QStringLiteral("Je ne peux pas faire de recherches dans une liste de répertoires !\r\n\r\n"
                                "Utilisez la fonction ListeRépertoiresCherche."));
        BANC_BOITES_VERIFIE(banc);
    }

    // Only the families the system has are asked for, so that no missing one is looked for at each
    // use; with none of them, the list stays as it is for Qt's own fallbacks.
    void famillesPresentes()
    {
        const QString absente = QStringLiteral("Korvani Famille Absente");
        // The missing family is dropped and the others keep their order, which is their order of
        // preference. The machine must have both Liberation families.
        QCOMPARE(FamillesPresentes({absente, QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Mono")}),
                 (QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Mono")}));
        QCOMPARE(FamillesPresentes({absente, absente + QLatin1Char('2')}), (QStringList{absente, absente + QLatin1Char('2')}));
        QVERIFY(FamillesFenetre().contains(QStringLiteral("Liberation Sans")) || FamillesFenetre().contains(QStringLiteral("MS Sans Serif")));
        // A family that several foundries make is known by its name alone.
        for (const QString &f : QFontDatabase::families()) {
            // Qt lists such a family with its foundry in brackets: "Courier [Adobe]" gives i = 7
            // and the name "Courier".
            const qsizetype i = f.indexOf(QStringLiteral(" ["));
            if (i > 0 && f.endsWith(QLatin1Char(']'))) {
                // The missing family makes the check count: if the bare name were not recognised,
                // no family would be present and both names would come back. One such family is
                // enough, and a system without any passes with nothing compared.
                QCOMPARE(FamillesPresentes({absente, f.left(i)}), QStringList{f.left(i)});
                return;
            }
        }
    }
};

QTEST_MAIN(TestFormes)
#include "tst_formes.moc"
