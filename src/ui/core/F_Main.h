// The main window: agenda and calendar above, received messages below, the help line, the clock.
#pragma once
#include "engine/mailbox/Messages.h"
#include "engine/mailbox/Reception.h"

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
namespace Fenetres {
class ListeMessages;
}
namespace Ui {
class F_Main;
}

class F_Main final : public QMainWindow
{
    Q_OBJECT
public:
    explicit F_Main(QWidget *parent = nullptr);
    ~F_Main() override;

    // The hidden box that stages a message for printing, made at the first print.
    BoiteRiche *RTFPrint();
    // One tick of Chrono: with the timer stopped, so that ticks never overlap however long one
    // takes, the sound player closed once it has stopped, then the engine's tick.
    void Chrono_Timer();
    // No tick from now on (an uninstall under way), until ChronoRelance.
    void ChronoArrete();
    void ChronoRelance();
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
    // The element of TableAgenda of the day-list line selected; 0 when none.
    int RendezVousChoisi() const;
    // The appointment `element` the editor saved: its line in the day list, in place of the line
    // selected when `remplace`, selected and so shown.
    void RendezVousLigneMet(int element, bool remplace);
    // The day of now shown, and the line of `element` clicked when it is there (an alarm told).
    void RendezVousClique(int element);
    // The message half (F_MainMessages.cpp): the line of the message `element` clicked (a
    // notification clicked); whether the list holds no line at all.
    void MessageClique(int element);
    bool MessagesAucun() const;

    // Windows ends the session or the task is ended: shutdown actions, then the window closes.
    void FinDeSession();

protected:
    void closeEvent(QCloseEvent *e) override;
    // Enter and Escape reach the two keyboard buttons that sit outside the visible area.
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objet, QEvent *e) override;

private:
    // The message list's keeper works the list and the buttons that follow it.
    friend class Fenetres::ListeMessages;
    QListWidget *lMessage() const;
    QListWidget *lAgenda() const;
    QLineEdit *tObjet() const;
    BoiteRiche *tTexte() const;
    QPushButton *bMessage(int i) const;
    QPushButton *bAgenda(int i) const;
    QPushButton *bPrécédent() const;
    QPushButton *bSuivant() const;
    QPushButton *bAujourdHui() const;
    QCheckBox *cArchiver() const;

    // The message half.
    void lMessage_Click();
    void bMessage_Click(int index);
    void cArchiver_Click();
    int MessageChoisi() const; // the element of TableMessages of the line selected; 0 when none
    void MessageBoutonsActive(bool actif);
    void MessageEfface();
    void RendezVousPrend(const Noyau::MessageRecu &m);
    void RendezVousLigneAjoute(int element);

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

namespace Fenetres {
// The main window, loaded at its first use.
F_Main *FMain();
bool FMainChargee();
// Tests: unload it without the shutdown run.
void FMainDecharge();
// The task ended from outside: the main window's end of session once it is loaded; before, the
// question open returns and the start-up stops (Main returns false).
void FinDeSessionEcoute();
}
