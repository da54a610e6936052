// The message list of the main window: its lines follow the table of received messages, its colour
// and banner the mailbox status.
#pragma once
#include "engine/core/Veille.h"

#include <QObject>
#include <QVector>

class F_Main;
class QListWidget;
class QWidget;

namespace Fenetres {

// Listens to the engine for the main window it belongs to.
class ListeMessages final : public QObject
{
    Q_OBJECT
public:
    explicit ListeMessages(F_Main *fenetre);

private:
    void StatutQuitte(Noyau::StatutMessagerie ancien, Noyau::StatutMessagerie nouveau);
    void StatutChange(Noyau::StatutMessagerie ancien, Noyau::StatutMessagerie nouveau);
    void MessagesCharges();
    void MessagesPartis(const QVector<int> &nouveau, int partis);
    void MessagesAjoutes(int premier);
    void MessageRetire(int element);

    void BoutonsActive(bool actifs);
    void Vide();
    F_Main *m_fenetre;
};

// The line of element `index` at the end of the list.
void LigneAjoute(QListWidget *l, int index);
// Gives every line the number of its element once the table has shrunk (`nouveau`: the new index
// of each old one, 0 for an element that left; `partis`: how many left), and removes the lines of
// the elements that left. The selection is not moved to a neighbour: the message shown stays on view.
void LignesRenumerote(QListWidget *l, const QVector<int> &nouveau, int partis);
}
