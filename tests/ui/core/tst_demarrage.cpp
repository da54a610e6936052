// Start-up: identification, settings, the user's records, the start with the session.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Demarrage.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "platform/Registre.h"
#include "platform/Systeme.h"
#include "ui/core/F_Init.h"
#include "ui/core/F_Main.h"
#include "ui/core/Lancement.h"
#include "ui/mailbox/F_Messagerie.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QApplication>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

using namespace Noyau;
using namespace Fenetres;
using namespace Plateforme;
using Plateforme::Reponse;

namespace {
// The blank line between two paragraphs of a box; the texts are compared to the character.
const QString L2 = QStringLiteral("\r\n\r\n");

// Tells the program where the mailbox is, in the settings of the machine; without it Main() asks
// the first-start question.
void MessagerieMachine(const QString &dossier)
{
    ParametreEcrit(QStringLiteral("RépertoireMessagerie"), dossier, QStringLiteral("TAV Soft"), true);
}
// With an entry under this key the program does not ask whether to start with the session. The
// tests rely on its presence; its content names no real file.
void DemarrageAvecWindows() { Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"), QStringLiteral("/x/Korvani")); }
// Reads a setting of the machine; one that does not exist gives an empty text.
QString Machine(const QString &nom) { return ParametreLit(nom, QString(), true); }
// The process that holds the single-copy lock of the bench's program folder; 0 when none does.
qint64 Detenteur()
{
    // Made only to learn the lock's path; the lock itself is read through QLockFile, without being
    // taken.
    const Plateforme::InstanceUnique g(Plateforme::DossierProgrammeSysteme());
    qint64 pid = 0;
    QString machine, programme;
    return QLockFile(g.Verrou()).getLockInfo(&pid, &machine, &programme) ? pid : 0;
}
// Latin-1 gives one character per byte, so no byte is lost in the comparisons.
QString AnnuaireLu(const Banc &b) { return QString::fromLatin1(Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat"))); }

// How far the program has come when finPendantUneQuestion() ends it; passed as int through the
// test's table.
enum Situation { PremiereQuestion, Initiales, AvecLaSession, EnMarche };
}

class TestDemarrage : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test and each row of a table, also a failed one: the next Main() starts with
    // no main window loaded.
    void cleanup() { FMainDecharge(); }

    // Together the rows pin the limits, 10 to 3600 for the delay and 100 to 200 for the print
    // factor, and the defaults, 10 and 150, used when a text gives no number.
    void reglages_data()
    {
        QTest::addColumn<QString>("delai");
        QTest::addColumn<QString>("facteur");
        QTest::addColumn<QString>("afficher");
        QTest::addColumn<int>("delaiAttendu");
        QTest::addColumn<int>("facteurAttendu");
        QTest::addColumn<bool>("afficherAttendu");
        // An empty column means that the setting is not written at all, so this row shows the
        // defaults.
        QTest::newRow("rien") << "" << "" << "" << 10 << 150 << true;
        // The two numbers differ in kind: 5 is raised to the lower limit 10, while 0 counts as no
        // value and gives the default 150, not the lower limit 100.
        QTest::newRow("5 s") << "5" << "0" << "Non" << 10 << 150 << false;
        // 4000 is brought down to 3600 and 50 up to 100.
        QTest::newRow("4000 s") << "4000" << "50" << "oui" << 3600 << 100 << true;
        QTest::newRow("texte") << "abc" << "250" << "NON" << 10 << 200 << false;
        QTest::newRow("dans les bornes") << "60" << "120" << "OUI" << 60 << 120 << true;
        // The digits at the head count and the rest is dropped: "175%" gives 175. For yes and no
        // the whole word counts, in upper or lower case: "Ouiii" is not a yes.
        QTest::newRow("nombre en tête") << "45 secondes" << "175%" << "Ouiii" << 45 << 175 << false;
        // "nombre" is a marker for reglages(), which then stores a number instead of a text.
        QTest::newRow("pas un texte") << "nombre" << "" << "" << 10 << 150 << true;
    }
    void reglages()
    {
        QFETCH(QString, delai);
        QFETCH(QString, facteur);
        QFETCH(QString, afficher);
        QFETCH(int, delaiAttendu);
        QFETCH(int, facteurAttendu);
        QFETCH(bool, afficherAttendu);
        Banc b;
        if (delai == QLatin1String("nombre")) {
            // A value of another type, as another program might leave it.
            QVERIFY(NombreEcrit(Racine::Utilisateur, QStringLiteral("Software\\TAV Soft\\Korvani"), QStringLiteral("Délai de veille"), 5));
            // Read as text, such a value comes back as a fixed replacement text, which holds no
            // usable number: the default 10 is expected.
            QCOMPARE(ReglageLit(QStringLiteral("Délai de veille")), Plateforme::TexteValeurNonTexte);
        } else if (!delai.isEmpty()) {
            ReglageEcrit(QStringLiteral("Délai de veille"), delai);
        }
        if (!facteur.isEmpty())
            ReglageEcrit(QStringLiteral("FacteurImpression"), facteur);
        if (!afficher.isEmpty())
            ReglageEcrit(QStringLiteral("Afficher nouveau message"), afficher);
        // Mixed case on purpose: the word is compared without regard to case.
        ReglageEcrit(QStringLiteral("Beep nouveau message"), QStringLiteral("oUi"));
        ReglagesCharge();
        QCOMPARE(int(Session.DelaiVeille), delaiAttendu);
        QCOMPARE(int(Session.FacteurImpression), facteurAttendu);
        QCOMPARE(Session.AfficherNouveau, afficherAttendu);
        QVERIFY(Session.BeepNouveau);
        // This setting and the display order were not written: their defaults are off and 0.
        QVERIFY(!Session.MessageExecution);
        QCOMPARE(int(Session.OrdreAffichage), 0);
    }

    // Known to the directory, with the start-up entry: no question at all.
    void utilisateurConnu()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\talice@example.org")});
        MessagerieMachine(b.messagerie());
        DemarrageAvecWindows();
        // Number 1 is taken by another user, so alice must be recorded under the next free one,
        // number 2, and bob's record left alone.
        ParametreEcrit(QStringLiteral("Utilisateur 1"), QStringLiteral("BO\tbob"), QString(), true);
        QVERIFY(Main());
        BANC_BOITES_VERIFIE(b);
        // An empty list of boxes is the proof that no question was asked.
        QVERIFY(b.boites.vues.isEmpty());
        QCOMPARE(Session.Initiales, QStringLiteral("AL"));
        QCOMPARE(Session.Email, QStringLiteral("alice@example.org"));
        QCOMPARE(Session.DossierProgramme, b.programme());
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
        QCOMPARE(FMain()->windowTitle(), TitreVersion() + QStringLiteral(" alice / AL"));
        QVERIFY(TitreVersion().startsWith(QStringLiteral("(Korvani v")));
        // The start-up leaves a byte-for-byte copy of the directory in the program folder, the
        // copy that annuaireIllisibleCopieLocale() makes by hand.
        QCOMPARE(Banc::Lit(b.programme() + QStringLiteral("Utilisateurs.dat")), Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat")));
        // Under the user's logon name stands the date of the first start, day first.
        QCOMPARE(Machine(QStringLiteral("alice")), QStringLiteral("24.12.1997"));
        QCOMPARE(Machine(QStringLiteral("Utilisateur 2")), QStringLiteral("AL\talice"));
        QCOMPARE(CompteurVeille, 1);
        QVERIFY(Session.Demarrage.isValid());
        // An empty message list shows the window minimized.
        QVERIFY(FMain()->isMinimized());
    }

    // A colleague put a pipe where the mailbox's directory stands: a registered user is not asked for
    // his initials again, his local copy knows him; the pipe is neither opened nor replaced.
    void annuaireIllisibleCopieLocale()
    {
        Banc b;
        MessagerieMachine(b.messagerie());
        DemarrageAvecWindows();
        const QString annuaire = b.messagerie() + QStringLiteral("Utilisateurs.dat");
        // Opening a pipe that nobody writes to would block, so a start-up that opened it would
        // hang here instead of failing.
        TUBE_CREE(annuaire);
        // The same form as the real directory: a header line, then one line per user with its
        // fields separated by tabs.
        Banc::Ecrit(b.programme() + QStringLiteral("Utilisateurs.dat"),
                    "[ (Korvani v1.0.0) Messagerie x ]\r\nU=AL\talice\t-1\talice@example.org\r\n");
        // Should the initials be asked after all, the question ends at once: no initials, mailbox renounced.
        b.boites.SaisieAnnulee();
        b.boites.Repond(Reponse::Oui);
        QVERIFY(Main());
        BANC_BOITES_VERIFIE(b);
        QVERIFY(b.boites.vues.isEmpty());
        QCOMPARE(Session.Initiales, QStringLiteral("AL"));
        QCOMPARE(Session.Email, QStringLiteral("alice@example.org"));
        // Still there and still no regular file: the start-up wrote no new directory over the
        // pipe.
        QVERIFY(QFileInfo(annuaire).exists() && !QFileInfo(annuaire).isFile());
    }

    void dateSansZeros()
    {
        Banc b;
        // A day and a month of one digit, to show that no zero is put before them: 5.3.2026, not
        // 05.03.2026.
        Plateforme::MaintenantFixe(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        MessagerieMachine(b.messagerie());
        DemarrageAvecWindows();
        QVERIFY(Main());
        QCOMPARE(Machine(QStringLiteral("alice")), QStringLiteral("5.3.2026"));
        // A second start keeps the first date and adds no entry.
        FMainDecharge();
        // The clock moves on a month, so a date written again would show as 6.4.2026.
        Plateforme::MaintenantFixe(QDateTime(QDate(2026, 4, 6), QTime(8, 0)));
        QVERIFY(Main());
        QCOMPARE(Machine(QStringLiteral("alice")), QStringLiteral("5.3.2026"));
        // Alice is found under number 1 and gets no second record.
        QCOMPARE(Machine(QStringLiteral("Utilisateur 2")), QString());
    }

    void initialesPrises()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=BO\tbob\t-1\t")});
        MessagerieMachine(b.messagerie());
        DemarrageAvecWindows();
        // "bo" against the directory's "BO": initials are taken whatever their case, and the
        // question comes back for the second answer.
        b.boites.Saisit(QStringLiteral("bo"));
        b.boites.Saisit(QStringLiteral("al"));
        QVERIFY(Main());
        BANC_BOITES_VERIFIE(b);
        QCOMPARE(b.boites.vues.size(), 2);
        QCOMPARE(b.boites.vues[0].titre, QStringLiteral("Korvani"));
        QCOMPARE(b.boites.vues[0].texte,
                 QStringLiteral("Bonjour alice !") + L2 +
                     QStringLiteral("Cet ordinateur est configuré pour pouvoir utiliser une messagerie, mais je n'ai pas "
                                    "le plaisir de vous compter parmis ses abonnés.") +
                     L2 + QStringLiteral("Veuillez m'indiquer vos initiales svp :"));
        // The first prompt starts empty; the second proposes what was just refused, so that the
        // user can correct it.
        QCOMPARE(b.boites.vues[0].defaut, QString());
        QCOMPARE(b.boites.vues[1].texte, QStringLiteral("Ces initiales sont déjà prises par bob !") + L2 +
                                             QStringLiteral("Veuillez m'indiquer vos initiales svp :"));
        QCOMPARE(b.boites.vues[1].defaut, QStringLiteral("bo"));
        QCOMPARE(Session.Initiales, QStringLiteral("al"));
        const QString annuaire = AnnuaireLu(b);
        // The new line stands before bob's, and the initials keep the case in which they were
        // typed.
        QVERIFY2(annuaire.endsWith(QStringLiteral("\r\nU=al\talice\t-1\t\r\nU=BO\tbob\t-1\t\r\n")), qPrintable(annuaire));
        QCOMPARE(Machine(QStringLiteral("Utilisateur 1")), QStringLiteral("al\talice"));
    }

    void initialesRefusees_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("raison");
        // One sentence serves for each forbidden sign; "a/b", "C:" and "A*" must all give it.
        const QString signes = QStringLiteral("Vos initiales ne peuvent contenir aucun des signes \\ / : * ? \" < > | !");
        QTest::newRow("barre") << "a/b" << signes;
        // Has none of the forbidden signs: the rule on the final point is what stops it, and with
        // it a name that means the parent folder.
        QTest::newRow("parent") << ".." << "Vos initiales ne peuvent pas finir par un point !";
        QTest::newRow("lecteur") << "C:" << signes;
        QTest::newRow("étoile") << "A*" << signes;
        // In lower case, while the reserved name is usually written NUL: case does not matter.
        // MotsDuSysteme() takes the first wording on Windows, the second elsewhere.
        QTest::newRow("nom réservé") << "nul"
                                     << "\"nul\"" + MotsDuSysteme(QStringLiteral(" est un nom réservé de Windows : choisissez d'autres initiales !"),
                                                                 QStringLiteral(" est un nom de fichier réservé : choisissez d'autres initiales !"));
        const QString propre = QStringLiteral(" est un nom que Korvani utilise pour ses propres fichiers : choisissez "
                                              "d'autres initiales !");
        // This row and the next are names the program needs for its own files, and "envoyer" is
        // refused in lower case too.
        QTest::newRow("réglages du poste") << "TAV Soft" << QStringLiteral("\"TAV Soft\"") + propre;
        QTest::newRow("boîte d'envoi") << "envoyer" << QStringLiteral("\"envoyer\"") + propre;
        // A tab separates the fields of a directory line, so one inside the initials would shift
        // those that follow.
        QTest::newRow("tabulation intérieure") << "A\tB"
                                           << "Vos initiales ne peuvent contenir que des lettres, des chiffres et des "
                                              "signes courants !";
    }
    void initialesRefusees()
    {
        QFETCH(QString, saisie);
        QFETCH(QString, raison);
        Banc b;
        b.MessagerieCree();
        MessagerieMachine(b.messagerie());
        DemarrageAvecWindows();
        // The refused entry first, then a good one: without the second answer the start-up would
        // have nothing to go on with.
        b.boites.Saisit(saisie);
        b.boites.Saisit(QStringLiteral("AL"));
        QVERIFY(Main());
        BANC_BOITES_VERIFIE(b);
        QCOMPARE(b.boites.vues.size(), 2);
        // The reason replaces the greeting at the head of the prompt and the request below it
        // stays the same.
        QCOMPARE(b.boites.vues[1].texte, raison + L2 + QStringLiteral("Veuillez m'indiquer vos initiales svp :"));
        QCOMPARE(Session.Initiales, QStringLiteral("AL"));
        // The tab makes it the whole first field of a line: the refused text was not recorded
        // before being turned down.
        QVERIFY(!AnnuaireLu(b).contains(saisie + QLatin1Char('\t')));
    }

    // The initials are stored without the blanks around them, and blanks alone are no initials.
    void initialesAvecBlancs_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("gardees");
        QTest::newRow("blancs autour") << " al " << "al";
        QTest::newRow("tabulation") << "\tAL  " << "AL";
        // An empty second column marks the case in which nothing is left of the entry, and in
        // which the start-up asks more questions.
        QTest::newRow("rien que des blancs") << "   " << "";
    }
    void initialesAvecBlancs()
    {
        QFETCH(QString, saisie);
        QFETCH(QString, gardees);
        Banc b;
        b.MessagerieCree();
        MessagerieMachine(b.messagerie());
        DemarrageAvecWindows();
        b.boites.Saisit(saisie);
        // Blanks alone lead to the question whether to give the mailbox up; "Non" brings the
        // prompt back, and "al" then answers it.
        if (gardees.isEmpty()) {
            b.boites.Repond(Reponse::Non);
            b.boites.Saisit(QStringLiteral("al"));
        }
        QVERIFY(Main());
        BANC_BOITES_VERIFIE(b);
        // Each scripted answer was used, so no expected question was left out.
        QVERIFY(b.boites.ScriptEpuise());
        if (gardees.isEmpty()) {
            QCOMPARE(b.boites.vues.size(), 3);
            QCOMPARE(b.boites.vues[1].texte, QStringLiteral("Vous n'avez pas indiqué vos initiales !") + L2 +
                                                 QStringLiteral("Désirez-vous RENONCER à la messagerie ?"));
            // The blanks are not proposed again as a default, unlike initials refused for another
            // reason.
            QCOMPARE(b.boites.vues[2].defaut, QString());
            // From here on both cases are checked alike, with the initials finally taken.
            gardees = QStringLiteral("al");
        }
        QCOMPARE(Session.Initiales, gardees);
        const QString annuaire = AnnuaireLu(b);
        // The tab right after the initials and the "U=" right before show that no blank was stored
        // on either side.
        QVERIFY2(annuaire.endsWith(QStringLiteral("\r\nU=") + gardees + QStringLiteral("\talice\t-1\t\r\n")),
                 qPrintable(annuaire));
        QCOMPARE(Machine(QStringLiteral("Utilisateur 1")), gardees + QStringLiteral("\talice"));
    }

