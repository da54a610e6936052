#include "Registre.h"
#include "Systeme.h"
#include "Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
using Utilitaires::Racine;

bool EstCleDemarrage(const QString &cle)
{
    return cle.compare(Utilitaires::CleDemarrage, Qt::CaseInsensitive) == 0;
}

// The unnamed value of a key (the user with an empty logon name).
QString NomValeur(const QString &nom) { return nom.isEmpty() ? QStringLiteral("(Défaut)") : nom; }

#ifdef Q_OS_WIN
QString CheminNatif(Racine racine, const QString &cle)
{
    return (racine == Racine::Machine ? QStringLiteral("HKEY_LOCAL_MACHINE\\") : QStringLiteral("HKEY_CURRENT_USER\\")) + cle;
}
#else
QString FichierDemarrage(const QString &nom)
{
    return Plateforme::FichierCle(Racine::Utilisateur, Utilitaires::CleDemarrage) + QLatin1Char('/') + nom + QStringLiteral(".desktop");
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
#endif
}

namespace Plateforme {
QString RacineDossier(Racine racine)
{
    if (racine == Racine::Machine)
        return QDir::cleanPath(DossierProgrammeSysteme());
    QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(xdg);
}

QString FichierCle(Racine racine, const QString &cle)
{
    if (EstCleDemarrage(cle))
        return RacineDossier(Racine::Utilisateur) + QStringLiteral("/autostart");
    QString rel = cle;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    if (rel.startsWith(QStringLiteral("Software/"), Qt::CaseInsensitive))
        rel = rel.mid(9);
    // A key path never climbs out of its root.
    QStringList parties;
    for (const QString &p : rel.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (p != QLatin1String(".") && p != QLatin1String(".."))
            parties << p;
    return RacineDossier(racine) + QLatin1Char('/') + parties.join(QLatin1Char('/')) + QStringLiteral(".ini");
}
}

namespace Utilitaires {

QString RegistreLit(Racine racine, const QString &cle, const QString &nom)
{
#ifdef Q_OS_WIN
    QSettings s(CheminNatif(racine, cle), QSettings::NativeFormat);
    const QVariant v = s.value(nom.isEmpty() ? QStringLiteral(".") : nom);
#else
    if (EstCleDemarrage(cle)) {
        Q_UNUSED(racine);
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
    const QVariant v = s.value(NomValeur(nom));
#endif
    if (!v.isValid())
        return QString();
    if (v.typeId() != QMetaType::QString)
        return TexteValeurNonTexte;
    return v.toString();
}

long RegistreEcrit(Racine racine, const QString &cle, const QString &nom, const QString &texte)
{
#ifdef Q_OS_WIN
    QSettings s(CheminNatif(racine, cle), QSettings::NativeFormat);
    s.setValue(nom.isEmpty() ? QStringLiteral(".") : nom, texte);
#else
    if (EstCleDemarrage(cle)) {
        Q_UNUSED(racine);
        const QString f = FichierDemarrage(nom);
        QDir().mkpath(QFileInfo(f).absolutePath());
        const QByteArray entree = "[Desktop Entry]\nType=Application\nName=" + nom.toUtf8() + "\nExec=" +
                                  ExecCode(texte).toUtf8() + "\nX-GNOME-Autostart-enabled=true\n";
        return Plateforme::FichierRemplaceOctets(f, entree) ? 0 : 5;
    }
    const QString f = Plateforme::FichierCle(racine, cle);
    QDir().mkpath(QFileInfo(f).absolutePath());
    QSettings s(f, QSettings::IniFormat);
    s.setValue(NomValeur(nom), texte);
#endif
    s.sync();
    return s.status() == QSettings::NoError ? 0 : 5; // 5: access denied
}

void RegistreDetruit(Racine racine, const QString &cle, const QString &nom)
{
#ifdef Q_OS_WIN
    QSettings s(CheminNatif(racine, cle), QSettings::NativeFormat);
    s.remove(nom);
#else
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
#endif
}
}
