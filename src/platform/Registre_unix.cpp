// The settings store off Windows: one INI file per root and key, the Run key as an XDG autostart entry.
#include "Registre.h"
#include "Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
using Plateforme::EstCleDemarrage;
using Utilitaires::Racine;

// The unnamed value of a key (the user with an empty logon name).
QString NomValeur(const QString &nom) { return nom.isEmpty() ? QStringLiteral("(Défaut)") : nom; }

QString FichierDemarrage(const QString &nom)
{
    return Plateforme::FichierCle(Racine::Utilisateur, Utilitaires::CleDemarrage) + QLatin1Char('/') + nom +
           QStringLiteral(".desktop");
}

QString ExecDecode(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
        v = v.mid(1, v.size() - 2);
        QString r;
        for (int i = 0; i < v.size(); ++i) {
            if (v.at(i) == QLatin1Char('\\') && i + 1 < v.size())
                ++i;
            r.append(v.at(i));
        }
        return r;
    }
    return v;
}

QString ExecCode(const QString &v)
{
    QString r = QStringLiteral("\"");
    for (QChar c : v) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            r.append(QLatin1Char('\\'));
        r.append(c);
    }
    return r + QLatin1Char('"');
}
}

namespace Utilitaires {

QString RegistreLit(Racine racine, const QString &cle, const QString &nom)
{
    if (EstCleDemarrage(cle)) {
        QFile f(FichierDemarrage(nom));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        for (const QByteArray &l : f.readAll().split('\n'))
            if (l.startsWith("Exec="))
                return ExecDecode(QString::fromUtf8(l.mid(5)));
        return QString();
    }
    const QString f = Plateforme::FichierCle(racine, cle);
    if (!QFileInfo::exists(f))
        return QString();
    QSettings s(f, QSettings::IniFormat);
    return Plateforme::ValeurLue(s.value(NomValeur(nom)));
}

bool RegistreEcrit(Racine racine, const QString &cle, const QString &nom, const QString &texte)
{
    if (EstCleDemarrage(cle)) {
        const QString f = FichierDemarrage(nom);
        QDir().mkpath(QFileInfo(f).absolutePath());
        const QByteArray entree = "[Desktop Entry]\nType=Application\nName=" + nom.toUtf8() +
                                  "\nExec=" + ExecCode(texte).toUtf8() + "\nX-GNOME-Autostart-enabled=true\n";
        return Plateforme::FichierRemplaceOctets(f, entree);
    }
    const QString f = Plateforme::FichierCle(racine, cle);
    QDir().mkpath(QFileInfo(f).absolutePath());
    QSettings s(f, QSettings::IniFormat);
    s.setValue(NomValeur(nom), texte);
    s.sync();
    return s.status() == QSettings::NoError;
}

void RegistreDetruit(Racine racine, const QString &cle, const QString &nom)
{
    if (EstCleDemarrage(cle)) {
        QFile::remove(FichierDemarrage(nom));
        return;
    }
    const QString f = Plateforme::FichierCle(racine, cle);
    if (QFileInfo::exists(f)) {
        QSettings s(f, QSettings::IniFormat);
        s.remove(NomValeur(nom));
        s.sync();
    }
    // The sub-key of that name, with whatever lies below it.
    const QString sousCle = Plateforme::FichierCle(racine, cle + QLatin1Char('\\') + nom);
    if (nom.isEmpty())
        return;
    QFile::remove(sousCle);
    QDir(sousCle.left(sousCle.size() - 4)).removeRecursively();
}
}

namespace Plateforme {
void RegistreRestesRetire(const QDateTime &avant)
{
    // An entry is rewritten through Remplacement: "$" + its name + "~" + random; other programs' files
    // of that folder are not the program's to remove.
    RestesRetire(FichierCle(Racine::Utilisateur, Utilitaires::CleDemarrage), QStringLiteral("$"), avant,
                 [](const QString &nom) { return !nom.contains(QStringLiteral(".desktop~")); });
}
}