    void initialesVides()
    {
        Banc b;
        b.MessagerieCree();
        MessagerieMachine(b.messagerie());
        DemarrageAvecWindows();
        // Two rounds: the prompt cancelled, then "Non" to giving up; the prompt left empty, then
        // "Oui". A cancelled prompt and an empty one lead to the same question, which makes four
        // boxes in all.
        b.boites.SaisieAnnulee();
        b.boites.Repond(Reponse::Non);
        b.boites.Saisit(QString());
        b.boites.Repond(Reponse::Oui);
        // Taken before the start, to show below that a user who gives up leaves no line in the
        // directory.
        const QString avant = AnnuaireLu(b);
        QVERIFY(Main());
        BANC_BOITES_VERIFIE(b);
        QCOMPARE(b.boites.vues.size(), 4);
        QCOMPARE(b.boites.vues[1].titre, QStringLiteral("Attention"));
        QCOMPARE(b.boites.vues[1].texte,
                 QStringLiteral("Vous n'avez pas indiqué vos initiales !") + L2 + QStringLiteral("Désirez-vous RENONCER à la messagerie ?"));
        // The second prompt has a text of its own, in place of the greeting of the first.
        QCOMPARE(b.boites.vues[2].texte, QStringLiteral("Ne soyez pas timide : j'ai besoin de connaître vos initiales pour faire "
                                                        "fonctionner la messagerie !") +
                                             L2 + QStringLiteral("Veuillez m'indiquer vos initiales svp :"));
        // "-" marks the initials and the mailbox folder as given up, where an empty text would
        // mean that they are not known.
        QCOMPARE(Session.Initiales, QStringLiteral("-"));
        QCOMPARE(Session.DossierMessagerie, QStringLiteral("-"));
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Desactivee);
        QCOMPARE(AnnuaireLu(b), avant);
        // The renouncement holds for this run only.
        QCOMPARE(ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft"), true), b.messagerie());
    }

