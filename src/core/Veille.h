// The program's clock and the mailbox status: none, operational, or local while the folder is away.
#pragma once
#include <QDateTime>
#include <QString>

namespace Noyau {

struct TEtatMessagerie
{
    qint16 Statut = 0; // 0 not yet known, 1 disabled, 2 operational, 3 local
    QString DossierUtilise;
    QDateTime DateUtilisateurs; // invalid stands for 0
};
extern TEtatMessagerie EtatMessagerie;

void MessagerieVerifie();
void MessagerieStatut(qint16 nouveau);
qint16 MessagerieEtat();
QString MessagerieDossier();
// One tick of Chrono (every 10 s).
void ChronoTick();
}
