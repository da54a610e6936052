// Remembered positions on a desk of two screens: a window always reopens whole on one of them.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "ui/common/Formes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

using namespace Plateforme;
using namespace Noyau;
using namespace Fenetres;

namespace {
// A large screen on the left, a smaller one on its right, lower down.
const QRect kGauche(0, 0, 1280, 1024), kDroite(1280, 200, 800, 600);

// One entry of the offscreen platform's screen list, as a JSON object. The name goes in unescaped,
// so it must hold no quote or backslash. Equal DPI values and a dpr of 1 keep the scale at one, so
// the rectangles above are the very coordinates the tests compare.
QByteArray Ecran(const char *nom, const QRect &r)
{
    return QByteArray("{\"name\":\"") + nom + "\",\"x\":" + QByteArray::number(r.x()) + ",\"y\":" + QByteArray::number(r.y()) +
           ",\"width\":" + QByteArray::number(r.width()) + ",\"height\":" + QByteArray::number(r.height()) +
           ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}";
}
}

class TestEcrans : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The positions expected below mean nothing on other screens, so a wrong setup fails here,
        // before they are tried.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QList<QRect> zones;
        for (const QScreen *e : QGuiApplication::screens())
            zones << e->availableGeometry();
        // The order of the screens does not matter, but the available area must be the whole
        // rectangle: the limits below are worked out from the full edges.
        QVERIFY(zones.contains(kGauche) && zones.contains(kDroite));
    }

    void ramenee_data()
    {
        QTest::addColumn<QPoint>("gardee");
        QTest::addColumn<bool>("cadre"); // a window with a title bar, never shown yet
        QTest::addColumn<QPoint>("attendue");
        QTest::newRow("sur un écran") << QPoint(100, 100) << false << QPoint(100, 100);
        QTest::newRow("sur l'autre écran") << QPoint(1500, 300) << false << QPoint(1500, 300);
        // The small screen ends at 1280 + 800 = 2080, so a window 300 wide starts at 1780 at most.
        QTest::newRow("dépasse à droite") << QPoint(1900, 300) << false << QPoint(1780, 300);
        // Likewise downwards: 200 + 600 - 200 = 600.
        QTest::newRow("sous le petit écran") << QPoint(1500, 900) << false << QPoint(1500, 600);
        QTest::newRow("au-dessus du petit écran") << QPoint(1500, 50) << false << QPoint(1500, 200);
        // The window spans 1200 to 1500, 80 pixels on the left screen and 220 on the right one,
        // which takes it.
        QTest::newRow("à cheval sur les deux") << QPoint(1200, 300) << false << QPoint(1280, 300);
        QTest::newRow("à gauche et en haut") << QPoint(-500, -400) << false << QPoint(0, 0);
        QTest::newRow("très loin") << QPoint(10000, 10000) << false << QPoint(1780, 600);
        const int titre = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // pos() counts the frame, so the title bar comes off the height along with the window's
        // own 200.
        QTest::newRow("sa barre de titre comptée") << QPoint(100, 900) << true << QPoint(100, 1024 - 200 - titre);
    }
    void ramenee()
    {
        QFETCH(QPoint, gardee);
        QFETCH(bool, cadre);
        QFETCH(QPoint, attendue);
        Banc b;
        // Stored as x, a tab, then y, both in twips.
        ReglageEcrit(QStringLiteral("F_Essai"), QString::number(gardee.x() * TwipsParPixel) + QLatin1Char('\t') +
                                                   QString::number(gardee.y() * TwipsParPixel));
        QWidget w;
        w.setObjectName(QStringLiteral("F_Essai"));
        if (!cadre)
            w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        w.setFixedSize(300, 200);
        FormPositionRestaure(&w);
        QCOMPARE(w.pos(), attendue);
    }

    // Larger than the screen it was on: on one where it shows whole, else its top left corner on the largest.
    void tropGrande_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<QPoint>("attendue");
        // The stored twips are 1600 and 300 pixels, on the small screen. Only the large one holds
        // 900 by 700: x becomes 1280 - 900 = 380, and y stays.
        QTest::newRow("trop grande pour le petit écran") << QSize(900, 700) << QPoint(380, 300);
        // 1400 exceeds both widths, so x is the large screen's left edge; 300 + 700 = 1000 is
        // within 1024, so y stays.
        QTest::newRow("trop grande pour tous") << QSize(1400, 700) << QPoint(0, 300);
    }
    void tropGrande()
    {
        QFETCH(QSize, taille);
        QFETCH(QPoint, attendue);
        Banc b;
        ReglageEcrit(QStringLiteral("F_Essai"), QStringLiteral("24000\t4500"));
        QWidget w;
        w.setObjectName(QStringLiteral("F_Essai"));
        w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        w.setFixedSize(taille);
        FormPositionRestaure(&w);
        QCOMPARE(w.pos(), attendue);
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir dossier;
    QFile f(dossier.filePath(QStringLiteral("ecrans.json")));
    if (!f.open(QIODevice::WriteOnly) ||
        f.write("{\"screens\":[" + Ecran("gauche", kGauche) + ',' + Ecran("droite", kDroite) + "]}") < 0)
        return 1;
    // Closing flushes the file, which is read while the application is being constructed.
    f.close();
    // Named from its own folder: the platform's arguments are cut at each colon, a drive letter's too.
    const QString ici = QDir::currentPath();
    QDir::setCurrent(dossier.path());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=ecrans.json");
    QApplication app(argc, argv);
    // The relative name has served by now.
    QDir::setCurrent(ici);
    TestEcrans t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ecrans.moc"
