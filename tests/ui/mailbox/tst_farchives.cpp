// The archives window driven as a user drives it, and the move of the archives of the older layout.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Archives.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "Outils.h"
#include "platform/Texte.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui/mailbox/F_Archives.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui/mailbox/Impression.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

using namespace Noyau;
using namespace Fenetres;
using Plateforme::Icone;

namespace {
// Its plain text is "Le budget 1998" with only "1998" in bold, at characters 10 to 13. It is pure
// ASCII, so toLatin1 gives the bytes of the file unchanged.
const QString kRtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Le budget "
                                    "{\\b 1998}\\par}");

// The office shared by these tests: a bench with four users, alice (AL) being the one at work. Its
// destructor closes the windows while b still exists, because members are destroyed after the
// destructor's body. Code in it can therefore still write settings to the bench.
class Bureau
{
public:
    Bureau()
    {
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=JD\tJean Dupont\t-1\t"),
                          QStringLiteral("U=AB\tAnne Blanc\t0\t"), QStringLiteral("U=CD\tClaire Dumas\t-1\t")});
        UtilisateursCharge();
        // Set after the load, which can fill in initials of its own from the user's name.
        Session.Initiales = QStringLiteral("AL");
    }
    ~Bureau()
    {
        // Closing goes through "Ok", the road a user takes. When the test has already closed the
        // window, ArchivesOuvert gives null and there is nothing to click.
        if (F_Archives *a = ArchivesOuvert())
            a->bOk()->click();
        // Deleting null does nothing, so tests that open no compose window need no check here.
        delete EnvoyerOuvert();
        // A window deleted later waits for an event loop, and none runs here. Sending these events
        // by hand makes sure it is gone before the next test opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A copy would run the destructor a second time, on windows that belong to the first.
    Bureau(const Bureau &) = delete;
    Bureau &operator=(const Bureau &) = delete;

    // Archives live under the program's folder. The older layout, which ouvrirRecupereLesAnciens
    // writes by hand, kept them under the messaging folder.
    QString recus() const { return b.programme() + QStringLiteral("AL/Reçus/"); }
    QString envoyes() const { return b.programme() + QStringLiteral("AL/Envoyés/"); }
    // An archive of the present layout is the text alone, in Windows-1252, closed by one line end.
    // There is no header line, unlike the older files. The window shows the text without that last
    // line end.
    static void Archive(const QString &dossier, const QString &nom, const QString &texte)
    {
        Banc::Ecrit(dossier + nom + QStringLiteral(".msg"), Plateforme::Encode1252(texte + Plateforme::CRLF));
    }
    // Files have to be written before this call when a test expects them in the first list.
    F_Archives *Ouvre()
    {
        ArchivesMontre();
        return ArchivesOuvert();
    }

    Banc b;
};

// True when the three buttons that act on a line are in the same given state. They are 0
// "Envoyer", 1 "Détruire" and 2 "Imprimer". "Ok" is left out, as it does not depend on a line.
bool Boutons(const F_Archives *a, bool actifs)
{
    for (int i = 0; i < 3; ++i)
        if (a->bEdit(i)->isEnabled() != actifs)
            return false;
    return true;
}

// The present form of a name: date, time, initials, then " - " and the subject. It serves both as
// the line of the list and, with ".msg" added, as the file's name.
const QString kBudget = QStringLiteral("1997.12.24 14h05 JD - Budget");
}

class TestFArchives : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commeDessinee();
    // QtTest runs a function once for each row that the slot of the same name ending in _data
    // adds, so the two names have to change together.
    void nomRecupere_data();
    void nomRecupere();
    void ouvrirRecupereLesAnciens();
    void ancienDossierGardeSesAutresFichiers();
    void dossierVideListeVide();
    void afficheRicheOuTexteSimple();
    void fichierDisparuDitLErreur();
    void detruireChoisitLaSuivante();
    void detruireImpossibleGardeLaLigne();
    void envoyerPrepareLEnvoi_data();
    void envoyerPrepareLEnvoi();
    void rafraichieQuandOnArchive();
    void imprimerSousLEntete_data();
    void imprimerSousLEntete();
    void aidesEtFermeture();
};

