// The engine's one voice to the windows: what changed in its state, as signals of one object.
#pragma once
#include "Veille.h"

#include <QObject>
#include <QVector>

namespace Noyau {

// Every change the windows may have to show. The engine emits, it never calls a window; each
// signal is emitted once the state it speaks of is in place. Grouped by the subsystem that emits.
class Moteur final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The mailbox status (Veille). A change from `ancien` to `nouveau` is announced before its work
    // (the folder in use already changed; the directory, deletions, outbox and messages follow),
    // then once it is done. Nothing is emitted when a check finds the status unchanged.
    void StatutQuitte(Noyau::StatutMessagerie ancien, Noyau::StatutMessagerie nouveau);
    void StatutChange(Noyau::StatutMessagerie ancien, Noyau::StatutMessagerie nouveau);

    // The received messages, TableMessages (Reception, Recus).
    // The table was read again whole from the inbox.
    void MessagesCharges();
    // A poll found that messages vanished: `nouveau` gives each element the index it has now (0 for
    // one that left; an index beyond `nouveau` moved up by `partis`), `partis` how many left.
    void MessagesPartis(const QVector<int> &nouveau, int partis);
    // A poll found new messages: the elements from `premier` to the end.
    void MessagesAjoutes(int premier);
    // The user's message `element` was deleted; the elements after it moved up by one.
    void MessageRetire(int element);

    // The archives (Archives): a message was archived as received or as sent.
    void ArchiveEcrite(bool recu);

    // The agenda's alarms (Alarmes): the alarm of the appointment `element` of TableAgenda is due
    // and now marked rung. One signal per alarm, in the table's order.
    void AlarmeSonne(int element);
    // The appointment `element` of TableAgenda was sent (Envoi): its detail says to whom now, and
    // the agenda is written.
    void RendezVousChange(int element);

    // The scheduler's pass (AutomatismesPasse), for the lines that carry rows of TableAutomatismes.
    // The action of `rangee` was moved on: it is described by AutomatismeDecrit(rangee) now.
    void AutomatismeChange(int rangee);
    // The pass is done with the action of `rangee` (a "U" action that fell due): its line goes.
    void AutomatismeFini(int rangee);
    // `rangee` left the table: the rows after it are one less.
    void AutomatismeRetire(int rangee);
    // A pass that found actions due has written the table.
    void AutomatismesPasses();
};

// The one engine object.
Moteur &moteur();
}
