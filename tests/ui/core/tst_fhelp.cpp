// The About box: its shape, its text and colours, how it closes and where it comes back.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "ui/common/BoiteRiche.h"
#include "ui/core/F_Help.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {
// The exact opening of the box's text, with CR LF breaks as Text() returns them. The colour test
// needs the same passage with one character per break, so it converts a copy.
const QString Debut = QStringLiteral("     \r\n\r\n"
                                     "Il permet de : \r\n"
                                     "- utiliser une messagerie sur un réseau local ou entre les utilisateurs d'un ordinateur\r\n"
                                     "- tenir un agenda personnel\r\n"
                                     "- programmer l'exécution de programmes de manière répétitive à des instants précis\r\n"
                                     "\r\n");

// The colour of the characters [debut, debut + longueur), or nothing when they are not uniform.
std::optional<QColor> Couleur(BoiteRiche *t, int debut, int longueur)
{
    // Moves the box's real selection and leaves it on the range, so each caller must set its own
    // range before reading any Sel property.
    t->setSelStart(debut);
    t->setSelLength(longueur);
    return t->SelColor();
}

// Takes the pointer by reference because QPointer turns null when its object is destroyed; that is
// how the unloading is seen.
void Ferme(QPointer<F_Help> &boite)
{
    // A deleteLater() only posts an event. Sending the DeferredDelete events here carries it out
    // at once, without going back to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!boite);
}

enum Geste { Ok, Entree, Echap, Fermeture };
}

// Each test, and each row of fermeture, runs on a bench of its own, made in init() and dropped in
// cleanup().
class TestFHelp : public QObject
{
    Q_OBJECT
    std::unique_ptr<Banc> m_banc;

private slots:
    void init() { m_banc = std::make_unique<Banc>(); }
    void cleanup()
    {
        // Runs after a failed test too, and fermeture ends with a box still open. The boxes must
        // go before the bench does. topLevelWidgets() returns a list by value, so deleting inside
        // the loop doesn't disturb it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<F_Help *>(w))
                delete w;
        BANC_BOITES_VERIFIE(*m_banc);
        m_banc.reset();
    }

    void demarreCommePrevu()
    {
        F_Help *f = Fenetres::AProposMontre();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->objectName(), QStringLiteral("F_Help"));
        QCOMPARE(f->windowTitle(), Noyau::TitreVersion());
        // A tool window without control box, minimize or maximize buttons, of a fixed size.
        QCOMPARE(f->windowType(), Qt::Tool);
        // The mask fails if even one of the four hints is set.
        QVERIFY(!(f->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                      Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(f->size(), QSize(428, 276));
        // Equal minimum and maximum sizes are what keep the user from resizing it.
        QCOMPARE(f->minimumSize(), f->maximumSize());
        QVERIFY(!f->isModal());
        QCOMPARE(f->T()->objectName(), QStringLiteral("T"));
        QCOMPARE(f->T()->geometry(), QRect(0, 0, 425, 241));
        QVERIFY(f->T()->isReadOnly());
        QCOMPARE(f->bOk()->objectName(), QStringLiteral("bOk"));
        QCOMPARE(f->bOk()->text(), QStringLiteral("Ok"));
        QCOMPARE(f->bOk()->geometry(), QRect(176, 248, 89, 25));
        QVERIFY(f->bOk()->isDefault());
        // Shown again, the same box comes forward.
        QCOMPARE(Fenetres::AProposMontre(), f);
    }

    void texte()
    {
        BoiteRiche *t = Fenetres::AProposMontre()->T();
        const QString tout = t->Text();
        QVERIFY2(tout.startsWith(Debut), qPrintable(tout));
        const QString credits = tout.mid(Debut.size());
        QVERIFY(credits.contains(QStringLiteral("l'équipe Korvani")));
        QVERIFY(credits.contains(QStringLiteral("\r\nInternet : contact@example.org et support@example.org\r\n\r\n")));
        QVERIFY(credits.contains(QStringLiteral("utilisateurs pour leurs remarques et leurs suggestions")));
        // Addresses of the reserved example domain only.
        QCOMPARE(tout.count(QLatin1Char('@')), tout.count(QStringLiteral("@example.org")));

        // Nothing shows underlined; only the addresses are blue, everything else is black.
        t->setSelStart(0);
        t->setSelLength(t->Longueur());
        // A mixed selection would give an empty optional, which also differs from false.
        QCOMPARE(t->SelUnderline(), std::optional<bool>(false));
        const QColor noir(0, 0, 0), bleu(0, 0, 255);
        const QString plat = t->toPlainText(); // one character per break, as the box counts
        // replace() changes its string in place, hence the copy. Debut has seven breaks, so
        // finDebut is seven less than its size.
        const int finDebut = int(QString(Debut).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).size());
        QCOMPARE(Couleur(t, 0, finDebut), std::optional<QColor>(noir));
        int bleus = 0;
        int depuis = finDebut;
        for (int i = plat.indexOf(QLatin1Char('@')); i >= 0; i = plat.indexOf(QLatin1Char('@'), i + 1)) {
            const int debut = plat.lastIndexOf(QRegularExpression(QStringLiteral("[\\s(]")), i) + 1;
            const int fin = plat.indexOf(QRegularExpression(QStringLiteral("[\\s)]|$")), i);
            QCOMPARE(Couleur(t, debut, fin - debut), std::optional<QColor>(bleu));
            QCOMPARE(Couleur(t, depuis, debut - depuis), std::optional<QColor>(noir));
            depuis = fin;
            ++bleus;
        }
        // Without this count, a text with no address at all would pass the loop.
        QCOMPARE(bleus, 3);
        QCOMPARE(Couleur(t, depuis, int(plat.size()) - depuis), std::optional<QColor>(noir));
    }

    void fermeture_data()
    {
        QTest::addColumn<int>("geste");
        // The enum travels as int, a type QFETCH already knows.
        QTest::newRow("Ok") << int(Ok);
        QTest::newRow("Entrée") << int(Entree);
        QTest::newRow("Échap") << int(Echap);
        QTest::newRow("close()") << int(Fermeture);
    }
    // Each way out unloads the box and remembers where it stood.
    void fermeture()
    {
        QFETCH(int, geste);
        QPointer<F_Help> f = Fenetres::AProposMontre();
        f->move(60, 45);
        switch (geste) {
        case Ok:
            QTest::mouseClick(f->bOk(), Qt::LeftButton);
            break;
        case Entree:
            // The keys go to the read-only text, not to the button, so they must close the box
            // from there too.
            QTest::keyClick(f->T(), Qt::Key_Return);
            break;
        case Echap:
            QTest::keyClick(f->T(), Qt::Key_Escape);
            break;
        case Fermeture:
            f->close();
            break;
        }
        Ferme(f);
        // Left then top, separated by a tab, at fifteen units per pixel: 60 gives 900 and 45 gives
        // 675.
        QCOMPARE(Noyau::ReglageLit(QStringLiteral("F_Help")), QStringLiteral("900\t675"));
        // The next one opens where this one was.
        QCOMPARE(Fenetres::AProposMontre()->pos(), QPoint(60, 45));
    }
};

QTEST_MAIN(TestFHelp)
#include "tst_fhelp.moc"
