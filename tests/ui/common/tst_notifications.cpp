// The desktop's notifications of new messages and of alarms, against a notification service of the
// test's own on a private session bus: what is sent and when, what its default action does, and a
// desktop without one.
#include "Banc.h"
#include "BusPrive.h"
#include "engine/agenda/Agenda.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "Outils.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"
#include "ui/agenda/F_Show.h"
#include "ui/core/F_Main.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Noyau;
using namespace Fenetres;

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kChemin = QStringLiteral("/org/freedesktop/Notifications");
// The child of sansBus runs with an address where no bus listens.
constexpr char kSansBus[] = "KORVANI_ESSAI_SANS_BUS";

const QString C = QStringLiteral("<*<TAV>*>");

// One tick of the main window's clock (24.12.1997 14:05), its timer left stopped.
void Tic()
{
    Controle<QTimer>(FMain(), QStringLiteral("Chrono"))->stop();
    ChronoTick();
    Controle<QTimer>(FMain(), QStringLiteral("Chrono"))->stop();
}

int AlarmesOuvertes()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<F_Show *>(w) && w->isVisible();
    return n;
}

// The lines the program writes when the desktop shows no notification.
int g_echecsDits = 0;
QtMessageHandler g_avant = nullptr;
void Ecoute(QtMsgType type, const QMessageLogContext &contexte, const QString &texte)
{
    if (texte.contains(QLatin1String("notifications du bureau")))
        ++g_echecsDits;
    if (g_avant)
        g_avant(type, contexte, texte);
}

// One Notify as the service received it.
struct Appel
{
    uint id = 0; // the number the service gave it
    QString application, icone, titre, texte;
    uint remplace = 0;
    QStringList actions;
    QVariantMap indications;
    int delai = 0;
};

// The notification service: answers GetCapabilities and Notify, records each Notify, numbers them
// (never twice the same number in one run).
class Service final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<Appel> appels;
    int capacitesDemandees = 0;
    QStringList capacites = {QStringLiteral("actions"), QStringLiteral("body")};
    uint suivant = 1;

public Q_SLOTS:
    QStringList GetCapabilities()
    {
        ++capacitesDemandees;
        return capacites;
    }
    uint Notify(const QString &application, uint remplace, const QString &icone, const QString &titre, const QString &texte,
                const QStringList &actions, const QVariantMap &indications, int delai)
    {
        appels.append({suivant, application, icone, titre, texte, remplace, actions, indications, delai});
        return suivant++;
    }
};
}

class TestNotifications : public QObject
{
    Q_OBJECT
public:
    explicit TestNotifications(const BusPrive &bus) : m_bus(bus) {}

private:
    const BusPrive &m_bus;
    std::unique_ptr<QDBusConnection> m_connexion; // the service's own connection to the bus
    Service m_service;
    std::unique_ptr<Banc> b;
    // The window the user works in meanwhile.
    std::unique_ptr<QWidget> m_ailleurs;

    QString boite() const { return b->messagerie() + QStringLiteral("AL/"); }
    static QListWidget *liste() { return Controle<QListWidget>(FMain(), QStringLiteral("lMessage")); }

    bool ServiceInscrit()
    {
        return m_connexion->registerObject(kChemin, &m_service, QDBusConnection::ExportAllSlots) &&
               m_connexion->registerService(kService);
    }
    void ServiceRetire()
    {
        m_connexion->unregisterService(kService);
        m_connexion->unregisterObject(kChemin);
    }
    // The service says that the user clicked notification `id`, from connection `c`.
    static bool Clique(QDBusConnection &c, uint id, const QString &action = QStringLiteral("default"))
    {
        QDBusMessage s = QDBusMessage::createSignal(kChemin, kService, QStringLiteral("ActionInvoked"));
        s << id << action;
        return c.send(s);
    }

