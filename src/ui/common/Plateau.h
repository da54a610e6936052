// The program's icon in the desktop's tray (the notification area on Windows, a StatusNotifierItem
// on Linux desktops): the messages waiting in its tooltip, a click that brings the main window
// forward, and a menu of the main window's own commands.
#pragma once
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>

class QAction;
class QSystemTrayIcon;
class QWidget;

namespace Fenetres {
class Plateau final : public QObject
{
    Q_OBJECT
public:
    // `fenetre`, the main window, owns it; `commandes` are its actions the tray's menu offers after
    // "Afficher Korvani".
    Plateau(QWidget *fenetre, const QList<QAction *> &commandes);
    ~Plateau() override;
    QMenu *Menu() const { return m_menu; }
    // "Korvani", then how many messages wait in the list.
    static QString InfoBulle();

private:
    void Montre();

    QWidget *m_fenetre;
    QPointer<QMenu> m_menu; // its own, not one of the window's menus: a top-level widget anyone may close

};
}

namespace Fenetres {
// The program's one icon in the tray, made at the first call and kept until the end: the tray shows
// it and, on Windows, the notifications' balloons rise from it.
QSystemTrayIcon *IconeZone();
}
