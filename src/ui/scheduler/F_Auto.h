// The scheduler window: the list of scheduled actions and their editor.
#pragma once
#include <QDialog>
#include <QVector>

class QCheckBox;
class QRadioButton;
namespace Ui {
class F_Auto;
}

class F_Auto final : public QDialog
{
    Q_OBJECT
public:
    // Loads the window: caption, position, the list of actions and the suggestions offered.
    explicit F_Auto(QWidget *parent = nullptr);
    ~F_Auto() override;

    // True: the entry panel for the selected line, or for a new action when none is; false: the list.
    void Saisie(bool Vrai);
    // Checks the entry panel: the reasons in eMsg, "Enregistrer" enabled only when there are none.
    void Contrôle();

protected:
    // Escape: "Ok" on the list, "Renoncer" on the entry panel.
    void reject() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objet, QEvent *e) override;

private:
    void Relie();
    void AidesAttache();
    void ListeRemplit();
    void BoutonsSuivent();
    void Ferme();
    void Supprime();
    void Enregistre();
    void OptionChoisit(int index);
    void FenetreMontre(qint16 fenetre);
    qint16 FenetreLue() const;
    void RepetitionMontre(const QString &code);
    int Option() const;
    // Handlers.
    void cProg_Change();
    void cProg_Click(int index);
    void bParcourir_Click();
    void oRépet_Click(int index);
    void cDésactivé_Click();
    // The engine's news while the window is open.
    void LigneChangee(int rangee);
    void LigneRetiree(int rangee);
    void RangeeRetiree(int rangee);
    void PasseFinie();

    Ui::F_Auto *ui;
    QVector<QRadioButton *> m_oRépet, m_oTyp;
    bool m_ferme = false;
};

namespace Fenetres {
// Shows the scheduler window (not modal), loading it when needed.
void AutoMontre();
F_Auto *AutoOuvert(); // nullptr when not loaded
}
