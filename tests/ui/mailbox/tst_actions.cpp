// The message area of the main window driven as a user drives it: show, delete, archive, take the
// attached file or the appointment, answer and forward.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Archives.h"
#include "engine/mailbox/Envoi.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Recus.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "Fiches.h"
#include "Outils.h"
#include "platform/Texte.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/Actions.h"
#include "ui/mailbox/F_Envoyer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace Noyau;
using namespace Fenetres;
using Plateforme::Icone;
using Plateforme::Reponse;

namespace {
// alice (AL) is the user; JD reads rich text, EF does not.
const QStringList kBureau = {QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=JD\tJean Dupont\t-1\t"),
                             QStringLiteral("U=EF\tEric Fort\t0\t")};
// The plain text is "Bonjour tout le monde", 21 characters, with "tout" in bold from the ninth
// one. The tests that quote a message rely on both the length and that bold word, so a change here
// has to be carried into their offsets.
const QString kRtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Bonjour "
                                    "{\\b tout} le monde\\par}");

// Builds the start of a message file, whose subject is encoded in Windows-1252, so accented
// letters take one byte there whatever the encoding of this source.
QByteArray Entete(const QString &date, const QString &objet)
{
    return EnteteOctets(date.toLatin1(), Plateforme::Encode1252(objet));
}

// One user's mailbox with its local copy, and the main window.
class Boite
{
public:
    // The order matters: the bench lays down the office list before UtilisateursCharge is called,
    // and the session, the mailbox state and both folders are set before FMain() gives the window,
    // so that the window starts on a working mailbox. Another list of users can be passed in place
    // of kBureau.
    explicit Boite(const QStringList &bureau = kBureau)
    {
        b.MessagerieCree(bureau);
        UtilisateursCharge();
        // These initials must stay the same as the folder name "AL/" in inbox() and copie(), and
        // as the user line in kBureau.
        Session.Initiales = QStringLiteral("AL");
        EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
        QDir().mkpath(inbox());
        QDir().mkpath(copie());
        f = FMain();
    }
    // The send window is deleted before the main window is unloaded. EnvoyerOuvert() may give null
    // when no send window is open, which delete accepts. The bench b is destroyed after this body,
    // so its folders are still there while the windows close.
    ~Boite()
    {
        delete EnvoyerOuvert();
        FMainDecharge();
    }
    // A copy would delete the windows a second time in its destructor.
    Boite(const Boite &) = delete;
    Boite &operator=(const Boite &) = delete;

    // This path and the one of copie() end with a slash, so the tests append a file name directly.
    QString inbox() const { return b.messagerie() + QStringLiteral("AL/"); }
    QString copie() const { return b.programme() + QStringLiteral("AL/"); }
    // How many files of that name went to the trash from the bench (the trash renames the second one).
    int Recycles(const QString &nom) const
    {
        // The name is escaped so that its dot matches a dot alone, and the pattern is anchored at
        // the start only, which lets a second "IJD.000" count even with something added after its
        // name. The leading :: reaches the free function that this member hides.
        return int(::Recycles(b.racine()).filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(nom))).size());
    }

    // A message file in the inbox and its local copy, its element and its line.
    void Depose(const QString &nom, const QDateTime &date, const QString &objet, const QByteArray &suite,
                bool lisible = true)
    {
        // The date in the file stops at the minute: kNoel becomes "24.12.97 14:05". The element
        // below keeps the full QDateTime.
        const QByteArray contenu = Entete(date.toString(QStringLiteral("dd.MM.yy hh:mm")), objet) + suite;
        // With lisible at false the element and its line exist but no file does, which is how a
        // test gets a message that cannot be opened.
        if (lisible) {
            Banc::Ecrit(inbox() + nom, contenu);
            Banc::Ecrit(copie() + nom, contenu);
        }
        MessageRecu m;
        m.NomFichier = nom.toUpper();
        // The sender lies between the first letter and the dot: in "IJD.000" the dot is at 3, so
        // two characters are taken from position 1, giving "JD". With "../WJD.001" the dot is at
        // 0, the length is -1 and mid() takes all the rest.
        m.Expediteur = nom.mid(1, nom.indexOf(QLatin1Char('.')) - 1).toUpper();
        m.DateEnvoi = date;
        m.Objet = objet;
        m.Present = -1;
        // The table already holds an element at index 0 that is no message, so the first message
        // laid down becomes number 1. This is why the tests expect a table one larger than the
        // number of messages left.
        TableMessages.append(m);
        auto *l = new QListWidgetItem(date.toString(QStringLiteral("dd.MM hh:mm ")) + m.Expediteur + QLatin1Char(' ') + objet);
        // The line is tied to its element by this number alone. It is taken after the append, so
        // it is the index of the element just added; any removal from the table must renumber the
        // lines that follow.
        l->setData(Qt::UserRole, int(TableMessages.size() - 1));
        Controle<QListWidget>(f, QStringLiteral("lMessage"))->addItem(l);
    }
    // Lays down the attached file or appointment that goes with a message, without an element or a
    // line of its own. The tests give it the number of its message: "Fichier.001" goes with
    // "WJD.001", "Agenda.002" with "ZJD.002".
    void Compagnon(const QString &nom, const QByteArray &contenu)
    {
        Banc::Ecrit(inbox() + nom, contenu);
        Banc::Ecrit(copie() + nom, contenu);
    }
    void Clique(int ligne)
    {
        // The row is selected as well as made current, and any earlier selection is dropped, as a
        // plain click of the mouse does. The row is a position in the list, not the number kept in
        // the line's data.
        Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(ligne, QItemSelectionModel::ClearAndSelect);
    }
    bool BoutonsActifs() const
    {
        // The four buttons are 0 to answer, 1 to forward, 2 for the action that depends on the
        // kind of message and 3 to delete or archive. A mixed state makes both this method and
        // BoutonsInactifs() false, so neither can be replaced by the negation of the other.
        for (int i = 0; i < 4; ++i)
            if (!Controle<QPushButton>(f, QStringLiteral("bMessage"), i)->isEnabled())
                return false;
        return true;
    }
    bool BoutonsInactifs() const
    {
        // One enabled button is enough to fail, so a test that expects nothing to be possible also
        // catches a button left active by mistake.
        for (int i = 0; i < 4; ++i)
            if (Controle<QPushButton>(f, QStringLiteral("bMessage"), i)->isEnabled())
                return false;
        return true;
    }

    // Public, because the tests queue the answers to the boxes and read the boxes shown through
    // it.
    Banc b;
    // Obtained from FMain() and released through FMainDecharge(), so it must not be deleted
    // directly.
    F_Main *f = nullptr;
};

// The expected values are written out from this moment: "1997.12.24 14h05" in the archive names,
// 24 December as the day shown in the agenda, and 14:05:00 as the date of deletion in the trash.
// Changing it means changing those texts too.
const QDateTime kNoel(QDate(1997, 12, 24), QTime(14, 5));
}

// Qt Test runs the slots in the order they are declared and calls a slot ending in _data first to
// fill the rows of its namesake. A typical test builds a new Boite, lays down its files, queues
// the answers to the boxes, selects a line, presses a button, then looks at the lists, the tables,
// the two folders and the trash. The answers come before the press because the boxes open while
// the press is being handled.
class TestActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void afficheLeMessageEtLesBoutons_data();
    void afficheLeMessageEtLesBoutons();
    void effaceEnArchivantEtChoisitLaSuivante();
    void effacerLaSeuleLigneNeLaisseRien();
    void caseArchiverLegendeEtReglage();
    void banniereEnRougeFonceSansBouton();
    void fichierIllisibleEstRetire();
    void prendreEnregistreLeFichier_data();
    void prendreEnregistreLeFichier();
    void prendreEchoueGardeLeMessage();
    void prendreAnnuleNeFaitRien();
    void boutonSuitLeGenre_data();
    void boutonSuitLeGenre();
    void modeLocalNoteLesDestructions();
    void nomHorsDeLaBoiteNeSortPas();
    void agenderAjouteSansArchiver_data();
    void agenderAjouteSansArchiver();
    void agenderFichierIllisibleGardeLeMessage();
    void rendezVousLu_data();
    void rendezVousLu();
    void repondreEtTransferer_data();
    void repondreEtTransferer();
    void transfererUnRendezVous();
    void archiveImpossibleGardeLeMessage();
    void agendaImpossibleGardeLeMessage();
    void detruireImpossibleGardeLeMessage();
    void effacementImpossibleGardeLeMessage();
    void effacerSurUnAutreMontage();
    void effacerSansDossierDeDonnees();
};

