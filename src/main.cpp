// Korvani: mailbox, agenda and scheduler for a small office.
#include "engine/core/LigneCommande.h"
#include "platform/Polices.h"
#include "platform/Systeme.h"
#include "ui/common/BoitesQt.h"
#include "ui/common/MesureDemarrage.h"
#include "ui/common/StyleFormes.h"
#include "ui/core/Lancement.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    Plateforme::LimiteTailleSansSignal();
    // --version and --help answer on the console before any window, setting or guard exists.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<QString> reponse = Noyau::LigneCommandeReponse(arguments)) {
        Plateforme::ConsoleRejoint();
        std::fputs(reponse->toLocal8Bit().constData(), stdout);
        return 0;
    }

    // The fonts' configuration is read meanwhile; the first window waits for it (Fenetres::Main), and
    // so does the application's end, which gives the configuration up, on every way out.
    Plateforme::PolicesPrepare();
    QApplication app(argc, argv);
    struct Attente
    {
        ~Attente() { Plateforme::PolicesAttend(); }
    } attente;
    QApplication::setApplicationName(QStringLiteral("Korvani"));
    // The menu entry the desktop shows for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("korvani"));
    Fenetres::StyleInstalle();
    Fenetres::FrancaisInstalle();
    Plateforme::BoitesInstalle(&Fenetres::BoitesQt());
    Plateforme::BipSonInstalle(&QApplication::beep);
    QApplication::setQuitOnLastWindowClosed(false);
    MesureDemarrage mesure(QStringLiteral("F_Main"));
    if (!Fenetres::Main())
        return 0;
    mesure.BoucleDemarre();
    return QApplication::exec();
}
