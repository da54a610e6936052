// The windows of Korvani's start and nothing of the program: the splash, then the main window's
// design with the fonts the program gives it and five lines in its list. bench/demarrage --paliers
// shows what the design costs by itself, between the bare window and Korvani.
#include "ui/common/MesureDemarrage.h"
#include "ui_F_Init.h"
#include "ui_F_Main.h"

#include <QApplication>
#include <QMainWindow>

namespace {
QFont Police(const char *famille)
{
    QFont f;
    f.setFamilies({QString::fromLatin1(famille)});
    f.setPointSizeF(8.25);
    return f;
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MesureDemarrage mesure(QStringLiteral("F_Main"));
    QWidget accueil;
    Ui::F_Init init;
    init.setupUi(&accueil);
    accueil.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    QFont decor = init.Z->font();
    decor.setFamilies({QStringLiteral("URW Chancery L"), QStringLiteral("Z003")});
    decor.setPointSizeF(21.75);
    init.Z->setFont(decor);
    init.Z->setText(QStringLiteral("Korvani v1.0.0"));
    accueil.show();
    QApplication::processEvents();

    QMainWindow fenetre;
    fenetre.setFont(Police("Liberation Sans"));
    Ui::F_Main ui;
    ui.setupUi(&fenetre);
    ui.lAgenda->setFont(Police("Liberation Mono"));
    ui.lMessage->setFont(Police("Liberation Mono"));
    for (int i = 0; i < 5; ++i)
        ui.lMessage->addItem(QStringLiteral("03.02 09:0%1 AB Objet %1").arg(i));
    ui.lMessage->setCurrentRow(4);
    ui.tObjet->setText(QStringLiteral("Objet 4"));
    ui.tTexte->setPlainText(QStringLiteral("Bonjour"));
    fenetre.show();
    mesure.BoucleDemarre();
    return QApplication::exec();
}
