// The desktop notification of each alarm that rings, beside its red window.
#pragma once
#include "engine/agenda/Agenda.h"
#include <QObject>

class F_Main;

namespace Fenetres {

// Listens to the engine for the main window it belongs to.
class AnnonceAlarmes final : public QObject
{
    Q_OBJECT
public:
    explicit AnnonceAlarmes(F_Main *fenetre);

private:
    void AlarmeSonne(int element);
};

// The main window brought forward as for a new message, with today's agenda and the line of the
// appointment `r` (the same appointment, wherever it stands in the table now) chosen and shown.
void RendezVousDevant(const Noyau::RendezVous &r);
}
