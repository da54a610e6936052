// The scheduler's media control as the windows make it: the player comes from the sound module,
// loaded when the first control is made.
#pragma once
#include "engine/scheduler/Son.h"

#include <QObject>

namespace Fenetres {
struct LecteurSon;
}

class ControleMultimedia final : public QObject, public Noyau::ControleSon
{
    Q_OBJECT
public:
    explicit ControleMultimedia(QObject *parent = nullptr);
    int Mode() const override;
    // A sound that has ended is unloaded (the tick of the main window).
    void FermeSiFini();

protected:
    void Decharge() override;
    void Charge(const QString &chemin) override;
    bool Chargee() const override;
    void Lance() override;

private:
    const Fenetres::LecteurSon *m_module = nullptr;
    QObject *m_lecteur = nullptr; // the module's player, a child of this control
    QString m_sansModule;          // why the module could not be loaded
    bool m_joue = false;           // a Play was asked for what is open
};