// The suite column is what follows the header in the file; the last three columns are what the
// window must show for it. The first letter of the file name decides the kind.
void TestActions::afficheLeMessageEtLesBoutons_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("suite");
    QTest::addColumn<QString>("objet");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("legende");
    QTest::newRow("I riche") << "IJD.000" << (kRtf.toLatin1() + "\r\n") << "Budget" << "Bonjour tout le monde"
                             << "Imprimer";
    // The line break inside the text is kept, the one that ends the file is not shown.
    QTest::newRow("I deux lignes") << "IJD.000" << QByteArray("ligne 1\r\nligne 2\r\n") << "Budget"
                                   << "ligne 1\r\nligne 2" << "Imprimer";
    // In a "W" message the first line after the header is the name of the attached file. It goes
    // to the subject box behind "Fichier " and is left out of the text, so only "Voici" remains.
    QTest::newRow("W") << "WJD.001" << QByteArray("rapport.txt\r\nVoici\r\n") << "Fichier rapport.txt" << "Voici"
                       << "PRENDRE";
    QTest::newRow("Z") << "ZJD.002" << QByteArray("Rendez-vous\r\n") << "Budget" << "Rendez-vous" << "AGENDER";
}

// Follows one message from its file to the subject box, the text box and the caption of the third
// button.
void TestActions::afficheLeMessageEtLesBoutons()
{
    QFETCH(QString, nom);
    QFETCH(QByteArray, suite);
    QFETCH(QString, objet);
    QFETCH(QString, texte);
    QFETCH(QString, legende);
    Boite x;
    // The header says "Budget" in each row, so the "W" row can only pass if the subject comes from
    // the line that names the file.
    x.Depose(nom, kNoel, QStringLiteral("Budget"), suite);
    // Adding a line does not select it, so the buttons must still be off here. This makes the
    // check after the click meaningful.
    QVERIFY(x.BoutonsInactifs());
    x.Clique(0);
    QCOMPARE(Controle<QLineEdit>(x.f, QStringLiteral("tObjet"))->text(), objet);
    QCOMPARE(Controle<BoiteRiche>(x.f, QStringLiteral("tTexte"))->Text(), texte);
    QCOMPARE(Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2)->text(), legende);
    QVERIFY(x.BoutonsActifs());
    BANC_BOITES_VERIFIE(x.b);
}

// Deletes the middle message of three, then the last one, to cover both choices of the line shown
// next: the one that takes the deleted row, or the one before it when there is none.
void TestActions::effaceEnArchivantEtChoisitLaSuivante()
{
    Boite x;
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(true);
    // The three calls give rows 0, 1 and 2 and table numbers 1, 2 and 3. The message deleted first
    // is row 1, number 2.
    x.Depose(QStringLiteral("IEF.000"), kNoel.addDays(-1), QStringLiteral("Avant"), "premier\r\n");
    x.Depose(QStringLiteral("IJD.000"), kNoel, QStringLiteral("Budget"), kRtf.toLatin1() + "\r\n");
    x.Depose(QStringLiteral("IJD.001"), kNoel.addSecs(60), QStringLiteral("Après"), "dernier\r\n");
    x.Clique(1);
    QCOMPARE(Controle<QLineEdit>(x.f, QStringLiteral("tObjet"))->text(), QStringLiteral("Budget"));
    // Taken before the deletion, since the box will show another message afterwards and the
    // archive is compared with what it held.
    const QString riche = Controle<BoiteRiche>(x.f, QStringLiteral("tTexte"))->TextRTF();
    // The spaces at the end belong to the caption and must match exactly.
    QCOMPARE(Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->text(), QStringLiteral("Archiver     "));

    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();

    // The name is made of the date of sending, the sender and the subject. The time is written
    // with an "h" in place of the colon.
    const QString archive = x.b.programme() + QStringLiteral("AL/Reçus/1997.12.24 14h05 JD - Budget.msg");
    QVERIFY2(QFile::exists(archive), qPrintable(archive));
    // The archive holds the rich text of the box and one line break, not a copy of the message
    // file: the header with its date and subject is not in it.
    QCOMPARE(Plateforme::DecodeFichier(Banc::Lit(archive)), riche + Plateforme::CRLF);
    QVERIFY(!QFile::exists(x.inbox() + QStringLiteral("IJD.000")));
    QVERIFY(!QFile::exists(x.copie() + QStringLiteral("IJD.000")));
    // The mailbox's file is deleted outright; only the local copy is in the user's trash.
    QCOMPARE(x.Recycles(QStringLiteral("IJD.000")), 1);
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("IJD.001")));
    // The table and the numbers of the lines follow; the next line is shown.
    QCOMPARE(TableMessages.size(), 3);
    // IJD.001 moved from index 3 to index 2 when the element before it was removed.
    QCOMPARE(TableMessages.at(2).NomFichier, QStringLiteral("IJD.001"));
    // Had the line kept its old number 3, it would point past the end of a table of three
    // elements.
    QCOMPARE(ListeNombres(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))), (QList<int>{1, 2}));
    // The row that was 2 has slid up to 1 and is selected, so the selection stays at the same
    // height in the list.
    QCOMPARE(LigneChoisie(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))), 1);
    QCOMPARE(Controle<QLineEdit>(x.f, QStringLiteral("tObjet"))->text(), QStringLiteral("Après"));
    QCOMPARE(Controle<BoiteRiche>(x.f, QStringLiteral("tTexte"))->Text(), QStringLiteral("dernier"));
    QVERIFY(x.BoutonsActifs());

    // The last line gone, the one before it is shown.
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();
    // Row 1 was the last one, so the selection falls back to row 0.
    QCOMPARE(LigneChoisie(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))), 0);
    QCOMPARE(Controle<QLineEdit>(x.f, QStringLiteral("tObjet"))->text(), QStringLiteral("Avant"));
    QCOMPARE(ListeNombres(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))), (QList<int>{1}));
    // This message was sent sixty seconds after kNoel, hence 14h06.
    QVERIFY(QFile::exists(x.b.programme() + QStringLiteral("AL/Reçus/1997.12.24 14h06 JD - Après.msg")));
    BANC_BOITES_VERIFIE(x.b);
}

// Covers a list that becomes empty: no row is chosen, both boxes are cleared and the buttons are
// turned off, since there is no message left for them to act on.
void TestActions::effacerLaSeuleLigneNeLaisseRien()
{
    Boite x;
    // Set explicitly, so the test does not depend on the state in which the window opens.
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(false);
    x.Depose(QStringLiteral("IJD.000"), kNoel, QStringLiteral("Budget"), "seul\r\n");
    x.Clique(0);
    QVERIFY(x.BoutonsActifs());
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 0);
    QCOMPARE(LigneChoisie(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))), -1);
    QVERIFY(x.BoutonsInactifs());
    QCOMPARE(Controle<QLineEdit>(x.f, QStringLiteral("tObjet"))->text(), QString());
    QCOMPARE(Controle<BoiteRiche>(x.f, QStringLiteral("tTexte"))->Text(), QString());
    // The one element left is the entry at index 0, which is not a message.
    QCOMPARE(TableMessages.size(), 1);
    QCOMPARE(x.Recycles(QStringLiteral("IJD.000")), 1);
    // Not archived: the box was not ticked.
    QVERIFY(!QDir(x.b.programme() + QStringLiteral("AL/Reçus")).exists() ||
            QDir(x.b.programme() + QStringLiteral("AL/Reçus")).isEmpty());
    // The buttons do nothing without a selected line.
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->setEnabled(true);
    // click() has no effect on a disabled button, so the button is enabled by hand above;
    // otherwise the handler would not run and its own check for a missing selection would go
    // untested.
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();
    BANC_BOITES_VERIFIE(x.b);
}

