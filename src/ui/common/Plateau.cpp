// The program's icon in the tray, and the one icon it shares with the notifications on Windows.
#include "Plateau.h"
#include "engine/core/Moteur.h"
#include "engine/mailbox/Reception.h"
#include "Formes.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace Noyau;
using namespace Plateforme;

namespace {
// Becomes null by itself when the application object deletes the icon, which is why later uses
// test it.
QPointer<QSystemTrayIcon> g_icone;
}

namespace Fenetres {
QSystemTrayIcon *IconeZone()
{
    // Parented to the application, not to a window, so the icon outlives the Plateau that dresses
    // it.
    if (!g_icone)
        g_icone = new QSystemTrayIcon(QApplication::windowIcon(), QCoreApplication::instance());
    return g_icone;
}
}

namespace Fenetres {

Plateau::Plateau(QWidget *fenetre, const QList<QAction *> &commandes)
    : QObject(fenetre), m_fenetre(fenetre), m_menu(new QMenu)
{
    m_menu->setObjectName(QStringLiteral("mPlateau"));
    QAction *afficher = m_menu->addAction(QStringLiteral("Afficher Korvani"), this, &Plateau::Montre);
    afficher->setObjectName(QStringLiteral("mAfficher"));
    m_menu->setDefaultAction(afficher);
    m_menu->addSeparator();
    // The menu only lists these actions; they still belong to the window, so enabling or renaming
    // one there shows here too.
    m_menu->addActions(commandes);

    QSystemTrayIcon *icone = Fenetres::IconeZone();
    icone->setIcon(fenetre->windowIcon());
    icone->setContextMenu(m_menu);
    // A right click arrives as Context and is left out, since the tray opens the context menu for
    // it.
    connect(icone, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
            Montre();
    });
    // The tooltip is rebuilt whole from the table on each signal, so no count has to be kept in
    // step.
    const auto change = [icone] { icone->setToolTip(InfoBulle()); };
    change();
    connect(&moteur(), &Moteur::MessagesCharges, this, change);
    connect(&moteur(), &Moteur::MessagesAjoutes, this, change);
    connect(&moteur(), &Moteur::MessageRetire, this, change);
    connect(&moteur(), &Moteur::MessagesPartis, this, change);
    connect(&moteur(), &Moteur::StatutChange, this, change);
    // Asked once the window is painted: the first paint does not wait for the desktop's answer.
    // Where the desktop has no tray, nothing is shown.
    QTimer::singleShot(0, this, [] {
        if (g_icone && QSystemTrayIcon::isSystemTrayAvailable())
            g_icone->show();
    });
}

Plateau::~Plateau()
{
    // The icon is undressed only if it still carries this menu; another Plateau may have put its
    // own there since.
    if (g_icone && g_icone->contextMenu() == m_menu) {
        g_icone->setContextMenu(nullptr);
        g_icone->hide();
    }
    // setContextMenu does not take ownership and the menu has no parent, so it is deleted here;
    // the pointer is null if the menu has already gone.
    delete m_menu.data();
}

QString Plateau::InfoBulle()
{
    // One row of the table is not counted as a message: a size of 3 gives "2 messages en attente",
    // and an empty table gives -1, raised to 0.
    const qsizetype n = std::max<qsizetype>(0, MessagesTable().size() - 1);
    const QString attente = n == 0   ? QStringLiteral("Aucun message en attente")
                            : n == 1 ? QStringLiteral("1 message en attente")
                                     : QString::number(n) + QStringLiteral(" messages en attente");
    return QStringLiteral("Korvani\n") + attente;
}

void Plateau::Montre() { FenetreAvance(m_fenetre); }
}