    void premierLancementRefuse()
    {
        Banc b;
        DemarrageAvecWindows();
        // One answer is enough: after "Non" neither the mailbox dialog nor the initials come.
        b.boites.Repond(Reponse::Non);
        QVERIFY(Main());
        BANC_BOITES_VERIFIE(b);
        QCOMPARE(b.boites.vues.size(), 1);
        QCOMPARE(b.boites.vues[0].titre, QStringLiteral("Messagerie"));
        QCOMPARE(b.boites.vues[0].texte,
                 QStringLiteral("Bonjour alice") + L2 +
                     QStringLiteral("Ce programme vous permet d'utiliser une messagerie sur un réseau local ou entre les "
                                    "utilisateurs d'un même ordinateur.") +
                     L2 + QStringLiteral("Désirez-vous vous connecter à une messagerie existante ou en créer une ?"));
        QCOMPARE(Session.DossierMessagerie, QStringLiteral("-"));
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Desactivee);
        // The refusal is not written to the settings of the machine; the "-" lives in Session
        // alone.
        QCOMPARE(ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft"), true), QString());
        // No mailbox: the window shows the no-mailbox text, so it opens in its normal state.
        QVERIFY(!FMain()->isMinimized());
    }

    // Giving the mailbox up in the dialog at the first start runs without a mailbox.
    void premierLancementRenonce()
    {
        Banc b;
        DemarrageAvecWindows();
        // "Oui" opens the mailbox dialog, a real window and not one of the scripted boxes, hence
        // the timer below.
        b.boites.Repond(Reponse::Oui);
        // Noted in the timer's function and checked after Main(): a QVERIFY in there would only
        // leave that function.
        bool vu = false, surLeSplash = false, commeDessine = false;
        // The dialog is modal: act on it from a timer once it is there.
        QTimer guet;
        guet.setInterval(20);
        // Main() does not return while the dialog is open, but the dialog's own event loop lets
        // the timer run. Each tick looks for the dialog by its object name and leaves other modal
        // windows alone.
        connect(&guet, &QTimer::timeout, [&] {
            QWidget *d = QApplication::activeModalWidget();
            if (!d || d->objectName() != QStringLiteral("F_Messagerie"))
                return;
            vu = true;
            // The window manager keeps a dialog above the window it belongs to; nothing of the
            // splash's look reaches it.
            surLeSplash = qobject_cast<F_Init *>(d->parentWidget()) != nullptr;
            // A second dialog, without a parent, as the measure: the real one, a child of the
            // splash, must have the same label font.
            F_Messagerie seul;
            const auto *z = d->findChild<QLabel *>(QStringLiteral("Z_0"));
            commeDessine = d->style() == QApplication::style() && z &&
                           z->font() == seul.findChild<QLabel *>(QStringLiteral("Z_0"))->font();
            // Stopped before the click, since the click ends the dialog and there is nothing more
            // to look for.
            guet.stop();
            if (auto *renoncer = d->findChild<QPushButton *>(QStringLiteral("bAnn")))
                renoncer->click();
        });
        guet.start();
        // A way out should the button not be found: after 20 s the dialog is closed, so that
        // Main() returns and the checks below can fail instead of the test hanging.
        QTimer::singleShot(20000, [] {
            if (QWidget *d = QApplication::activeModalWidget())
                d->close();
        });
        QVERIFY(Main());
        QVERIFY(vu);
        QVERIFY(surLeSplash);
        QVERIFY(commeDessine);
        BANC_BOITES_VERIFIE(b);
        QCOMPARE(Session.DossierMessagerie, QStringLiteral("-"));
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Desactivee);
        QCOMPARE(ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft"), true), QString());
    }