// The caption and the stored setting must both follow the box at once, without a message being
// selected or deleted. The setting is kept as the text "1" or "0".
void TestActions::caseArchiverLegendeEtReglage()
{
    Boite x;
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(true);
    QCOMPARE(Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->text(), QStringLiteral("Archiver     "));
    QCOMPARE(Noyau::ReglageLit(QStringLiteral("ArchiverReçus")), QStringLiteral("1"));
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(false);
    QCOMPARE(Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->text(), QStringLiteral("Effacer     "));
    QCOMPARE(Noyau::ReglageLit(QStringLiteral("ArchiverReçus")), QStringLiteral("0"));
}

// The banner is a line whose number is -1, so no element of the table stands behind it. Code that
// takes the number of a line must test for this before it uses it as an index.
void TestActions::banniereEnRougeFonceSansBouton()
{
    Boite x;
    x.Depose(QStringLiteral("IJD.000"), kNoel, QStringLiteral("Budget"), "texte\r\n");
    auto *banniere = new QListWidgetItem(QStringLiteral("*** Messagerie en panne ***"));
    banniere->setData(Qt::UserRole, -1);
    // Inserted at the top, the banner pushes the message down to row 1.
    Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->insertItem(0, banniere);
    // The message is selected first so that the buttons are on; the banner then has something to
    // turn off.
    x.Clique(1);
    QVERIFY(x.BoutonsActifs());
    x.Clique(0);
    QVERIFY(x.BoutonsInactifs());
    QCOMPARE(Controle<QLineEdit>(x.f, QStringLiteral("tObjet"))->text(), QStringLiteral("Panne de la messagerie"));
    BoiteRiche *t = Controle<BoiteRiche>(x.f, QStringLiteral("tTexte"));
    QCOMPARE(t->Text(), QStringLiteral("La messagerie est en panne, probablement parce que le réseau ne fonctionne plus.\r\n\r\n"
                                       "Vous pouvez cependant toujours envoyer des messages à d'autres destinataires. "
                                       "Ils seront stockés et envoyés automatiquement dès la liaison rétablie."));
    // The whole text is selected so that the bold and the colour are checked on all of it and not
    // just at the cursor. A selection that reported no value would also fail the comparisons.
    t->setSelStart(0);
    t->setSelLength(t->Longueur());
    QCOMPARE(t->SelBold(), std::optional<bool>(true));
    QCOMPARE(t->SelColor(), std::optional<QColor>(QColor(153, 0, 0)));
    // A click on a button does nothing for the banner.
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->setEnabled(true);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();
    // Both the banner and the message must still be there: the banner cannot be deleted by the
    // button.
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 2);
    BANC_BOITES_VERIFIE(x.b);
}

// A message whose file cannot be opened is dropped from the list and the table, and a remaining
// one is shown in its place. The second half calls MessageAffiche directly, to see its result
// before anything replaces it.
void TestActions::fichierIllisibleEstRetire()
{
    Boite x;
    x.Depose(QStringLiteral("IJD.000"), kNoel, QStringLiteral("Budget"), "lisible\r\n");
    x.Depose(QStringLiteral("IJD.001"), kNoel, QStringLiteral("Perdu"), QByteArray(), false);
    // The refusal stays in the subject box only until the next message is shown, so it could not
    // be read there after the click. The spy records each text that passes through.
    QSignalSpy objets(Controle<QLineEdit>(x.f, QStringLiteral("tObjet")), &QLineEdit::textChanged);
    x.Clique(1);
    bool vu = false;
    // The first argument of textChanged is the new text.
    for (const QList<QVariant> &s : std::as_const(objets))
        vu = vu || s.value(0).toString() == QStringLiteral("Impossible d'ouvrir ce fichier !");
    QVERIFY(vu);
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 1);
    // Index 0 and the readable message remain.
    QCOMPARE(TableMessages.size(), 2);
    QCOMPARE(LigneChoisie(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))), 0);
    QCOMPARE(Controle<QLineEdit>(x.f, QStringLiteral("tObjet"))->text(), QStringLiteral("Budget"));

    MessageRecu perdu;
    perdu.NomFichier = QStringLiteral("IXY.009");
    QLineEdit objet;
    BoiteRiche texte;
    // The box starts with some text so that the test can tell a box that was cleared from one that
    // was left alone.
    texte.setText(QStringLiteral("ancien"));
    QVERIFY(!MessageAffiche(perdu, &objet, &texte));
    QCOMPARE(objet.text(), QStringLiteral("Impossible d'ouvrir ce fichier !"));
    QCOMPARE(texte.Text(), QString());
    BANC_BOITES_VERIFIE(x.b);
}

// The name written in the message comes from the sender, so just its last part is proposed: both
// "/" and "\" count as separators. With no separator, as in "C:w.txt", the colon is replaced by
// "#". When the last part is "..", as in "a/..", nothing is proposed.
void TestActions::prendreEnregistreLeFichier_data()
{
    QTest::addColumn<QString>("nomDonne");
    QTest::addColumn<QString>("propose");
    QTest::newRow("simple") << "rapport.txt" << "rapport.txt";
    QTest::newRow("remonte") << "../../x" << "x";
    QTest::newRow("absolu") << "/etc/y" << "y";
    QTest::newRow("windows") << "C:\\Documents\\z.doc" << "z.doc";
    QTest::newRow("lecteur") << "C:w.txt" << "C#w.txt";
    QTest::newRow("point-point") << "a/.." << "";
}