void TestFArchives::commeDessinee()
{
    Bureau x;
    F_Archives *a = x.Ouvre();
    QVERIFY(a);
    QCOMPARE(a->objectName(), QStringLiteral("F_Archives"));
    QCOMPARE(a->windowTitle(), TitreVersion() + QStringLiteral(" Archives"));
    QCOMPARE(a->oTyp(0)->text(), QStringLiteral("Reçus"));
    QCOMPARE(a->oTyp(1)->text(), QStringLiteral("Envoyés"));
    QCOMPARE(a->bEdit(0)->text(), QStringLiteral("Envoyer"));
    QCOMPARE(a->bEdit(1)->text(), QStringLiteral("Détruire"));
    QCOMPARE(a->bEdit(2)->text(), QStringLiteral("Imprimer"));
    QCOMPARE(a->bOk()->text(), QStringLiteral("Ok"));
    QVERIFY(a->bOk()->isDefault());
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(a->minimumSize(), a->maximumSize());
    QVERIFY(a->windowFlags().testFlag(Qt::Tool));
    // Without a close button the window is left by "Ok" or Escape, which aidesEtFermeture tries.
    QVERIFY(!a->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(a->oTyp(0)->isChecked());
    QVERIFY(Fenetres::FormEstOuverte(QStringLiteral("F_Archives")));
    // The help line stays empty until the mouse enters a control.
    QCOMPARE(a->Help()->text(), QString());
    // Every control inside the window.
    for (QWidget *w : a->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(a->rect().contains(w->geometry()), qPrintable(w->objectName()));
}

// The older names were "date - initials - subject" for a received message and "date - subject - à
// recipients" for a sent one. The new form puts the people right after the date in both cases, so
// ArchiveNomRecupere has to be told which kind it reads.
void TestFArchives::nomRecupere_data()
{
    QTest::addColumn<QString>("ancien");
    QTest::addColumn<bool>("recu");
    QTest::addColumn<QString>("nouveau");
    QTest::newRow("reçu") << "1997.12.24 14h05 - JD - Budget" << true << kBudget;
    // An empty subject takes its dash away with it: the new name stops after the initials.
    QTest::newRow("reçu sans objet") << "1997.12.24 14h05 - JD -  " << true << "1997.12.24 14h05 JD";
    QTest::newRow("reçu, tiret dans l'objet") << "1997.12.24 14h05 - JD - Plan A-B" << true
                                              << "1997.12.24 14h05 JD - Plan A-B";
    // The recipients move from the end to the front and lose their "à ". The comma between them
    // stays.
    QTest::newRow("envoyé") << "1997.12.24 14h05 - Budget - à AB, CD" << false << "1997.12.24 14h05 AB, CD - Budget";
    QTest::newRow("envoyé sans objet") << "1997.12.24 14h05 - à AB" << false << "1997.12.24 14h05 AB";
    // A dash with spaces around it, inside the subject of a sent message, is dropped and its two
    // spaces remain: "Plan - B" becomes "Plan  B". A dash without spaces, as in "Plan A-B" above,
    // is kept for a received one.
    QTest::newRow("envoyé, tiret dans l'objet") << "1997.12.24 14h05 - Plan - B - à AB" << false
                                                << "1997.12.24 14h05 AB - Plan  B";
}

void TestFArchives::nomRecupere()
{
    QFETCH(QString, ancien);
    QFETCH(bool, recu);
    QFETCH(QString, nouveau);
    QCOMPARE(ArchiveNomRecupere(ancien, recu), nouveau);
}

// The old files are written after Bureau has loaded the directory, so it is the opening of the
// window that moves them. The test then follows the contents, the names, the folders left behind
// and the list.
void TestFArchives::ouvrirRecupereLesAnciens()
{
    Bureau x;
    const QString ancienRecus = x.b.messagerie() + QStringLiteral("AL/Reçus/");
    const QString ancienEnvoyes = x.b.messagerie() + QStringLiteral("AL/Envoyés/");
    // An older file begins with a header line that the move drops. The byte \xea is "ê" in
    // Windows-1252.
    Banc::Ecrit(ancienRecus + QStringLiteral("1997.12.24 14h05 - JD - Budget.msg"),
                "ancien en-t\xeate\r\n" + kRtf.toLatin1() + "\r\n");
    // A name that only Unix's file systems can hold (a Linux office's archives).
    const QString libre = NomsLibres() ? QStringLiteral("1997.12.20 09h00 J#D - Bud#get") : QString();
    if (NomsLibres())
        Banc::Ecrit(ancienRecus + QStringLiteral("1997.12.20 09h00 - J:D - Bud*get.msg"), "en-tête\r\nx\r\n");
    // This one ends its lines with a lone \n. The copy is expected with \r\n, so the move also
    // brings line ends to the usual form.
    Banc::Ecrit(ancienEnvoyes + QStringLiteral("1997.12.23 10h00 - Plan - à AB, CD.msg"), "en-tête\nligne\n");

    F_Archives *a = x.Ouvre();

    // The bytes after the header must arrive unchanged, markup included.
    QCOMPARE(Banc::Lit(x.recus() + kBudget + QStringLiteral(".msg")), kRtf.toLatin1() + "\r\n");
    // What a file name cannot hold does not come along into the new name.
    if (NomsLibres())
        QCOMPARE(Banc::Lit(x.recus() + libre + QStringLiteral(".msg")), QByteArray("x\r\n"));
    QCOMPARE(Banc::Lit(x.envoyes() + QStringLiteral("1997.12.23 10h00 AB, CD - Plan.msg")), QByteArray("ligne\r\n"));
    // Once emptied, the two old folders go, but their parent AL stays: it is also alice's inbox.
    QVERIFY(!QDir(ancienRecus).exists());
    QVERIFY(!QDir(ancienEnvoyes).exists());
    QVERIFY(QDir(x.b.messagerie() + QStringLiteral("AL")).exists());

    // The list follows the names, which begin with the date, so the message of the 20th comes
    // before that of the 24th.
    const QStringList lignes = NomsLibres() ? QStringList{libre, kBudget} : QStringList{kBudget};
    QCOMPARE(ListeLignes(a->L()), lignes);
    // The last line is chosen on opening, thus the latest message: row 1 when there are two lines,
    // row 0 when there is one.
    QCOMPARE(LigneChoisie(a->L()), int(lignes.size()) - 1);
    QCOMPARE(a->tTexte()->Text(), QStringLiteral("Le budget 1998"));
    QVERIFY(Boutons(a, true));
    // Choosing the other kind lists the other folder, where the sent message now bears its new
    // name.
    a->oTyp(1)->click();
    QCOMPARE(ListeLignes(a->L()), QStringList{QStringLiteral("1997.12.23 10h00 AB, CD - Plan")});
    BANC_BOITES_VERIFIE(x.b);
}

void TestFArchives::ancienDossierGardeSesAutresFichiers()
{
    Bureau x;
    const QString ancien = x.b.messagerie() + QStringLiteral("AL/Reçus/");
    Banc::Ecrit(ancien + QStringLiteral("1997.12.24 14h05 - JD - Budget.msg"), "en-tête\r\ntexte\r\n");
    // A file that is not an archive keeps its old folder alive. The move takes the message beside
    // it and must neither carry this one along nor delete it with the folder.
    Banc::Ecrit(ancien + QStringLiteral("notes.txt"), "à garder");
    x.Ouvre();
    QVERIFY(QFile::exists(x.recus() + kBudget + QStringLiteral(".msg")));
    QVERIFY(!QFile::exists(ancien + QStringLiteral("1997.12.24 14h05 - JD - Budget.msg")));
    QCOMPARE(Banc::Lit(ancien + QStringLiteral("notes.txt")), QByteArray("à garder"));
    BANC_BOITES_VERIFIE(x.b);
}

void TestFArchives::dossierVideListeVide()
{
    Bureau x;
    QDir().mkpath(x.recus());
    // The sent folder holds a message while the received one is empty. The window must stay on
    // "Reçus" with an empty list, and not turn to the kind that has something to show.
    Bureau::Archive(x.envoyes(), QStringLiteral("1997.12.24 14h05 JD - Budget"), QStringLiteral("envoyé"));
    F_Archives *a = x.Ouvre();
    QVERIFY(a->oTyp(0)->isChecked());
    QCOMPARE(a->L()->count(), 0);
    QVERIFY(Boutons(a, false));
    QCOMPARE(a->tTexte()->Text(), QString());
    // The buttons do nothing without a line.
    a->bEdit(1)->setEnabled(true);
    // A disabled button ignores click(), so the test enables it first. The handler itself then has
    // to stop when no line is chosen, and the only archive on disk must still be there.
    a->bEdit(1)->click();
    QVERIFY(QFile::exists(x.envoyes() + kBudget + QStringLiteral(".msg")));
    BANC_BOITES_VERIFIE(x.b);
}

void TestFArchives::afficheRicheOuTexteSimple()
{
    Bureau x;
    Bureau::Archive(x.recus(), QStringLiteral("1997.12.24 14h05 JD - Riche"), kRtf);
    // This text holds braces but does not begin as rich text does, so it has to appear as written,
    // braces and line break included.
    Bureau::Archive(x.recus(), QStringLiteral("1997.12.25 09h00 JD - Simple"), QStringLiteral("Texte simple\r\n{ligne} 2"));
    // Another file of the folder is no archive.
    Banc::Ecrit(x.recus() + QStringLiteral("Thumbs.db"), "x");
    F_Archives *a = x.Ouvre();
    // Lines are file names without ".msg", in order of name. Thumbs.db has another extension and
    // stays out.
    QCOMPARE(ListeLignes(a->L()), (QStringList{QStringLiteral("1997.12.24 14h05 JD - Riche"),
                                          QStringLiteral("1997.12.25 09h00 JD - Simple")}));
    QCOMPARE(a->tTexte()->Text(), QStringLiteral("Texte simple\r\n{ligne} 2"));
    // The window opened on the last line, the plain text. This move makes the same box go from
    // plain to rich text.
    a->L()->setCurrentRow(0);
    QCOMPARE(a->tTexte()->Text(), QStringLiteral("Le budget 1998"));
    // "Le budget " takes characters 0 to 9, so the four from 10 are "1998", the bold word.
    a->tTexte()->setSelStart(10);
    a->tTexte()->setSelLength(4);
    QCOMPARE(a->tTexte()->SelBold(), std::optional<bool>(true));
    BANC_BOITES_VERIFIE(x.b);
}

void TestFArchives::fichierDisparuDitLErreur()
{
    Bureau x;
    Bureau::Archive(x.recus(), QStringLiteral("1997.12.24 14h05 JD - Un"), QStringLiteral("un"));
    Bureau::Archive(x.recus(), QStringLiteral("1997.12.25 14h05 JD - Deux"), QStringLiteral("deux"));
    F_Archives *a = x.Ouvre();
    // The file goes after the list was filled: its line remains, and only choosing it finds out
    // that there is nothing to read.
    QFile::remove(x.recus() + QStringLiteral("1997.12.24 14h05 JD - Un.msg"));
    // The answer is prepared before the box is raised, since the code that shows the box waits for
    // one.
    x.b.boites.Repond(Plateforme::Reponse::Ok);
    a->L()->setCurrentRow(0);
    QCOMPARE(x.b.boites.vues.size(), 1);
    const BoiteVue &v = x.b.boites.vues.at(0);
    QCOMPARE(v.icone, Icone::Exclamation);
    QCOMPARE(v.titre, QStringLiteral("Erreur"));
    // The text between the brackets comes from the system and changes with it, so only the
    // beginning and the closing bracket are compared.
    QVERIFY2(v.texte.startsWith(QStringLiteral("Je ne peux pas ouvrir ce fichier !\r\n\r\n(")), qPrintable(v.texte));
    QVERIFY(v.texte.endsWith(QLatin1Char(')')));
    QCOMPARE(a->tTexte()->Text(), QString());
    // A message that cannot be read is still a chosen line, so the buttons remain active.
    QVERIFY(Boutons(a, true));
    BANC_BOITES_VERIFIE(x.b);
}

void TestFArchives::detruireChoisitLaSuivante()
{
    Bureau x;
    // Each text is the last four characters of its name. For the second that is "Deux", the one
    // compared below.
    for (const char *n : {"1997.12.22 10h00 JD - Un", "1997.12.23 10h00 JD - Deux", "1997.12.24 10h00 JD - Trois"})
        Bureau::Archive(x.recus(), QString::fromUtf8(n), QString::fromUtf8(n).right(4));
    F_Archives *a = x.Ouvre();
    // Row 2 is the last of three, chosen on opening.
    QCOMPARE(LigneChoisie(a->L()), 2);
    a->bEdit(1)->click();
    QVERIFY(!QFile::exists(x.recus() + QStringLiteral("1997.12.24 10h00 JD - Trois.msg")));
    // The file is not simply erased: it is found again among the recycled files under the bench's
    // root.
    QCOMPARE(Recycles(x.b.racine()), QStringList{QStringLiteral("1997.12.24 10h00 JD - Trois.msg")});
    QCOMPARE(a->L()->count(), 2);
    // There was no line after the deleted one, so the choice falls back on the new last line, row
    // 1, and its text is shown at once.
    QCOMPARE(LigneChoisie(a->L()), 1);
    QCOMPARE(a->tTexte()->Text(), QStringLiteral("Deux"));
    QVERIFY(Boutons(a, true));

    // Here the deleted line has a follower. "Deux" moves up from row 1 to row 0 and becomes the
    // chosen line.
    a->L()->setCurrentRow(0);
    a->bEdit(1)->click();
    QCOMPARE(ListeLignes(a->L()), QStringList{QStringLiteral("1997.12.23 10h00 JD - Deux")});
    QCOMPARE(LigneChoisie(a->L()), 0);
    QCOMPARE(a->tTexte()->Text(), QStringLiteral("Deux"));

    // With the last message gone there is no row to choose: the current row is -1, the buttons go
    // off and the text empties.
    a->bEdit(1)->click();
    QCOMPARE(a->L()->count(), 0);
    QCOMPARE(LigneChoisie(a->L()), -1);
    QVERIFY(Boutons(a, false));
    QCOMPARE(a->tTexte()->Text(), QString());
    QVERIFY(QDir(x.recus()).entryList(QDir::Files).isEmpty());
    BANC_BOITES_VERIFIE(x.b);
}

void TestFArchives::detruireImpossibleGardeLaLigne()
{
    // The test rests on a refusal by the system, and root is not refused by file permissions. It
    // only goes on when it can act as an ordinary user.
    if (!CommeUtilisateur())
        return;
    Bureau x;
    Bureau::Archive(x.recus(), kBudget, QStringLiteral("texte"));
    F_Archives *a = x.Ouvre();
    QCOMPARE(LigneChoisie(a->L()), 0);
    // On Unix, removing a file asks for the right to write in its folder, not in the file. The
    // folder therefore keeps reading and traversal and loses writing.
    const auto lecture = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(x.recus(), lecture));
    x.b.boites.Repond(Plateforme::Reponse::Ok);
    a->bEdit(1)->click();
    // Writing is given back before any check, because a failed check leaves the function at once
    // and would leave a folder that cannot be emptied.
    QFile::setPermissions(x.recus(), lecture | QFile::WriteOwner);
    BANC_ERREUR_VERIFIE(x.b, QStringLiteral("Je ne peux pas effacer le fichier \"") + x.recus() + kBudget +
                                 QStringLiteral(".msg\" !\r\n\r\n("));
    // The message is still there, and still shown.
    QCOMPARE(ListeLignes(a->L()), QStringList{kBudget});
    QCOMPARE(LigneChoisie(a->L()), 0);
    QCOMPARE(a->tTexte()->Text(), QStringLiteral("texte"));
    QVERIFY(Boutons(a, true));
    QVERIFY(QFile::exists(x.recus() + kBudget + QStringLiteral(".msg")));
    BANC_BOITES_VERIFIE(x.b);
}

// A recipient is chosen only when the name holds one set of initials found in the directory. The
// subject is carried over in each case.
void TestFArchives::envoyerPrepareLEnvoi_data()
{
    QTest::addColumn<bool>("recu");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("destinataire");
    QTest::addColumn<QString>("objet");
    QTest::newRow("reçu de JD") << true << kBudget << "JD" << "Budget";
    QTest::newRow("sans objet") << true << "1997.12.24 14h05 JD" << "JD" << "";
    QTest::newRow("tiret dans l'objet") << true << "1997.12.24 14h05 JD - Plan A-B" << "JD" << "Plan A-B";
    QTest::newRow("à un seul") << false << "1997.12.24 14h05 CD - Budget" << "CD" << "Budget";
    // Two recipients choose nobody, although both are in the directory.
    QTest::newRow("à plusieurs") << false << "1997.12.24 14h05 AB, CD - Budget" << "" << "Budget";
    // XY is not in the directory, so there is no line to choose.
    QTest::newRow("inconnu") << true << "1997.12.24 14h05 XY - Budget" << "" << "Budget";
}

void TestFArchives::envoyerPrepareLEnvoi()
{
    QFETCH(bool, recu);
    QFETCH(QString, nom);
    QFETCH(QString, destinataire);
    QFETCH(QString, objet);
    Bureau x;
    Bureau::Archive(recu ? x.recus() : x.envoyes(), nom, kRtf);
    // A compose window already open loses what it held.
    F_Envoyer *e = EnvoyerMontre();
    Controle<QLineEdit>(e, QStringLiteral("tObjet"))->setText(QStringLiteral("brouillon"));
    // AB is chosen beforehand on purpose: if the old choice were not cleared, the rows that expect
    // nobody would find AB.
    e->DestinataireChoisit(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("AB"), false));
    F_Archives *a = x.Ouvre();
    if (!recu)
        a->oTyp(1)->click();
    QCOMPARE(LigneChoisie(a->L()), 0);
    a->bEdit(0)->click();

    // The open compose window is used again, and no second one is made.
    QCOMPARE(EnvoyerOuvert(), e);
    QVERIFY(e->isVisible());
    const QList<QListWidgetItem *> choisis = Controle<QListWidget>(e, QStringLiteral("lDest"))->selectedItems();
    if (destinataire.isEmpty()) {
        QVERIFY(choisis.isEmpty());
    } else {
        QCOMPARE(choisis.size(), 1);
        // A line carries its user's row in the directory, which is compared here instead of its
        // text, since that text depends on the order of display.
        QCOMPARE(choisis.at(0)->data(Qt::UserRole).toInt(),
                 Noyau::TableCherche(TableUtilisateurs, destinataire, false));
    }
    QCOMPARE(Controle<QLineEdit>(e, QStringLiteral("tObjet"))->text(), objet);
    QCOMPARE(Controle<BoiteRiche>(e, QStringLiteral("tTexte"))->Text(), QStringLiteral("Le budget 1998"));
    // The text goes over with its formatting: "1998", characters 10 to 13, is still bold.
    Controle<BoiteRiche>(e, QStringLiteral("tTexte"))->setSelStart(10);
    Controle<BoiteRiche>(e, QStringLiteral("tTexte"))->setSelLength(4);
    QCOMPARE(Controle<BoiteRiche>(e, QStringLiteral("tTexte"))->SelBold(), std::optional<bool>(true));
    // The archives window closes as with "Ok".
    QCOMPARE(ArchivesOuvert(), nullptr);
    QVERIFY(!Fenetres::FormEstOuverte(QStringLiteral("F_Archives")));
    BANC_BOITES_VERIFIE(x.b);
}

