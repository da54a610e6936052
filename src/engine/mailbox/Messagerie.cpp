// The rules of the mailbox dialog: what initials may be.
#include "Messagerie.h"
#include "Partage.h"
#include "Texte.h"
#include "Utilisateurs.h"
#include "Utilitaires.h"

namespace Noyau {

QString InitialesRefus(const QString &initiales)
{
    const QString t = initiales.trimmed();
    if (t.isEmpty())
        return QString();
    // Blanks and tabs around them are dropped, as typing trims them; a control character within is refused.
    for (QChar c : t) {
        if (c.category() == QChar::Other_Control || !Plateforme::Representable1252(c))
            return QStringLiteral("Vos initiales ne peuvent contenir que des lettres, des chiffres et des signes courants !");
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            return QStringLiteral("Vos initiales ne peuvent contenir aucun des signes \\ / : * ? \" < > | !");
    }
    if (t.endsWith(QLatin1Char('.')))
        return QStringLiteral("Vos initiales ne peuvent pas finir par un point !");
    if (Plateforme::NomPeripheriqueWindows(t))
        return QStringLiteral("\"") + t + QStringLiteral("\" est un nom réservé de Windows : choisissez d'autres initiales !");
    if (InitialesReservees(t))
        return QStringLiteral("\"") + t +
               QStringLiteral("\" est un nom que Korvani utilise pour ses propres fichiers : choisissez d'autres initiales !");
    if (!Utilitaires::NomSur(t))
        return QStringLiteral("Ces initiales ne peuvent pas nommer votre boîte aux lettres !");
    return QString();
}
}
