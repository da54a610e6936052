// The program's icon in the tray, as the main window makes it: its tooltip follows the messages
// waiting, a click brings the minimized window forward, its menu runs the main window's commands.
// The desktop's side of it (a StatusNotifierWatcher) is tried on a real display in tst_bureau.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "ui/common/Plateau.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/F_Envoyer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <memory>

using namespace Noyau;
using namespace Fenetres;

class TestPlateau : public QObject
{
    Q_OBJECT
    std::unique_ptr<Banc> b;

    QString m_boite;
    void Arrive(const QString &nom, const QByteArray &objet)
    {
        Banc::Ecrit(m_boite + nom, Banc::Message("03.02.99 09:05", objet));
        MessagesRecoit();
    }
    static QMenu *Menu()
    {
        QMenu *m = Fenetres::IconeZone()->contextMenu();
        return m && m->objectName() == QLatin1String("mPlateau") ? m : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        b = std::make_unique<Banc>();
        m_boite = AliceAuBureau(*b);
    }
    void cleanup()
    {
        delete EnvoyerOuvert();
        FMainDecharge();
        b.reset();
    }

    // The program's icon, and the count of the list in the tooltip as messages come and go.
    void infoBulle()
    {
        QSystemTrayIcon *icone = Fenetres::IconeZone();
        QCOMPARE(icone->icon().cacheKey(), FMain()->windowIcon().cacheKey());
        QVERIFY(Menu());
        QCOMPARE(icone->toolTip(), QStringLiteral("Korvani\nAucun message en attente"));
        // Shown only where the desktop has a tray (none offscreen).
        QTest::qWait(20);
        QCOMPARE(icone->isVisible(), QSystemTrayIcon::isSystemTrayAvailable());
        Arrive(QStringLiteral("IAB.000"), "Budget");
        QCOMPARE(icone->toolTip(), QStringLiteral("Korvani\n1 message en attente"));
        Arrive(QStringLiteral("IAB.001"), "Suite");
        Arrive(QStringLiteral("IAB.002"), "Fin");
        QCOMPARE(icone->toolTip(), QStringLiteral("Korvani\n3 messages en attente"));
        // Taken away by another copy of the program meanwhile.
        QVERIFY(QFile::remove(m_boite + QStringLiteral("IAB.001")));
        MessagesRecoit();
        QCOMPARE(icone->toolTip(), QStringLiteral("Korvani\n2 messages en attente"));
        // The list read again whole.
        MessagesCharge();
        QCOMPARE(icone->toolTip(), QStringLiteral("Korvani\n2 messages en attente"));
        // Once the main window is gone, so is its menu: the icon offers none.
        FMainDecharge();
        QCOMPARE(icone->contextMenu(), nullptr);
        QVERIFY(!icone->isVisible());
    }

    // A click, a double click or "Afficher Korvani" bring the minimized window forward; the menu's
    // own key and the middle button do not.
    void devant_data()
    {
        QTest::addColumn<int>("raison"); // -1: "Afficher Korvani"
        QTest::addColumn<bool>("devant");
        QTest::newRow("clic") << int(QSystemTrayIcon::Trigger) << true;
        QTest::newRow("double clic") << int(QSystemTrayIcon::DoubleClick) << true;
        QTest::newRow("Afficher Korvani") << -1 << true;
        QTest::newRow("menu") << int(QSystemTrayIcon::Context) << false;
        QTest::newRow("bouton du milieu") << int(QSystemTrayIcon::MiddleClick) << false;
    }
    void devant()
    {
        QFETCH(int, raison);
        QFETCH(bool, devant);
        FMain()->showMinimized();
        QTRY_VERIFY(FMain()->isMinimized());
        if (raison < 0)
            Menu()->actions().first()->trigger();
        else
            emit Fenetres::IconeZone()->activated(QSystemTrayIcon::ActivationReason(raison));
        if (devant) {
            QTRY_VERIFY(!FMain()->isMinimized() && FMain()->isVisible());
            QTRY_VERIFY(FMain()->isActiveWindow());
        } else {
            QTest::qWait(50);
            QVERIFY(FMain()->isMinimized());
        }
    }

    // "Afficher Korvani" first, then the main window's own commands; one of them run from the tray.
    void menu()
    {
        QStringList textes;
        for (QAction *a : Menu()->actions())
            textes << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(textes, (QStringList{"Afficher Korvani", "-", "&ENVOYER UN MESSAGE", "&Archives", "&Programmation",
                                      "&Paramètres", "&A propos ..."}));
        QCOMPARE(Menu()->defaultAction(), Menu()->actions().first());
        QVERIFY(!EnvoyerOuvert());
        Menu()->actions().at(2)->trigger();
        QVERIFY(EnvoyerOuvert() && EnvoyerOuvert()->isVisible());
    }
};

QTEST_MAIN(TestPlateau)
#include "tst_plateau.moc"