void TestFArchives::rafraichieQuandOnArchive()
{
    Bureau x;
    Bureau::Archive(x.recus(), QStringLiteral("1997.12.20 10h00 JD - Ancien"), QStringLiteral("ancien"));
    F_Archives *a = x.Ouvre();
    // The window is put on "Envoyés", so that archiving a received message has to bring it back to
    // "Reçus".
    a->oTyp(1)->click();
    QCOMPARE(a->L()->count(), 0);
    // MessageArchive builds the name from its arguments: 24 December 1997 at 14:05, JD and
    // "Budget" give the name held in kBudget.
    MessageArchive(true, QStringLiteral("JD"), QDateTime(QDate(1997, 12, 24), QTime(14, 5)), QStringLiteral("Budget"),
                   QStringLiteral("nouveau"));
    QVERIFY(a->oTyp(0)->isChecked());
    // The new message is listed in its place and chosen, and its text is shown without a click.
    QCOMPARE(ListeLignes(a->L()), (QStringList{QStringLiteral("1997.12.20 10h00 JD - Ancien"), kBudget}));
    QCOMPARE(a->tTexte()->Text(), QStringLiteral("nouveau"));
    // The same kind chosen already is listed again.
    MessageArchive(true, QStringLiteral("EF"), QDateTime(QDate(1997, 12, 25), QTime(8, 0)), QString(), QStringLiteral("x"));
    QCOMPARE(a->L()->count(), 3);
    // An empty subject leaves no dash in the name. EF is not in the directory, and the archive is
    // made all the same.
    QCOMPARE(a->L()->item(2)->text(), QStringLiteral("1997.12.25 08h00 EF"));
    MessageArchive(false, QStringLiteral("AB, CD"), QDateTime(QDate(1997, 12, 24), QTime(14, 5)), QStringLiteral("Budget"),
                   QStringLiteral("y"));
    // The first argument tells the kind: false is a sent message, and the window turns to
    // "Envoyés".
    QVERIFY(a->oTyp(1)->isChecked());
    QCOMPARE(ListeLignes(a->L()), QStringList{QStringLiteral("1997.12.24 14h05 AB, CD - Budget")});
    BANC_BOITES_VERIFIE(x.b);
}

