// The settings store on Windows: the registry itself, through QSettings' native format.
#include "Registre.h"

#include <QSettings>

namespace {
using Plateforme::Racine;

// KORVANI_REGISTRE, a key under HKEY_CURRENT_USER, stands for both roots (its sub-keys HKCU and HKLM):
// the tests' own settings, which the copies of the program they start read too, as
// KORVANI_DOSSIER_PROGRAMME gives them their program folder.
QString CheminNatif(Racine racine, const QString &cle)
{
    const QString essai = qEnvironmentVariable("KORVANI_REGISTRE");
    if (!essai.isEmpty())
        return QStringLiteral("HKEY_CURRENT_USER\\") + essai + (racine == Racine::Machine ? QStringLiteral("\\HKLM\\") : QStringLiteral("\\HKCU\\")) + cle;
    return (racine == Racine::Machine ? QStringLiteral("HKEY_LOCAL_MACHINE\\") : QStringLiteral("HKEY_CURRENT_USER\\")) + cle;
}
}

namespace Plateforme {

QString RegistreLit(Racine racine, const QString &cle, const QString &nom)
{
    QSettings s(CheminNatif(racine, cle), QSettings::NativeFormat);
    return Plateforme::ValeurLue(s.value(nom.isEmpty() ? QStringLiteral(".") : nom));
}

bool RegistreEcrit(Racine racine, const QString &cle, const QString &nom, const QString &texte)
{
    QSettings s(CheminNatif(racine, cle), QSettings::NativeFormat);
    s.setValue(nom.isEmpty() ? QStringLiteral(".") : nom, texte);
    s.sync();
    return s.status() == QSettings::NoError;
}

void RegistreDetruit(Racine racine, const QString &cle, const QString &nom)
{
    QSettings s(CheminNatif(racine, cle), QSettings::NativeFormat);
    s.remove(nom);
}
}

namespace Plateforme {
void RegistreRestesRetire(const QDateTime &) {}
}