// Takes the attached file from start to end: the save box, the copy, the confirmation, then the
// removal of the message with its companion.
void TestActions::prendreEnregistreLeFichier()
{
    QFETCH(QString, nomDonne);
    QFETCH(QString, propose);
    Boite x;
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(false);
    // The length is given because the first byte is zero, where a plain C string would end. The
    // content checks that the copy treats the file as bytes and not as text.
    const QByteArray octets("\x00\x01\x02 contenu binaire \xff", 20);
    x.Depose(QStringLiteral("WJD.001"), kNoel, nomDonne, Plateforme::Encode1252(nomDonne) + "\r\nVoici le fichier\r\n");
    x.Compagnon(QStringLiteral("Fichier.001"), octets);
    const QString destination = x.b.racine() + QStringLiteral("/recus");
    QDir().mkpath(destination);
    // The target already exists and is longer than the new content, so a copy that wrote over it
    // without cutting it would leave old bytes at the end and fail the comparison below.
    Banc::Ecrit(destination + QStringLiteral("/pris.bin"), "ancien contenu plus long que le nouveau, remplacé");
    Noyau::ReglageEcrit(QStringLiteral("DestinationFichiers"), destination);
    x.Clique(0);
    QCOMPARE(Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2)->text(), QStringLiteral("PRENDRE"));
    const QString chemin = destination + QStringLiteral("/pris.bin");
    // The first answer goes to the save box, the second to the confirmation that follows it.
    x.b.boites.Choisit(chemin);
    x.b.boites.Repond(Reponse::Ok);
    // Noted so that the test can see whether the save box moves the current folder, which would
    // change the meaning of any relative path in the program.
    const QString courant = QDir::currentPath();

    QTest::mouseClick(Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2), Qt::LeftButton);

    // Both boxes speak for the main window, whichever window the first one left active.
    for (const BoiteVue &v : std::as_const(x.b.boites.vues))
        QCOMPARE(v.demandeur, QStringLiteral("F_Main"));
    // The dialog is given its folder; the program's own current folder stays where it was.
    QCOMPARE(QDir::currentPath(), courant);
    // Checked before the two boxes are taken by index, since a missing one would put at(1) out of
    // range.
    QCOMPARE(x.b.boites.vues.size(), 2);
    const BoiteVue &dialogue = x.b.boites.vues.at(0);
    QCOMPARE(dialogue.genre, QStringLiteral("enregistrer"));
    QCOMPARE(dialogue.titre, QStringLiteral("Enregistrer sous ..."));
    QCOMPARE(dialogue.defaut, propose);
    // Canonical paths are compared, so a symbolic link or a trailing slash in the bench's path
    // makes no difference.
    QCOMPARE(QDir(dialogue.dossier).canonicalPath(), QDir(destination).canonicalPath());
    const BoiteVue &ok = x.b.boites.vues.at(1);
    QCOMPARE(ok.icone, Icone::Information);
    QCOMPARE(ok.titre, QStringLiteral("Korvani - Ok"));
    QCOMPARE(ok.texte, QStringLiteral("Le fichier a été enregistré sous \"") + chemin + QStringLiteral("\"."));
    QCOMPARE(Banc::Lit(chemin), octets);
    // The folder of the file just saved is the one kept for next time; here it is the same as
    // before.
    QCOMPARE(Noyau::ReglageLit(QStringLiteral("DestinationFichiers")), destination);
    // Then the message and its companion are gone.
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 0);
    QVERIFY(!QFile::exists(x.inbox() + QStringLiteral("WJD.001")));
    QVERIFY(!QFile::exists(x.inbox() + QStringLiteral("Fichier.001")));
    QVERIFY(!QFile::exists(x.copie() + QStringLiteral("Fichier.001")));
    // One copy in the trash, though the file was in two folders: the mailbox's own file is deleted
    // outright.
    QCOMPARE(x.Recycles(QStringLiteral("Fichier.001")), 1);
    BANC_BOITES_VERIFIE(x.b);
}

// The message may go only once its file is saved. Here the copy fails, so the message, its line
// and the attached file must all stay for another try.
void TestActions::prendreEchoueGardeLeMessage()
{
    Boite x;
    x.Depose(QStringLiteral("WJD.001"), kNoel, QStringLiteral("rapport.txt"), "rapport.txt\r\nVoici\r\n");
    x.Compagnon(QStringLiteral("Fichier.001"), "contenu");
    x.Clique(0);
    // The folder "absent" is never created, which makes the copy fail after the user has chosen a
    // name.
    const QString chemin = x.b.racine() + QStringLiteral("/absent/rapport.txt");
    x.b.boites.Choisit(chemin);
    x.b.boites.Repond(Reponse::Ok);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2)->click();
    QCOMPARE(x.b.boites.vues.size(), 2);
    const BoiteVue &erreur = x.b.boites.vues.at(1);
    QCOMPARE(erreur.icone, Icone::Exclamation);
    QCOMPARE(erreur.titre, QStringLiteral("Korvani - Erreur"));
    // The fixed part ends with an opening parenthesis; the reason given by the system follows it
    // and varies from one platform to another, so it is not compared.
    const QString debut = QStringLiteral("Je ne peux pas copier le fichier \"") + x.inbox() +
                          QStringLiteral("Fichier.001\" vers \"") + chemin + QStringLiteral("\" !\r\n\r\n(");
    QVERIFY2(erreur.texte.startsWith(debut), qPrintable(erreur.texte));
    // Being longer than the fixed part by more than one character means that there is at least one
    // character of reason between the two parentheses.
    QVERIFY(erreur.texte.endsWith(QLatin1Char(')')) && erreur.texte.size() > debut.size() + 1);
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 1);
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("WJD.001")));
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("Fichier.001")));
    QVERIFY(x.BoutonsActifs());
    BANC_BOITES_VERIFIE(x.b);
}

// An empty path from the save box stands for a cancel. No second box may open, the message stays,
// and the folder remembered in the settings keeps its value.
void TestActions::prendreAnnuleNeFaitRien()
{
    Boite x;
    x.Depose(QStringLiteral("WJD.001"), kNoel, QStringLiteral("rapport.txt"), "rapport.txt\r\nVoici\r\n");
    x.Compagnon(QStringLiteral("Fichier.001"), "contenu");
    Noyau::ReglageEcrit(QStringLiteral("DestinationFichiers"), x.b.racine());
    x.Clique(0);
    x.b.boites.Choisit(QString());
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2)->click();
    QCOMPARE(x.b.boites.vues.size(), 1);
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 1);
    QCOMPARE(Noyau::ReglageLit(QStringLiteral("DestinationFichiers")), x.b.racine());
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("Fichier.001")));
    BANC_BOITES_VERIFIE(x.b);
}

// bMessage(2) does what the kind of the message shown asks, whatever its caption says.
void TestActions::boutonSuitLeGenre_data()
{
    // Both rows use an action that stops early, so the kind of the first box is enough to tell
    // which action ran.
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("suite");
    QTest::addColumn<QString>("boite"); // the kind of box its action opens first
    QTest::newRow("W sous une autre légende") << "WJD.001" << QByteArray("rapport.txt\r\nVoici\r\n") << "enregistrer";
    QTest::newRow("Z sous une autre légende") << "ZJD.002" << QByteArray("Rendez-vous\r\n") << "message";
}

// The caption is replaced by that of an ordinary message before the press. A handler that chose
// its action by comparing captions would print here instead of saving or reading the appointment.
void TestActions::boutonSuitLeGenre()
{
    QFETCH(QString, nom);
    QFETCH(QByteArray, suite);
    QFETCH(QString, boite);
    Boite x;
    x.Depose(nom, kNoel, QStringLiteral("Budget"), suite);
    x.Clique(0);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2)->setText(QStringLiteral("Imprimer"));
    // The save box is cancelled; the appointment file is missing, which its box says.
    if (boite == QLatin1String("enregistrer"))
        x.b.boites.Choisit(QString());
    else
        x.b.boites.Repond(Reponse::Ok);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2)->click();
    QCOMPARE(x.b.boites.vues.size(), 1);
    QCOMPARE(x.b.boites.vues[0].genre, boite);
    if (boite == QLatin1String("message"))
        QVERIFY(x.b.boites.vues[0].texte.startsWith(QStringLiteral("Je ne peux pas lire le rendez-vous du fichier")));
    // Neither a cancelled save nor an unreadable appointment removes the message.
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 1);
    BANC_BOITES_VERIFIE(x.b);
}

