// Archives of sent and received messages in the program folder.
#pragma once
#include <QDateTime>
#include <QString>

namespace Noyau {
void MessageArchive(bool recu, const QString &correspondant, const QDateTime &dateHeure, const QString &objet,
                    const QString &texte);
}
