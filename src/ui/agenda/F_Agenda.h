// The appointment editor: keyword, detail, time, alarm delay and repeat of the appointment of the
// day shown, saved (and sent) from here. A tool window that does not hold up the main window.
#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTime;
namespace Ui {
class F_Agenda;
}

class F_Agenda final : public QWidget
{
    Q_OBJECT
public:
    explicit F_Agenda(QWidget *parent = nullptr);
    ~F_Agenda() override;

    QLineEdit *tClé() const;
    QPlainTextEdit *tTexte() const;
    QLineEdit *tHeure() const;
    QLineEdit *tDélai() const;
    QLineEdit *tDurée() const;
    QCheckBox *cDépl() const;
    QCheckBox *cSauf() const;
    QRadioButton *oRépet(int i) const;
    QLabel *eMsg() const;
    QPushButton *bOk(int i) const;
    QPushButton *bAnn() const;
    QLabel *Help() const;

    // The fields filled from the appointment of the day-list line selected, or empty for a new one.
    void Charge();
    // The check of the fields: the message line, and both save buttons enabled only when they are valid.
    void Contrôle();

protected:
    bool eventFilter(QObject *objet, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void HeureChange(QLineEdit *champ);
    void oRépet_Click();
    void bOk_Click(int index);

    Ui::F_Agenda *ui;
    QVector<QRadioButton *> m_oRépet;
    QVector<QPushButton *> m_bOk;
};

namespace Fenetres {
// "Ajouter" and "Modifier": opens the editor, or fills the open one again, on the day-list selection.
F_Agenda *AgendaEditeurMontre();
F_Agenda *AgendaEditeurOuvert(); // nullptr when not loaded
}
