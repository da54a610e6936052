// Desktop notifications on the freedesktop.org desktops: the org.freedesktop.Notifications service
// of the session bus, asked without ever waiting for its answer.
#include "Notification.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QVariantMap>

#include <map>

namespace Fenetres {
namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kChemin = QStringLiteral("/org/freedesktop/Notifications");

// The program's icon as the service takes a picture: 48 pixels, RGBA, one byte a channel.
QVariant IconeDonnees()
{
    QImage image = QGuiApplication::windowIcon().pixmap(QSize(48, 48)).toImage();
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument a;
    a.beginStructure();
    a << int(image.width()) << int(image.height()) << int(image.bytesPerLine()) << true << 8 << 4
      << QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
    a.endStructure();
    return QVariant::fromValue(a);
}

class Bureau final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void Montre(const QString &titre, const QString &texte, std::function<void()> choisie);

private Q_SLOTS:
    void ActionInvoked(uint id, const QString &action);
    void NotificationClosed(uint id, uint raison);

private:
    bool Ecoute(QDBusConnection &bus);
    void Envoie(QDBusConnection &bus, const QString &titre, const QString &texte, bool balises, std::function<void()> choisie);
    void Echec(const QString &raison);

    bool m_ecoute = false;
    // Said on the console, until a notification gets through again.
    bool m_echecDit = false;
    // What each notification shown does when chosen, by the service's number. A service that never
    // says that it closed them would make this grow: the oldest are forgotten past a bound.
    std::map<uint, std::function<void()>> m_choix;
    QVariant m_icone;
};

bool Bureau::Ecoute(QDBusConnection &bus)
{
    if (m_ecoute)
        return true;
    // Only the owner of the service's name is heard: QtDBus matches the sender.
    const bool action =
        bus.connect(kService, kChemin, kService, QStringLiteral("ActionInvoked"), this, SLOT(ActionInvoked(uint, QString)));
    const bool fermee = bus.connect(kService, kChemin, kService, QStringLiteral("NotificationClosed"), this,
                                    SLOT(NotificationClosed(uint, uint)));
    if (!action || !fermee)
        return false;
    // Another service (a restart, another desktop) numbers its notifications anew: a number of ours
    // may then be another program's.
    auto *veille = new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(veille, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { m_choix.clear(); });
    m_icone = IconeDonnees();
    m_ecoute = true;
    return true;
}

// The service is asked first whether it reads markup in the body: the texts of others are then
// escaped. Notifications are rare, and a service may change with the desktop: it is asked each time.
void Bureau::Montre(const QString &titre, const QString &texte, std::function<void()> choisie)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Echec(QStringLiteral("pas de bus de session"));
        return;
    }
    if (!Ecoute(bus)) {
        Echec(bus.lastError().message());
        return;
    }
    const QDBusMessage appel = QDBusMessage::createMethodCall(kService, kChemin, kService, QStringLiteral("GetCapabilities"));
    auto *attente = new QDBusPendingCallWatcher(bus.asyncCall(appel), this);
    connect(attente, &QDBusPendingCallWatcher::finished, this,
            [this, titre, texte, choisie = std::move(choisie)](QDBusPendingCallWatcher *w) mutable {
                w->deleteLater();
                const QDBusPendingReply<QStringList> reponse = *w;
                if (reponse.isError()) {
                    Echec(reponse.error().message());
                    return;
                }
                QDBusConnection session = QDBusConnection::sessionBus();
                Envoie(session, titre, texte, reponse.value().contains(QStringLiteral("body-markup")), std::move(choisie));
            });
}

void Bureau::Envoie(QDBusConnection &bus, const QString &titre, const QString &texte, bool balises, std::function<void()> choisie)
{
    QVariantMap indications;
    indications.insert(QStringLiteral("desktop-entry"), QStringLiteral("korvani"));
    if (m_icone.isValid())
        indications.insert(QStringLiteral("image-data"), m_icone);
    QDBusMessage appel = QDBusMessage::createMethodCall(kService, kChemin, kService, QStringLiteral("Notify"));
    appel << QStringLiteral("Korvani") << uint(0) << QStringLiteral("korvani") << titre
          << (balises ? texte.toHtmlEscaped() : texte) << QStringList{QStringLiteral("default"), QStringLiteral("Afficher")}
          << indications << int(-1);
    auto *attente = new QDBusPendingCallWatcher(bus.asyncCall(appel), this);
    connect(attente, &QDBusPendingCallWatcher::finished, this,
            [this, choisie = std::move(choisie)](QDBusPendingCallWatcher *w) mutable {
                w->deleteLater();
                const QDBusPendingReply<uint> reponse = *w;
                if (reponse.isError()) {
                    Echec(reponse.error().message());
                    return;
                }
                m_echecDit = false;
                constexpr std::size_t kBorne = 64;
                m_choix[reponse.value()] = std::move(choisie);
                while (m_choix.size() > kBorne)
                    m_choix.erase(m_choix.begin());
            });
}

void Bureau::ActionInvoked(uint id, const QString &action)
{
    if (action != QLatin1String("default"))
        return;
    const auto c = m_choix.find(id);
    if (c == m_choix.end())
        return;
    // Taken out first: what it runs may show another notification.
    const std::function<void()> choisie = std::move(c->second);
    m_choix.erase(c);
    if (choisie)
        choisie();
}

void Bureau::NotificationClosed(uint id, uint) { m_choix.erase(id); }

void Bureau::Echec(const QString &raison)
{
    if (m_echecDit)
        return;
    m_echecDit = true;
    qWarning().noquote() << "Korvani : les notifications du bureau ne sont pas montrées :" << raison;
}
}

void NotificationMontre(const QString &titre, const QString &texte, std::function<void()> choisie)
{
    static QPointer<Bureau> bureau;
    if (!bureau)
        bureau = new Bureau(QCoreApplication::instance());
    bureau->Montre(titre, texte, std::move(choisie));
}
}

#include "Notification_xdg.moc"
