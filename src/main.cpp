// Korvani: mailbox, agenda and scheduler for a small office.
#include "BoitesQt.h"
#include "Lancement.h"
#include "LigneCommande.h"
#include "Systeme.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    // --version and --help answer on the console before any window, setting or guard exists.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<QString> reponse = Noyau::LigneCommandeReponse(arguments)) {
        std::fputs(reponse->toLocal8Bit().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvani"));
    // The menu entry the desktop shows for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("korvani"));
    Plateforme::FrancaisInstalle();
    Plateforme::BoitesInstalle(&Plateforme::BoitesQt());
    Plateforme::BipSonInstalle(&QApplication::beep);
    QApplication::setQuitOnLastWindowClosed(false);
    if (!Noyau::Main())
        return 0;
    // The start-up benchmark ends the program once the main window is shown.
    if (qEnvironmentVariableIsSet("KORVANI_MESURE_DEMARRAGE"))
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); }); // quit() would ask the windows
    return QApplication::exec();
}
