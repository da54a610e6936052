// The compose window driven as a user drives it: recipients, subject, attached file, sending, archive.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/common/Reglages.h"
#include "engine/common/Rtf.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "Outils.h"
#include "platform/Fichiers.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/F_Envoyer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Noyau;
using namespace Fenetres;
using Fenetres::FormEstOuverte;
using Noyau::TableCherche;

namespace {
// Differs from "alice" and from the names of the directory, so a signature taken from the wrong
// place would be seen.
const QString kLogon = QStringLiteral("dupont");

// The office of the tests: alice (AL) is the user; CD reads rich text, EF does not.
const QStringList kBureau = {QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=CD\tClaire Dumas\t-1\t"),
                             QStringLiteral("U=EF\tEric Fort\t0\t")};

// Prepares the bench and loads its directory. Call it before a window opens: the list of
// recipients comes from the loaded table, and the signature from the logon name fixed here.
void BureauCree(Banc &b, const QStringList &lignes = kBureau)
{
    b.MessagerieCree(lignes);
    UtilisateursCharge();
    // The signature is the logon name, which may differ from the name in the directory.
    Plateforme::NomLogonFixe(kLogon);
}

// Waits until the window is really on screen, as the mouse clicks of the tests need. QVERIFY
// cannot be used in a function that returns a value, so qFail records the failure and the window
// is returned all the same.
F_Envoyer *Ouvre()
{
    F_Envoyer *f = EnvoyerMontre();
    if (!QTest::qWaitForWindowExposed(f))
        QTest::qFail("la fenêtre ne s'affiche pas", __FILE__, __LINE__);
    return f;
}

// Clicks the line of the recipient whose text holds these initials as a word of their own.
void Choisit(F_Envoyer *f, const QString &initiales)
{
    QListWidget *l = Controle<QListWidget>(f, QStringLiteral("lDest"));
    for (int i = 0; i < l->count(); ++i) {
        // The space after the initials keeps "CD" from matching longer initials. It supposes the
        // display by initials, and initials under six characters, since six or more run straight
        // into the name.
        if (l->item(i)->text().startsWith(initiales + QLatin1Char(' '))) {
            // The rectangle of a line is given in the coordinates of the viewport, which is also
            // the widget that receives the mouse. A click on a chosen line releases it.
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
            return;
        }
    }
    QTest::qFail(qPrintable(QStringLiteral("pas de ligne pour ") + initiales), __FILE__, __LINE__);
}

// Clicks in the middle, which matters for bEnvoi: the cArchiver box lies over its right end. In
// twips the button's middle is near 6907 and the box begins at 8400.
void Clique(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// To CD, "Bonjour urgent" typed and its last word selected (characters 8 to 13).
BoiteRiche *UrgentChoisi(F_Envoyer *f)
{
    Choisit(f, QStringLiteral("CD"));
    BoiteRiche *t = Controle<BoiteRiche>(f, QStringLiteral("tTexte"));
    // The caret is at 0 when the window opens, so the words go above the signature and begin at
    // character 0.
    t->setFocus();
    QTest::keyClicks(t, QStringLiteral("Bonjour urgent"));
    t->setSelStart(8);
    t->setSelLength(6);
    return t;
}

QString Contenu(const QString &chemin) { return Plateforme::DecodeFichier(Banc::Lit(chemin)); }

// The first line of a message file: 36 spaces, the bench's date and time in 14 characters, then
// the subject with nothing between. The subject thus begins at column 50, counted from 0.
QString Entete(const QString &objet)
{
    return QString(36, QLatin1Char(' ')) + QStringLiteral("24.12.97 14:05") + objet + Plateforme::CRLF;
}

// The text of a message file after its header lines.
QString Corps(const QString &chemin, int lignesEntete = 1)
{
    // Each turn cuts the text after its first line end, whose two characters explain the + 2. A
    // plain message has one header line. A message with a file has two, the second being the
    // file's name.
    QString c = Contenu(chemin);
    for (int i = 0; i < lignesEntete; ++i)
        c = c.mid(c.indexOf(Plateforme::CRLF) + 2);
    return c;
}

// Sorted by name, so whole lists can be compared. A folder that does not exist gives an empty
// list, which lets a test check that nothing was delivered.
QStringList Fichiers(const QString &dossier) { return QDir(dossier).entryList(QDir::Files, QDir::Name); }

int TexteCherche(const QTextDocument &d, const QString &mot)
{
    // The plain text has one character for each position of the document, a paragraph break
    // included, so the index found here can be given to FormatEn. It is -1 when the word is not
    // there.
    return int(d.toPlainText().indexOf(mot));
}

// The format of the character at the position.
QTextCharFormat FormatEn(QTextDocument &d, int position)
{
    // A cursor without a selection reports the format of the character before it, hence position +
    // 1. For character 0 the cursor stands at 1.
    QTextCursor c(&d);
    c.setPosition(position + 1);
    return c.charFormat();
}
}

class TstFEnvoyer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test, failed ones included. A window that is closed may still wait for its
    // deletion, and the next EnvoyerMontre must not find it, so the pending deletions are carried
    // out here and the result is checked.
    void cleanup()
    {
        if (F_Envoyer *f = EnvoyerOuvert())
            f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!EnvoyerOuvert());
    }

    void ouverture()
    {
        Banc b;
        BureauCree(b);
        F_Envoyer *f = Ouvre();
        QCOMPARE(f->objectName(), QStringLiteral("F_Envoyer"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Envoi de message"));
        QVERIFY(f->windowFlags() & Qt::Tool);
        QVERIFY(!(f->windowFlags() & Qt::WindowCloseButtonHint));
        // The figures are pixels. The design is in twips, and disposition checks the controls one
        // by one.
        QCOMPARE(f->size(), QSize(596, 395));
        QCOMPARE(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->geometry(), QRect(232, 72, 353, 251));
        QVERIFY(FormEstOuverte(QStringLiteral("F_Envoyer")));
        QVERIFY(!Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->isEnabled());
        QVERIFY(Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->font().bold());
        QVERIFY(Controle<QPushButton>(f, QStringLiteral("bRenoncer"))->font().bold());
        // The user writes above a right-aligned signature line.
        QCOMPARE(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Text(), QStringLiteral("\r\n\r\n") + kLogon);
        // The caret waits on the empty line above the signature.
        QCOMPARE(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->SelStart(), 0);
        // The alignment reported is that of the caret's paragraph, so the caret goes to the end,
        // into the signature.
        Controle<BoiteRiche>(f, QStringLiteral("tTexte"))
            ->setSelStart(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Longueur());
        QCOMPARE(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->SelAlignment(), std::optional(Rtf::Alignement::Droite));
        // Focus arrives with the window's activation, which the window system may send a little
        // later. The check is therefore repeated until it holds or times out.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Controle<QLineEdit>(f, QStringLiteral("tObjet"))));

        // Opening it again brings the same window forward with what it holds.
        QTest::keyClicks(Controle<QLineEdit>(f, QStringLiteral("tObjet")), QStringLiteral("Budget"));
        // The same pointer comes back and the subject typed just above is still there: a second
        // call does not reset the window.
        QCOMPARE(EnvoyerMontre(), f);
        QCOMPARE(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text(), QStringLiteral("Budget"));
        BANC_BOITES_VERIFIE(b);
    }

    // Every control where the design puts it, given in twips.
    void disposition_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("eListe") << "eListe" << QRect(1320, 120, 7575, 195);
        QTest::newRow("lDest") << "lDest" << QRect(120, 420, 3255, 4890);
        QTest::newRow("tObjet") << "tObjet" << QRect(3960, 330, 4815, 285);
        QTest::newRow("bOutils") << "bOutils" << QRect(3480, 660, 3615, 405);
        QTest::newRow("bFichier") << "bFichier" << QRect(7200, 690, 1575, 330);
        // At 15 twips to the pixel, 3480, 1080, 5295 and 3765 give 232, 72, 353 and 251, the
        // rectangle that ouverture expects for this box.
        QTest::newRow("tTexte") << "tTexte" << QRect(3480, 1080, 5295, 3765);
        QTest::newRow("bRenoncer") << "bRenoncer" << QRect(3480, 4920, 1455, 375);
        QTest::newRow("bEnvoi") << "bEnvoi" << QRect(5040, 4920, 3735, 375);
        QTest::newRow("cArchiver") << "cArchiver" << QRect(8400, 5010, 255, 195);
        QTest::newRow("Help") << "Help" << QRect(120, 5400, 8655, 495);
    }
    void disposition()
    {
        QFETCH(QString, controle);
        QFETCH(QRect, twips);
        Banc b;
        BureauCree(b);
        F_Envoyer *f = Ouvre();
        // Found as a plain QWidget because the controls of the table are of several types. Only
        // the name and the geometry matter here.
        auto *w = f->findChild<QWidget *>(controle);
        QVERIFY(w);
        const int t = Fenetres::TwipsParPixel;
        // The design's figures are divided as whole numbers, so a remainder would be cut, not
        // rounded.
        QCOMPARE(w->geometry(), QRect(twips.x() / t, twips.y() / t, twips.width() / t, twips.height() / t));
    }

    void destinataires_data()
    {
        QTest::addColumn<int>("ordre");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("annuaire");
        // Three users chosen for the edges: a name in two words, a rich-text reader (-1) and
        // initials of eight characters with a name in one word.
        const QStringList trois{QStringLiteral("U=JD\tFirst Last\t0\t"), QStringLiteral("U=AB\tZed Alpha\t-1\t"),
                                QStringLiteral("U=ABCDEFGH\tSolo\t0\t")};
        // French order: accents and case do not set a name apart from its letters.
        QTest::newRow("accents et capitales")
            << 1
            << QStringList{QStringLiteral("Émile Roux / ER"), QStringLiteral("éric Blanc / EB"), QStringLiteral("Eva Noir / EN"),
                           QStringLiteral("Zoé Martin / ZM")}
            << QStringList{QStringLiteral("U=ZM\tZoé Martin\t0\t"), QStringLiteral("U=EN\tEva Noir\t0\t"),
                           QStringLiteral("U=ER\tÉmile Roux\t0\t"), QStringLiteral("U=EB\téric Blanc\t0\t")};
        // Order 0 begins with the initials, brought to six characters: "AB" gets four spaces, and
        // "ABCDEFGH" is cut and touches the name. The star marks the user whose flag is -1.
        QTest::newRow("initiales") << 0
                                   << QStringList{QStringLiteral("AB    Zed Alpha *"), QStringLiteral("ABCDEFSolo"),
                                                  QStringLiteral("JD    First Last")}
                                   << trois;
        // Order 1 sorts by the name as written. The initials come after it and are not cut here.
        QTest::newRow("nom") << 1
                             << QStringList{QStringLiteral("First Last / JD"), QStringLiteral("Solo / ABCDEFGH"),
                                            QStringLiteral("Zed Alpha / AB *")}
                             << trois;
        // Order 2 puts the last word of the name first, so "Zed Alpha" is listed as "Alpha Zed". A
        // name in one word stays as it is.
        QTest::newRow("nom de famille") << 2
                                        << QStringList{QStringLiteral("Alpha Zed / AB *"), QStringLiteral("Last First / JD"),
                                                       QStringLiteral("Solo / ABCDEFGH")}
                                        << trois;
    }
    void destinataires()
    {
        QFETCH(int, ordre);
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, annuaire);
        Banc b;
        BureauCree(b, annuaire);
        // Set before the window opens, because the lines are expected in this order as soon as it
        // does.
        Session.OrdreAffichage = qint16(ordre);
        F_Envoyer *f = Ouvre();
        QCOMPARE(ListeLignes(Controle<QListWidget>(f, QStringLiteral("lDest"))), lignes);
        // Each line carries its user's row.
        for (int i = 0; i < Controle<QListWidget>(f, QStringLiteral("lDest"))->count(); ++i) {
            // After sorting, the place in the list no longer matches the place in the directory.
            // The row kept in the item is what links the two.
            const int r = Controle<QListWidget>(f, QStringLiteral("lDest"))->item(i)->data(Qt::UserRole).toInt();
            // Only six characters of the initials are looked for, since the display by initials
            // shows no more than that.
            QVERIFY(Controle<QListWidget>(f, QStringLiteral("lDest"))
                        ->item(i)
                        ->text()
                        .contains(TableUtilisateurs[r].Initiales.left(6)));
        }
    }

    void choixDesDestinataires()
    {
        Banc b;
        BureauCree(b);
        F_Envoyer *f = Ouvre();
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("eListe"))->text(), QString());
        // A click adds to the choice and does not replace it: EF is still chosen after the click
        // on CD.
        Choisit(f, QStringLiteral("EF"));
        Choisit(f, QStringLiteral("CD"));
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("eListe"))->text(),
                 QStringLiteral("à CD, EF")); // list order, not click order
        // The count has to follow the label, which is built from the same choice.
        QCOMPARE(f->NombreDestinataires(), 2);
        QVERIFY(Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->isEnabled());
        // The second click on CD releases it, and the label and the button follow at once.
        Choisit(f, QStringLiteral("CD"));
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("eListe"))->text(), QStringLiteral("à EF"));
        QCOMPARE(f->NombreDestinataires(), 1);
        Choisit(f, QStringLiteral("EF"));
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("eListe"))->text(), QString());
        QVERIFY(!Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->isEnabled());

        // What a reply does: the same effect as the user's click.
        QVERIFY(f->DestinataireChoisit(TableCherche(TableUtilisateurs, QStringLiteral("CD"), false)));
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("eListe"))->text(), QStringLiteral("à CD"));
        QVERIFY(Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->isEnabled());
        // No user has row 99, so the call answers false.
        QVERIFY(!f->DestinataireChoisit(99));
        // Releases the whole choice, and with no recipient the button must go off again.
        f->DestinatairesLibere();
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("eListe"))->text(), QString());
        QVERIFY(!Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->isEnabled());
    }

    void envoiActive()
    {
        Banc b;
        BureauCree(b);
        F_Envoyer *f = Ouvre();
        // The signature counts as text, so the box is emptied first. Otherwise the button would
        // come on with the first recipient.
        Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Efface();
        Choisit(f, QStringLiteral("CD"));
        QVERIFY2(!Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->isEnabled(), "un texte vide ne s'envoie pas");
        // Spaces and line breaks alone are not a text. The click that follows makes the window
        // look at the box again.
        Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->setText(QStringLiteral("  \r\n "));
        Clique(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->viewport());
        QVERIFY2(!Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->isEnabled(), "un texte blanc ne s'envoie pas");
        Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->setFocus();
        // The box now holds words, but the button keeps its old state until something asks for the
        // check: a click in the text, or a change of recipient.
        QTest::keyClicks(Controle<BoiteRiche>(f, QStringLiteral("tTexte")), QStringLiteral("Bonjour"));
        QVERIFY2(!Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->isEnabled(), "la frappe ne refait pas le test");
        Clique(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->viewport());
        QVERIFY(Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->isEnabled());
        // CD was chosen above, so this click releases it. A text without a recipient cannot be
        // sent either.
        Choisit(f, QStringLiteral("CD"));
        QVERIFY2(!Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->isEnabled(), "sans destinataire");
    }

    void objet_data()
    {
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("deux-points") << QStringLiteral("Budget: 2027?") << QStringLiteral("Budget# 2027#");
        // Nine characters that Windows refuses in a file name each become "#". One character
        // replaces one, so the length does not change. The subject ends up in the name of an
        // archive, which is why they cannot stay.
        QTest::newRow("tous") << QStringLiteral("a:b\\c/d|e<f>g*h?i\"j") << QStringLiteral("a#b#c#d#e#f#g#h#i#j");
        // "#" itself is allowed, as are brackets, dots, commas and dashes.
        QTest::newRow("permis") << QStringLiteral("Reunion (lundi) - 14.30, salle #2") << QStringLiteral("Reunion (lundi) - 14.30, salle #2");
    }
    void objet()
    {
        QFETCH(QString, frappe);
        QFETCH(QString, attendu);
        Banc b;
        BureauCree(b);
        F_Envoyer *f = Ouvre();
        // The text is typed key by key, so the replacement is checked on the road of the keyboard
        // and not only on a text set at once.
        QTest::keyClicks(Controle<QLineEdit>(f, QStringLiteral("tObjet")), frappe);
        QCOMPARE(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text(), attendu);
    }

    void aide_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<bool>("archiver");
        QTest::addColumn<QString>("texte");
        QTest::newRow("lDest") << "lDest" << false << "Sélectionnez un ou plusieurs destinataires en cliquant sur leur nom.";
        QTest::newRow("tObjet") << "tObjet" << false << "Saisissez l'objet du message ici.";
        QTest::newRow("bFichier") << "bFichier" << false << "Choix d'un fichier à envoyer en annexe au message.";
        QTest::newRow("bRenoncer") << "bRenoncer" << false << "Annulation du message en cours d'élaboration.";
        // The help says what a click would do, not the present state: a box that is off offers to
        // activate the archive.
        QTest::newRow("cArchiver non") << "cArchiver" << false << "Activation de l'archivage.";
        QTest::newRow("cArchiver oui") << "cArchiver" << true << "Désactivation de l'archivage.";
        QTest::newRow("bEnvoi non") << "bEnvoi" << false
                                    << "Envoi du message. Le petit carré blanc active l'archivage du message envoyé.";
        QTest::newRow("bEnvoi oui") << "bEnvoi" << true
                                    << "Envoi et archivage du message. Le petit carré blanc désactive l'archivage du message envoyé.";
        // The mouse is put on one button of the bar, but the text expected is that of the bar as a
        // whole.
        QTest::newRow("bOutils") << "bOutils_G" << false
                                 << "Boutons de mise en valeur du texte sélectionné dans le corps du message.";
    }
    void aide()
    {
        QFETCH(QString, controle);
        QFETCH(bool, archiver);
        QFETCH(QString, texte);
        Banc b;
        BureauCree(b);
        F_Envoyer *f = Ouvre();
        // The box is set before the mouse moves, because two of the helps depend on its state.
        Controle<QCheckBox>(f, QStringLiteral("cArchiver"))->setChecked(archiver);
        auto *w = f->findChild<QWidget *>(controle);
        QVERIFY(w);
        // This point lies right of the controls and above them: the widest ends at pixel 593 and
        // the highest begins at 8. The line has to be empty first, or a text left from before
        // could pass for the new one.
        QTest::mouseMove(f, QPoint(594, 2)); // the bare window empties the line
        QTRY_COMPARE(Controle<QLabel>(f, QStringLiteral("Help"))->text(), QString());
        // The mouse really moves here, and the entry event may come later, so the next check waits
        // for it.
        QTest::mouseMove(w, QPoint(2, 2));
        QTRY_COMPARE(Controle<QLabel>(f, QStringLiteral("Help"))->text(), texte);
        // The text box shows its help on a press of the mouse button.
        QTest::mousePress(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("Help"))->text(),
                 QStringLiteral("Saisissez le corps du message dans cette zone."));
        QTest::mouseRelease(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    }

    void archiveCase()
    {
        Banc b;
        BureauCree(b);
        // Written before the window opens, which reads its first state from this setting.
        Noyau::ReglageEcrit(QStringLiteral("ArchiverEnvois"), QStringLiteral("1"));
        F_Envoyer *f = Ouvre();
        QVERIFY(Controle<QCheckBox>(f, QStringLiteral("cArchiver"))->isChecked());
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->text(), QStringLiteral("Envoyer et archiver"));
        // The box is drawn over the button on purpose, so an overlap is the right result here.
        QVERIFY(Controle<QCheckBox>(f, QStringLiteral("cArchiver"))
                    ->geometry()
                    .intersects(Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->geometry()));
        QTest::mouseMove(Controle<QCheckBox>(f, QStringLiteral("cArchiver")), QPoint(5, 5));
        QTRY_COMPARE(Controle<QLabel>(f, QStringLiteral("Help"))->text(), QStringLiteral("Désactivation de l'archivage."));
        // The mouse is already on the box and does not leave it. The click itself must change the
        // caption, the setting and the help line.
        Clique(Controle<QCheckBox>(f, QStringLiteral("cArchiver")));
        QVERIFY(!Controle<QCheckBox>(f, QStringLiteral("cArchiver"))->isChecked());
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->text(), QStringLiteral("Envoyer"));
        // The setting is written at the click, without waiting for the message to be sent or the
        // window to close.
        QCOMPARE(Noyau::ReglageLit(QStringLiteral("ArchiverEnvois")), QStringLiteral("0"));
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("Help"))->text(), QStringLiteral("Activation de l'archivage."));
        Clique(Controle<QCheckBox>(f, QStringLiteral("cArchiver")));
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("Help"))->text(), QStringLiteral("Désactivation de l'archivage."));
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->text(), QStringLiteral("Envoyer et archiver"));
        QCOMPARE(Noyau::ReglageLit(QStringLiteral("ArchiverEnvois")), QStringLiteral("1"));
    }

    void envoi()
    {
        Banc b;
        BureauCree(b);
        F_Envoyer *f = Ouvre();
        // CD reads rich text and EF does not, so one sending has to produce two forms of the same
        // message.
        Choisit(f, QStringLiteral("CD"));
        Choisit(f, QStringLiteral("EF"));
        Controle<QLineEdit>(f, QStringLiteral("tObjet"))->setFocus();
        QTest::keyClicks(Controle<QLineEdit>(f, QStringLiteral("tObjet")), QStringLiteral("Budget"));
        Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->setFocus();
        QTest::keyClicks(Controle<BoiteRiche>(f, QStringLiteral("tTexte")), QStringLiteral("Bonjour"));
        Clique(Controle<QCheckBox>(f, QStringLiteral("cArchiver")));
        Clique(Controle<QPushButton>(f, QStringLiteral("bEnvoi")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(!EnvoyerOuvert(), "la fenêtre se ferme après l'envoi");
        QVERIFY(!FormEstOuverte(QStringLiteral("F_Envoyer")));
        // -1 means that no appointment is being sent.
        QCOMPARE(RendezVousEnvoi, qint16(-1));

        // EF's copy does not read rich text: the plain text, headed by the recipients line.
        const QString dossierEF = b.messagerie() + QStringLiteral("EF/");
        // The name is a letter for the kind of message, the sender's initials, then a number: "I"
        // here, "W" in fichierJoint and "Z" in rendezVous.
        QCOMPARE(Fichiers(dossierEF), QStringList{QStringLiteral("IAL.000")});
        QCOMPARE(Contenu(dossierEF + QStringLiteral("IAL.000")),
                 Entete(QStringLiteral("Budget")) + QStringLiteral("à CD, EF :\r\nBonjour\r\n\r\n") + kLogon +
                     Plateforme::CRLF);

        // CD's copy reads rich text: the same text with its markup; the recipients line is underlined.
        const QString dossierCD = b.messagerie() + QStringLiteral("CD/");
        QCOMPARE(Fichiers(dossierCD), QStringList{QStringLiteral("IAL.000")});
        const QString fichierCD = Contenu(dossierCD + QStringLiteral("IAL.000"));
        // Both copies begin with the same plain header line, and the markup starts only after it.
        QVERIFY(fichierCD.startsWith(Entete(QStringLiteral("Budget")) + QStringLiteral("{\\rtf")));
        const QString riche = Corps(dossierCD + QStringLiteral("IAL.000"));
        QTextDocument d;
        // The copy is read back into a document, so the test judges what a reader would see and
        // not how the markup is written.
        Rtf::Lit(riche, &d);
        QCOMPARE(d.toPlainText(), QStringLiteral("à CD, EF :\nBonjour\n\n") + kLogon);
        // "à CD, EF" is eight characters, 0 to 7. The space and the colon that follow, 8 and 9,
        // are not underlined.
        for (int i = 0; i < 8; ++i)
            QVERIFY2(FormatEn(d, i).fontUnderline(), qPrintable(QStringLiteral("caractère %1").arg(i)));
        QVERIFY(!FormatEn(d, 8).fontUnderline());
        QVERIFY(!FormatEn(d, 9).fontUnderline());
        QVERIFY(!FormatEn(d, TexteCherche(d, QStringLiteral("Bonjour"))).fontUnderline());
        // The signature is the last paragraph and keeps its alignment to the right through the
        // file.
        QCOMPARE(d.lastBlock().text(), kLogon);
        QVERIFY(d.lastBlock().blockFormat().alignment() & Qt::AlignRight);

        // Archived once, as sent, with the rich text that CD received.
        const QString archive = b.programme() + QStringLiteral("AL/Envoyés/1997.12.24 14h05 CD, EF - Budget.msg");
        // One archive serves for both recipients, who are named together in the order of the list.
        QVERIFY2(QFile::exists(archive), qPrintable(archive));
        // The archive is the rich text without the header line of the message file.
        QCOMPARE(Contenu(archive), riche);
        QVERIFY(riche.endsWith(Plateforme::CRLF));
        BANC_BOITES_VERIFIE(b);
    }

    void envoiSansArchive()
    {
        Banc b;
        BureauCree(b);
        F_Envoyer *f = Ouvre();
        // With no setting written, the archive is off.
        QVERIFY(!Controle<QCheckBox>(f, QStringLiteral("cArchiver"))->isChecked());
        Choisit(f, QStringLiteral("EF"));
        // Nothing was typed: the signature alone is text enough for the button to be on.
        Clique(Controle<QPushButton>(f, QStringLiteral("bEnvoi")));
        // Alone, the recipient gets no recipients line; the subject may be empty.
        QCOMPARE(Contenu(b.messagerie() + QStringLiteral("EF/IAL.000")),
                 Entete(QString()) + QStringLiteral("\r\n\r\n") + kLogon + Plateforme::CRLF);
        // With the archive off, even its folder is not created.
        QVERIFY(!QDir(b.programme() + QStringLiteral("AL/Envoyés")).exists());
        BANC_BOITES_VERIFIE(b);
    }

    // What the sender formats with the toolbar is what a rich-text recipient reads back.
    void miseEnValeurTransmise()
    {
        Banc b;
        BureauCree(b);
        F_Envoyer *f = Ouvre();
        UrgentChoisi(f);
        OutilClique(f, QStringLiteral("G"));
        // The colour of this tool is checked below, as the red 208, 0, 0.
        OutilClique(f, QStringLiteral("RV"));
        Clique(Controle<QPushButton>(f, QStringLiteral("bEnvoi")));

        QTextDocument d;
        Rtf::Lit(Corps(b.messagerie() + QStringLiteral("CD/IAL.000")), &d);
        const int mot = TexteCherche(d, QStringLiteral("urgent"));
        // With a single recipient no line is added above the text, so the word keeps the place it
        // had in the window, character 8.
        QCOMPARE(mot, 8);
        for (int i = mot; i < mot + 6; ++i) {
            const QTextCharFormat c = FormatEn(d, i);
            QCOMPARE(c.fontWeight(), int(QFont::Bold));
            QCOMPARE(c.foreground().color(), QColor(208, 0, 0));
        }
        const QTextCharFormat avant = FormatEn(d, 0);
        QVERIFY(avant.fontWeight() != QFont::Bold);
        // A character without a colour of its own gives the default brush, which is black as well,
        // so this holds whether or not black was written in the file.
        QCOMPARE(avant.foreground().color().rgb(), QColor(0, 0, 0).rgb());
    }

    void touches_data()
    {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<int>("touche");
        QTest::addColumn<QString>("infobulle");
        QTest::newRow("gras") << "G" << int(Qt::Key_B) << "Caractères gras (Ctrl+B)";
        QTest::newRow("italique") << "I" << int(Qt::Key_I) << "Caractères italiques (Ctrl+I)";
        // The keys follow the English words, the buttons the French ones: underlining is Ctrl+U
        // but its button is "S".
        QTest::newRow("souligné") << "S" << int(Qt::Key_U) << "Caractères soulignés (Ctrl+U)";
    }
    // The keys do what the buttons do, on the selection, and Ctrl+Entrée sends what they made.
    void touches()
    {
        QFETCH(QString, cle);
        QFETCH(int, touche);
        QFETCH(QString, infobulle);
        Banc b;
        BureauCree(b);
        F_Envoyer *f = Ouvre();
        QCOMPARE(f->Bouton(cle)->toolTip(), infobulle);
        BoiteRiche *t = UrgentChoisi(f);
        // The key goes to the text box, which has the focus while one writes, and not to the
        // button.
        QTest::keyClick(t, Qt::Key(touche), Qt::ControlModifier);
        QVERIFY(f->Bouton(cle)->isChecked());
        // The shortcut must leave the selection alone: a letter typed in its place would have
        // replaced "urgent".
        QCOMPARE(t->SelText(), QStringLiteral("urgent"));
        // Ctrl+Entrée: sent once, the window closed, no line break added.
        QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(!EnvoyerOuvert(), "Ctrl+Entrée envoie");
        QCOMPARE(Fichiers(b.messagerie() + QStringLiteral("CD/")), QStringList{QStringLiteral("IAL.000")});

        QTextDocument d;
        Rtf::Lit(Corps(b.messagerie() + QStringLiteral("CD/IAL.000")), &d);
        // One break after the word shows that Ctrl+Entrée added none at the caret.
        QVERIFY(d.toPlainText().startsWith(QStringLiteral("Bonjour urgent\n")));
        // Looks at the one format that belongs to the button under test. Any key other than "G"
        // and "I" is taken as underlining.
        const auto mis = [&](int i) {
            const QTextCharFormat c = FormatEn(d, i);
            return cle == QLatin1String("G") ? c.fontWeight() == QFont::Bold
                   : cle == QLatin1String("I") ? c.fontItalic()
                                               : c.fontUnderline();
        };
        // Characters 8 to 13 are "urgent".
        for (int i = 8; i < 14; ++i)
            QVERIFY2(mis(i), qPrintable(QStringLiteral("caractère %1").arg(i)));
        // 7 is the space just before the word, where a format applied one character too wide would
        // show.
        QVERIFY(!mis(0) && !mis(7));
        BANC_BOITES_VERIFIE(b);
    }

    // Without a recipient "Envoyer" stays off: Ctrl+Entrée sends nothing, and Ctrl+B in the subject
    // leaves the text alone.
    void touchesSansEnvoi()
    {
        Banc b;
        BureauCree(b);
        F_Envoyer *f = Ouvre();
        Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->setFocus();
        QTest::keyClicks(Controle<BoiteRiche>(f, QStringLiteral("tTexte")), QStringLiteral("Bonjour"));
        // Key_Enter is the key of the numeric pad, while touches uses Key_Return. Both have to be
        // treated alike.
        QTest::keyClick(Controle<BoiteRiche>(f, QStringLiteral("tTexte")), Qt::Key_Enter, Qt::ControlModifier);
        QVERIFY(EnvoyerOuvert() == f);
        QVERIFY(!Controle<QPushButton>(f, QStringLiteral("bEnvoi"))->isEnabled());
        Controle<QLineEdit>(f, QStringLiteral("tObjet"))->setFocus();
        // The shortcut belongs to the text box: with the focus in the subject, the bold button
        // must not change.
        QTest::keyClick(Controle<QLineEdit>(f, QStringLiteral("tObjet")), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(!f->Bouton(QStringLiteral("G"))->isChecked());
        QCOMPARE(Fichiers(b.messagerie() + QStringLiteral("CD/")), QStringList());
        BANC_BOITES_VERIFIE(b);
    }

    // A reply and a forward of one message, sent and archived within the minute: both stay whole.
    void deuxArchivesDeLaMinute()
    {
        Banc b;
        BureauCree(b);
        // The bench's clock stands still, so two messages with the same recipient and subject
        // claim the same archive name.
        for (const QString &texte : {QStringLiteral("Ma réponse"), QStringLiteral("Pour information")}) {
            F_Envoyer *f = Ouvre();
            Choisit(f, QStringLiteral("EF"));
            Controle<QLineEdit>(f, QStringLiteral("tObjet"))->setFocus();
            QTest::keyClicks(Controle<QLineEdit>(f, QStringLiteral("tObjet")), QStringLiteral("Budget"));
            // Replaces the whole text, signature included, which is why the archives below hold
            // these words alone.
            Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->setText(texte);
            // The choice is kept from one window to the next, so the second turn finds the box
            // checked. A click without this test would switch the archive off.
            if (!Controle<QCheckBox>(f, QStringLiteral("cArchiver"))->isChecked())
                Clique(Controle<QCheckBox>(f, QStringLiteral("cArchiver")));
            Clique(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->viewport());
            Clique(Controle<QPushButton>(f, QStringLiteral("bEnvoi")));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const QString dossier = b.programme() + QStringLiteral("AL/Envoyés/");
        // "(2)" comes first in the list because a space sorts before a dot.
        QCOMPARE(Fichiers(dossier), (QStringList{QStringLiteral("1997.12.24 14h05 EF - Budget (2).msg"),
                                                 QStringLiteral("1997.12.24 14h05 EF - Budget.msg")}));
        const auto texte = [&](const QString &nom) {
            QTextDocument d;
            Rtf::Lit(Contenu(dossier + nom), &d);
            return d.toPlainText();
        };
        // The first message keeps the plain name and its contents, and it is the later one that
        // takes the number.
        QCOMPARE(texte(QStringLiteral("1997.12.24 14h05 EF - Budget.msg")), QStringLiteral("Ma réponse"));
        QCOMPARE(texte(QStringLiteral("1997.12.24 14h05 EF - Budget (2).msg")), QStringLiteral("Pour information"));
        BANC_BOITES_VERIFIE(b);
    }

    // Once the file is chosen, what the user types goes into the text of the message, whichever
    // window the file dialog left active.
    void apresLeFichierLeTexte()
    {
        Banc b;
        BureauCree(b);
        const QString chemin = b.racine() + QStringLiteral("/rapport.txt");
        Banc::Ecrit(chemin, "contenu");
        F_Main *principale = FMain();
        principale->show();
        F_Envoyer *f = Ouvre();
        // Puts the main window in front, as a closed file dialog can do. The compose window then
        // has to take the activation back by itself.
        principale->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), principale);
        // The path that the file dialog will give is prepared before the click that opens it.
        b.boites.Choisit(chemin);
        Clique(Controle<QPushButton>(f, QStringLiteral("bFichier")));
        QTRY_COMPARE(QApplication::activeWindow(), f);
        QCOMPARE(QApplication::focusWidget(), Controle<BoiteRiche>(f, QStringLiteral("tTexte")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bonjour"));
        const QString ligne = QStringLiteral("Fichier \"") + chemin + QStringLiteral("\".");
        // The file's line goes above the text and the caret waits on the line after it, so
        // "Bonjour" lands between that line and the signature.
        QCOMPARE(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Text(),
                 ligne + QStringLiteral("\r\nBonjour\r\n\r\n") + kLogon);
        BANC_BOITES_VERIFIE(b);
        // The compose window is closed before the main window is unloaded.
        f->close();
        FMainDecharge();
    }

    void fichierJoint()
    {
        Banc b;
        BureauCree(b);
        const QString dossier = b.racine() + QStringLiteral("/documents");
        const QString chemin = dossier + QStringLiteral("/rapport annuel.txt");
        // The bytes 0x01 and 0xff are no ordinary text. They show whether the file is copied as it
        // is or passes through a conversion.
        Banc::Ecrit(chemin, "contenu\r\n\x01\xff");
        F_Envoyer *f = Ouvre();
        BoiteRiche *t = Controle<BoiteRiche>(f, QStringLiteral("tTexte"));
        // Formatting at the start of the text does not spill onto the file line.
        t->setSelStart(0);
        // Two formats are put on the whole text, so the file's line is inserted where formatting
        // already reigns and has to come out plain.
        t->setSelLength(t->Longueur());
        OutilClique(f, QStringLiteral("G"));
        OutilClique(f, QStringLiteral("JC"));

        b.boites.Choisit(QString()); // cancelled: nothing changes
        Clique(Controle<QPushButton>(f, QStringLiteral("bFichier")));
        QVERIFY(Controle<QPushButton>(f, QStringLiteral("bFichier"))->isEnabled());
        QCOMPARE(t->Text(), QStringLiteral("\r\n\r\n") + kLogon);
        QCOMPARE(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text(), QString());

        b.boites.Choisit(chemin);
        Clique(Controle<QPushButton>(f, QStringLiteral("bFichier")));
        // The cancelled dialog counts too, hence two.
        QCOMPARE(b.boites.vues.size(), 2);
        QCOMPARE(b.boites.vues.last().titre, QStringLiteral("Fichier à joindre au message"));
        QCOMPARE(b.boites.vues.last().texte, QStringLiteral("Tous les fichiers|*.*"));
        QCOMPARE(b.boites.vues.last().demandeur, QStringLiteral("F_Envoyer"));
        QCOMPARE(f->FichierJoint(), chemin);
        QVERIFY(!Controle<QPushButton>(f, QStringLiteral("bFichier"))->isEnabled());
        // The subject becomes the name of the file and is locked, since the same name is also
        // written in the message. The keys typed below must change nothing.
        QCOMPARE(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text(), QStringLiteral("rapport annuel.txt"));
        QVERIFY(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->isReadOnly());
        Controle<QLineEdit>(f, QStringLiteral("tObjet"))->setFocus();
        QTest::keyClicks(Controle<QLineEdit>(f, QStringLiteral("tObjet")), QStringLiteral("x:"));
        QCOMPARE(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text(), QStringLiteral("rapport annuel.txt"));
        // Kept without a final separator; fichierDossierDeDepart checks that the next dialog
        // starts there.
        QCOMPARE(Noyau::ReglageLit(QStringLiteral("SourceFichier")), dossier);

        const QString ligne = QStringLiteral("Fichier \"") + chemin + QStringLiteral("\".");
        QCOMPARE(t->Text(), ligne + QStringLiteral("\r\n\r\n\r\n") + kLogon);
        // A line break is two characters in Text() but one position for the caret. So size + 1 is
        // the start of the line below the file's line.
        QCOMPARE(t->SelStart(), int(ligne.size()) + 1);
        t->setSelStart(0);
        t->setSelLength(int(ligne.size()));
        // The line is neither bold nor aligned like the text it was put into, and its colour is
        // black.
        QCOMPARE(t->SelBold(), std::optional<bool>(false));
        QCOMPARE(t->SelAlignment(), std::optional(Rtf::Alignement::Gauche));
        QCOMPARE(t->SelColor(), std::optional<QColor>(QColor(0, 0, 0)));

        Choisit(f, QStringLiteral("CD"));
        Choisit(f, QStringLiteral("EF"));
        Clique(Controle<QPushButton>(f, QStringLiteral("bEnvoi")));
        QVERIFY(!EnvoyerOuvert());
        // Each recipient gets a copy of the file beside the message.
        for (const QString &ini : {QStringLiteral("CD"), QStringLiteral("EF")}) {
            const QString boite = b.messagerie() + ini + QLatin1Char('/');
            const QStringList noms = Fichiers(boite);
            QCOMPARE(noms.size(), 2);
            QVERIFY(noms.contains(QStringLiteral("WAL.000")));
            // The copy is looked for without its first letter and without regard to case, so the
            // test does not depend on them.
            QCOMPARE(noms.filter(QStringLiteral("ICHIER.000"), Qt::CaseInsensitive).size(), 1);
            // The contents must be the same byte for byte.
            QCOMPARE(Banc::Lit(boite + noms.filter(QStringLiteral("ICHIER."), Qt::CaseInsensitive).constFirst()),
                     QByteArray("contenu\r\n\x01\xff"));
            const QString message = Contenu(boite + QStringLiteral("WAL.000"));
            // After the header line, whose subject is already the file's name, that name stands
            // again on a line of its own. This is why Corps is asked below to skip two lines.
            QVERIFY(message.startsWith(Entete(QStringLiteral("rapport annuel.txt")) +
                                       QStringLiteral("rapport annuel.txt\r\n")));
        }
        QVERIFY(Corps(b.messagerie() + QStringLiteral("EF/WAL.000"), 2)
                    .startsWith(QStringLiteral("à CD, EF :\r\n") + ligne + Plateforme::CRLF));
        BANC_BOITES_VERIFIE(b);
    }

    // The open dialog starts at the root the first time, then in the folder of the last file joined,
    // and the program's current folder never moves.
    void fichierDossierDeDepart()
    {
        Banc b;
        BureauCree(b);
        const QString courant = QDir::currentPath();
        const QString dossier = b.racine() + QStringLiteral("/documents");
        const QString chemin = dossier + QStringLiteral("/note.txt");
        Banc::Ecrit(chemin, "x");
        F_Envoyer *f = Ouvre();
        b.boites.Choisit(chemin);
        Clique(Controle<QPushButton>(f, QStringLiteral("bFichier")));
        QCOMPARE(f->FichierJoint(), chemin);
        // The message is given up, yet the folder of its file must be remembered for the next
        // window.
        Clique(Controle<QPushButton>(f, QStringLiteral("bRenoncer")));
        QVERIFY(!EnvoyerOuvert());

        f = Ouvre();
        // The second dialog is cancelled: only the folder in which it opened is of interest.
        b.boites.Choisit(QString());
        Clique(Controle<QPushButton>(f, QStringLiteral("bFichier")));
        QCOMPARE(b.boites.vues.size(), 2);
        for (const BoiteVue &v : std::as_const(b.boites.vues))
            QCOMPARE(v.genre, QStringLiteral("ouvrir"));
        // With no folder remembered yet, the first dialog starts at the root.
        QCOMPARE(b.boites.vues.at(0).dossier, QDir::rootPath());
        QCOMPARE(b.boites.vues.at(1).dossier, dossier);
        // A file dialog can change the current folder of the process, and relative paths would
        // then point elsewhere.
        QCOMPARE(QDir::currentPath(), courant);
        BANC_BOITES_VERIFIE(b);
        f->close();
    }

    // The file is gone when it is sent: each recipient's copy fails on its own, and the
    // round goes on with the next recipient.
    void fichierIllisible()
    {
        Banc b;
        BureauCree(b);
        const QString chemin = b.racine() + QStringLiteral("/parti.txt");
        Banc::Ecrit(chemin, "x");
        F_Envoyer *f = Ouvre();
        b.boites.Choisit(chemin);
        Clique(Controle<QPushButton>(f, QStringLiteral("bFichier")));
        // The file goes between the choice and the sending, so its absence is met only when it is
        // copied.
        QVERIFY(QFile::remove(chemin));
        Choisit(f, QStringLiteral("CD"));
        Choisit(f, QStringLiteral("EF"));
        // Two answers for two boxes, one for each recipient.
        b.boites.Repond(Plateforme::Reponse::Ok);
        b.boites.Repond(Plateforme::Reponse::Ok);
        Clique(Controle<QPushButton>(f, QStringLiteral("bEnvoi")));
        BANC_BOITES_VERIFIE(b);
        QVERIFY(b.boites.ScriptEpuise());
        // The first of the three is the file dialog, so the errors are at 1 and 2, hence i + 1
        // below. ScriptEpuise confirms that both prepared answers were used.
        QCOMPARE(b.boites.vues.size(), 3);
        const QStringList destinataires = {QStringLiteral("CD"), QStringLiteral("EF")};
        for (int i = 0; i < 2; ++i) {
            const BoiteVue &v = b.boites.vues.at(i + 1);
            QCOMPARE(v.icone, Plateforme::Icone::Exclamation);
            QCOMPARE(v.titre, QStringLiteral("Korvani - Erreur"));
            QVERIFY2(v.texte.startsWith(QStringLiteral("Je ne peux pas envoyer le fichier \"") + chemin +
                                        QStringLiteral("\" à ") + destinataires.at(i) + QStringLiteral(" !\r\n\r\n(")),
                     qPrintable(v.texte));
            // The message is not delivered without its file: the inbox stays empty.
            QVERIFY(Fichiers(b.messagerie() + destinataires.at(i)).isEmpty());
        }
        QVERIFY2(!EnvoyerOuvert(), "la fenêtre se ferme comme après tout envoi");
    }

    // A recipient whose inbox cannot be written is said, alone; the other one receives the message.
    void boiteInjoignable()
    {
        Banc b;
        BureauCree(b);
        // A file where CD's inbox folder should be: root cannot write into it either.
        Banc::Ecrit(b.messagerie() + QStringLiteral("CD"), "pas un dossier");
        F_Envoyer *f = Ouvre();
        // The recipient who fails is first in the list, so the test shows that the round does not
        // stop at him.
        Choisit(f, QStringLiteral("CD"));
        Choisit(f, QStringLiteral("EF"));
        Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->setFocus();
        QTest::keyClicks(Controle<BoiteRiche>(f, QStringLiteral("tTexte")), QStringLiteral("Bonjour"));
        b.boites.Repond(Plateforme::Reponse::Ok);
        Clique(Controle<QPushButton>(f, QStringLiteral("bEnvoi")));
        BANC_BOITES_VERIFIE(b);
        // One box for one failure: nothing is said about the copy that arrived.
        QCOMPARE(b.boites.vues.size(), 1);
        const BoiteVue &v = b.boites.vues.first();
        QCOMPARE(v.icone, Plateforme::Icone::Exclamation);
        QCOMPARE(v.titre, QStringLiteral("Korvani - Erreur"));
        QVERIFY2(v.texte.startsWith(QStringLiteral("Je ne peux pas envoyer le message à CD !\r\n\r\n(")), qPrintable(v.texte));
        QVERIFY2(!v.texte.contains(QStringLiteral("EF")), qPrintable(v.texte));
        QCOMPARE(Fichiers(b.messagerie() + QStringLiteral("EF/")), QStringList{QStringLiteral("IAL.000")});
        // EF still reads that the message was addressed to both, although CD's copy did not
        // arrive.
        QVERIFY(Corps(b.messagerie() + QStringLiteral("EF/IAL.000")).startsWith(QStringLiteral("à CD, EF :\r\nBonjour")));
        // The copy that could not be delivered stays under the program's folder, in a folder for
        // its recipient, with its usual name.
        QCOMPARE(Fichiers(b.programme() + QStringLiteral("Envoyer/CD/")), QStringList{QStringLiteral("IAL.000")});
        QVERIFY2(!EnvoyerOuvert(), "la fenêtre se ferme comme après tout envoi");
    }

    void rendezVous()
    {
        Banc b;
        BureauCree(b);
        RendezVous rv;
        rv.DateHeure = QDateTime(QDate(1997, 12, 26), QTime(10, 0));
        rv.MotCle = QStringLiteral("Réunion");
        rv.Detail = QStringLiteral("Salle 2");
        TableAgenda.append(rv);
        // The appointment just added is at row 1 of the agenda, where it is read again below. Set
        // before the window opens, this number attaches it to the next message.
        RendezVousEnvoi = 1;
        F_Envoyer *f = Ouvre();
        Choisit(f, QStringLiteral("CD"));
        Choisit(f, QStringLiteral("EF"));
        Clique(Controle<QPushButton>(f, QStringLiteral("bEnvoi")));
        // Sending clears the number, or the next message would carry the same appointment.
        QCOMPARE(RendezVousEnvoi, qint16(-1));

        const QStringList cd = Fichiers(b.messagerie() + QStringLiteral("CD/"));
        // CD, whose flag is -1, receives the message under the letter "Z" and the appointment in a
        // second file. EF, whose flag is 0, receives an ordinary message alone.
        QCOMPARE(cd.size(), 2);
        QVERIFY(cd.contains(QStringLiteral("ZAL.000")));
        QCOMPARE(cd.filter(QStringLiteral("AGENDA.000"), Qt::CaseInsensitive).size(), 1);
        QVERIFY(Corps(b.messagerie() + QStringLiteral("CD/ZAL.000")).startsWith(QStringLiteral("{\\rtf")));
        QCOMPARE(Fichiers(b.messagerie() + QStringLiteral("EF/")), QStringList{QStringLiteral("IAL.000")});
        QVERIFY(Corps(b.messagerie() + QStringLiteral("EF/IAL.000")).startsWith(QStringLiteral("à CD, EF :\r\n")));

        // The sender's own appointment keeps a trace of the sending: a blank line, then the
        // recipients in the order of the list.
        QCOMPARE(TableAgenda[1].Detail, QStringLiteral("Salle 2\r\n\r\nEnvoyé à CD, EF"));
        // The trace is also in the agenda's file, so it was saved by the sending and not only
        // changed in memory.
        const QString agenda = Contenu(b.programme() + QStringLiteral("alice.agd"));
        QVERIFY2(agenda.contains(QStringLiteral("Salle 2\r\n\r\nEnvoyé à CD, EF\r\n")), qPrintable(agenda));
        BANC_BOITES_VERIFIE(b);
    }

    void renoncer()
    {
        Banc b;
        BureauCree(b);
        RendezVous rv;
        rv.DateHeure = QDateTime(QDate(1997, 12, 26), QTime(10, 0));
        rv.MotCle = QStringLiteral("Réunion");
        rv.Detail = QStringLiteral("Salle 2");
        TableAgenda.append(rv);
        // The same start as rendezVous, so that the effects of giving up can be set against those
        // of sending.
        RendezVousEnvoi = 1;
        F_Envoyer *f = Ouvre();
        f->move(150, 90);
        Choisit(f, QStringLiteral("CD"));
        Clique(Controle<QPushButton>(f, QStringLiteral("bRenoncer")));
        // Giving up also forgets the appointment, so that it does not go with a later message.
        QCOMPARE(RendezVousEnvoi, qint16(-1));
        QVERIFY(!EnvoyerOuvert());
        QVERIFY(!FormEstOuverte(QStringLiteral("F_Envoyer")));
        // No recipient is noted in the appointment, and the two checks below see to it that
        // neither an agenda file nor an inbox folder was created.
        QCOMPARE(TableAgenda[1].Detail, QStringLiteral("Salle 2"));
        QVERIFY(!QFile::exists(b.programme() + QStringLiteral("alice.agd")));
        QVERIFY(!QDir(b.messagerie() + QStringLiteral("CD")).exists());
        // The window's setting is saved on this road too, not only after a sending.
        QVERIFY(!Noyau::ReglageLit(QStringLiteral("F_Envoyer")).isEmpty());
        BANC_BOITES_VERIFIE(b);
    }

    void full_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<QString>("attendu");
        // Fills with spaces on the right up to the width: "JD" in 6 gets four.
        QTest::newRow("rempli") << "JD" << 6 << "JD    ";
        // A longer text is cut, so the result has exactly the width asked for. The list relies on
        // it to line up the names after the initials.
        QTest::newRow("coupé") << "ABCDEFGH" << 6 << "ABCDEF";
        QTest::newRow("juste") << "ABCDEF" << 6 << "ABCDEF";
        QTest::newRow("vide") << "" << 3 << "   ";
        // A width of 0 gives an empty string, whatever the text.
        QTest::newRow("largeur nulle") << "AB" << 0 << "";
    }
    void full()
    {
        QFETCH(QString, texte);
        QFETCH(int, largeur);
        QFETCH(QString, attendu);
        QCOMPARE(F_Envoyer::Full(texte, largeur), attendu);
    }

    void chemins_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<QString>("nom");
        QTest::newRow("complet") << "/srv/docs/rapport.txt" << "/srv/docs" << "rapport.txt";
        // The root gives an empty folder, the same answer as for a bare name on the next row, so
        // the folder alone does not tell the two apart.
        QTest::newRow("racine") << "/rapport.txt" << "" << "rapport.txt";
        QTest::newRow("nu") << "rapport.txt" << "" << "rapport.txt";
        // A path that ends with a separator has an empty file name, and the folder loses that last
        // separator.
        QTest::newRow("dossier seul") << "/srv/docs/" << "/srv/docs" << "";
        // Where the system takes a backslash and a drive's colon for separators (Windows).
        if (Plateforme::DernierSeparateur(QStringLiteral("a\\b")) == 1) {
            QTest::newRow("antislash") << "C:\\docs\\a.txt" << "C:\\docs" << "a.txt";
            // A drive's colon separates as a backslash does, but it stays with the folder:
            // "C:a.txt" gives "C:" while "C:\docs\a.txt" gives "C:\docs".
            QTest::newRow("lecteur") << "C:a.txt" << "C:" << "a.txt";
        }
    }
    void chemins()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, dossier);
        QFETCH(QString, nom);
        QCOMPARE(DossierExtrait(chemin), dossier);
        QCOMPARE(NomFichierExtrait(chemin), nom);
    }
};

// Makes the application object that widgets need, then runs the slots. The class is declared in
// this source file, so its moc output has to be included after it.
QTEST_MAIN(TstFEnvoyer)
#include "tst_fenvoyer.moc"
