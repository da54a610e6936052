// A bare Qt Widgets program that shows one window: what Korvani's start-up is measured against.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(633, 429);
    w.show();
    if (qEnvironmentVariableIsSet("KORVANI_MESURE_DEMARRAGE"))
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); }); // quit() would ask the windows
    return QApplication::exec();
}