    void sansLogon()
    {
        Banc b;
        // An empty logon name, as on a computer that asks nobody who he is; it brings the
        // "Identification" question first.
        Plateforme::NomLogonFixe(QString());
        DemarrageAvecWindows();
        // "Non" goes on without a name and without a mailbox; sansLogonIdentification() takes the
        // other way.
        b.boites.Repond(Reponse::Non);
        QVERIFY(Main());
        BANC_BOITES_VERIFIE(b);
        QCOMPARE(b.boites.vues[0].titre, QStringLiteral("Identification"));
        QCOMPARE(b.boites.vues[0].icone, Plateforme::Icone::Question);
        QCOMPARE(Session.DossierMessagerie, QStringLiteral("-"));
        // The date is stored under the logon name, here the empty one.
        QCOMPARE(Machine(QString()), QStringLiteral("24.12.1997"));
        // The usual form, initials, tab, name, with both parts empty.
        QCOMPARE(Machine(QStringLiteral("Utilisateur 1")), QStringLiteral("\t"));
        // The two blanks before the slash are those around a name that is empty.
        QCOMPARE(FMain()->windowTitle(), TitreVersion() + QStringLiteral("  / "));
    }

    void sansLogonIdentification()
    {
        Banc b;
        Plateforme::NomLogonFixe(QString());
        // "Oui" asks for help in getting a name: the instructions follow in a second box, and the
        // program is to end after them.
        b.boites.Repond(Reponse::Oui);
        b.boites.Repond(Reponse::Ok);
        // False tells the caller not to go on, and the main window has not been loaded, as the
        // last check confirms.
        QVERIFY(!Main());
        BANC_BOITES_VERIFIE(b);
        QCOMPARE(b.boites.vues.size(), 2);
        QCOMPARE(b.boites.vues[1].icone, Plateforme::Icone::Information);
        QCOMPARE(b.boites.vues[1].texte,
                 QStringLiteral("Utilisez l'icône \"Mots de passe\" du panneau de configuration :\r\n"
                                "- Cliquez sur l'onglet \"Profils utilisateur\",\r\n"
                                "- Sélectionnez \"Les utilisateurs peuvent personaliser ...\",\r\n"
                                "- Cliquez \"Ok\".\r\n\r\n"
                                "Redémarrez l'ordinateur et tapez votre nom lorsqu'il vous sera demandé.\r\n\r\n"
                                "Vous pourrez ensuite relancer ce programme pour la suite de sa configuration !"));
        QVERIFY(!FMainChargee());
    }

