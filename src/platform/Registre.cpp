// The settings store: where each root and key lives off Windows, the same on every system.
#include "Registre.h"
#include "Systeme.h"

#include <QDir>
#include <QVariant>

namespace Plateforme {
using Plateforme::Racine;

bool EstCleDemarrage(const QString &cle)
{
    return cle.compare(Plateforme::CleDemarrage, Qt::CaseInsensitive) == 0;
}

QString ValeurLue(const QVariant &v)
{
    if (!v.isValid())
        return QString();
    // QSettings reads an INI value holding an unquoted comma as a string list, so it ends here
    // too.
    if (v.typeId() != QMetaType::QString)
        return Plateforme::TexteValeurNonTexte;
    return v.toString();
}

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
    // Compared before the separators are changed, since CleDemarrage is spelled with backslashes;
    // `racine` is ignored for this key, and the result is a folder, not a file.
    if (EstCleDemarrage(cle))
        return RacineDossier(Racine::Utilisateur) + QStringLiteral("/autostart");
    QString rel = cle;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    // Leading slashes are gone by now, so the prefix is found at the start; 9 is its length, slash
    // included.
    if (rel.startsWith(QStringLiteral("Software/"), Qt::CaseInsensitive))
        rel = rel.mid(9);
    // A key path never climbs out of its root.
    QStringList parties;
    // Dots are dropped, not resolved: Software\A\..\B gives A/B.ini.
    for (const QString &p : rel.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (p != QLatin1String(".") && p != QLatin1String(".."))
            parties << p;
    // RegistreDetruit cuts these last four characters to find the folder of the sub-keys.
    return RacineDossier(racine) + QLatin1Char('/') + parties.join(QLatin1Char('/')) + QStringLiteral(".ini");
}
}
