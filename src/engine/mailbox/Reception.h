// Received messages: the inbox index and the local copy of the inbox.
#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>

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
// The windows' library is built with KORVANI_FENETRES: it reads the table through its accessor and
// never sees the table itself, which only the engine writes.
#ifndef KORVANI_FENETRES
extern QVector<MessageRecu> TableMessages;
#endif
const QVector<MessageRecu> &MessagesTable();

// Reads the inbox of the folder in use again whole (Moteur::MessagesCharges), and aligns the local copy.
void MessagesCharge();
// The poll: new messages appended (Moteur::MessagesAjoutes, after Moteur::MessagesPartis for the
// vanished), each copied into the local copy.
void MessagesRecoit();
// The text of the list line of element `ligne`: "dd.mm hh:mm", the sender's initials, the subject.
QString MessageLigne(int ligne);
// The inbox in the folder in use (ended by "/"); empty when there is none, or when the initials
// cannot name one.
QString BoiteReception();

// The order in which the exchange sort of the inbox (for each element, for each later one, swap
// when the first is later) leaves these keys: the positions of `cles`, from first to last.
QVector<int> OrdreDuTri(const QVector<qint64> &cles);
}