    void demarrageAvecWindows_data()
    {
        QTest::addColumn<bool>("oui");
        QTest::newRow("oui") << true;
        QTest::newRow("non") << false;
    }
    void demarrageAvecWindows()
    {
        QFETCH(bool, oui);
        Banc b;
        // Alice is known and has a mailbox but no start-up entry, so this question is the only
        // one.
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        MessagerieMachine(b.messagerie());
        b.boites.Repond(oui ? Reponse::Oui : Reponse::Non);
        QVERIFY(Main());
        BANC_BOITES_VERIFIE(b);
        QCOMPARE(b.boites.vues.size(), 1);
        QCOMPARE(b.boites.vues[0].titre, QStringLiteral("Attention"));
        QCOMPARE(b.boites.vues[0].texte,
                 MotsDuSysteme(QStringLiteral("Désirez-vous que ce programme soit lancé automatiquement à chaque démarrage de Windows ?"),
                               QStringLiteral("Désirez-vous que ce programme soit lancé automatiquement à chaque ouverture de session ?")));
        // The command that starts this very program file (on Windows a command line: quoted).
        const QString commande = MotsDuSysteme(QLatin1Char('"') + QDir::toNativeSeparators(Plateforme::FichierProgramme()) + QLatin1Char('"'),
                                               Plateforme::FichierProgramme());
        // After "Non" the entry stays absent, which reads as an empty text.
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")),
                 oui ? commande : QString());
    }

    void splash()
    {
        F_Init f;
        // The splash shows the version title without its brackets: the first and the last
        // character are cut off.
        QCOMPARE(f.Texte(), TitreVersion().mid(1, TitreVersion().size() - 2));
        QVERIFY(f.Texte().startsWith(QStringLiteral("Korvani v")));
        QCOMPARE(f.size(), QSize(401, 40));
        QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
        // Kept above every window, it would hide the questions of the start-up.
        QVERIFY(!(f.windowFlags() & Qt::WindowStaysOnTopHint));
        // White letters on the program's blue.
        const QImage image = f.grab().toImage();
        // A point near the corner, clear of the letters, gives the background.
        QCOMPARE(image.pixelColor(2, 2), QColor(0x1f, 0x3a, 0x5f));
        int blancs = 0;
        // Counts the pixels of pure white, leaving out the softened edges of the letters. More
        // than 50 shows that a text is drawn, without tying the test to one font.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                blancs += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        QVERIFY(blancs > 50);
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        // Centred with whole-number division: on a screen of 1280 by 1024, (1280 - 401) / 2 = 439
        // and (1024 - 40) / 2 = 492.
        QCOMPARE(f.pos(), QPoint((ecran.width() - 401) / 2, (ecran.height() - 40) / 2));
    }

    // The task ended from outside (the session ends) while a question of the start-up is open: the
    // program ends, and records nothing of what it had not asked yet.
    void finPendantUneQuestion_data()
    {
        // Each row prepares just enough for the program to stop where it is wanted: no mailbox for
        // the first question, an empty directory for the initials, no start-up entry for the
        // question that comes with the window open, and all of it for a program at work.
        QTest::addColumn<int>("situation");
        QTest::newRow("première question") << int(PremiereQuestion);
        QTest::newRow("initiales") << int(Initiales);
        QTest::newRow("démarrage avec la session, fenêtre ouverte") << int(AvecLaSession);
        QTest::newRow("en marche") << int(EnMarche);
    }
    void finPendantUneQuestion()
    {
        QFETCH(int, situation);
        Banc b;
        if (situation != PremiereQuestion) {
            b.MessagerieCree(situation == Initiales ? QStringList{} : QStringList{QStringLiteral("U=AL\talice\t-1\t")});
            MessagerieMachine(b.messagerie());
        }
        // In the two other cases the entry is left out; for AvecLaSession its absence is what
        // brings the question.
        if (situation == Initiales || situation == EnMarche)
            DemarrageAvecWindows();
        // The state before the start, compared at the end for the two cases in which no user may
        // have been recorded.
        const QString annuaire = AnnuaireLu(b);
        const QString tmp = b.racine() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(tmp));
        QProcess p;
        p.setProcessEnvironment(b.Environnement(tmp));
        // What the program writes to its error output shows in the test's own, to help when a row
        // fails.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(KORVANI_BINAIRE), {});
        QVERIFY(p.waitForStarted());
        // Its lock is taken once it listens for the end; its inbox copied once its main window is loaded.
        if (situation == PremiereQuestion || situation == Initiales)
            QTRY_COMPARE_WITH_TIMEOUT(Detenteur(), p.processId(), 30000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(b.programme() + QStringLiteral("AL")).isDir(), 30000);
        QTest::qWait(500); // the question up by now, as a rule; the end must hold at any moment
        QVERIFY(FinDeSessionEnvoyee(p));
        QVERIFY2(p.waitForFinished(30000), "the program goes on after the end of the session");
        // Ending by itself with code 0, not being killed: the request to end must be handled even
        // with a question open.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // In these two the user was not yet identified, so neither his record nor a directory line
        // may exist. In the others alice was known from the start and her record is normal.
        if (situation == PremiereQuestion || situation == Initiales) {
            QCOMPARE(Machine(QStringLiteral("Utilisateur 1")), QString());
            QCOMPARE(AnnuaireLu(b), annuaire);
        }
        // The question was still open: an end from outside must not count as a "Oui".
        if (situation == AvecLaSession)
            QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")), QString());
    }

