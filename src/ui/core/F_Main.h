// The main window: agenda and calendar above, received messages below, the help line, the clock.
#pragma once
#include "Messages.h"

#include <QDateTime>
#include <QMainWindow>
#include <QVector>

class BoiteRiche;
class ControleMultimedia;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
namespace Ui {
class F_Main;
}

class F_Main final : public QMainWindow
{
    Q_OBJECT
public:
    explicit F_Main(QWidget *parent = nullptr);
    ~F_Main() override;

    // Controls that other parts of the program work on.
    QListWidget *lMessage() const;
    QListWidget *lAgenda() const;
    QLineEdit *tObjet() const;
    BoiteRiche *tTexte() const;
    // The hidden box that stages a message for printing, made at the first print.
    BoiteRiche *RTFPrint();
    QPushButton *bMessage(int i) const;
    QPushButton *bAgenda(int i) const;
    QPushButton *bPrécédent() const;
    QPushButton *bSuivant() const;
    QPushButton *bAujourdHui() const;
    QPushButton *bEnvoyer() const;
    QPushButton *bFin() const;
    QCheckBox *cArchiver() const;
    QLabel *aJ(int i) const;
    QLabel *aM(int i) const;
    QLabel *aA(int i) const;
    QLabel *Help() const;
    QTimer *Chrono() const;
    // One tick of Chrono: with the timer stopped, so that ticks never overlap however long one
    // takes, the sound player closed once it has stopped, then the engine's tick.
    void Chrono_Timer();
    // The kind of the message shown, which bMessage(2) acts on.
    Noyau::GenreMessage GenreAffiche() const { return m_genre; }
    void setGenreAffiche(Noyau::GenreMessage genre) { m_genre = genre; }
    // The sound player, made when first used.
    ControleMultimedia *Son();
    bool SonExiste() const;

    // Public procedures used by other windows.
    void AgendaAfficher(const QDateTime &jour);
    void aJ_Click(int index);
    void lAgenda_Click();
    // The rest of the agenda half (F_MainAgenda.cpp).
    void aA_Click(int index);
    void aM_Click(int index);
    void bAgenda_Click(int index);

    // Windows ends the session or the task is ended: shutdown actions, then the window closes.
    void FinDeSession();

protected:
    void closeEvent(QCloseEvent *e) override;
    // Enter and Escape reach the two keyboard buttons that sit outside the visible area.
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objet, QEvent *e) override;

private:
    void Charge();
    void Connecte();
    void AidesAttache();
    void AgendaConnecte();
    void bFin_Click();

    Ui::F_Main *ui;
    QVector<QPushButton *> m_bMessage, m_bAgenda;
    QVector<QLabel *> m_aJ, m_aM, m_aA;
    QTimer *m_chrono = nullptr;
    ControleMultimedia *m_son = nullptr;
    BoiteRiche *m_rtfPrint = nullptr;
    Noyau::GenreMessage m_genre = Noyau::GenreMessage::Texte;
    bool m_finVoulue = false;
    // A click on the line already selected changes no selection but shows the line again.
    bool m_clicSansChangement = false;
};

namespace Noyau {
// The main window, loaded at its first use.
F_Main *FMain();
bool FMainChargee();
// Tests: unload it without the shutdown run.
void FMainDecharge();
// The task ended from outside: the main window's end of session once it is loaded; before, the
// question open returns and the start-up stops (Main returns false).
void FinDeSessionEcoute();
}
