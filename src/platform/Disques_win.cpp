// The drives of the mailbox dialog on Windows: drive letters.
#include "Disques.h"

#include <QStorageInfo>

namespace Plateforme {

QString RacineSupposee(const QString &dossier) { return dossier.left(3); }

bool DossierJoignable(const QString &dossier)
{
    // Only the root is asked, so a folder missing from a ready drive still counts as reachable.
    const QStorageInfo s(dossier.left(3));
    return s.isValid() && s.isReady();
}

QString DisqueNom(const QString &dossier) { return dossier.left(2); }

bool VolumeSysteme(const QString &) { return false; }

QString DisqueTexte(const QString &racine, const QString &nom)
{
    // "D:/" named "Data" gives "d: [Data]"; without a name it gives just "d:".
    return racine.left(2).toLower() + (nom.isEmpty() ? QString() : QStringLiteral(" [") + nom + QStringLiteral("]"));
}
}
