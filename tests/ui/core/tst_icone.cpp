// The program's icon is the picture the package installs: the white envelope on the program's blue.
#include "Banc.h"
#include "ui/core/F_Main.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTest>

class TestIcone : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Fenetres::FMainDecharge(); }

    void dessin_data()
    {
        QTest::addColumn<int>("cote");
        QTest::newRow("16") << 16;
        QTest::newRow("32") << 32;
        QTest::newRow("64") << 64;
    }
    void dessin()
    {
        QFETCH(int, cote);
        Banc b;
        F_Main *f = Fenetres::FMain();
        const QImage image = f->windowIcon().pixmap(cote, cote).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(cote, cote));
        const QColor bleu(0x1f, 0x3a, 0x5f);
        // The blue field on the left, the letter in the lower middle, the rounded corner left clear.
        QCOMPARE(image.pixelColor(cote / 10, cote / 2), bleu);
        QCOMPARE(image.pixelColor(cote / 2, cote * 2 / 3), QColor(Qt::white));
        QVERIFY(image.pixelColor(0, 0).alpha() < 64);
        QVERIFY(!QGuiApplication::windowIcon().isNull());
    }
};

QTEST_MAIN(TestIcone)
#include "tst_icone.moc"