    // The message `nom` from the user's office arrives at the next poll.
    void Arrive(const QString &nom, const QByteArray &objet, const QByteArray &date = "03.02.99 09:05")
    {
        Banc::Ecrit(boite() + nom, Banc::Message(date, objet));
        MessagesRecoit();
    }
    // The user works in another window: the main window is not the active one.
    void Ailleurs()
    {
        m_ailleurs = std::make_unique<QWidget>();
        m_ailleurs->resize(200, 100);
        m_ailleurs->show();
        m_ailleurs->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_ailleurs.get()));
        QVERIFY(!FMain()->isActiveWindow());
    }
    void FenetreActive()
    {
        F_Main *f = FMain();
        f->showNormal();
        f->raise();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
    }
    int LigneDe(const QString &nomFichier) const
    {
        for (int r = 0; r < liste()->count(); ++r) {
            const int e = liste()->item(r)->data(Qt::UserRole).toInt();
            if (e > 0 && e < TableMessages.size() && TableMessages.at(e).NomFichier == nomFichier)
                return r;
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(kSansBus))
            return;
        if (m_bus.adresse().isEmpty())
            QSKIP(qPrintable(QStringLiteral("dbus-daemon cannot start here: ") + m_bus.erreur()));
        m_connexion =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_bus.adresse(), QStringLiteral("service")));
        QVERIFY2(m_connexion->isConnected(), qPrintable(m_connexion->lastError().message()));
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        g_avant = qInstallMessageHandler(Ecoute);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_avant); }

    void init()
    {
        b = std::make_unique<Banc>();
        AliceAuBureau(*b);
        if (m_connexion) {
            QVERIFY(ServiceInscrit());
            m_service.appels.clear();
            m_service.capacitesDemandees = 0;
            m_service.capacites = {QStringLiteral("actions"), QStringLiteral("body")};
        }
        g_echecsDits = 0;
    }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<F_Show *>(w))
                delete w;
        if (m_connexion)
            ServiceRetire();
        m_ailleurs.reset();
        FMainDecharge();
        b.reset();
    }

    // A message from AB while the user is elsewhere: one Notify with his name and the subject, the
    // program's name and icon, and a default action; the list's own announce is unchanged.
    void messageAilleurs_data()
    {
        QTest::addColumn<bool>("reduite");
        QTest::addColumn<bool>("afficher");
        QTest::addColumn<bool>("bip");
        QTest::newRow("autre fenêtre active") << false << false << false;
        // The list's announce brings the window forward: the user still was not there.
        QTest::newRow("autre fenêtre active, AfficherNouveau") << false << true << true;
        QTest::newRow("fenêtre réduite") << true << false << true;
    }
    void messageAilleurs()
    {
        QFETCH(bool, reduite);
        QFETCH(bool, afficher);
        QFETCH(bool, bip);
        Session.AfficherNouveau = afficher;
        Session.BeepNouveau = bip;
        if (reduite)
            FMain()->showMinimized();
        else
            Ailleurs();
        const int bips = Plateforme::BipsEntendus();

        Arrive(QStringLiteral("IAB.000"), "Budget");

        QTRY_COMPARE(m_service.appels.size(), 1);
        // Each notification asks the capabilities first: no second one was started.
        QCOMPARE(m_service.capacitesDemandees, 1);
        const Appel a = m_service.appels.first();
        QCOMPARE(a.application, QStringLiteral("Korvani"));
        QCOMPARE(a.titre, QStringLiteral("Antoine Bernard"));
        QCOMPARE(a.texte, QStringLiteral("Budget"));
        QCOMPARE(a.icone, QStringLiteral("korvani"));
        QCOMPARE(a.remplace, 0u);
        QCOMPARE(a.delai, -1);
        QVERIFY2(a.actions.size() == 2 && a.actions.first() == QLatin1String("default"), qPrintable(a.actions.join(',')));
        QCOMPARE(a.indications.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("korvani"));
        // The icon itself: a picture of 48 by 48 pixels, RGBA.
        const QDBusArgument image = a.indications.value(QStringLiteral("image-data")).value<QDBusArgument>();
        QCOMPARE(image.currentSignature(), QStringLiteral("(iiibiiay)"));
        int largeur = 0, hauteur = 0, ligne = 0, bits = 0, canaux = 0;
        bool alpha = false;
        QByteArray pixels;
        image.beginStructure();
        image >> largeur >> hauteur >> ligne >> alpha >> bits >> canaux >> pixels;
        image.endStructure();
        QCOMPARE(QSize(largeur, hauteur), QSize(48, 48));
        QVERIFY(alpha);
        QCOMPARE(bits, 8);
        QCOMPARE(canaux, 4);
        QCOMPARE(pixels.size(), ligne * hauteur);
        QVERIFY(pixels.count('\0') < pixels.size()); // something is drawn

        // The list's own announce, as without notifications.
        QCOMPARE(ListeLignes(liste()), QStringList{QStringLiteral("03.02 09:05 AB Budget")});
        QCOMPARE(LigneChoisie(liste()), 0);
        QVERIFY(!FMain()->isMinimized());
        QCOMPARE(Plateforme::BipsEntendus() - bips, bip ? 1 : 0);
        QCOMPARE(g_echecsDits, 0);
        BANC_BOITES_VERIFIE(*b);
    }

    // The user at the main window sees the message come: nothing is sent.
    void fenetreActive()
    {
        FenetreActive();
        Arrive(QStringLiteral("IAB.000"), "Budget");
        QCOMPARE(ListeLignes(liste()), QStringList{QStringLiteral("03.02 09:05 AB Budget")});
        // A message met after he left is told; when it reaches the service, anything sent before has.
        Ailleurs();
        Arrive(QStringLiteral("IAB.001"), "Suite");
        QTRY_COMPARE(m_service.appels.size(), 1);
        QCOMPARE(m_service.appels.first().texte, QStringLiteral("Suite"));
        QCOMPARE(m_service.capacitesDemandees, 1);
    }

    // Clicking the notification brings the main window forward with that message chosen and shown,
    // however the list changed meanwhile.
    void actionParDefaut()
    {
        Ailleurs();
        Arrive(QStringLiteral("ICD.000"), "Ancien", "01.02.99 08:00");
        Arrive(QStringLiteral("IAB.000"), "Budget");
        Arrive(QStringLiteral("ICD.001"), "Plus tard", "04.02.99 10:00");
        QTRY_COMPARE(m_service.appels.size(), 3);
        const uint budget = m_service.appels.at(1).id, tard = m_service.appels.at(2).id;
        QCOMPARE(m_service.appels.at(1).texte, QStringLiteral("Budget"));
        // The first message leaves the inbox: every element after it moves up.
        QVERIFY(QFile::remove(boite() + QStringLiteral("ICD.000")));
        MessagesRecoit();
        QCOMPARE(ListeLignes(liste()),
                 (QStringList{QStringLiteral("03.02 09:05 AB Budget"), QStringLiteral("04.02 10:00 CD Plus tard")}));
        QCOMPARE(LigneChoisie(liste()), 1);
        FMain()->showMinimized();
        Controle<QLineEdit>(FMain(), QStringLiteral("tObjet"))->clear();
        QSignalSpy choix(liste(), &QListWidget::currentRowChanged);

        // Another action, another program's notification, or a connection that is not the service:
        // nothing. The bus keeps the order of what one connection sends, and the intruder's signal
        // has gone through the bus once its call is answered.
        QVERIFY(Clique(*m_connexion, budget, QStringLiteral("autre")));
        QVERIFY(Clique(*m_connexion, 9999));
        {
            QDBusConnection intrus = QDBusConnection::connectToBus(m_bus.adresse(), QStringLiteral("intrus"));
            QVERIFY(Clique(intrus, budget));
            QVERIFY(intrus.interface()->isServiceRegistered(kService).value());
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("intrus"));
        // The line already chosen, while the area shows nothing: its message again.
        QVERIFY(Clique(*m_connexion, tard));
        QTRY_COMPARE(Controle<QLineEdit>(FMain(), QStringLiteral("tObjet"))->text(), QStringLiteral("Plus tard"));
        QCOMPARE(choix.size(), 0);
        QCOMPARE(LigneChoisie(liste()), 1);
        QTRY_VERIFY(FMain()->isVisible() && !FMain()->isMinimized());

        FMain()->showMinimized();
        Ailleurs();
        QVERIFY(Clique(*m_connexion, budget));
        QTRY_COMPARE(LigneChoisie(liste()), 0);
        QCOMPARE(choix.size(), 1);
        QCOMPARE(Controle<QLineEdit>(FMain(), QStringLiteral("tObjet"))->text(), QStringLiteral("Budget"));
        QTRY_VERIFY(FMain()->isVisible() && !FMain()->isMinimized());
        QTRY_VERIFY(FMain()->isActiveWindow());
        QVERIFY(!FMain()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        // A notification is taken once: a second click on it does nothing.
        Ailleurs();
        Arrive(QStringLiteral("IAB.001"), "Dernier");
        QTRY_COMPARE(m_service.appels.size(), 4);
        liste()->setCurrentRow(1);
        choix.clear();
        QVERIFY(Clique(*m_connexion, budget));
        QVERIFY(Clique(*m_connexion, m_service.appels.at(3).id));
        QTRY_COMPARE(LigneChoisie(liste()), 2);
        QCOMPARE(choix.size(), 1);
        QCOMPARE(Controle<QLineEdit>(FMain(), QStringLiteral("tObjet"))->text(), QStringLiteral("Dernier"));
        BANC_BOITES_VERIFIE(*b);
    }

    // A message gone before the click: the window comes forward, no line is chosen for it.
    void messageParti()
    {
        Ailleurs();
        Arrive(QStringLiteral("IAB.000"), "Budget");
        QTRY_COMPARE(m_service.appels.size(), 1);
        QVERIFY(QFile::remove(boite() + QStringLiteral("IAB.000")));
        MessagesRecoit();
        QCOMPARE(liste()->count(), 0);
        FMain()->showMinimized();
        QVERIFY(Clique(*m_connexion, m_service.appels.first().id));
        QTRY_VERIFY(!FMain()->isMinimized());
        QCOMPARE(LigneChoisie(liste()), -1);
        BANC_BOITES_VERIFIE(*b);
    }

    // A few messages in one poll: one notification each; many: one for all, whose click chooses the last.
    void plusieurs_data()
    {
        QTest::addColumn<int>("nombre");
        QTest::addColumn<QStringList>("titres");
        QTest::newRow("deux") << 2 << QStringList{QStringLiteral("Antoine Bernard"), QStringLiteral("Antoine Bernard")};
        QTest::newRow("trois") << 3 << QStringList(3, QStringLiteral("Antoine Bernard"));
        QTest::newRow("sept") << 7 << QStringList{QStringLiteral("7 nouveaux messages")};
    }
    void plusieurs()
    {
        QFETCH(int, nombre);
        QFETCH(QStringList, titres);
        Ailleurs();
        for (int i = 0; i < nombre; ++i)
            Banc::Ecrit(boite() + QStringLiteral("IAB.%1").arg(i, 3, 10, QLatin1Char('0')),
                        Banc::Message("03.02.99 09:0" + QByteArray::number(i), "Objet " + QByteArray::number(i)));
        MessagesRecoit();
        QTRY_COMPARE(m_service.appels.size(), titres.size());
        QCOMPARE(m_service.capacitesDemandees, titres.size());
        QStringList vus;
        for (const Appel &a : std::as_const(m_service.appels))
            vus << a.titre;
        QCOMPARE(vus, titres);
        if (titres.size() == 1) {
            const QStringList lignes = m_service.appels.first().texte.split(QLatin1Char('\n'));
            QCOMPARE(lignes.size(), 6);
            QCOMPARE(lignes.first(), QStringLiteral("Antoine Bernard : Objet 0"));
            QCOMPARE(lignes.at(4), QStringLiteral("Antoine Bernard : Objet 4"));
            QCOMPARE(lignes.last(), QStringLiteral("…"));
        } else {
            QCOMPARE(m_service.appels.last().texte, QStringLiteral("Objet %1").arg(nombre - 1));
        }
        liste()->setCurrentRow(0);
        QVERIFY(Clique(*m_connexion, m_service.appels.last().id));
        QTRY_COMPARE(LigneChoisie(liste()), nombre - 1);
    }

    // A service that never says that it closed its notifications: the program keeps what the latest
    // ones do when clicked, and forgets the oldest rather than grow all day.
    void serviceQuiNeFermeRien()
    {
        Ailleurs();
        constexpr int kMessages = 80;
        for (int i = 0; i < kMessages; ++i)
            Arrive(QStringLiteral("IAB.%1").arg(i, 3, 10, QLatin1Char('0')), "Objet " + QByteArray::number(i));
        QTRY_COMPARE(m_service.appels.size(), kMessages);
        liste()->setCurrentRow(kMessages - 1);
        QSignalSpy choix(liste(), &QListWidget::currentRowChanged);
        // The first is forgotten; the fortieth is still known.
        QVERIFY(Clique(*m_connexion, m_service.appels.first().id));
        QVERIFY(Clique(*m_connexion, m_service.appels.at(40).id));
        QTRY_COMPARE(LigneChoisie(liste()), 40);
        QCOMPARE(choix.size(), 1);
    }

    // The subject is someone else's text: escaped for a service that reads markup, as it stands for
    // one that does not.
    void balises_data()
    {
        QTest::addColumn<bool>("balises");
        QTest::addColumn<QString>("texte");
        QTest::newRow("service à balises") << true << QStringLiteral("R&amp;D &lt;b&gt;urgent&lt;/b&gt;");
        QTest::newRow("texte simple") << false << QStringLiteral("R&D <b>urgent</b>");
    }
    void balises()
    {
        QFETCH(bool, balises);
        QFETCH(QString, texte);
        if (balises)
            m_service.capacites << QStringLiteral("body-markup");
        Ailleurs();
        Arrive(QStringLiteral("IAB.000"), "R&D <b>urgent</b>");
        QTRY_COMPARE(m_service.appels.size(), 1);
        QCOMPARE(m_service.appels.first().texte, texte);
        QCOMPARE(m_service.appels.first().titre, QStringLiteral("Antoine Bernard"));
    }

    // Each alarm that rings is told, whatever window the user is at: its time and keyword, its
    // detail; a click shows the appointment in the main window, wherever it stands in the table now.
    void alarme()
    {
        Banc::AgendaDemarre({C + "24.12.1997 09:00\t0\t-\tDentiste\t00:00\t0", "Cabinet Martin", "2e étage",
                             C + "24.12.1997 11:00\t0\tJ\tCafé & <b>croissants</b>\t00:00\t0", "",
                             C + "24.12.1997 16:00\t15\t-\tPlus tard\t00:00\t0", ""});
        FenetreActive();
        Tic();
        QCOMPARE(AlarmesOuvertes(), 2);
        QTRY_COMPARE(m_service.appels.size(), 2);
        QCOMPARE(m_service.capacitesDemandees, 2);
        QStringList titres, textes;
        for (const Appel &a : std::as_const(m_service.appels)) {
            titres << a.titre;
            textes << a.texte;
            QCOMPARE(a.application, QStringLiteral("Korvani"));
            QVERIFY(a.actions.contains(QStringLiteral("default")));
        }
        QCOMPARE(titres, (QStringList{QStringLiteral("9:00 : Dentiste"), QStringLiteral("11:00 : Café & <b>croissants</b>")}));
        QCOMPARE(textes, (QStringList{QStringLiteral("Cabinet Martin\n2e étage"), QString()}));
        // Rung once: the next tick tells nothing more.
        Tic();
        Ailleurs();
        Arrive(QStringLiteral("IAB.000"), "Barrière");
        QTRY_COMPARE(m_service.appels.size(), 3);
        QCOMPARE(m_service.appels.last().texte, QStringLiteral("Barrière"));

        // An appointment added since stands before it in the table.
        RendezVous avant;
        avant.DateHeure = QDateTime(QDate(1997, 12, 24), QTime(8, 0));
        avant.MotCle = QStringLiteral("Avant");
        TableAgenda.insert(1, avant);
        FMain()->showMinimized();
        Ailleurs();
        QVERIFY(Clique(*m_connexion, m_service.appels.first().id));
        QTRY_COMPARE(Controle<QLineEdit>(FMain(), QStringLiteral("tObjet"))->text(), QStringLiteral("Dentiste"));
        QListWidget *jour = Controle<QListWidget>(FMain(), QStringLiteral("lAgenda"));
        QCOMPARE(jour->currentItem()->data(Qt::UserRole).toInt(), 2);
        QVERIFY(jour->currentItem()->isSelected());
        QTRY_VERIFY(FMain()->isVisible() && !FMain()->isMinimized());
        QTRY_VERIFY(FMain()->isActiveWindow());
        // The alarm windows stay until their "Ok".
        QCOMPARE(AlarmesOuvertes(), 2);
        BANC_BOITES_VERIFIE(*b);
    }

    // No service on the bus: the messages come as before, one line says so once, and a service that
    // comes back is used again.
    void sansService()
    {
        ServiceRetire();
        Session.BeepNouveau = true;
        Ailleurs();
        const int bips = Plateforme::BipsEntendus();
        for (int i = 0; i < 3; ++i)
            Arrive(QStringLiteral("IAB.00%1").arg(i), "Budget " + QByteArray::number(i));
        QCOMPARE(liste()->count(), 3);
        QCOMPARE(LigneChoisie(liste()), 2);
        QCOMPARE(Plateforme::BipsEntendus() - bips, 3);
        QTRY_COMPARE(g_echecsDits, 1);

        // Once it reaches the service, every answer before it came back.
        QVERIFY(ServiceInscrit());
        Arrive(QStringLiteral("IAB.003"), "Retour");
        QTRY_COMPARE(m_service.appels.size(), 1);
        QCOMPARE(m_service.appels.first().texte, QStringLiteral("Retour"));
        QCOMPARE(g_echecsDits, 1);
        BANC_BOITES_VERIFIE(*b);
    }

    // No session bus at all (its address leads nowhere), in a child process of its own.
    void sansBus()
    {
        {
            Variable sansBus(kSansBus, QStringLiteral("1"));
            if (!EnfantGarde(120))
                return;
        }
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        g_avant = qInstallMessageHandler(Ecoute);
        Ailleurs();
        Arrive(QStringLiteral("IAB.000"), "Budget");
        Arrive(QStringLiteral("IAB.001"), "Suite");
        QCOMPARE(ListeLignes(liste()),
                 (QStringList{QStringLiteral("03.02 09:05 AB Budget"), QStringLiteral("03.02 09:05 AB Suite")}));
        QCOMPARE(g_echecsDits, 1);
        BANC_BOITES_VERIFIE(*b);
    }
};

int main(int argc, char *argv[])
{
    // Before the application: the program's session bus is this one.
    BusPrive bus(!qEnvironmentVariableIsSet(kSansBus));
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.adresse().toUtf8());
    QApplication app(argc, argv);
    TestNotifications t(bus);
    return QTest::qExec(&t, argc, argv);
}

#include "tst_notifications.moc"
