// The desktop notification of the messages that arrive while the user is not at the main window.
#pragma once
#include <QObject>
#include <QString>

class F_Main;

namespace Fenetres {

// Listens to the engine for the main window it belongs to. It must be made before the message
// list's listener (ListeMessages), which may bring the window forward: whether the user was at the
// window is read before that.
class AnnonceMessages final : public QObject
{
    Q_OBJECT
public:
    explicit AnnonceMessages(F_Main *fenetre);

private:
    void MessagesAjoutes(int premier);
    F_Main *m_fenetre;
};

// The main window brought forward as for a new message, with the line of the message of file
// `nomFichier` (in capitals) chosen and that message shown; a message gone meanwhile chooses nothing.
void MessageDevant(const QString &nomFichier);
}
