// The drives of the mailbox dialog on Windows: drive letters.
#include "Disques.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

namespace Plateforme {

QStringList Lieux()
{
    QStringList r;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        const QString racine = QDir::cleanPath(QDir::fromNativeSeparators(s.rootPath()));
        // A drive without a medium is not ready and is left out; a root met twice is kept once.
        if (s.isValid() && s.isReady() && !r.contains(racine))
            r << racine;
    }
    std::sort(r.begin(), r.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return r;
}

QString LieuDe(const QString &dossier)
{
    const QStorageInfo s(dossier);
    return QDir::cleanPath(QDir::fromNativeSeparators(s.isValid() ? s.rootPath() : dossier.left(3)));
}

bool DossierJoignable(const QString &dossier)
{
    // Asks the drive alone: for "d:/courrier" only "d:/" is tested, so a folder missing from a
    // ready drive still counts as reachable.
    const QStorageInfo s(dossier.left(3));
    return s.isValid() && s.isReady();
}

QString DisqueNom(const QString &dossier) { return dossier.left(2); }

QString DisqueTexte(const QString &racine)
{
    const QString nom = QStorageInfo(racine).name();
    // A volume without a name gives the letter alone: "C:/" becomes "c:", with no brackets.
    return racine.left(2).toLower() + (nom.isEmpty() ? QString() : QStringLiteral(" [") + nom + QStringLiteral("]"));
}
}
