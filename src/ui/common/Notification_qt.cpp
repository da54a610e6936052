// Desktop notifications on Windows (and wherever there is no freedesktop.org service): the balloon of
// the program's icon in the notification area (QSystemTrayIcon).
#include "Notification.h"
#include "Plateau.h"

#include <QApplication>
#include <QPointer>
#include <QSystemTrayIcon>

namespace Fenetres {
namespace {
// The balloon tells no number: a click answers the last one shown. It rises from the program's icon
// in the tray, the one the tray shows.
class Bulle final : public QObject
{
public:
    explicit Bulle(QObject *parent) : QObject(parent), m_icone(IconeZone())
    {
        if (m_icone->toolTip().isEmpty())
            m_icone->setToolTip(QStringLiteral("Korvani"));
        connect(m_icone, &QSystemTrayIcon::messageClicked, this, [this] {
            const std::function<void()> choisie = std::move(m_choisie);
            m_choisie = nullptr;
            if (choisie)
                choisie();
        });
    }

    void Montre(const QString &titre, const QString &texte, std::function<void()> choisie)
    {
        if (!m_icone || !QSystemTrayIcon::isSystemTrayAvailable()) {
            if (!m_echecDit)
                qWarning().noquote()
                    << "Korvani : les notifications du bureau ne sont pas montrées : pas de zone de notification";
            m_echecDit = true;
            return;
        }
        m_echecDit = false;
        // The balloon belongs to an icon in the notification area; it stays there afterwards.
        m_icone->show();
        m_choisie = std::move(choisie);
        m_icone->showMessage(titre, texte, QApplication::windowIcon());
    }

private:
    QPointer<QSystemTrayIcon> m_icone;
    std::function<void()> m_choisie;
    bool m_echecDit = false;
};
}

void NotificationMontre(const QString &titre, const QString &texte, std::function<void()> choisie)
{
    static QPointer<Bulle> bulle;
    if (!bulle)
        bulle = new Bulle(QCoreApplication::instance());
    bulle->Montre(titre, texte, std::move(choisie));
}
}
