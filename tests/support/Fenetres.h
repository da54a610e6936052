// What the window tests read and do as a user would: the lines of a list, a click on a toolbar button.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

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
