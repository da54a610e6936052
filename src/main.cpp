// Korvani: mailbox, agenda and scheduler for a small office.
#include "Boites.h"
#include "Demarrage.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvani"));
    Plateforme::FrancaisInstalle();
    QApplication::setQuitOnLastWindowClosed(false);
    if (!Noyau::Main())
        return 0;
    // The start-up benchmark ends the program once the main window is shown.
    if (qEnvironmentVariableIsSet("KORVANI_MESURE_DEMARRAGE"))
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); }); // quit() would ask the windows
    return QApplication::exec();
}
