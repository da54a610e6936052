/*
 * Holds the message table with element 0 alone; loading adds nothing.
 */
#include "Reception.h"

namespace Noyau {
QVector<MessageRecu> TableMessages(1);

void MessagesCharge() {}
void MessagesRecoit() {}
QString MessageLigne(int) { return QString(); }
void FenetreDessus(QWidget *, bool) {}
}
