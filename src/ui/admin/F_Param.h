// The parameters dialog: poll delay, list order, what a new message does, print factor, warning message.
#pragma once
#include <QDialog>
#include <QVector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
namespace Ui {
class F_Param;
}

class F_Param final : public QDialog
{
    Q_OBJECT
public:
    // Loads the dialog: caption, position, the values of Session.
    explicit F_Param(QWidget *parent = nullptr);
    ~F_Param() override;

    QScrollBar *sDélai() const;
    QScrollBar *sFact() const;
    QLineEdit *T() const;
    QLineEdit *tFact() const;
    QRadioButton *cOrdre(int i) const;
    QCheckBox *cRestaurer() const;
    QCheckBox *cBeep() const;
    QCheckBox *cMess() const;
    QGroupBox *ZF(int i) const;
    QPushButton *bAvancés() const;
    QPushButton *bAnn() const;
    QPushButton *bOk() const;
    QLabel *Help() const;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void sDélai_Change();
    void sFact_Change();
    void bAvancés_Click();
    void bOk_Click();
    void bAnn_Click();
    void AidesAttache();

    Ui::F_Param *ui;
    QVector<QRadioButton *> m_cOrdre;
    QVector<QGroupBox *> m_ZF;
};

namespace Fenetres {
// Shows the parameters dialog (not modal), loading it the first time; afterwards it is only hidden.
void ParamMontre();
F_Param *ParamOuvert(); // nullptr until it is loaded
// Tests: unload it.
void ParamDecharge();
}