// Without the mailbox, a deletion acts on the local copy at once and is written to a list for the
// mailbox's files. DestructionsTraite() carries out that list once the mailbox is back.
void TestActions::modeLocalNoteLesDestructions()
{
    Boite x;
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(false);
    x.Depose(QStringLiteral("WJD.001"), kNoel, QStringLiteral("rapport.txt"), "rapport.txt\r\nVoici\r\n");
    x.Compagnon(QStringLiteral("Fichier.001"), "contenu");
    x.Depose(QStringLiteral("IJD.002"), kNoel, QStringLiteral("Autre"), "autre\r\n");
    // The mailbox cannot be reached: the local copy stands in for the inbox.
    EtatMessagerie.Statut = StatutMessagerie::Locale;
    // The state and the folder in use are changed together, before the line is selected, because
    // the message is read at the click.
    EtatMessagerie.DossierUtilise = Session.DossierProgramme;
    x.Clique(0);
    // This subject comes from the local copy, whose first line names the file.
    QCOMPARE(Controle<QLineEdit>(x.f, QStringLiteral("tObjet"))->text(), QStringLiteral("Fichier rapport.txt"));
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();

    QVERIFY(!QFile::exists(x.copie() + QStringLiteral("WJD.001")));
    QVERIFY(!QFile::exists(x.copie() + QStringLiteral("Fichier.001")));
    QCOMPARE(x.Recycles(QStringLiteral("WJD.001")), 1);
    QCOMPARE(x.Recycles(QStringLiteral("Fichier.001")), 1);
    // The mailbox's files wait in the list of deletions.
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("WJD.001")));
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("Fichier.001")));
    const QString liste = x.b.programme() + QStringLiteral("Détruire.dat");
    // One full path a line, the message first and its companion after it. The paths are those of
    // the mailbox and not of the local copy, since the mailbox's files are the ones still to be
    // deleted.
    QCOMPARE(Plateforme::DecodeFichier(Banc::Lit(liste)),
             x.inbox() + QStringLiteral("WJD.001\r\n") + x.inbox() + QStringLiteral("Fichier.001\r\n"));

    // A second deletion appends.
    QCOMPARE(Controle<QLineEdit>(x.f, QStringLiteral("tObjet"))->text(), QStringLiteral("Autre"));
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();
    // Three lines: the two of the first message and the one of IJD.002, which has no companion. A
    // list rewritten from scratch would have just one.
    QCOMPARE(Plateforme::LignesDecoupe(Plateforme::DecodeFichier(Banc::Lit(liste))).size(), 3);

    // The mailbox back: the list is carried out and disappears.
    EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
    // Both values are put back before the list is carried out, so that DestructionsTraite() finds
    // the mailbox in use again.
    EtatMessagerie.DossierUtilise = Session.DossierMessagerie;
    DestructionsTraite();
    QVERIFY(!QFile::exists(x.inbox() + QStringLiteral("WJD.001")));
    QVERIFY(!QFile::exists(x.inbox() + QStringLiteral("Fichier.001")));
    QVERIFY(!QFile::exists(x.inbox() + QStringLiteral("IJD.002")));
    // The list must go once it is carried out.
    QVERIFY(!QFile::exists(liste));
    BANC_BOITES_VERIFIE(x.b);
}

// An element named "../WJD.001" would lead from "AL/" to its parent folder. The test puts a real
// file at that place on both sides, so that following the name would find something to read or to
// delete.
void TestActions::nomHorsDeLaBoiteNeSortPas()
{
    Boite x;
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(false);
    // An element whose name would lead out of the inbox: nothing outside it is read, recycled or listed.
    Banc::Ecrit(x.b.messagerie() + QStringLiteral("WJD.001"), Entete(QStringLiteral("24.12.97 14:05"), QStringLiteral("x")));
    // From the local folder, "../WJD.001" leads to this file.
    Banc::Ecrit(x.b.programme() + QStringLiteral("WJD.001"), "copie");
    EtatMessagerie.Statut = StatutMessagerie::Locale;
    EtatMessagerie.DossierUtilise = Session.DossierProgramme;
    // No file is written by Depose, which would otherwise follow the ".." itself and overwrite the
    // two files laid down above.
    x.Depose(QStringLiteral("../WJD.001"), kNoel, QStringLiteral("x"), QByteArray(), false);
    x.Clique(0);
    // The line is removed in the same way as one whose file cannot be opened.
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 0);
    QVERIFY(QFile::exists(x.b.messagerie() + QStringLiteral("WJD.001")));
    QVERIFY(QFile::exists(x.b.programme() + QStringLiteral("WJD.001")));
    QVERIFY(!QFile::exists(x.b.programme() + QStringLiteral("Détruire.dat")));
    // This is the free function on the whole bench, so the trash must be entirely empty, whatever
    // the name.
    QCOMPARE(Recycles(x.b.racine()), QStringList());
    BANC_BOITES_VERIFIE(x.b);
}

// The rows differ by the day and the time. The day shown is 24 December 1997, so the appointment
// of the 31st enters the table without a line in the list.
void TestActions::agenderAjouteSansArchiver_data()
{
    QTest::addColumn<QString>("premiereLigne");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("ligneJour"); // empty: no line for the day shown
    QTest::newRow("aujourd'hui") << "24.12.1997 18:30\tRéveillon\tS\tChez Jean" << QDateTime(QDate(1997, 12, 24), QTime(18, 30))
                                 << "18:30 Réveillon";
    // Midnight stands for a whole day: six spaces take the place of "18:30 ", which keeps the
    // words aligned in the list.
    QTest::newRow("toute la journée") << "24.12.1997 00:00\tRéveillon\tS\tChez Jean"
                                      << QDateTime(QDate(1997, 12, 24), QTime(0, 0)) << "      Réveillon";
    QTest::newRow("autre jour") << "31.12.1997 18:30\tRéveillon\tS\tChez Jean"
                                << QDateTime(QDate(1997, 12, 31), QTime(18, 30)) << "";
}

// Takes an appointment into the agenda, then deletes the message without archiving it even though
// the box is ticked. The box, the caption and the setting must come out as they went in.
void TestActions::agenderAjouteSansArchiver()
{
    QFETCH(QString, premiereLigne);
    QFETCH(QDateTime, date);
    QFETCH(QString, ligneJour);
    Boite x;
    // Ticked on purpose: with the box off, the absence of an archive would prove nothing.
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(true);
    x.Depose(QStringLiteral("ZJD.002"), kNoel, QStringLiteral("Réveillon"), "Invitation\r\n");
    // The first line holds the date, the keyword, the repetition and the start of the detail,
    // separated by tabs; the lines after it continue the detail.
    x.Compagnon(QStringLiteral("Agenda.002"), Plateforme::Encode1252(premiereLigne + QStringLiteral("\r\nDeuxième ligne\r\n")));
    // Counted beforehand, so the checks do not depend on what the list holds when the window
    // opens.
    const int lignesAvant = Controle<QListWidget>(x.f, QStringLiteral("lAgenda"))->count();
    x.Clique(0);
    QCOMPARE(Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2)->text(), QStringLiteral("AGENDER"));
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2)->click();

    // Index 0 is not an appointment of the agenda, so the new one is number 1.
    QCOMPARE(TableAgenda.size(), 2);
    const RendezVous &r = TableAgenda.at(1);
    QCOMPARE(r.DateHeure, date);
    QCOMPARE(r.MotCle, QStringLiteral("Réveillon"));
    QCOMPARE(r.Repetition, QStringLiteral("S"));
    // The detail is followed by an empty line and the sender's name. The name comes from the list
    // of users, where JD is Jean Dupont, and not from the message.
    QCOMPARE(r.Detail, QStringLiteral("Chez Jean\r\nDeuxième ligne\r\n\r\nReçu de Jean Dupont"));
    // The file says nothing of the alarm, the length or the last field, so they must be zero and
    // not left over from another appointment.
    QCOMPARE(r.DelaiAlarme, qint16(0));
    QCOMPARE(r.Duree, QTime(0, 0));
    QCOMPARE(r.Deplacable, qint16(0));
    QVERIFY(QFile::exists(AgendaFichier()));
    if (ligneJour.isEmpty()) {
        QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lAgenda"))->count(), lignesAvant);
    } else {
        QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lAgenda"))->count(), lignesAvant + 1);
        const int i = Fenetres::ListeCherche(Controle<QListWidget>(x.f, QStringLiteral("lAgenda")), ligneJour);
        QVERIFY(i >= 0);
        // The line of the agenda carries the index of its element, as the lines of the messages
        // do.
        QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lAgenda"))->item(i)->data(Qt::UserRole).toInt(), 1);
    }
    // Deleted without being archived, the box ticked again.
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 0);
    QCOMPARE(x.Recycles(QStringLiteral("ZJD.002")), 1);
    QCOMPARE(x.Recycles(QStringLiteral("Agenda.002")), 1);
    QVERIFY(!QDir(x.b.programme() + QStringLiteral("AL/Reçus")).exists() ||
            QDir(x.b.programme() + QStringLiteral("AL/Reçus")).isEmpty());
    QVERIFY(Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->isChecked());
    QCOMPARE(Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->text(), QStringLiteral("Archiver     "));
    QCOMPARE(Noyau::ReglageLit(QStringLiteral("ArchiverReçus")), QStringLiteral("1"));
    BANC_BOITES_VERIFIE(x.b);
}

