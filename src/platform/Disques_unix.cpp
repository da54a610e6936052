// The drives of the mailbox dialog on Unix: mounted volumes under one root.
#include "Disques.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

#include <algorithm>

namespace Plateforme {

QString RacineSupposee(const QString &) { return QStringLiteral("/"); }

bool DossierJoignable(const QString &dossier)
{
    const QStorageInfo s(dossier);
    // The folder must itself be a directory and its volume must be valid and ready; one check
    // without the other is not enough.
    return QFileInfo(dossier).isDir() && s.isValid() && s.isReady();
}

QString DisqueNom(const QString &dossier)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(dossier)));
}

bool VolumeSysteme(const QString &racine)
{
    static const QStringList systeme{QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                     QStringLiteral("/run")};
    // The slash added to each entry keeps the match on whole folder names: "/dev/shm" counts as
    // under "/dev", "/development" does not.
    return std::any_of(systeme.begin(), systeme.end(),
                       [&](const QString &s) { return racine == s || racine.startsWith(s + QLatin1Char('/')); });
}

QString DisqueTexte(const QString &racine, const QString &) { return racine; }
}