void TestFArchives::imprimerSousLEntete_data()
{
    QTest::addColumn<bool>("recu");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("entete");
    // The day of printing comes from the bench's fixed clock. The wording follows the kind: "de"
    // for a received message and "à" for a sent one.
    QTest::newRow("reçu") << true << kBudget << "Message de JD, imprimé le 24.12.97";
    QTest::newRow("envoyé") << false << "1997.12.24 14h05 AB, CD - Budget" << "Message à AB, CD, imprimé le 24.12.97";
}

void TestFArchives::imprimerSousLEntete()
{
    QFETCH(bool, recu);
    QFETCH(QString, nom);
    QFETCH(QString, entete);
    // The printed page is read back through an outside tool. Without it the test is skipped, as
    // there would be nothing to compare.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) manque");
    Bureau x;
    Bureau::Archive(recu ? x.recus() : x.envoyes(), nom, QStringLiteral("Texte archivé"));
    F_Archives *a = x.Ouvre();
    if (!recu)
        a->oTyp(1)->click();
    QPrinter p(QPrinter::HighResolution);
    const QString pdf = x.b.racine() + QStringLiteral("/archive.pdf");
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    // The window prints to this printer until it is told otherwise, so the page goes to a PDF file
    // and no print dialog has to be answered.
    ImprimanteEssai(&p);
    a->bEdit(2)->click();
    // The printer is a local variable: the pointer has to be withdrawn before the function ends
    // and destroys it.
    ImprimanteEssai(nullptr);

    QProcess outil;
    // With -layout the tool keeps the lines as they stand on the page, and the final dash sends
    // the text to its standard output.
    outil.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(outil.waitForFinished(60000));
    QStringList lignes;
    for (const QString &l : QString::fromUtf8(outil.readAllStandardOutput()).split(QLatin1Char('\n')))
        lignes << l.trimmed();
    const qsizetype i = lignes.indexOf(nom);
    QVERIFY2(i >= 0, qPrintable(lignes.join(QLatin1Char('\n'))));
    // The heading stands two lines below the archive's name. value() gives an empty string past
    // the end of the list, so a short page fails the comparison and does not crash.
    QCOMPARE(lignes.value(i + 2), entete);
    QVERIFY(lignes.indexOf(QStringLiteral("Texte archivé")) > i + 2);
    QCOMPARE(a->tTexte()->Text(), QStringLiteral("Texte archivé"));
    BANC_BOITES_VERIFIE(x.b);
}

