// The real program on an X display with a window manager (Xvfb and openbox), driven as a user drives
// it: every question of the start-up shows whole above the others, the compose window keeps the
// keyboard after a file is attached, the end of the session during a question ends the program, and
// the icon the program puts in the desktop's tray brings its window forward.
// Skipped when Xvfb, openbox or the X tools (xdotool, xprop, xwininfo) are missing.
#include "Banc.h"
#include "BusPrive.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "platform/Registre.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <QTest>
#include <memory>
#include <optional>

using namespace Plateforme;
using namespace Noyau;


namespace {
// Looked up in the PATH by initTestCase(); one missing skips the whole class, since a skip there
// runs none of the tests.
const QStringList kOutils = {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"),
                             QStringLiteral("xprop"), QStringLiteral("xwininfo")};
// Must stay the size of the screen asked of Xvfb in initTestCase() ("1280x1024x24"): Cache() takes
// a window as whole when this rectangle contains it.
const QRect kEcran(0, 0, 1280, 1024);

// The desktop's tray, as a StatusNotifierWatcher: a host is there, and the items that register are
// recorded. It answers from a thread of its own, whatever the test's thread waits for.
class Veilleur final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ Hote)
    Q_PROPERTY(int ProtocolVersion READ Version)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Inscrits)

public:
    // Tells clients that something shows the items; without a host, a client may take the desktop
    // as having no tray.
    bool Hote() const { return true; }
    int Version() const { return 0; }
    // Called from the test's thread while the slot below may be running in the object's own
    // thread, hence the lock. The caller gets a copy and reads it with no lock held.
    QStringList Inscrits() const
    {
        QMutexLocker verrou(&m_verrou);
        return m_inscrits;
    }

public Q_SLOTS:
    // Keeps each name as it was sent, in order of arrival and without removing doubles. plateau()
    // takes the first one as the D-Bus destination of its own calls to the icon.
    void RegisterStatusNotifierItem(const QString &service)
    {
        QMutexLocker verrou(&m_verrou);
        m_inscrits << service;
    }
    // Part of the watcher's interface; there is nothing to record, as Hote() says yes whatever
    // registers.
    void RegisterStatusNotifierHost(const QString &) {}

private:
    // Mutable so that Inscrits(), a const reader, can take it too.
    mutable QMutex m_verrou;
    QStringList m_inscrits;
};

// A window as Pile() saw it at one moment: title, state and rectangle do not follow the window
// afterwards, only the id goes on being usable for clicks and activation.
struct Fenetre
{
    // In decimal, as Identifiants() writes it, so that an id of the stacking list and that of the
    // active window compare as plain strings.
    QString id;
    // Empty when the window has no UTF-8 name.
    QString titre;
    bool splash = false;
    // Viewable in the X sense: a minimized window is managed but not viewable.
    bool visible = false;
    // In screen coordinates and without the frame the window manager draws, so Cache() judges the
    // window's own area.
    QRect rect;
};
}

// One Xvfb display and one openbox serve all the tests; each test makes its own bench and its own
// process of the real program. The test sees the program from outside: Pile() reads the windows
// with xprop and xwininfo, Attend() and Managee() wait for one, Cache() checks that it can be seen
// and has the keyboard, then Touche(), Tape() and Clique() act on it. Keys go to the active
// window, so each question is checked before it is answered.
class TestBureau : public QObject
{
    Q_OBJECT

    QString m_affichage; // ":N"
    // Members are destroyed in reverse order: the window manager goes before the display it is
    // connected to, as in cleanupTestCase().
    std::unique_ptr<QProcess> m_x, m_wm;

