// The poll cycle and the mailbox status: every transition, as the main window shows it.
#include "Banc.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Restes.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "platform/Systeme.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Multimedia.h"
#include "ui/core/F_Main.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#ifdef KORVANI_SON_QT
#include <QMediaPlayer>
#endif
#include <QMenu>
#include <QPlatformSurfaceEvent>
#include <QSignalSpy>
#include <QWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Noyau;
using namespace Fenetres;

namespace {
// Every message gets the same body, since these tests tell messages apart by date and subject.
// Written as IAB.000, a message dated "01.01.98 08:00" with subject "un" is listed as "01.01 08:00
// AB un": no year, and the sender taken from the file name.
QByteArray Message(const QByteArray &dateHeure, const QByteArray &objet) { return Banc::Message(dateHeure, objet, "Texte"); }

// The lines the list puts above the messages in local mode. ListeNombres() gives -1 for each of
// them, as no message stands behind them.
const QStringList kBanniere = {QStringLiteral("*** LA MESSAGERIE EST EN PANNE ***"),
                               QStringLiteral("** FONCTIONNEMENT EN MODE LOCAL **"),
                               QStringLiteral("**********************************")};
// The list's background in local mode; it is white in the other states tested.
const QColor kGris(0xC0, 0xC0, 0xC0);

// Counts the native windows destroyed under the QWindow it watches.
struct SurfacesDetruites final : QObject
{
    int n = 0;
    // Returns false so that the window still receives the event: the filter counts and changes
    // nothing.
    bool eventFilter(QObject *, QEvent *e) override
    {
        // A PlatformSurface event also announces a surface's creation, so the event's own type has
        // to be read too. The cast is valid because the general type is tested first.
        if (e->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent *>(e)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            ++n;
        return false;
    }
};
}

// Each test gets its own bench, a mailbox whose one user is AL, and a main window. An outage is
// played by renaming the mailbox folder, and polls are called directly, through
// MessagerieVerifie() or Chrono_Timer(), so no test waits for the timer.
class tst_Veille : public QObject
{
    Q_OBJECT

    std::unique_ptr<Banc> b;

    // The mailbox and its local copy have the same layout under two roots, messagerie() and
    // programme(). Both paths end with a slash, so that file names can be appended directly.
    QString boite() const { return b->messagerie() + QStringLiteral("AL/"); }
    QString copie() const { return b->programme() + QStringLiteral("AL/"); }
    // Where the mailbox goes while the network is down.
    QString ailleurs() const { return b->racine() + QStringLiteral("/hors-reseau"); }
    // Renaming keeps the folder's whole content, so Retablit() brings back the same files under
    // the same paths. A QVERIFY that fails here leaves this helper only, not the test that called
    // it.
    void Coupe() { QVERIFY(QDir().rename(b->messagerie(), ailleurs())); }
    void Retablit() { QVERIFY(QDir().rename(ailleurs(), b->messagerie())); }

    static F_Main *f() { return FMain(); }
    static QListWidget *liste() { return Controle<QListWidget>(FMain(), QStringLiteral("lMessage")); }
    static QColor Fond() { return liste()->palette().color(QPalette::Base); }
    // True as soon as one of the four buttons is enabled, so its negation says that all four are
    // disabled.
    static bool BoutonsActifs()
    {
        bool un = false;
        for (int i = 0; i < 4; ++i)
            un = un || Controle<QPushButton>(f(), QStringLiteral("bMessage"), i)->isEnabled();
        return un;
    }
    // Two messages in the mailbox and their copies in the program folder.
    void DeuxMessages()
    {
        // Both places receive identical files, so the same two lines are expected whether the list
        // reads the mailbox or the local copy.
        for (const QString &d : {boite(), copie()}) {
            Banc::Ecrit(d + "IAB.000", Message("01.01.98 08:00", "un"));
            Banc::Ecrit(d + "ICD.000", Message("02.01.98 08:00", "deux"));
        }
    }
    // Rewrites the user file whole, then moves its modification time by `decalageSecondes` from
    // the system's clock. With 3600, the date differs from the one an earlier load saw, even when
    // both writes fall within the same second.
    void Annuaire(const QByteArray &lignes, int decalageSecondes)
    {
        const QString chemin = b->messagerie() + "Utilisateurs.dat";
        Banc::Ecrit(chemin, "[ (Korvani v1.0.0) Messagerie ]\r\n" + lignes);
        // QFile changes a file's time only while the file is open.
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::ReadWrite));
        QVERIFY(fichier.setFileTime(QDateTime::currentDateTime().addSecs(decalageSecondes),
                                    QFileDevice::FileModificationTime));
    }
    // The common starting point: two messages, the users loaded, a first check made. What the test
    // does next is then a transition from a working mailbox. It must run before Coupe(), since it
    // writes into the mailbox and expects it to be reachable.
    void Operationnelle()
    {
        DeuxMessages();
        UtilisateursCharge();
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
    }