// No companion is laid down, so the appointment cannot be read. The error box is shown and both
// the agenda and the message stay as they were.
void TestActions::agenderFichierIllisibleGardeLeMessage()
{
    Boite x;
    x.Depose(QStringLiteral("ZJD.002"), kNoel, QStringLiteral("Réveillon"), "Invitation\r\n");
    x.Clique(0);
    x.b.boites.Repond(Reponse::Ok);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2)->click();
    QCOMPARE(x.b.boites.vues.size(), 1);
    QCOMPARE(x.b.boites.vues.at(0).icone, Icone::Exclamation);
    QCOMPARE(x.b.boites.vues.at(0).titre, QStringLiteral("Korvani - Erreur"));
    QCOMPARE(TableAgenda.size(), 1);
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 1);
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("ZJD.002")));
    BANC_BOITES_VERIFIE(x.b);
}

// The first row is given in Windows-1252 bytes, while the accents of the other rows are in this
// source's own encoding; the reader must give the same letters for both.
void TestActions::rendezVousLu_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("lu");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("motCle");
    QTest::addColumn<QString>("repetition");
    QTest::addColumn<QString>("detail");
    const QDateTime d(QDate(1997, 12, 25), QTime(10, 30));
    QTest::newRow("complet") << QByteArray("25.12.1997 10:30\tNo\xebl\tM\tD\xe9tail\r\nsuite\r\n") << true << d << "Noël" << "M"
                             << "Détail\r\nsuite";
    // With no repetition between the keyword and the text, the third field is the detail and the
    // repetition becomes "-".
    QTest::newRow("sans répétition") << QByteArray("25.12.1997 10:30\tNoël\tDétail complet\r\nsuite\r\n") << true << d
                                     << "Noël" << "-" << "Détail complet\r\nsuite";
    QTest::newRow("détail vide") << QByteArray("25.12.1997 10:30\tNoël\tC\t\r\n") << true << d << "Noël" << "C" << "";
    // The empty line in the middle is part of the detail; only the line break at the very end is
    // dropped.
    QTest::newRow("lignes vides gardées") << QByteArray("25.12.1997 10:30\tNoël\tJ\tun\r\n\r\ntrois\r\n") << true << d
                                          << "Noël" << "J" << "un\r\n\r\ntrois";
    QTest::newRow("date illisible") << QByteArray("demain\tNoël\tJ\tun\r\n") << false << QDateTime() << "" << "" << "";
    QTest::newRow("vide") << QByteArray() << false << QDateTime() << "" << "" << "";
}

// Calls the reader directly on a file, without a window, so a bench alone is enough.
void TestActions::rendezVousLu()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, lu);
    QFETCH(QDateTime, date);
    QFETCH(QString, motCle);
    QFETCH(QString, repetition);
    QFETCH(QString, detail);
    Banc b;
    const QString chemin = b.programme() + QStringLiteral("Agenda.000");
    Banc::Ecrit(chemin, contenu);
    RendezVous r;
    QString erreur;
    QCOMPARE(RendezVousLit(chemin, r, &erreur), lu);
    if (!lu) {
        // A refusal must come with a reason, since the user is shown one. The appointment itself
        // is not looked at in that case.
        QVERIFY(!erreur.isEmpty());
        return;
    }
    QCOMPARE(r.DateHeure, date);
    QCOMPARE(r.MotCle, motCle);
    QCOMPARE(r.Repetition, repetition);
    QCOMPARE(r.Detail, detail);
    // A missing file is refused in the same way as an unreadable one.
    QVERIFY(!RendezVousLit(b.programme() + QStringLiteral("absent"), r, &erreur));
}

// A subject that is empty or made of spaces is replaced by "Réponse" or "Message transmis". XY is
// not in kBureau, so the answer opens with no recipient chosen. A forwarded message has no
// recipient either.
void TestActions::repondreEtTransferer_data()
{
    QTest::addColumn<int>("bouton");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("objet");
    QTest::addColumn<QString>("destinataire"); // initials of the line chosen, empty: none
    QTest::addColumn<QString>("objetEnvoi");
    QTest::addColumn<QString>("entete");
    QTest::newRow("réponse") << 0 << "IJD.000" << "Budget" << "JD" << "Budget" << "(Réponse au message suivant :";
    QTest::newRow("réponse sans objet") << 0 << "IJD.000" << "  " << "JD" << "Réponse" << "(Réponse au message suivant :";
    QTest::newRow("réponse à un inconnu") << 0 << "IXY.000" << "Budget" << "" << "Budget"
                                          << "(Réponse au message suivant :";
    QTest::newRow("transfert") << 1 << "IJD.000" << "Budget" << "" << "Budget" << "(Message suivant transmis :";
    QTest::newRow("transfert sans objet") << 1 << "IJD.000" << "" << "" << "Message transmis"
                                          << "(Message suivant transmis :";
    QTest::newRow("transfert d'un fichier") << 1 << "WJD.001" << "x.txt" << "" << "Fichier x.txt"
                                            << "(Message suivant transmis :";
}

