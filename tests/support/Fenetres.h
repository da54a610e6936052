// What the window tests read and do as a user would: the lines of a list, a click on a toolbar button.
#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

class Banc;
class F_Envoyer;
class QListWidget;

// The texts of the lines, in order.
QStringList ListeLignes(const QListWidget *liste);
// The numbers the lines carry (item data, Qt::UserRole), in order.
QList<int> ListeNombres(const QListWidget *liste);
// The row of the first selected line; -1 when none is.
int LigneChoisie(const QListWidget *liste);
// Clicks the line at that row with the mouse, as the user does.
void LigneClique(QListWidget *liste, int rangee);

// Clicks the toolbar button of the compose window's action `cle` (fails the test when there is none).
void OutilClique(F_Envoyer *f, const QString &cle);

// alice (AL) at work: a reachable mailbox of AB and AL, her inbox empty and read, the main window
// shown. Returns her inbox folder.
QString AliceAuBureau(Banc &b);
// One tick of the main window's timer, the mailbox's poll still some ticks away; the timer is left off.
void TicSansReleve();
// The control `nom` of the window, found by its objectName as a user finds it on screen; the test
// fails when the window has none of that kind.
template <typename T>
T *Controle(const QObject *fenetre, const QString &nom)
{
    T *c = fenetre->findChild<T *>(nom);
    if (!c)
        QTest::qFail(qPrintable(QStringLiteral("pas de contrôle ") + nom), __FILE__, __LINE__);
    return c;
}
// The element `indice` of a control array ("bMessage_3").
template <typename T>
T *Controle(const QObject *fenetre, const QString &nom, int indice)
{
    return Controle<T>(fenetre, nom + QLatin1Char('_') + QString::number(indice));
}
