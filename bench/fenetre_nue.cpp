// A bare Qt Widgets program that shows one window: what Korvani's start-up is measured against.
#include "MesureDemarrage.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MesureDemarrage mesure(QStringLiteral("fenetre"));
    QWidget w;
    w.setObjectName(QStringLiteral("fenetre"));
    w.resize(633, 429);
    w.show();
    mesure.BoucleDemarre();
    return QApplication::exec();
}