    QProcessEnvironment Env() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_affichage);
        return env;
    }
    // Runs one tool to its end and gives what it printed. A tool that does not start or takes more
    // than 10 s gives an empty text, and its exit code is not looked at: callers notice a failure
    // by what is absent from the text.
    QString X(const QString &outil, const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(Env());
        p.start(outil, arguments);
        if (!p.waitForFinished(10000))
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Reads the ids after the '#' of an xprop line: "window id # 0x1400003, 0x1600007" gives
    // "20971523" and "23068679". Without a '#' (property absent, tool failed) the list is empty.
    static QStringList Identifiants(const QString &sortie)
    {
        const qsizetype diese = sortie.indexOf(QLatin1Char('#'));
        if (diese < 0)
            return {};
        QStringList ids;
        for (const QString &i : sortie.mid(diese + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << QString::number(i.trimmed().toUInt(nullptr, 16));
        return ids;
    }

    // The managed windows, from the bottom of the pile to its top.
    QList<Fenetre> Pile() const
    {
        QList<Fenetre> pile;
        // The window manager keeps this property from bottom to top, the order on which Cache()
        // relies to know what lies above a window.
        for (const QString &id : Identifiants(X(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"}))) {
            Fenetre f;
            f.id = id;
            // Each window is asked by separate runs of the tools, so the list is no single
            // instant: a window closed in the meantime stays in it with an empty title, not
            // visible and with an empty rectangle, and matches no search for a title.
            const QString p = X(QStringLiteral("xprop"), {"-id", id, "_NET_WM_NAME", "_NET_WM_WINDOW_TYPE"});
            // Greedy up to the last quotation mark of the line, so a title that has some itself is
            // not cut at the first.
            const QRegularExpressionMatch nom = QRegularExpression(QStringLiteral("_NET_WM_NAME\\(UTF8_STRING\\) = \"(.*)\"")).match(p);
            f.titre = nom.hasMatch() ? nom.captured(1) : QString();
            f.splash = p.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_SPLASH"));
            const QString g = X(QStringLiteral("xwininfo"), {"-id", id});
            // Reads one number of xwininfo's text: "Width: 401" gives 401. The sign is accepted
            // because a window that sticks out on the left or at the top has negative coordinates;
            // a field not found gives 0.
            const auto champ = [&g](const char *nomChamp) {
                const QRegularExpressionMatch m =
                    QRegularExpression(QString::fromLatin1(nomChamp) + QStringLiteral(":\\s+(-?\\d+)")).match(g);
                return m.hasMatch() ? m.captured(1).toInt() : 0;
            };
            f.rect = QRect(champ("Absolute upper-left X"), champ("Absolute upper-left Y"), champ("Width"), champ("Height"));
            f.visible = g.contains(QStringLiteral("IsViewable"));
            pile << f;
        }
        return pile;
    }
    // An empty text when the property gives no id, which equals no window's id.
    QString Active() const { return Identifiants(X(QStringLiteral("xprop"), {"-root", "_NET_ACTIVE_WINDOW"})).value(0); }

    // The window of that title, not the splash, once it shows.
    std::optional<Fenetre> Attend(const QString &titre) const
    {
        // At least 30 s of pauses (300 times 100 ms), to which each round adds the runs of the
        // tools. The result is empty after that, and QVERIFY on it fails.
        for (int i = 0; i < 300; ++i) {
            for (const Fenetre &f : Pile())
                if (f.titre == titre && !f.splash && f.visible)
                    return f;
            QTest::qWait(100);
        }
        return std::nullopt;
    }

    // The window of that title once the window manager has it, shown or minimized.
    std::optional<Fenetre> Managee(const QString &titre) const
    {
        for (int i = 0; i < 300; ++i) {
            // Visibility is left out on purpose of the wait: a minimized window is not viewable,
            // and Attend() would pass it over until its time ran out.
            for (const Fenetre &f : Pile())
                if (f.titre == titre)
                    return f;
            QTest::qWait(100);
        }
        return std::nullopt;
    }

    // Whole on the screen, active, and no window above it covers any part of it.
    QString Cache(const QString &titre) const
    {
        // Gives an empty text when all is well, else the reason, fit for QVERIFY2. It tries again
        // for some 5 s because the window manager places, raises and activates a window some time
        // after it appears.
        for (int essai = 0; essai < 50; ++essai) {
            const QList<Fenetre> pile = Pile();
            qsizetype i = -1;
            // The last match wins: of several windows with this title, the highest in the pile.
            for (qsizetype k = 0; k < pile.size(); ++k)
                if (pile[k].titre == titre && !pile[k].splash && pile[k].visible)
                    i = k;
            QString raison;
            if (i < 0)
                raison = titre + QStringLiteral(" n'est pas montrée");
            else if (!kEcran.contains(pile[i].rect))
                raison = titre + QStringLiteral(" dépasse de l'écran");
            else if (Active() != pile[i].id)
                raison = titre + QStringLiteral(" n'est pas active");
            // Starts just above the window found, so what lies below is ignored. It is skipped
            // when the window was not found or a reason is already known, which keeps the first
            // reason. Windows side by side, sharing no pixel, do not count as covering.
            for (qsizetype k = i + 1; i >= 0 && raison.isEmpty() && k < pile.size(); ++k)
                if (pile[k].visible && pile[k].rect.intersects(pile[i].rect))
                    raison = pile[k].titre + (pile[k].splash ? QStringLiteral(" (le splash)") : QString()) +
                             QStringLiteral(" couvre ") + titre;
            if (raison.isEmpty())
                return QString();
            // The 50th round gives its reason instead of waiting once more.
            if (essai == 49)
                return raison;
            QTest::qWait(100);
        }
        return QString();
    }

    // No window is named, so the key goes to whichever has the keyboard: check with Cache() or
    // Active() first.
    void Touche(const QString &touche) const { X(QStringLiteral("xdotool"), {"key", touche}); }
    // The 30 ms between keys leave the program time to take each one; the text goes to the window
    // that has the keyboard.
    void Tape(const QString &texte) const { X(QStringLiteral("xdotool"), {"type", "--delay", "30", texte}); }
    // The position counts from the window's own corner, so it holds wherever the window manager
    // put it, but it depends on the layout of the controls inside. The click reaches whatever is
    // on top at that point.
    void Clique(const Fenetre &f, int x, int y) const
    {
        X(QStringLiteral("xdotool"), {"mousemove", "--window", f.id, QString::number(x), QString::number(y), "click", "1"});
    }

    // Starts the program without waiting for it; the callers wait for its windows. An empty bus
    // leaves the address that the bench's environment has, if any.
    void Lance(QProcess &p, const Banc &b, const QString &bus = QString()) const
    {
        const QString tmp = b.racine() + QStringLiteral("/tmp");
        QDir().mkpath(tmp);
        QProcessEnvironment env = b.Environnement(tmp);
        if (!bus.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
        // Set after the bench's environment, so that these values win: xprop and xwininfo see the
        // program only if it draws through X on the test's display.
        env.insert(QStringLiteral("DISPLAY"), m_affichage);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(KORVANI_BINAIRE), {});
    }
    // Asks for the end as a closing session does on Unix, by SIGTERM. A process killed by the
    // signal would count as a crash, so NormalExit with code 0 shows that the program handled it.
    // A failed check leaves this function only; the caller's next lines still run.
    static void Termine(QProcess &p)
    {
        p.terminate();
        QVERIFY2(p.waitForFinished(30000), "the program goes on after the end of the session");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const QString &outil : kOutils)
            if (QStandardPaths::findExecutable(outil).isEmpty())
                QSKIP(qPrintable(outil + QStringLiteral(" is missing: no X display with a window manager to try")));
        // Takes the first number from 60 to 99 with which a server runs; a lock file in /tmp marks
        // a number already used by another server.
        for (int n = 60; n < 100 && m_affichage.isEmpty(); ++n) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_x = std::make_unique<QProcess>();
            m_x->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
            if (!m_x->waitForStarted(10000))
                continue;
            // The socket appears once the server can be reached. At most 5 s (100 times 50 ms),
            // cut short when the server ends, for instance because another took the number in
            // between; the loop then goes on to the next one.
            for (int i = 0; i < 100 && m_x->state() == QProcess::Running &&
                            !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
                 ++i)
                QTest::qWait(50);
            if (m_x->state() == QProcess::Running)
                m_affichage = QStringLiteral(":%1").arg(n);
        }
        if (m_affichage.isEmpty())
            QSKIP("Xvfb does not start");
        m_wm = std::make_unique<QProcess>();
        // Env() reads m_affichage, so the window manager can start only after the display number
        // is settled.
        m_wm->setProcessEnvironment(Env());
        m_wm->start(QStringLiteral("openbox"), {});
        // A window manager sets this property on the root window once it is at work, and xprop
        // prints a '#' only when it holds a window. Before that, the stacking list and the active
        // window would not be there to read.
        QTRY_VERIFY_WITH_TIMEOUT(X(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains(QLatin1Char('#')),
                                 20000);
    }
    void cleanupTestCase()
    {
        // Either pointer is null when the tests were skipped before it was made.
        for (QProcess *p : {m_wm.get(), m_x.get()})
            if (p && p->state() != QProcess::NotRunning) {
                p->terminate();
                p->waitForFinished(10000);
            }
    }

    // A new user: the first question, the mailbox dialog given up, the start with the session.
    void premierDemarrage()
    {
        // Nothing is set up: with no mailbox known, the program begins with its first question.
        // Declared before the process, the bench is destroyed after it, also when a check fails.
        Banc b;
        QProcess p;
        Lance(p, b);
        // Attend() allows the slow start its 30 s; Cache() alone would give up after about 5.
        QVERIFY(Attend(QStringLiteral("Messagerie")));
        QString cache = Cache(QStringLiteral("Messagerie"));
        QVERIFY2(cache.isEmpty(), qPrintable(cache));
        Touche(QStringLiteral("Return")); // Oui
        const QString dialogue = Noyau::TitreVersion() + QStringLiteral(" Choix d'une messagerie");
        QVERIFY(Attend(dialogue));
        cache = Cache(dialogue);
        QVERIFY2(cache.isEmpty(), qPrintable(cache));
        Touche(QStringLiteral("Escape")); // Renoncer
        QVERIFY(Attend(QStringLiteral("Attention")));
        cache = Cache(QStringLiteral("Attention"));
        QVERIFY2(cache.isEmpty(), qPrintable(cache));
        Touche(QStringLiteral("Escape")); // Non
        // Nothing after the slash: without a mailbox the user has no initials.
        QVERIFY(Attend(Noyau::TitreVersion() + QStringLiteral(" alice / ")));
        Termine(p);
    }

    // The initials prompt shows whole, takes " al " as "al"; ending the session during the next
    // question ends the program, which has recorded nothing of that question.
    void initialesPuisFinDeSession()
    {
        Banc b;
        // The directory knows bob alone, so alice is asked for her initials. No start-up entry is
        // written either, which brings the "Attention" question after them.
        b.MessagerieCree({QStringLiteral("U=BO\tbob\t-1\t")});
        ParametreEcrit(QStringLiteral("RépertoireMessagerie"), b.messagerie(), QStringLiteral("TAV Soft"), true);
        QProcess p;
        Lance(p, b);
        QVERIFY(Attend(QStringLiteral("Korvani")));
        QString cache = Cache(QStringLiteral("Korvani"));
        QVERIFY2(cache.isEmpty(), qPrintable(cache));
        Tape(QStringLiteral(" al "));
        Touche(QStringLiteral("Return"));
        QVERIFY(Attend(QStringLiteral("Attention")));
        cache = Cache(QStringLiteral("Attention"));
        QVERIFY2(cache.isEmpty(), qPrintable(cache));
        Termine(p);
        // The line ends on both sides make it a whole line: " al " would not match.
        QVERIFY(Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat")).contains("\r\nU=al\talice\t-1\t\r\n"));
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")), QString());
    }

    // The compose window, a file attached through the file dialog, then the text typed and sent.
    void joindreUnFichierPuisTaper()
    {
        Banc b;
        // Alice is in the directory and the start-up entry is written below: no question comes
        // before the main window.
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=BO\tbob\t-1\t")});
        ParametreEcrit(QStringLiteral("RépertoireMessagerie"), b.messagerie(), QStringLiteral("TAV Soft"), true);
        Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"), QStringLiteral(KORVANI_BINAIRE));
        const QString fichier = b.racine() + QStringLiteral("/documents/rapport.txt");
        Banc::Ecrit(fichier, "Compte rendu\r\n");
        QProcess p;
        Lance(p, b);
        // An empty inbox: the window starts minimized.
        const QString titre = Noyau::TitreVersion() + QStringLiteral(" alice / AL");
        const std::optional<Fenetre> principale = Managee(titre);
        QVERIFY(principale);
        // X() does not tell whether xdotool succeeded, so the next line checks the active window
        // itself.
        X(QStringLiteral("xdotool"), {"windowactivate", "--sync", principale->id});
        QTRY_COMPARE_WITH_TIMEOUT(Active(), principale->id, 10000);
        Touche(QStringLiteral("Return")); // the compose window
        const std::optional<Fenetre> envoi = Attend(QStringLiteral("Envoi de message"));
        QVERIFY(envoi);
        Clique(*envoi, 60, 36); // the first recipient, alice herself
        Clique(*envoi, 532, 57); // "Joindre un fichier"
        QVERIFY(Attend(QStringLiteral("Fichier à joindre au message")));
        const QString cache = Cache(QStringLiteral("Fichier à joindre au message"));
        QVERIFY2(cache.isEmpty(), qPrintable(cache));
        // The whole path, so the folder in which the file dialog opens does not matter.
        Tape(fichier);
        Touche(QStringLiteral("Return"));
        // No click between the dialog's end and the typing: the keyboard must come back to the
        // compose window by itself, or "Bonjour" would go elsewhere.
        QTRY_COMPARE_WITH_TIMEOUT(Active(), envoi->id, 10000);
        Tape(QStringLiteral("Bonjour"));
        Clique(*envoi, 430, 340); // "Envoyer"
        // Alice wrote to herself, so the message arrives in the folder of her own initials.
        const QString message = b.messagerie() + QStringLiteral("AL/WAL.000");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(message), 10000);
        QVERIFY2(Banc::Lit(message).contains("Bonjour"), Banc::Lit(message).constData());
        Termine(p);
    }

    // On a desktop with a tray: the program's icon registers with the tray's watcher, its tooltip
    // tells the messages waiting, and its activation brings the window, minimized at the start of an
    // empty inbox, forward.
    void plateau()
    {
        // A bus of its own keeps the tray of the desktop running the tests out of it. Locals go in
        // reverse order: the program, then the watcher's thread, the watcher, the connection and
        // last the bus.
        BusPrive bus;
        if (bus.adresse().isEmpty())
            QSKIP(qPrintable(QStringLiteral("dbus-daemon cannot start here: ") + bus.erreur()));
        const QString nom = QStringLiteral("veilleur");
        struct Connexion
        {
            QDBusConnection c;
            QString nom;
            // Runs on each way out, a failed QVERIFY included, since that returns from the
            // function.
            ~Connexion() { QDBusConnection::disconnectFromBus(nom); }
        } connexion{QDBusConnection::connectToBus(bus.adresse(), nom), nom};
        QDBusConnection &c = connexion.c;
        QVERIFY(c.isConnected());
        Veilleur veilleur;
        // Stops and joins the thread before the watcher, declared earlier, is destroyed.
        struct Fil
        {
            QThread t;
            ~Fil()
            {
                t.quit();
                t.wait();
            }
        } fil;
        // D-Bus calls to an object run in the object's thread. Here they are answered even while
        // the test's thread is blocked in c.call().
        veilleur.moveToThread(&fil.t);
        fil.t.start();
        QVERIFY(c.registerObject(QStringLiteral("/StatusNotifierWatcher"), &veilleur,
                                 QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        // The name comes after the object: a client that sees the name can call the object at
        // once.
        QVERIFY(c.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));

        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        ParametreEcrit(QStringLiteral("RépertoireMessagerie"), b.messagerie(), QStringLiteral("TAV Soft"), true);
        Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"), QStringLiteral(KORVANI_BINAIRE));
        QProcess p;
        Lance(p, b, bus.adresse());
        QTRY_VERIFY_WITH_TIMEOUT(!veilleur.Inscrits().isEmpty(), 30000);
        const QString item = veilleur.Inscrits().first();

        // Its tooltip: an icon's name, its pictures, a title (the whole tooltip here) and a text.
        QDBusMessage lire = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        lire << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("ToolTip");
        const QDBusMessage reponse = c.call(lire);
        QCOMPARE(reponse.type(), QDBusMessage::ReplyMessage);
        const QDBusArgument bulle = reponse.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
        QString icone, titre, texte;
        // The fields must be read in the order of their signature; the pictures are read and
        // dropped because the title comes after them.
        bulle.beginStructure();
        bulle >> icone;
        bulle.beginArray();
        while (!bulle.atEnd()) {
            int largeur = 0, hauteur = 0;
            QByteArray pixels;
            bulle.beginStructure();
            bulle >> largeur >> hauteur >> pixels;
            bulle.endStructure();
        }
        bulle.endArray();
        bulle >> titre >> texte;
        bulle.endStructure();
        QCOMPARE(titre, QStringLiteral("Korvani\nAucun message en attente"));

        const QString nomFenetre = Noyau::TitreVersion() + QStringLiteral(" alice / AL");
        const std::optional<Fenetre> principale = Managee(nomFenetre);
        QVERIFY(principale);
        // Makes the activation below prove something: the window is not on view before it.
        QVERIFY(!principale->visible);
        QDBusMessage activer = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                              QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
        // The interface's two arguments, a position on the screen.
        activer << 0 << 0;
        QCOMPARE(c.call(activer).type(), QDBusMessage::ReplyMessage);
        const QString cache = Cache(nomFenetre);
        QVERIFY2(cache.isEmpty(), qPrintable(cache));
        Termine(p);
    }
};

// The .moc file is included below because classes with Q_OBJECT are defined in this .cpp.
QTEST_MAIN(TestBureau)
#include "tst_bureau.moc"
