// The settings store on Windows: the registry itself, through QSettings' native format; the machine's
// values kept for the user himself where HKEY_LOCAL_MACHINE is refused to him.
#include "Registre.h"

#include <QSettings>

#include <optional>

#include <windows.h>

namespace {
using Plateforme::Racine;

// A key: one of the two roots and the path below it.
struct Lieu
{
    HKEY racine;
    QString chemin;
};

// KORVANI_REGISTRE, a key under HKEY_CURRENT_USER, stands for both roots (its sub-keys HKCU and HKLM):
// the tests' own settings, which the copies of the program they start read too, as
// KORVANI_DOSSIER_PROGRAMME gives them their program folder.
Lieu LieuDe(Racine racine, const QString &cle)
{
    const QString essai = qEnvironmentVariable("KORVANI_REGISTRE");
    if (!essai.isEmpty())
        return {HKEY_CURRENT_USER,
                essai + (racine == Racine::Machine ? QStringLiteral("\\HKLM\\") : QStringLiteral("\\HKCU\\")) + cle};
    return {racine == Racine::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, cle};
}

// Where the user keeps his own copy of a machine-wide key, below HKEY_CURRENT_USER. A user who is not
// elevated may not write HKEY_LOCAL_MACHINE, and Windows virtualizes the registry only for older
// 32-bit programs, never for a 64-bit one: for those it sends a write refused in HKLM\Software to
// the user's classes hive (HKEY_USERS\<SID>_Classes, which is HKCU\Software\Classes) under
// VirtualStore\MACHINE\SOFTWARE, and reads a value there before the machine's. This program does the
// same by hand, in that same place. The Run key is the exception: Windows starts at logon what HKLM's
// and HKCU's own Run keys name, never a virtual copy, so its fallback is HKCU's Run key.
std::optional<QString> CleCopie(const QString &cle)
{
    if (Plateforme::EstCleDemarrage(cle))
        return cle;
    const QString logiciel = QStringLiteral("Software\\");
    if (!cle.startsWith(logiciel, Qt::CaseInsensitive))
        return std::nullopt;
    return QStringLiteral("Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\") + cle.mid(logiciel.size());
}

QString CheminQt(const Lieu &lieu)
{
    return (lieu.racine == HKEY_LOCAL_MACHINE ? QStringLiteral("HKEY_LOCAL_MACHINE\\") : QStringLiteral("HKEY_CURRENT_USER\\")) +
           lieu.chemin;
}

// QSettings' name of a key's unnamed value (a user with an empty logon name).
QString NomQt(const QString &nom) { return nom.isEmpty() ? QStringLiteral(".") : nom; }

const wchar_t *Large(const QString &texte) { return reinterpret_cast<const wchar_t *>(texte.utf16()); }

// QSettings opens a key to read it as it opens one to write, making it when it is missing: a read or
// a delete looks first whether the key is there, and makes none.
bool Existe(const Lieu &lieu)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(lieu.racine, Large(lieu.chemin), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

// The value's text; nullopt when the key or the value is missing.
std::optional<QString> Lu(const Lieu &lieu, const QString &nom)
{
    if (!Existe(lieu))
        return std::nullopt;
    QSettings s(CheminQt(lieu), QSettings::NativeFormat);
    const QVariant v = s.value(NomQt(nom));
    if (!v.isValid())
        return std::nullopt;
    return Plateforme::ValeurLue(v);
}

bool Ecrit(const Lieu &lieu, const QString &nom, const QString &texte)
{
    QSettings s(CheminQt(lieu), QSettings::NativeFormat);
    s.setValue(NomQt(nom), texte);
    s.sync();
    return s.status() == QSettings::NoError;
}

// The value and the sub-key of that name; what the user may not delete stays.
void Retire(const Lieu &lieu, const QString &nom)
{
    if (!Existe(lieu))
        return;
    QSettings s(CheminQt(lieu), QSettings::NativeFormat);
    s.remove(NomQt(nom));
}

enum class Acces { Permis, Refuse, Echec };

// Whether the key can be made or opened to be written, as QSettings opens it: HKEY_LOCAL_MACHINE
// refuses a user who is not elevated (ERROR_ACCESS_DENIED); any other failure is not his rights'.
Acces AccesEcriture(const Lieu &lieu)
{
    HKEY h = nullptr;
    const LSTATUS r = RegCreateKeyExW(lieu.racine, Large(lieu.chemin), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                      nullptr, &h, nullptr);
    if (r == ERROR_SUCCESS) {
        RegCloseKey(h);
        return Acces::Permis;
    }
    return r == ERROR_ACCESS_DENIED ? Acces::Refuse : Acces::Echec;
}

std::optional<Lieu> Copie(Racine racine, const QString &cle)
{
    if (racine != Racine::Machine)
        return std::nullopt;
    const std::optional<QString> copie = CleCopie(cle);
    if (!copie)
        return std::nullopt;
    return LieuDe(Racine::Utilisateur, *copie);
}
}

namespace Plateforme {

QString RegistreLit(Racine racine, const QString &cle, const QString &nom)
{
    if (const std::optional<Lieu> copie = Copie(racine, cle))
        if (const std::optional<QString> v = Lu(*copie, nom))
            return *v;
    return Lu(LieuDe(racine, cle), nom).value_or(QString());
}

bool RegistreEcrit(Racine racine, const QString &cle, const QString &nom, const QString &texte)
{
    const Lieu lieu = LieuDe(racine, cle);
    const std::optional<Lieu> copie = Copie(racine, cle);
    if (!copie)
        return Ecrit(lieu, nom, texte);
    switch (AccesEcriture(lieu)) {
    case Acces::Permis:
        if (!Ecrit(lieu, nom, texte))
            return false;
        // The machine's value is the one now: a copy kept while it was refused would hide it, and a
        // start-up entry in both Run keys would start the program twice.
        Retire(*copie, nom);
        return true;
    case Acces::Refuse: return Ecrit(*copie, nom, texte);
    case Acces::Echec: break;
    }
    return false;
}

void RegistreDetruit(Racine racine, const QString &cle, const QString &nom)
{
    Retire(LieuDe(racine, cle), nom);
    if (const std::optional<Lieu> copie = Copie(racine, cle))
        Retire(*copie, nom);
}
}

namespace Plateforme {
void RegistreRestesRetire(const QDateTime &) {}
}
