// Korvani: mailbox, agenda and scheduler for a small office.
#include "Demarrage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvani"));
    // Qt's own buttons and dialogs speak French.
    QTranslator qtFr;
    if (qtFr.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFr);
    QApplication::setQuitOnLastWindowClosed(false);
    if (!Noyau::Main())
        return 0;
    // The start-up benchmark ends the program once the main window is shown.
    if (qEnvironmentVariableIsSet("KORVANI_MESURE_DEMARRAGE"))
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); }); // quit() would ask the windows
    return QApplication::exec();
}
