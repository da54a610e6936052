// Received messages: the inbox index, the message list of the main window and the local copy.
#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>

class QWidget;

namespace Noyau {

struct MessageRecu
{
    QString NomFichier; // in capitals
    QString Expediteur;
    QDateTime DateEnvoi;
    QString Objet;
    qint16 Present = 0;
};
// Element 0 holds no message.
extern QVector<MessageRecu> TableMessages;

void MessagesCharge();
void MessagesRecoit();
QString MessageLigne(int ligne);
void FenetreDessus(QWidget *feuille, bool dessus);
}