#ifdef KORVANI_ESSAIS_UNIX
    // The real program under `ulimit -f 0`: its first write to a file fails and it goes on to its
    // end, from the first line of main (here the answer to --version, sent to a file).
    void limiteDeTailleDesLeDebut()
    {
        Banc b;
        const QString sortie = b.racine() + QStringLiteral("/version.txt");
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The program and the output file are passed as "$0" and "$1", so their paths need no
        // quoting inside the script. With exec the program takes the shell's place, and the status
        // read below is its own.
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("ulimit -f 0; exec \"$0\" --version > \"$1\""),
                                           QStringLiteral(KORVANI_BINAIRE), sortie});
        QVERIFY2(p.waitForFinished(30000), "the program did not end");
        // By default a write beyond the limit brings a signal that kills the process, which would
        // count here as a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // The shell made the file before the program started, as the limit bears on writing and
        // not on creating; its size of 0 shows that the limit was really in force.
        QVERIFY(QFileInfo::exists(sortie));
        QCOMPARE(QFileInfo(sortie).size(), 0);
    }
#endif

    // A second copy of the real program ends at once, silently, and the first goes on; whatever its
    // TMPDIR, it finds the first.
    void secondeCopie_data()
    {
        QTest::addColumn<bool>("autreTmp");
        QTest::newRow("même TMPDIR") << false;
        QTest::newRow("autre TMPDIR") << true;
    }
    void secondeCopie()
    {
        QFETCH(bool, autreTmp);
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        MessagerieMachine(b.messagerie());
        DemarrageAvecWindows();
        // Two temporary folders in the same bench: the program folder and the settings are shared,
        // and TMPDIR is the one thing that differs between the copies.
        const QString tmp1 = b.racine() + QStringLiteral("/tmp1"), tmp2 = b.racine() + QStringLiteral("/tmp2");
        QVERIFY(QDir().mkpath(tmp1) && QDir().mkpath(tmp2));
        QProcess premiere, seconde;
        premiere.setProcessEnvironment(b.Environnement(tmp1));
        seconde.setProcessEnvironment(b.Environnement(autreTmp ? tmp2 : tmp1));
        premiere.start(QStringLiteral(KORVANI_BINAIRE), {});
        QVERIFY(premiere.waitForStarted());
        // The first copy has started when it has written its user's record.
        QTRY_VERIFY_WITH_TIMEOUT(!Machine(QStringLiteral("Utilisateur 1")).isEmpty(), 30000);
        // Started only after the wait above; launched together, either copy could have been the
        // first.
        seconde.start(QStringLiteral(KORVANI_BINAIRE), {});
        QVERIFY(seconde.waitForFinished(30000));
        QCOMPARE(seconde.exitStatus(), QProcess::NormalExit);
        QCOMPARE(seconde.exitCode(), 0);
        // The second copy ended with code 0 and did not take the first one with it.
        QCOMPARE(premiere.state(), QProcess::Running);
        // No orderly end is needed here: the checks are done, and the process must be gone before
        // the bench is.
        premiere.kill();
        premiere.waitForFinished();
    }

    // A lock held by something that is no copy of the program (it does not answer): said in a box,
    // never a silent end.
    void verrouSansReponse()
    {
        Banc b;
        // Serves to know the lock's path; the lock is taken by the plain QLockFile below.
        const Plateforme::InstanceUnique g(Plateforme::DossierProgrammeSysteme());
        // The user's own folder: the runtime one (XDG), else Windows' local cache.
        QVERIFY(g.Verrou().startsWith(Freedesktop() ? b.prive() : QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)));
        // Held by this very test, which does not answer as a copy of the program would.
        QLockFile autre(g.Verrou());
        QVERIFY(autre.tryLock());
        b.boites.Repond(Reponse::Ok);
        // False means that the start-up must stop, and the one scripted answer closes the box that
        // says why.
        QVERIFY(!Fenetres::InstanceUnique(false));
        QCOMPARE(b.boites.vues.size(), 1);
        const BoiteVue &v = b.boites.vues.at(0);
        QCOMPARE(v.icone, Plateforme::Icone::Critique);
        QCOMPARE(v.titre, QStringLiteral("Korvani"));
        // The holder named in the message is the test's own process, which is why its number is
        // expected.
        QVERIFY2(v.texte.startsWith(QStringLiteral("Je ne peux pas démarrer : le verrou \"") + QDir::toNativeSeparators(g.Verrou()) +
                                    QStringLiteral("\" est tenu par un programme (processus %1, « ").arg(QCoreApplication::applicationPid())),
                 qPrintable(v.texte));
        QVERIFY2(v.texte.contains(QStringLiteral(" qui ne répond pas comme une copie de Korvani.")), qPrintable(v.texte));
        // Given back, the lock is this copy's.
        autre.unlock();
        // True, and still a single box: the lock was free and was taken without a question.
        QVERIFY(Fenetres::InstanceUnique(false));
        QCOMPARE(b.boites.vues.size(), 1);
    }

    // A lock left by a run that had this process's number, as after a restart (numbers are given
    // again, and on Windows nothing else of the lock tells the runs apart): no process holds it, and
    // the program starts without a word, the lock its own.
    void verrouLaisseSousCeNumero()
    {
        Banc b;
        const Plateforme::InstanceUnique g(Plateforme::DossierProgrammeSysteme());
        // A QLockFile removes its file when it is released, so the content is copied while it is
        // held and written back after the block: a lock file with this process's number and no
        // holder.
        QByteArray laisse;
        {
            QLockFile ancien(g.Verrou());
            QVERIFY(ancien.tryLock());
            laisse = Banc::Lit(g.Verrou());
        }
        // The number of the holder is the first line of the file; the test means nothing if it is
        // not this process's.
        QVERIFY(laisse.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        Banc::Ecrit(g.Verrou(), laisse);
        // True before the start and false after it: the same file name, but now really held by
        // this copy.
        QVERIFY(Plateforme::VerrouSansDetenteur(g.Verrou()));
        QVERIFY(Fenetres::InstanceUnique(false));
        BANC_BOITES_VERIFIE(b);
        QVERIFY(b.boites.vues.isEmpty());
        QVERIFY(!Plateforme::VerrouSansDetenteur(g.Verrou()));
    }

    // Another user of the machine cannot keep the user's program from starting with a file where
    // the lock used to be, in the shared temporary folder.
    void fichierDunAutreALAncienVerrou()
    {
        // The file must belong to someone else, and giving a file away takes the super-user's
        // rights.
        if (!Superutilisateur())
            QSKIP("only the super-user can make a file of another user");
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        MessagerieMachine(b.messagerie());
        DemarrageAvecWindows();
        const QString tmp = b.racine() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(tmp));
        // Open to everybody, like the shared temporary folder it stands for.
        QVERIFY(QFile::setPermissions(tmp, QFile::Permissions(0x7777)));
        // The old name: the logon name and the program folder, in TMPDIR; held by a process that lives.
        const QString nom = QStringLiteral("Korvani-") +
                            QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("alice|%1").arg(b.programme()).toUtf8(),
                                                                         QCryptographicHash::Sha1)
                                                    .toHex()
                                                    .left(16));
        // Both the plain name and the one with ".lock", as either could be in the way.
        for (const QString &f : {nom + QStringLiteral(".lock"), nom}) {
            // The form of a QLockFile: process number, program, machine. Process 1 runs as long as
            // the system does and the machine is this one, so the lock does not look left over.
            Banc::Ecrit(tmp + QLatin1Char('/') + f, "1\nKorvani\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            QVERIFY(DonneAPersonne(tmp + QLatin1Char('/') + f));
        }
        QProcess p;
        p.setProcessEnvironment(b.Environnement(tmp));
        p.start(QStringLiteral(KORVANI_BINAIRE), {});
        QVERIFY(p.waitForStarted());
        // The user's folder in the program folder appears once the main window is loaded: the
        // start-up got past the lock.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(b.programme() + QStringLiteral("AL")).isDir(), 30000);
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        p.waitForFinished();
    }
};

// The .moc file is included below because the test class, with its Q_OBJECT, is defined in this
// .cpp.
QTEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
