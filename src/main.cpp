// Korvani: mailbox, agenda and scheduler for a small office.
#include "Demarrage.h"
#include "LigneCommande.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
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
