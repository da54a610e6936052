// The formatting toolbar of the compose window: what each button does to the selection, and how the
// buttons follow the selection, mixed states included.
#include "Banc.h"
#include "Fenetres.h"
#include "Outils.h"
#include "ui/common/BoiteRiche.h"
#include "ui/mailbox/F_Envoyer.h"

#include <QAction>
#include <QActionGroup>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>


using namespace Fenetres;

namespace {
// Builds the text and its selection in the box.
using Preparation = std::function<void(BoiteRiche *)>;

// "abcdef" with a format on [debut, debut + longueur), then the selection given.
Preparation Texte(std::function<void(BoiteRiche *)> format, int debut, int longueur, int selDebut, int selLongueur,
                  const QString &texte = QStringLiteral("abcdef"))
{
    // Everything is captured by copy because the row is built in a _data function and the
    // preparation runs later, when the parameters of this call are gone.
    return [=](BoiteRiche *t) {
        t->setText(texte);
        // The format works on the selection, so its range is selected first. The selection the
        // test wants replaces it afterwards.
        t->setSelStart(debut);
        t->setSelLength(longueur);
        // Passing nullptr gives an empty std::function, which would throw if called: the text then
        // stays plain.
        if (format)
            format(t);
        // The buttons follow the caret at selDebut first, then the selection.
        t->setSelStart(selDebut);
        t->setSelLength(selLongueur);
    };
}
// Makes a format to hand to Texte. The three components are copied into it, as it is used after
// this call has returned.
std::function<void(BoiteRiche *)> Couleur(int r, int v, int b)
{
    return [=](BoiteRiche *t) { t->setSelColor(QColor(r, v, b)); };
}

// The buttons that can stay pressed; "^" and "v" are left out because they are not checkable.
// Etats writes the states in this order, so the expected strings of the tests must follow it.
const QStringList kCoches = {QStringLiteral("G"), QStringLiteral("I"), QStringLiteral("S"), QStringLiteral("RV"),
                             QStringLiteral("VV"), QStringLiteral("BV"), QStringLiteral("JC"), QStringLiteral("JD")};

// "G=1 I=0 ... JD=?" : 1 pressed, 0 released, ? mixed.
QString Etats(const F_Envoyer *f)
{
    QStringList r;
    // Mixte is asked first because a mixed button still holds 0 or 1 underneath, and Valeur alone
    // would pass for a uniform state.
    for (const QString &cle : kCoches)
        r << cle + QLatin1Char('=') + (f->Mixte(cle) ? QStringLiteral("?") : QString::number(f->Valeur(cle)));
    return r.join(QLatin1Char(' '));
}

// Writes the format of the selection as one string, so that a row can compare it whole. A property
// that differs within the selection comes back as an empty optional and is written "?".
QString Decrit(const BoiteRiche *t)
{
    auto b = [](std::optional<bool> v) { return v ? QString::number(int(*v)) : QStringLiteral("?"); };
    const std::optional<QColor> c = t->SelColor();
    const std::optional<double> taille = t->SelFontSize();
    const std::optional<Rtf::Alignement> a = t->SelAlignment();
    // The arg() that fills several markers at once takes only strings, hence the conversions.
    // QString::number keeps six significant digits, so a size reached by multiplying still reads
    // 14.4. Alignment is the number of the enum: 0 by default, 1 for right, 2 for centred.
    return QStringLiteral("gras=%1 italique=%2 souligné=%3 couleur=%4 taille=%5 alignement=%6")
        .arg(b(t->SelBold()), b(t->SelItalic()), b(t->SelUnderline()),
             c ? QStringLiteral("%1,%2,%3").arg(c->red()).arg(c->green()).arg(c->blue()) : QStringLiteral("?"),
             taille ? QString::number(*taille) : QStringLiteral("?"), a ? QString::number(int(*a)) : QStringLiteral("?"));
}

// The text as typed, with no format. Also the result expected when the clicks of a row cancel what
// its preparation did.
const QString kSimple = QStringLiteral("gras=0 italique=0 souligné=0 couleur=0,0,0 taille=10 alignement=0");
}

// Lets QTest carry a std::function as a data column for addColumn and QFETCH. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Preparation)

