// The alarm window: a red window with the appointment's time, keyword and detail, and "Ok".
#pragma once
#include "engine/agenda/Agenda.h"
#include <QDialog>

class QLabel;
class QPushButton;
namespace Ui {
class F_Show;
}

class F_Show final : public QDialog
{
    Q_OBJECT
public:
    explicit F_Show(QWidget *parent = nullptr);
    ~F_Show() override;

    QLabel *E() const;
    QPushButton *bOk() const;
    // The label's text; the window widens to it (never narrower) and its height follows.
    void ETexte(const QString &texte);

private:
    void E_Change();

    Ui::F_Show *ui;
};

namespace Fenetres {
// Shows one alarm in a window of its own at the top left corner (the engine has marked it rung and
// beeps).
void AlarmeAffiche(const Noyau::RendezVous &rendezVous);
}