// Checks the window opened by the first two buttons: the recipient, the subject, then the text and
// its formatting, piece by piece.
void TestActions::repondreEtTransferer()
{
    QFETCH(int, bouton);
    QFETCH(QString, nom);
    QFETCH(QString, objet);
    QFETCH(QString, destinataire);
    QFETCH(QString, objetEnvoi);
    QFETCH(QString, entete);
    Boite x;
    // A "W" file needs the name of its attachment as its first line; without it, the first line of
    // the rich text would be taken for that name. For the other kinds nothing is added.
    const QByteArray ligne2 = nom.startsWith(QLatin1Char('W')) ? Plateforme::Encode1252(objet) + "\r\n" : QByteArray();
    x.Depose(nom, kNoel, objet, ligne2 + kRtf.toLatin1() + "\r\n");
    x.Clique(0);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), bouton)->click();

    F_Envoyer *e = EnvoyerOuvert();
    QVERIFY(e);
    QVERIFY(e->isVisible());
    // -1 means that no appointment goes with the message being written.
    QCOMPARE(RendezVousEnvoi, qint16(-1));
    const QList<QListWidgetItem *> choisis = Controle<QListWidget>(e, QStringLiteral("lDest"))->selectedItems();
    if (destinataire.isEmpty()) {
        QVERIFY(choisis.isEmpty());
    } else {
        QCOMPARE(choisis.size(), 1);
        // The line of a recipient carries the index of the user in the table, not the position in
        // the list.
        const int rangee = Noyau::TableCherche(TableUtilisateurs, destinataire, false);
        QCOMPARE(choisis.at(0)->data(Qt::UserRole).toInt(), rangee);
        QCOMPARE(Controle<QLabel>(e, QStringLiteral("eListe"))->text(), QStringLiteral("à ") + destinataire);
    }
    QCOMPARE(Controle<QLineEdit>(e, QStringLiteral("tObjet"))->text(), objetEnvoi);

    BoiteRiche *t = Controle<BoiteRiche>(e, QStringLiteral("tTexte"));
    const QString message = QStringLiteral("Bonjour tout le monde");
    // The reply begins with two line breaks for the user to write in, then come the signature, the
    // heading and the quoted message, with the parenthesis closed right after its last word.
    QCOMPARE(t->Text(), QStringLiteral("\r\n\r\nalice\r\n\r\n") + entete + QStringLiteral("\r\n\r\n") + message +
                            QStringLiteral(")"));
    // The cursor is at the top with nothing selected, so typing starts above the signature and
    // replaces nothing.
    QCOMPARE(t->SelStart(), 0);
    QCOMPARE(t->SelLength(), 0);
    // The start is set first, so that the length is counted from the new position.
    auto choisit = [t](int debut, int longueur) {
        t->setSelStart(debut);
        t->setSelLength(longueur);
    };
    // The signature on the right.
    choisit(2, 5);
    // Positions count a line break as one character, though Text() writes it as two. The two
    // breaks at the top therefore put the signature at 2.
    QCOMPARE(t->SelText(), QStringLiteral("alice"));
    QCOMPARE(t->SelAlignment(), std::optional(Rtf::Alignement::Droite));
    QCOMPARE(t->SelItalic(), std::optional<bool>(false));
    // The heading in underlined italics, on the left.
    const int h = 2 + 5 + 2;
    // h is 9: two line breaks, the five letters of "alice", then two more line breaks.
    choisit(h, int(entete.size()));
    QCOMPARE(t->SelText(), entete);
    QCOMPARE(t->SelAlignment(), std::optional(Rtf::Alignement::Gauche));
    QCOMPARE(t->SelItalic(), std::optional<bool>(true));
    QCOMPARE(t->SelUnderline(), std::optional<bool>(true));
    // The quoted message in italics, its own bold kept, not underlined, then the parenthesis.
    const int m = h + int(entete.size()) + 2;
    // For an answer the heading has 29 characters, so m is 9 + 29 + 2 = 40. The selection takes
    // the 21 characters of the message and the parenthesis, which shares their italics.
    choisit(m, int(message.size()) + 1);
    QCOMPARE(t->SelText(), message + QStringLiteral(")"));
    QCOMPARE(t->SelItalic(), std::optional<bool>(true));
    QCOMPARE(t->SelUnderline(), std::optional<bool>(false));
    // "Bonjour " takes eight characters, so "tout" starts at m + 8. Italics laid over the
    // quotation must not remove the bold it came with.
    choisit(m + 8, 4);
    QCOMPARE(t->SelText(), QStringLiteral("tout"));
    QCOMPARE(t->SelBold(), std::optional<bool>(true));
    BANC_BOITES_VERIFIE(x.b);
}

// Forwards an appointment to two users at once and checks that each gets the form he can read.
void TestActions::transfererUnRendezVous()
{
    Boite x;
    x.Depose(QStringLiteral("ZJD.002"), kNoel, QStringLiteral("Réveillon"), "Invitation\r\n");
    const QString rdv = QStringLiteral("25.12.1997 10:30\tRéveillon\tS\tChez Jean\r\nà 20 heures\r\n");
    x.Compagnon(QStringLiteral("Agenda.002"), Plateforme::Encode1252(rdv));
    x.Clique(0);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 1)->click();
    // The appointment being sent is placed at index 0 of the agenda table, which is why that
    // element is kept apart from the real ones. The size stays at 1: forwarding adds nothing to
    // the user's own agenda.
    QCOMPARE(RendezVousEnvoi, qint16(0));
    QCOMPARE(TableAgenda.at(0).MotCle, QStringLiteral("Réveillon"));
    QCOMPARE(TableAgenda.at(0).Detail, QStringLiteral("Chez Jean\r\nà 20 heures"));
    QCOMPARE(TableAgenda.size(), 1);

    F_Envoyer *e = EnvoyerOuvert();
    QVERIFY(e);
    // The second choice adds to the first, so the message goes to both users.
    QVERIFY(e->DestinataireChoisit(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("JD"), false)));
    QVERIFY(e->DestinataireChoisit(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("EF"), false)));
    QVERIFY(Controle<QPushButton>(e, QStringLiteral("bEnvoi"))->isEnabled());
    Controle<QPushButton>(e, QStringLiteral("bEnvoi"))->click();

    // JD reads rich text: a "Z" message whose appointment is the one received.
    const QString jd = x.b.messagerie() + QStringLiteral("JD/");
    // The name is the kind, the sender's initials and a number; the folder holds no other message
    // from AL, so the number is 000.
    QVERIFY2(QFile::exists(jd + QStringLiteral("ZAL.000")), qPrintable(QDir(jd).entryList().join(',')));
    // What is sent equals the received file to the last line break, with no "Reçu de" line added
    // on the way.
    QCOMPARE(Plateforme::DecodeFichier(Banc::Lit(FichierDeDossier(jd, QStringLiteral("AGENDA.000")))), rdv);
    // EF does not: the plain text alone.
    const QString ef = x.b.messagerie() + QStringLiteral("EF/");
    // The same message goes as an ordinary "I" one, and no appointment file is laid beside it.
    QVERIFY(QFile::exists(ef + QStringLiteral("IAL.000")));
    QVERIFY(QDir(ef).entryList({QStringLiteral("AGENDA*")}, QDir::Files).isEmpty());
    QCOMPARE(TableAgenda.size(), 1);
    BANC_BOITES_VERIFIE(x.b);
}


// Archiving comes before deletion, and a failure there must stop the whole action; otherwise the
// message would be lost with no archive.
void TestActions::archiveImpossibleGardeLeMessage()
{
    Boite x;
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(true);
    x.Depose(QStringLiteral("IJD.000"), kNoel, QStringLiteral("Budget"), "texte\r\n");
    // A file where the archive folder should be.
    Banc::Ecrit(x.copie() + QStringLiteral("Reçus"), "occupé");
    x.Clique(0);
    x.b.boites.Repond(Reponse::Ok);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();
    BANC_ERREUR_VERIFIE(x.b, QStringLiteral("Je ne peux pas archiver le message dans le fichier \"") + x.copie() +
                                 QStringLiteral("Reçus/1997.12.24 14h05 JD - Budget.msg\" !\r\n\r\n("));
    // Not archived, not deleted: the message is still there to try again.
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 1);
    // Index 0 and the message that was kept.
    QCOMPARE(TableMessages.size(), 2);
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("IJD.000")));
    QVERIFY(QFile::exists(x.copie() + QStringLiteral("IJD.000")));
    QCOMPARE(x.Recycles(QStringLiteral("IJD.000")), 0);
    QCOMPARE(Controle<QLineEdit>(x.f, QStringLiteral("tObjet"))->text(), QStringLiteral("Budget"));
    QVERIFY(x.BoutonsActifs());
    BANC_BOITES_VERIFIE(x.b);
}

// The appointment must be saved before the message goes. When the agenda cannot be written, the
// addition is undone in the table and in the list as well.
void TestActions::agendaImpossibleGardeLeMessage()
{
    Boite x;
    x.Depose(QStringLiteral("ZJD.002"), kNoel, QStringLiteral("Réveillon"), "Invitation\r\n");
    x.Compagnon(QStringLiteral("Agenda.002"), "24.12.1997 18:30\tRéveillon\tS\tChez Jean\r\n");
    // A folder where the agenda file should be: AgendaSauve cannot write it.
    QVERIFY(QDir().mkpath(AgendaFichier()));
    // Taken just before the action, to show that no line was added.
    const int lignesAvant = Controle<QListWidget>(x.f, QStringLiteral("lAgenda"))->count();
    x.Clique(0);
    x.b.boites.Repond(Reponse::Ok);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2)->click();
    BANC_ERREUR_VERIFIE(x.b, QStringLiteral("Je ne peux pas enregistrer l'agenda \"") + AgendaFichier() +
                                 QStringLiteral("\" !\r\n\r\n("));
    // The appointment is in no file, so not in the table either; the message stays to take it later.
    QCOMPARE(TableAgenda.size(), 1);
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lAgenda"))->count(), lignesAvant);
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 1);
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("ZJD.002")));
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("Agenda.002")));
    QVERIFY(QFile::exists(x.copie() + QStringLiteral("Agenda.002")));
    BANC_BOITES_VERIFIE(x.b);
}