class TstOutils : public QObject
{
    Q_OBJECT
    std::unique_ptr<Banc> m_banc;
    // Usable from init to cleanup only: each test and each data row gets the window again.
    F_Envoyer *f = nullptr;

private Q_SLOTS:
    // The wait matters to the tests that follow: visibility, the places of the buttons and the
    // keyboard focus can be checked only once the window is really on screen.
    void init()
    {
        m_banc = std::make_unique<Banc>();
        f = EnvoyerMontre();
        QVERIFY(QTest::qWaitForWindowExposed(f));
    }
    // Closing may only schedule a deletion. Sending the DeferredDelete events carries it out at
    // once, before the Banc goes and before the next init asks for a window.
    void cleanup()
    {
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_banc.reset();
    }

    void boutons()
    {
        struct Attendu
        {
            const char *cle, *description, *infobulle;
            bool coche;
        };
        const Attendu attendus[] = {
            {"G", "Gras", "Caractères gras (Ctrl+B)", true},
            {"I", "Italique", "Caractères italiques (Ctrl+I)", true},
            {"S", "Souligné", "Caractères soulignés (Ctrl+U)", true},
            {"^", "Plus grand", "Caractères plus grands", false},
            {"v", "Normal", "Caractères de taille normale", false},
            {"RV", "Rouge", "Caractères en rouge", true},
            {"VV", "Vert", "Caractères en vert", true},
            {"BV", "Bleu", "Caractères en bleu", true},
            {"JC", "Centré", "Centré", true},
            {"JD", "Droite", "Justifié à droite", true},
        };
        const QList<QAction *> actions = Controle<QToolBar>(f, QStringLiteral("bOutils"))->actions();
        QCOMPARE(actions.size(), 10);
        int gauche = -1;
        for (int i = 0; i < 10; ++i) {
            QAction *a = actions.at(i);
            QCOMPARE(a->objectName(), QString::fromUtf8(attendus[i].cle));
            QCOMPARE(a->statusTip(), QString::fromUtf8(attendus[i].description));
            QCOMPARE(a->toolTip(), QString::fromUtf8(attendus[i].infobulle));
            QCOMPARE(a->isCheckable(), attendus[i].coche);
            QVERIFY2(!a->icon().pixmap(16).isNull(), attendus[i].cle);
            auto *b = qobject_cast<QToolButton *>(Controle<QToolBar>(f, QStringLiteral("bOutils"))->widgetForAction(a));
            QVERIFY(b);
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
            // Left to right, every one inside the toolbar's own width.
            QVERIFY(b->isVisible());
            QVERIFY(b->x() > gauche);
            QVERIFY2(b->geometry().right() < Controle<QToolBar>(f, QStringLiteral("bOutils"))->width(), attendus[i].cle);
            gauche = b->x();
        }
        QCOMPARE(Controle<QToolBar>(f, QStringLiteral("bOutils"))->geometry(), QRect(232, 44, 241, 27));
        // Centred and right make one group where one at most is pressed, and neither may be.
        const QActionGroup *alignement = f->Bouton(QStringLiteral("JC"))->actionGroup();
        QVERIFY(alignement);
        QCOMPARE(alignement->actions(), (QList<QAction *>{f->Bouton(QStringLiteral("JC")), f->Bouton(QStringLiteral("JD"))}));
        QCOMPARE(alignement->exclusionPolicy(), QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }

    void clic_data()
    {
        QTest::addColumn<Preparation>("preparation");
        QTest::addColumn<QStringList>("cles");
        QTest::addColumn<QString>("format");  // of the selection afterwards
        QTest::addColumn<QString>("boutons"); // afterwards

        auto gras = [](BoiteRiche *t) { t->setSelBold(true); };
        // A mixed button keeps the value it had: here released (the caret rested at the start, not bold).
        QTest::newRow("G sur partiellement gras") << Texte(gras, 3, 3, 0, 6) << QStringList{"G"}
            << "gras=1 italique=0 souligné=0 couleur=0,0,0 taille=10 alignement=0"
            << "G=1 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        // Here pressed (the caret rested at the start, bold): the click releases it.
        QTest::newRow("G partiellement gras relâché") << Texte(gras, 0, 3, 0, 6) << QStringList{"G"} << kSimple
            << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("G relâché") << Texte(gras, 0, 6, 0, 6) << QStringList{"G"} << kSimple
                                   << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("I") << Texte(nullptr, 0, 0, 1, 2) << QStringList{"I"}
                           << "gras=0 italique=1 souligné=0 couleur=0,0,0 taille=10 alignement=0"
                           << "G=0 I=1 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("S deux fois") << Texte(nullptr, 0, 0, 1, 2) << QStringList{"S", "S"} << kSimple
                                     << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("rouge exact devient noir") << Texte(Couleur(208, 0, 0), 0, 6, 0, 6) << QStringList{"RV"}
                                                  << kSimple << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("rouge foncé devient rouge")
            << Texte(Couleur(128, 0, 0), 0, 6, 0, 6) << QStringList{"RV"}
            << "gras=0 italique=0 souligné=0 couleur=208,0,0 taille=10 alignement=0"
            << "G=0 I=0 S=0 RV=1 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("presque rouge devient rouge")
            << Texte(Couleur(208, 0, 1), 0, 6, 0, 6) << QStringList{"RV"}
            << "gras=0 italique=0 souligné=0 couleur=208,0,0 taille=10 alignement=0"
            << "G=0 I=0 S=0 RV=1 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("vert sur rouge") << Texte(Couleur(208, 0, 0), 0, 6, 0, 6) << QStringList{"VV"}
                                        << "gras=0 italique=0 souligné=0 couleur=0,208,0 taille=10 alignement=0"
                                        << "G=0 I=0 S=0 RV=0 VV=1 BV=0 JC=0 JD=0";
        QTest::newRow("bleu sur couleurs mêlées") << Texte(Couleur(0, 208, 0), 0, 2, 0, 6) << QStringList{"BV"}
                                                  << "gras=0 italique=0 souligné=0 couleur=0,0,208 taille=10 alignement=0"
                                                  << "G=0 I=0 S=0 RV=0 VV=0 BV=1 JC=0 JD=0";
        QTest::newRow("plus grand deux fois") << Texte(nullptr, 0, 0, 0, 6) << QStringList{"^", "^"}
                                              << "gras=0 italique=0 souligné=0 couleur=0,0,0 taille=14.4 alignement=0"
                                              << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("plus grand sur tailles mêlées")
            << Texte([](BoiteRiche *t) { t->setSelFontSize(12); }, 0, 1, 0, 6) << QStringList{"^"}
            << "gras=0 italique=0 souligné=0 couleur=0,0,0 taille=14.4 alignement=0"
            << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("normal") << Texte([](BoiteRiche *t) { t->setSelFontSize(20); }, 2, 3, 0, 6)
                                << QStringList{"^", "v"} << kSimple << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("JC quand JD est pressé")
            << Texte([](BoiteRiche *t) { t->setSelAlignment(Rtf::Alignement::Droite); }, 0, 6, 0, 6) << QStringList{"JC"}
            << "gras=0 italique=0 souligné=0 couleur=0,0,0 taille=10 alignement=2"
            << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=1 JD=0";
        QTest::newRow("JC pressé relâché") << Texte([](BoiteRiche *t) { t->setSelAlignment(Rtf::Alignement::Centre); }, 0, 6, 0, 6)
                                           << QStringList{"JC"} << kSimple << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("JD quand JC est pressé")
            << Texte([](BoiteRiche *t) { t->setSelAlignment(Rtf::Alignement::Centre); }, 0, 6, 0, 6) << QStringList{"JD"}
            << "gras=0 italique=0 souligné=0 couleur=0,0,0 taille=10 alignement=1"
            << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=1";
        QTest::newRow("JD sur alignements mêlés")
            << Texte([](BoiteRiche *t) { t->setSelAlignment(Rtf::Alignement::Centre); }, 0, 1, 0, 9, QStringLiteral("abc\ndef\nghi"))
            << QStringList{"JD"} << "gras=0 italique=0 souligné=0 couleur=0,0,0 taille=10 alignement=1"
            << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=1";
    }
    void clic()
    {
        QFETCH(Preparation, preparation);
        QFETCH(QStringList, cles);
        QFETCH(QString, format);
        QFETCH(QString, boutons);
        BoiteRiche *t = Controle<BoiteRiche>(f, QStringLiteral("tTexte"));
        preparation(t);
        const int debut = t->SelStart(), longueur = t->SelLength();
        for (const QString &cle : cles)
            OutilClique(f, cle);
        QCOMPARE(t->SelStart(), debut);
        QCOMPARE(t->SelLength(), longueur);
        QCOMPARE(Decrit(t), format);
        QCOMPARE(Etats(f), boutons);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t));
    }

    void suit_data()
    {
        QTest::addColumn<Preparation>("preparation");
        QTest::addColumn<QString>("boutons");
        QTest::newRow("simple") << Texte(nullptr, 0, 0, 0, 6) << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("rougeâtre") << Texte(Couleur(100, 50, 50), 0, 6, 0, 6) << "G=0 I=0 S=0 RV=1 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("gris") << Texte(Couleur(50, 50, 50), 0, 6, 0, 6) << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("verdâtre") << Texte(Couleur(50, 100, 50), 0, 6, 0, 6) << "G=0 I=0 S=0 RV=0 VV=1 BV=0 JC=0 JD=0";
        QTest::newRow("bleuâtre") << Texte(Couleur(50, 50, 51), 0, 6, 0, 6) << "G=0 I=0 S=0 RV=0 VV=0 BV=1 JC=0 JD=0";
        QTest::newRow("jaune, sans plus grand") << Texte(Couleur(200, 200, 0), 0, 6, 0, 6)
                                                << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("couleurs mêlées") << Texte(Couleur(208, 0, 0), 0, 3, 0, 6) << "G=0 I=0 S=0 RV=? VV=? BV=? JC=0 JD=0";
        QTest::newRow("caret dans le rouge") << Texte(Couleur(208, 0, 0), 0, 3, 2, 0)
                                             << "G=0 I=0 S=0 RV=1 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("gras mêlé") << Texte([](BoiteRiche *t) { t->setSelBold(true); }, 2, 2, 0, 6)
                                   << "G=? I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("tout mis en valeur")
            << Texte([](BoiteRiche *t) { t->setSelBold(true); t->setSelItalic(true); t->setSelUnderline(true); }, 0, 6, 0, 6)
            << "G=1 I=1 S=1 RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("italique et souligné mêlés")
            << Texte([](BoiteRiche *t) { t->setSelItalic(true); t->setSelUnderline(true); }, 5, 1, 0, 6)
            << "G=0 I=? S=? RV=0 VV=0 BV=0 JC=0 JD=0";
        QTest::newRow("centré") << Texte([](BoiteRiche *t) { t->setSelAlignment(Rtf::Alignement::Centre); }, 0, 6, 0, 6)
                                << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=1 JD=0";
        QTest::newRow("à droite") << Texte([](BoiteRiche *t) { t->setSelAlignment(Rtf::Alignement::Droite); }, 0, 6, 0, 6)
                                  << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=0 JD=1";
        QTest::newRow("alignements mêlés")
            << Texte([](BoiteRiche *t) { t->setSelAlignment(Rtf::Alignement::Droite); }, 0, 1, 0, 9, QStringLiteral("abc\ndef\nghi"))
            << "G=0 I=0 S=0 RV=0 VV=0 BV=0 JC=? JD=?";
    }
    void suit()
    {
        QFETCH(Preparation, preparation);
        QFETCH(QString, boutons);
        preparation(Controle<BoiteRiche>(f, QStringLiteral("tTexte")));
        QCOMPARE(Etats(f), boutons);
    }

    // Each of the ten buttons has its picture, drawn at build time, at both sizes.
    void images()
    {
        const QList<QAction *> actions = Controle<QToolBar>(f, QStringLiteral("bOutils"))->actions();
        QCOMPARE(actions.size(), int(F_Envoyer::kNombreOutils));
        for (QAction *a : actions) {
            for (int cote : {16, 32}) {
                const QImage image = a->icon().pixmap(cote).toImage().convertToFormat(QImage::Format_ARGB32);
                QCOMPARE(image.size(), QSize(cote, cote));
                int encre = 0;
                for (int y = 0; y < cote; ++y)
                    for (int x = 0; x < cote; ++x)
                        encre += qAlpha(image.pixel(x, y)) > 128;
                QVERIFY2(encre > cote, qPrintable(a->objectName()));
            }
        }
    }

    // A mixed button looks undetermined and comes back to its plain look with a uniform selection.
    void mixteDessine()
    {
        BoiteRiche *t = Controle<BoiteRiche>(f, QStringLiteral("tTexte"));
        QAction *g = f->Bouton(QStringLiteral("G"));
        const QImage normale = g->icon().pixmap(16).toImage();
        Texte([](BoiteRiche *b) { b->setSelBold(true); }, 0, 2, 0, 6)(t);
        QVERIFY(f->Mixte(QStringLiteral("G")));
        QVERIFY(Controle<QToolBar>(f, QStringLiteral("bOutils"))->widgetForAction(g)->property("mixte").toBool());
        QVERIFY(g->icon().pixmap(16).toImage() != normale);
        t->setSelStart(1);
        QVERIFY(!f->Mixte(QStringLiteral("G")));
        QCOMPARE(f->Valeur(QStringLiteral("G")), 1);
        QCOMPARE(g->icon().pixmap(16).toImage(), normale);
    }
};

QTEST_MAIN(TstOutils)
#include "tst_outils.moc"