private Q_SLOTS:
    void init()
    {
        b = std::make_unique<Banc>();
        b->MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        Session.Initiales = QStringLiteral("AL");
        // Asking for the list calls FMain(), so the window is there before the test calls the
        // engine.
        QVERIFY(liste());
    }
    void cleanup()
    {
        // The reverse of init(): the window goes while the bench it was shown on still exists.
        FMainDecharge();
        b.reset();
    }

    // The two ways into the cleaning: RestesRetire() called before the first check, or a mailbox
    // that comes back after an outage.
    void dollarsAbandonnes_data()
    {
        QTest::addColumn<bool>("retour");
        QTest::newRow("au démarrage") << false;
        QTest::newRow("au retour de la messagerie") << true;
    }
    // What a crash left under "$" names goes once it is a day old; a message claimed in the outbox stays.
    void dollarsAbandonnes()
    {
        QFETCH(bool, retour);
        // The ages are counted from the program's clock, not the system's, because that is the
        // clock the cleaning is measured against.
        const QDateTime maintenant = Plateforme::Maintenant();
        struct Fichier
        {
            QString chemin;
            int heures; // age by Maintenant()
            // Whether the file must survive the cleaning.
            bool reste;
        };
        const QString envoi = b->programme() + "Envoyer/BO/";
        // The rows at 23 and 25 hours stand on either side of the one-day limit. Age alone is not
        // enough: vieux.txt has no "$" and stays at 100 hours, "$autre-programme.tmp" is not the
        // program's and stays too, and "$IAL.001~bob~..." stays at 30 hours where "$IAL.0000..."
        // goes, because it is a claimed message.
        const QList<Fichier> fichiers = {
            {boite() + "$IBO.0000000000000000a1", 25, false},
            {boite() + "$IBO.0010000000000000b2", 1, true},
            {b->messagerie() + "$Utilisateurs.dat~0badf00d", 48, false},
            {envoi + "$IAL.0000000000000000c3", 30, false},
            {envoi + "$IAL.001~bob~00000000000000dd", 30, true},
            {b->programme() + "$alice.agd~12345678", 25, false},
            {b->programme() + "$alice.agd~87654321", 23, true},
            {b->programme() + "vieux.txt", 100, true},
            {copie() + "Reçus/$1997.12.20 10h00 JD.msg~aaaa0000", 25, false},
            // An order to the gateway never finished, a rewrite of the autostart entry killed.
            {b->messagerie() + "Passerelle/$CMD~00000000000000ee", 25, false},
            {b->messagerie() + "Passerelle/$CMD~00000000000000ff", 1, true},
            // Windows has no autostart folder: nothing of the program cleans one there.
            {b->config() + "/autostart/$Korvani.desktop~0badcafe", 25, !Freedesktop()},
            {b->config() + "/autostart/$Korvani.desktop~0badcaff", 1, true},
            {b->config() + "/autostart/$autre-programme.tmp", 100, true},
        };
        // In these loops `f` is a row of the table and hides the method f(). A row of 25 hours is
        // dated 90000 seconds before `maintenant`.
        for (const Fichier &f : fichiers) {
            Banc::Ecrit(f.chemin, "x");
            QFile fichier(f.chemin);
            QVERIFY(fichier.open(QIODevice::ReadWrite));
            QVERIFY(fichier.setFileTime(maintenant.addSecs(-3600 * f.heures), QFileDevice::FileModificationTime));
        }
        if (retour) {
            Coupe();
            MessagerieVerifie();
            QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Locale);
            // Only the program folder can be looked at here: the mailbox's own leftovers went away
            // with the folder Coupe() renamed.
            for (const Fichier &f : fichiers)
                if (f.chemin.startsWith(b->programme()))
                    QVERIFY2(QFileInfo::exists(f.chemin), qPrintable(f.chemin)); // only at the way back
            Retablit();
        } else {
            // The start cleans the program's own folders before it looks at the mailbox.
            RestesRetire();
        }
        // At the start this is the first check; after the outage it is the passage from Locale to
        // Operationnelle, which does the cleaning by itself.
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
        // The return of the mailbox leaves the autostart folder alone, so with `retour` the files
        // under config() are all expected to stay, even the one of 25 hours that RestesRetire()
        // removes.
        for (const Fichier &f : fichiers)
            QVERIFY2(QFileInfo::exists(f.chemin) == (f.reste || (retour && f.chemin.startsWith(b->config()))),
                     qPrintable(f.chemin));
        BANC_BOITES_VERIFIE(*b);
    }

    void demarrageSansMessagerieAccessible()
    {
        DeuxMessages();
        Coupe();
        // Counted before the check: a mailbox absent from the start makes no beep, whereas losing
        // one that worked makes one, as perteDeLaMessagerie() shows.
        const int bips = Plateforme::BipsEntendus();
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Locale);
        // The folder in use becomes the program's, so the same "AL/" below it now leads to the
        // local copy.
        QCOMPARE(MessagerieDossier(), b->programme());
        QCOMPARE(ListeLignes(liste()), kBanniere + QStringList({"01.01 08:00 AB un", "02.01 08:00 CD deux"}));
        // -1 for the three banner lines, then each message's index in TableMessages. The messages
        // start at 1 because entry 0 is there even when the table holds no message.
        QCOMPARE(ListeNombres(liste()), (QList<int>{-1, -1, -1, 1, 2}));
        // The current row and the selection are two separate things in Qt, so both are checked.
        QCOMPARE(liste()->currentRow(), 0);
        QVERIFY(liste()->item(0)->isSelected());
        QCOMPARE(Fond(), kGris);
        QVERIFY(liste()->isEnabled());
        QVERIFY(!Controle<QCheckBox>(f(), QStringLiteral("cArchiver"))->isEnabled());
        QCOMPARE(Plateforme::BipsEntendus(), bips);
        // The local copy is what is read now; it stays as it was.
        QCOMPARE(QDir(copie()).entryList(QDir::Files), (QStringList{"IAB.000", "ICD.000"}));
        BANC_BOITES_VERIFIE(*b);
    }

    void retourDeLaMessagerie_data()
    {
        QTest::addColumn<bool>("arrivees");
        QTest::newRow("rien de neuf") << false;
        QTest::newRow("arrivées entre-temps") << true;
    }
    // Work left pending during an outage is carried out at the return: deletions listed in
    // Détruire.dat, then messages waiting in Envoyer, then the new arrivals and the changed user
    // file. One call to MessagerieVerifie() must do it all.
    void retourDeLaMessagerie()
    {
        QFETCH(bool, arrivees);
        DeuxMessages();
        // Deleted while away: the local copy is gone, the mailbox's waits in the list.
        Banc::Ecrit(boite() + "IEF.000", Message("01.01.98 09:00", "effacé"));
        // One full path to a line, ended by CR LF. The paths are those of the mailbox in its
        // place, and hold again once Retablit() has put it back.
        Banc::Ecrit(b->programme() + "Détruire.dat", (boite() + "IEF.000\r\n").toUtf8());
        const QByteArray pourBob = Message("24.12.97 14:05", "pour Bob");
        // The outbox has one folder per recipient: Envoyer/BO/IAL.000 is to arrive as BO/IAL.000
        // in the mailbox.
        Banc::Ecrit(b->programme() + "Envoyer/BO/IAL.000", pourBob);
        const QByteArray pourMoi = Message("04.01.98 08:00", "programmé");
        if (arrivees) {
            Banc::Ecrit(boite() + "IGH.000", Message("03.01.98 08:00", "arrivé"));
            // A reminder to oneself waits in the outbox while the old one, deleted, waits in the list:
            // the deletion comes first, so the reminder takes the number freed.
            Banc::Ecrit(boite() + "IAL.000", Message("01.01.98 07:00", "ancien rappel"));
            // Written again with both deletions, IEF.000 and IAL.000, in place of the single one
            // above.
            Banc::Ecrit(b->programme() + "Détruire.dat", (boite() + "IEF.000\r\n" + boite() + "IAL.000\r\n").toUtf8());
            Banc::Ecrit(b->programme() + "Envoyer/AL/IAL.000", pourMoi);
        }
        Coupe();
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Locale);
        // Stands for what the window displays while a banner line is selected. With nothing new,
        // the return must empty both fields.
        Controle<QLineEdit>(f(), QStringLiteral("tObjet"))->setText(QStringLiteral("Panne de la messagerie"));
        Controle<BoiteRiche>(f(), QStringLiteral("tTexte"))->setPlainText(QStringLiteral("La messagerie est en panne"));
        // Another user joined meanwhile.
        Retablit();
        Annuaire("U=AL\talice\t-1\t\r\nU=BO\tbob\t-1\t\r\n", 3600);

        // Taken after the outage, so that the difference counts the return alone: one beep,
        // whether or not messages arrived.
        const int bips = Plateforme::BipsEntendus();
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
        QCOMPARE(MessagerieDossier(), b->messagerie());
        QCOMPARE(Plateforme::BipsEntendus() - bips, 1);
        QVERIFY(!QFileInfo::exists(b->programme() + "Détruire.dat"));
        QVERIFY(!QFileInfo::exists(boite() + "IEF.000"));
        QCOMPARE(Banc::Lit(b->messagerie() + "BO/IAL.000"), pourBob);
        // The outbox folder itself goes once its last message has been sent.
        QVERIFY(!QFileInfo::exists(b->programme() + "Envoyer"));
        // TableCherche() gives the index of the line found, above 0, and -1 when there is none.
        QVERIFY(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("BO"), false) > 0);
        QCOMPARE(Fond(), QColor(Qt::white));
        QVERIFY(Controle<QCheckBox>(f(), QStringLiteral("cArchiver"))->isEnabled());
        if (arrivees) {
            QCOMPARE(ListeLignes(liste()), (QStringList{"01.01 08:00 AB un", "02.01 08:00 CD deux", "03.01 08:00 GH arrivé",
                                            "04.01 08:00 AL programmé"}));
            QCOMPARE(ListeNombres(liste()), (QList<int>{1, 2, 3, 4}));
            // Rows count from 0: row 3 is the fourth line, the latest arrival, message number 4.
            QCOMPARE(liste()->currentRow(), 3);
            QCOMPARE(Banc::Lit(boite() + "IAL.000"), pourMoi);
            // An arrival is also copied into the program folder, ready for the next outage.
            QCOMPARE(Banc::Lit(copie() + "IGH.000"), Banc::Lit(boite() + "IGH.000"));
        } else {
            QCOMPARE(ListeLignes(liste()), (QStringList{"01.01 08:00 AB un", "02.01 08:00 CD deux"}));
            QCOMPARE(ListeNombres(liste()), (QList<int>{1, 2}));
            // The banner line on view went away with the banner.
            QVERIFY(liste()->selectedItems().isEmpty());
            QCOMPARE(Controle<QLineEdit>(f(), QStringLiteral("tObjet"))->text(), QString());
            QCOMPARE(Controle<BoiteRiche>(f(), QStringLiteral("tTexte"))->toPlainText(), QString());
        }
        BANC_BOITES_VERIFIE(*b);
    }

    // Colour, banner and the announcement of what arrived change the window, never its native
    // window: the window manager keeps it, and the menu the user opened stays open.
    void fenetreNativeGardee()
    {
        Operationnelle();
        // With this setting an arrival is announced by the window itself, the moment at which its
        // flags or visibility could be touched.
        Session.AfficherNouveau = true;
        f()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f()));
        // Read once the window is exposed, when its native window exists; every later step is
        // compared with this value.
        const WId id = f()->winId();
        // The native window's end is told to its QWindow before it goes.
        QWindow *fenetre = f()->windowHandle();
        QVERIFY(fenetre);
        SurfacesDetruites detruites;
        fenetre->installEventFilter(&detruites);
        // Hiding and showing the window again would leave it visible at the end, so the changes
        // are recorded instead of the final state alone.
        QSignalSpy visibilites(fenetre, &QWindow::visibleChanged);
        auto *menu = f()->findChild<QMenu *>(QStringLiteral("ZM_0"));
        QVERIFY(menu);
        // popup() returns at once, unlike exec(), so the test goes on with the menu open.
        menu->popup(f()->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // Events are processed first, so that effects put off to the event loop are seen too.
        // winId() creates a native window when there is none, while internalWinId() only reads the
        // one in place; `etape` names the step in the failure message.
        const auto garde = [&](const char *etape) {
            QCoreApplication::processEvents();
            QVERIFY2(f()->windowHandle() == fenetre && detruites.n == 0 && visibilites.isEmpty(), etape);
            QVERIFY2(f()->winId() == id, etape);
            QVERIFY2(f()->internalWinId() == id, etape);
            QVERIFY2(f()->isVisible() && menu->isVisible(), etape);
        };
        Coupe();
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Locale);
        QCOMPARE(Fond(), kGris);
        garde("mode local");
        Retablit();
        Banc::Ecrit(boite() + "IGH.000", Message("03.01.98 08:00", "arrivé"));
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
        // The two messages and the arrival; the three banner lines are gone.
        QCOMPARE(liste()->count(), 3);
        // Changing this flag on a shown window is what makes Qt hide it or rebuild it, so it must
        // not be left set after the announcement.
        QVERIFY(!f()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        garde("retour et arrivée");
        Coupe();
        MessagerieVerifie();
        garde("mode local encore");
        menu->close();
        BANC_BOITES_VERIFIE(*b);
    }

    void perteDeLaMessagerie()
    {
        Operationnelle();
        QCOMPARE(ListeLignes(liste()), (QStringList{"01.01 08:00 AB un", "02.01 08:00 CD deux"}));
        QVERIFY(Controle<QCheckBox>(f(), QStringLiteral("cArchiver"))->isEnabled());
        Coupe();
        // Counted after the mailbox was in service, so the single beep expected is that of the
        // loss.
        const int bips = Plateforme::BipsEntendus();
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Locale);
        QCOMPARE(Plateforme::BipsEntendus() - bips, 1);
        QCOMPARE(ListeLignes(liste()), kBanniere + QStringList({"01.01 08:00 AB un", "02.01 08:00 CD deux"}));
        QCOMPARE(ListeNombres(liste()), (QList<int>{-1, -1, -1, 1, 2}));
        QCOMPARE(liste()->currentRow(), 0);
        QCOMPARE(Fond(), kGris);
        QVERIFY(!Controle<QCheckBox>(f(), QStringLiteral("cArchiver"))->isEnabled());
        // Still away at the next poll: nothing more.
        MessagerieVerifie();
        // The second poll finds the status unchanged: no second beep, and still five lines, three
        // of banner and two messages, so the banner is not added twice.
        QCOMPARE(Plateforme::BipsEntendus() - bips, 1);
        QCOMPARE(liste()->count(), 5);
    }

    void annuaireChangeAilleurs()
    {
        Operationnelle();
        // Unchanged on disk: what is in memory stays.
        const int ligne = Noyau::TableCherche(TableUtilisateurs, QStringLiteral("ZZ"), true);
        TableUtilisateurs[ligne].Initiales = QStringLiteral("ZZ");
        MessagerieVerifie();
        QVERIFY(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("ZZ"), false) > 0);

        // The file now has another date and one more user. The reload must bring in BO and drop
        // ZZ, without a beep and without touching the message list.
        Annuaire("U=AL\talice\t-1\t\r\nU=BO\tbob\t-1\t\r\n", 3600);
        const QStringList avant = ListeLignes(liste());
        const int bips = Plateforme::BipsEntendus();
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
        QVERIFY(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("BO"), false) > 0);
        QCOMPARE(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("ZZ"), false), -1);
        QCOMPARE(ListeLignes(liste()), avant);
        QCOMPARE(Plateforme::BipsEntendus(), bips);
    }

    void sansMessagerie_data()
    {
        QTest::addColumn<int>("ancien");
        QTest::newRow("au démarrage") << 0;
        QTest::newRow("depuis une messagerie en service") << 2;
        QTest::newRow("depuis le mode local") << 3;
    }
    void sansMessagerie()
    {
        // 0 makes no check beforehand; 2 and 3 first bring the mailbox into service or into local
        // mode, so that "-" is reached from each of these states.
        QFETCH(int, ancien);
        if (ancien == 2) {
            Operationnelle();
        } else if (ancien == 3) {
            DeuxMessages();
            Coupe();
            MessagerieVerifie();
            QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Locale);
        }
        // "-" in place of a folder means no mailbox at all, and MessagerieDossier() returns it as
        // it is.
        Session.DossierMessagerie = QStringLiteral("-");
        const int bips = Plateforme::BipsEntendus();
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Desactivee);
        QCOMPARE(MessagerieDossier(), QStringLiteral("-"));
        // Five empty lines bring the text down to the sixth. Their numbers are 0, neither a
        // message's index nor the banner's -1.
        QCOMPARE(ListeLignes(liste()), (QStringList{"", "", "", "", "", "  -- Messagerie absente --"}));
        QCOMPARE(ListeNombres(liste()), (QList<int>{0, 0, 0, 0, 0, 0}));
        QVERIFY(!liste()->isEnabled());
        QVERIFY(!Controle<QCheckBox>(f(), QStringLiteral("cArchiver"))->isEnabled());
        QVERIFY(!BoutonsActifs());
        QCOMPARE(Fond(), QColor(Qt::white));
        QCOMPARE(Plateforme::BipsEntendus(), bips);
        // A poll finds no message in it and leaves the text.
        MessagesRecoit();
        QCOMPARE(liste()->count(), 6);
        QCOMPARE(TableMessages.size(), 1);
    }

    void messagerieChoisie_data()
    {
        QTest::addColumn<bool>("accessible");
        QTest::newRow("accessible") << true;
        QTest::newRow("inaccessible") << false;
    }
    void messagerieChoisie()
    {
        QFETCH(bool, accessible);
        DeuxMessages();
        // Kept before "-" replaces it, to be chosen again below.
        const QString choisie = Session.DossierMessagerie;
        Session.DossierMessagerie = QStringLiteral("-");
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Desactivee);
        Session.DossierMessagerie = choisie;
        if (!accessible)
            Coupe();
        const int bips = Plateforme::BipsEntendus();
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, accessible ? StatutMessagerie::Operationnelle : StatutMessagerie::Locale);
        QVERIFY(liste()->isEnabled());
        QCOMPARE(Controle<QCheckBox>(f(), QStringLiteral("cArchiver"))->isEnabled(), accessible);
        const QStringList messages{"01.01 08:00 AB un", "02.01 08:00 CD deux"};
        QCOMPARE(ListeLignes(liste()), accessible ? messages : kBanniere + messages);
        QCOMPARE(Fond(), accessible ? QColor(Qt::white) : kGris);
        // Leaving Desactivee makes no beep in either direction, unlike the passages between
        // Operationnelle and Locale.
        QCOMPARE(Plateforme::BipsEntendus(), bips);
    }

    // The poll comes every DelaiVeille / 10 ticks, counted down.
    void tick_data()
    {
        // The division is a whole one: 15 s gives 1 tick, 60 s gives 6, 3600 s gives 360. A tick
        // takes one from the counter; above 0 it only waits (6 becomes 5), at 0 or below it polls
        // and reloads the counter (1 becomes 0, then 6). A counter of 0 or -4 therefore polls at
        // once.
        QTest::addColumn<int>("delai");
        QTest::addColumn<int>("compteur");
        QTest::addColumn<bool>("releve");
        QTest::addColumn<int>("apres");
        QTest::newRow("15 s: à chaque tick") << 15 << 1 << true << 1;
        QTest::newRow("60 s: compte à rebours") << 60 << 6 << false << 5;
        QTest::newRow("60 s: dernier tick") << 60 << 1 << true << 6;
        QTest::newRow("premier tick") << 60 << 0 << true << 6;
        QTest::newRow("compteur négatif") << 60 << -4 << true << 6;
        QTest::newRow("trois tours restants") << 60 << 3 << false << 2;
        QTest::newRow("3600 s") << 3600 << 0 << true << 360;
    }
    void tick()
    {
        QFETCH(int, delai);
        QFETCH(int, compteur);
        QFETCH(bool, releve);
        QFETCH(int, apres);
        Operationnelle();
        Session.DelaiVeille = qint16(delai);
        // Written after Operationnelle(), so only a poll made by the tick can bring it into the
        // table.
        Banc::Ecrit(boite() + "IEF.000", Message("03.01.98 08:00", "trois"));
        CompteurVeille = compteur;
        f()->Chrono_Timer();
        QCOMPARE(CompteurVeille, apres);
        // Entry 0 and three messages after a poll, entry 0 and the first two without one.
        QCOMPARE(TableMessages.size(), releve ? 4 : 3);
        QVERIFY(Controle<QTimer>(f(), QStringLiteral("Chrono"))->isActive());
        // Ten seconds in milliseconds, which is why the delay in seconds is divided by 10.
        QCOMPARE(Controle<QTimer>(f(), QStringLiteral("Chrono"))->interval(), 10000);
    }

    // What the tick calls runs with the timer stopped, and may take as long as it needs.
    void tickSansChevauchement()
    {
        Operationnelle();
        Banc::Ecrit(boite() + "IEF.000", Message("03.01.98 08:00", "trois"));
        QList<bool> actif;
        // The new message changes the selection in the middle of the poll, which gives a moment to
        // note whether the timer is running.
        connect(liste(), &QListWidget::itemSelectionChanged, this,
                [&actif] { actif << Controle<QTimer>(FMain(), QStringLiteral("Chrono"))->isActive(); });
        // 0 makes this tick poll; otherwise the list would not change and nothing would be noted.
        CompteurVeille = 0;
        // Started here so that a timer found stopped during the poll was stopped by the tick
        // itself.
        Controle<QTimer>(f(), QStringLiteral("Chrono"))->start();
        f()->Chrono_Timer();
        // Without at least one note, the next check would pass on an empty list and prove nothing.
        QVERIFY(!actif.isEmpty());
        QVERIFY(!actif.contains(true));
        QVERIFY(Controle<QTimer>(f(), QStringLiteral("Chrono"))->isActive());
    }