void TestFArchives::aidesEtFermeture()
{
    Bureau x;
    F_Archives *a = x.Ouvre();
    // Sends the entry event straight to the control, without moving a real pointer, and reads the
    // help line right after. This works because sendEvent returns only when the event has been
    // handled.
    auto survole = [a](QWidget *w) {
        QEvent entre(QEvent::Enter);
        QCoreApplication::sendEvent(w, &entre);
        return a->Help()->text();
    };
    QCOMPARE(survole(a->L()), QStringLiteral("Liste des messages reçus archivés. Cliquez sur un message pour l'afficher "
                                             "ou agir dessus."));
    // The help of the list names the kind shown, so it is asked again after the change to
    // "Envoyés".
    a->oTyp(1)->click();
    QCOMPARE(survole(a->L()), QStringLiteral("Liste des messages envoyés archivés. Cliquez sur un message pour "
                                             "l'afficher ou agir dessus."));
    QCOMPARE(survole(a->oTyp(1)), QStringLiteral("Affichage des messages envoyés."));
    QCOMPARE(survole(a->bEdit(1)), QStringLiteral("Destruction définitive du message sélectionné."));
    QCOMPARE(survole(a->bOk()), QStringLiteral("Fermeture de la fenêtre des messages archivés."));

    a->move(100, 90); // whole on the 800 pixels of the test screen
    // Escape has to do what "Ok" does, including saving the window's place, which is read just
    // below.
    QTest::keyClick(a, Qt::Key_Escape);
    QCOMPARE(ArchivesOuvert(), nullptr);
    QVERIFY(!Fenetres::FormEstOuverte(QStringLiteral("F_Archives")));
    QVERIFY(!Noyau::ReglageLit(QStringLiteral("F_Archives")).isEmpty());
    // Opened again, it comes back where it was.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The first window has been deleted by now, so the position can only come from the saved
    // setting.
    F_Archives *b = x.Ouvre();
    QCOMPARE(b->pos(), QPoint(100, 90));
    BANC_BOITES_VERIFIE(x.b);
}

QTEST_MAIN(TestFArchives)
#include "tst_farchives.moc"
