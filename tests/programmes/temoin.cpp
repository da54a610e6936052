// A stand-in for a program the tests start (the program Ovalix replaces and starts, Ovalix itself):
// with --version it prints the version written into its own file and ends with that file's exit
// code; otherwise it says how it was started, into the files whose common start KORVANI_TEMOIN names:
// "arguments" (one a line), "echec", "dossier", "verrou" ("absent" when unset), then "version".
// Each trace is written whole under its name, the version last, so that a test waiting for one reads
// those before it whole. The version slot is patched in a copy of this file (Temoin() of the tests).
#include "platform/Ovalix.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

namespace {
// "version;code;" padded; read through volatile so that the compiler keeps it in the file.
volatile const char kFiche[48] = "KORVANI-TEMOIN:v1;0;";

QByteArray Fiche()
{
    QByteArray f;
    for (const volatile char &c : kFiche)
        f.append(c);
    return f.mid(f.indexOf(':') + 1);
}

void Trace(const QString &debut, const char *nom, const QByteArray &octets)
{
    QSaveFile f(debut + QLatin1String(nom));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(octets);
        f.commit();
    }
}

QByteArray Variable(const char *nom, const QByteArray &defaut = QByteArray())
{
    return qEnvironmentVariableIsSet(nom) ? qEnvironmentVariable(nom).toUtf8() : defaut;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QList<QByteArray> fiche = Fiche().split(';');
    const QByteArray version = fiche.value(0);
    const QStringList a = app.arguments().mid(1);
    if (a.value(0) == QLatin1String("--version")) {
        QTextStream(stdout) << "Korvani " << version << '\n';
        return fiche.value(1).toInt();
    }
    const QString debut = qEnvironmentVariable("KORVANI_TEMOIN");
    if (debut.isEmpty())
        return 2;
    QByteArray arguments;
    for (const QString &s : a)
        arguments += s.toUtf8() + '\n';
    Trace(debut, "arguments", arguments);
    Trace(debut, "echec", Variable(Plateforme::kOvalixEchec));
    Trace(debut, "dossier", Variable(Plateforme::kOvalixDossier));
    Trace(debut, "verrou", Variable(Plateforme::kOvalixVerrou, "absent"));
    Trace(debut, "version", version + '\n');
    return 0;
}
