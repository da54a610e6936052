// The engine's pass over the scheduled actions, the running of their targets, and what a pass tells
// the scheduler window while it is open.
#pragma once
#include <QObject>

namespace Noyau {
// The pass's news for the scheduler window's list, whose lines carry the rows of TableAutomatismes.
class AvisAutomatismes final : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // The pass moved the action of this row on: its line shows AutomatismeDecrit(rangee) now.
    void LigneChangee(int rangee);
    // The pass is done with the action of this row (a "U" action that fell due): its line goes.
    void LigneRetiree(int rangee);
    // This row left the table: the rows after it are now one less.
    void RangeeRetiree(int rangee);
    // A pass that found actions due has written the table.
    void PasseFinie();
};
AvisAutomatismes &AutomatismesAvis();

// Runs the target of a row as the pass does: the reminder sent to the user, the sound played, the
// program started without waiting; what fails is written to the log.
void CibleExecute(int rangee);
}
