// A bare Qt Widgets program that shows one window: what Korvani's start-up is measured against. With
// "texte" the window also holds a label, with "menu" a menu bar: the first steps any real window
// takes beyond it (the fonts, Qt's image plugins), shown by bench/demarrage --paliers.
#include "ui/common/MesureDemarrage.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MesureDemarrage mesure(QStringLiteral("fenetre"));
    const QStringList arguments = QCoreApplication::arguments();
    QWidget w;
    w.setObjectName(QStringLiteral("fenetre"));
    w.resize(633, 429);
    if (arguments.contains(QLatin1String("texte")))
        (new QLabel(QStringLiteral("Bonjour"), &w))->move(10, 30);
    if (arguments.contains(QLatin1String("menu")))
        new QMenuBar(&w);
    w.show();
    mesure.BoucleDemarre();
    return QApplication::exec();
}