#ifdef KORVANI_SON_QT
    void sonArreteFerme()
    {
        Session.DelaiVeille = 60;
        QMediaPlayer *son = f()->Son()->findChild<QMediaPlayer *>();
        QVERIFY(son);
        // The file does not exist, so the player ends up stopped while still holding its source,
        // as the two checks below establish.
        son->setSource(QUrl::fromLocalFile(b->racine() + "/absent.wav"));
        QTRY_COMPARE(son->playbackState(), QMediaPlayer::StoppedState);
        QVERIFY(!son->source().isEmpty());
        // With 5 the tick only counts down, so the player's source is released by an ordinary
        // tick, without a poll.
        CompteurVeille = 5;
        f()->Chrono_Timer();
        QCOMPARE(son->source(), QUrl());
    }
#endif

    // MessagerieEtat() is asked directly, without MessagerieVerifie(): the status follows the
    // folder's presence, and MessagerieDossier() already gives the program folder.
    void messagerieEtat()
    {
        QCOMPARE(MessagerieEtat(), StatutMessagerie::Operationnelle);
        Coupe();
        QCOMPARE(MessagerieEtat(), StatutMessagerie::Locale);
        QCOMPARE(MessagerieDossier(), b->programme());
    }
};

// The class is declared in a .cpp, so the code moc generates for it has to be included after it,
// below.
QTEST_MAIN(tst_Veille)
#include "tst_veille.moc"