// In local mode the deletion must be noted before the local copy is removed. The note fails here,
// so nothing may be touched.
void TestActions::detruireImpossibleGardeLeMessage()
{
    Boite x;
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(false);
    x.Depose(QStringLiteral("IJD.001"), kNoel, QStringLiteral("Budget"), "texte\r\n");
    EtatMessagerie.Statut = StatutMessagerie::Locale;
    EtatMessagerie.DossierUtilise = Session.DossierProgramme;
    // A folder where the list of deletions should be.
    const QString liste = x.b.programme() + QStringLiteral("Détruire.dat");
    // mkpath makes a folder under the very name of the list, so opening it as a file to write
    // fails.
    QVERIFY(QDir().mkpath(liste));
    x.Clique(0);
    x.b.boites.Repond(Reponse::Ok);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();
    BANC_ERREUR_VERIFIE(x.b, QStringLiteral("Je ne peux pas noter l'effacement du message dans le fichier \"") + liste +
                                 QStringLiteral("\" !\r\n\r\n("));
    // Nothing deleted: the message would come back with the mailbox.
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 1);
    QVERIFY(QFile::exists(x.copie() + QStringLiteral("IJD.001")));
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("IJD.001")));
    QCOMPARE(x.Recycles(QStringLiteral("IJD.001")), 0);
    BANC_BOITES_VERIFIE(x.b);
}

// The mailbox's folder is made read-only, so its files can be read but not removed. The message
// must then stay in the list and in both folders.
void TestActions::effacementImpossibleGardeLeMessage()
{
    // The permissions set below do not hold back an administrator's account, for which the
    // deletion would succeed.
    if (!CommeUtilisateur())
        return;
    Boite x;
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(false);
    x.Depose(QStringLiteral("IJD.000"), kNoel, QStringLiteral("Budget"), "texte\r\n");
    x.Clique(0);
    x.b.boites.Repond(Reponse::Ok);
    // Removing a file needs the right to write in its folder, not in the file. Reading and
    // entering the folder stay allowed.
    const auto lecture = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(x.inbox(), lecture));
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();
    // Put back before any check, because a failing check leaves the function at once and the bench
    // could not then clear the folder.
    QFile::setPermissions(x.inbox(), lecture | QFile::WriteOwner);
    BANC_ERREUR_VERIFIE(x.b, QStringLiteral("Je ne peux pas effacer le fichier \"") + x.inbox() +
                                 QStringLiteral("IJD.000\" !\r\n\r\n("));
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 1);
    QVERIFY(QFile::exists(x.inbox() + QStringLiteral("IJD.000")));
    // The local copy stays with it, so the two sides still agree.
    QVERIFY(QFile::exists(x.copie() + QStringLiteral("IJD.000")));
    BANC_BOITES_VERIFIE(x.b);
}

void TestActions::effacerSurUnAutreMontage()
{
    Boite x;
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(false);
    // The mailbox on a file system of its own, as a share is.
    AutreMontage montage(x.b.messagerie());
    // montage is declared after x, so it is destroyed before the bench, on this early exit too.
    if (!montage.possible())
        QSKIP("no tmpfs can be mounted here (root only)");
    // Mounting over the folder hides what the bench had put there, so the office list and the
    // inbox are made again on the new file system.
    x.b.MessagerieCree(kBureau);
    QVERIFY(QDir().mkpath(x.inbox()));
    x.Depose(QStringLiteral("WJD.001"), kNoel, QStringLiteral("rapport.txt"), "rapport.txt\r\nVoici\r\n");
    x.Compagnon(QStringLiteral("Fichier.001"), "contenu");
    x.Clique(0);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();
    // Gone from the inbox for good, with nothing piled at the share's root; the local copy is in the user's trash.
    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 0);
    QVERIFY(!QFile::exists(x.inbox() + QStringLiteral("WJD.001")));
    QVERIFY(!QFile::exists(x.inbox() + QStringLiteral("Fichier.001")));
    // On another file system the freedesktop.org trash would be a folder named ".Trash" or
    // ".Trash-" and the user's number at its root, which colleagues sharing the mailbox would see
    // fill up. Hidden names must be asked for, or the list would be empty in any case.
    QCOMPARE(QDir(x.b.messagerie()).entryList({QStringLiteral(".Trash*")}, QDir::AllEntries | QDir::Hidden), QStringList());
    QCOMPARE(x.Recycles(QStringLiteral("WJD.001")), 1);
    QCOMPARE(x.Recycles(QStringLiteral("Fichier.001")), 1);
    QVERIFY(!QFile::exists(x.copie() + QStringLiteral("WJD.001")));
    BANC_BOITES_VERIFIE(x.b);
}

// Checks that the trash is created from nothing under the home folder, and not in the folder the
// program was started from.
void TestActions::effacerSansDossierDeDonnees()
{
    if (!Freedesktop())
        QSKIP("the freedesktop.org trash of a fresh account; Windows has its recycle bin");
    Boite x;
    Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(false);
    x.Depose(QStringLiteral("IJD.000"), kNoel, QStringLiteral("Budget"), "texte\r\n");
    // Read before the deletion, to be compared with what the trash holds afterwards.
    const QByteArray contenu = Banc::Lit(x.copie() + QStringLiteral("IJD.000"));
    // A fresh account: no ~/.local/share yet, no XDG_DATA_HOME; the program started from a folder of its own.
    const QString maison = x.b.racine() + QStringLiteral("/maison");
    const QString courant = x.b.racine() + QStringLiteral("/courant");
    QVERIFY(QDir().mkpath(maison));
    QVERIFY(QDir().mkpath(courant));
    // The environment and the current folder belong to the whole process, so they are noted here
    // and put back for the tests that follow.
    const QByteArray ancienneMaison = qgetenv("HOME"), anciennesDonnees = qgetenv("XDG_DATA_HOME");
    const QString ancienCourant = QDir::currentPath();
    qputenv("HOME", maison.toUtf8());
    qunsetenv("XDG_DATA_HOME");
    QDir::setCurrent(courant);
    x.Clique(0);
    Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();
    // Put back straight after the press and before the first check, since a failing check would
    // leave the function with the changed values.
    QDir::setCurrent(ancienCourant);
    qputenv("HOME", ancienneMaison);
    qputenv("XDG_DATA_HOME", anciennesDonnees);

    QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 0);
    QVERIFY(!QFile::exists(x.copie() + QStringLiteral("IJD.000")));
    const QString corbeille = maison + QStringLiteral("/.local/share/Trash/");
    // The freedesktop.org trash has two parts: the file itself under files/, and under info/ a
    // note of the same name with the original path and the date of deletion.
    QCOMPARE(Banc::Lit(corbeille + QStringLiteral("files/IJD.000")), contenu);
    const QString info = QString::fromUtf8(Banc::Lit(corbeille + QStringLiteral("info/IJD.000.trashinfo")));
    // The date of deletion is the moment of kNoel, so the trash must take its time from the clock
    // of the bench and not from the system.
    QVERIFY2(info.startsWith(QStringLiteral("[Trash Info]\nPath=")) &&
                 info.contains(QStringLiteral("\nDeletionDate=1997-12-24T14:05:00\n")),
             qPrintable(info));
    // Nothing written where the program was started.
    QCOMPARE(QDir(courant).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    BANC_BOITES_VERIFIE(x.b);
}

// Provides the main function with the QApplication that the widgets need. The include below brings
// in the code generated for Q_OBJECT, as the class is declared in this source and not in a header.
QTEST_MAIN(TestActions)
#include "tst_actions.moc"
