// A program the scheduler's tests start: ecrit <file> [argument]... appends one line to the file,
// each argument as it reached the program followed by "|".
#include <QCoreApplication>
#include <QFile>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2)
        return 2;
    QByteArray ligne;
    for (const QString &s : a.mid(2))
        ligne += s.toUtf8() + '|';
    QFile f(a.at(1));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return 1;
    return f.write(ligne + '\n') == ligne.size() + 1 ? 0 : 1;
}
