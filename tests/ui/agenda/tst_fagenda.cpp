// The appointment editor driven from the main window as a user drives it: adding, changing, the
// checks of its fields, the help lines, and sending an appointment that the recipient takes.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Calendrier.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "Fiches.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "platform/Texte.h"
#include "ui/agenda/F_Agenda.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/F_Envoyer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <memory>

using namespace Noyau;
using namespace Fenetres;
using Fenetres::FormEstOuverte;

namespace {
// The bench's clock: Wednesday 24 December 1997, 14:05.
const QDate kAujourdhui(1997, 12, 24);
// Signature expected under the appointment in enregistrerEtEnvoyer, whose body sets no name;
// envoyer sets Session.NomUtilisateur to "Alice Martin" and expects that instead.
const QString kLogon = QStringLiteral("alice");

// Builds a table entry with the alarm off by default: a delay of -1 means no alarm, while 0 is a
// real delay. A time of 0:00 stands for "no time given", and such entries are listed with blanks
// in place of the hour.
RendezVous Rdv(const QDate &jour, const QTime &heure, const QString &code, const QString &motCle, int delai = -1,
               const QString &detail = QString())
{
    return RendezVousFait(QDateTime(jour, heure), code, motCle, delai, detail);
}

// Sends a real press and release to the centre of the widget, so the widget's own mouse handling
// is tested too. The point is in the widget's own coordinates.
void Clique(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// Types into a field as a user would: its text selected on focus, then replaced.
void Tape(QWidget *champ, const QString &texte)
{
    champ->setFocus();
    QApplication::processEvents(); // the select-all after the focus
    // Only a QLineEdit has its content selected and so replaced. In the description, a
    // QPlainTextEdit, the keys go in at the cursor and add to what is there; entree() relies on
    // that to type two lines in turn. An empty text sends no key at all, so it leaves the field as
    // it was rather than clearing it.
    if (auto *l = qobject_cast<QLineEdit *>(champ))
        l->selectAll();
    // Key by key, accented letters included (QTest knows only the ASCII keys by name).
    for (QChar c : texte) {
        // For example "é" is U+00E9, 233, so it takes the second branch, where the letter travels
        // as the text of the event.
        if (c.unicode() < 128)
            QTest::keyClick(champ, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The format of the character at the position of the document.
QTextCharFormat FormatEn(QTextDocument *d, int position)
{
    QTextCursor c(d);
    // QTextCursor::charFormat() gives the format of the character before the cursor, hence the +
    // 1: for position 0 the cursor stands at 1 and reads the first character.
    c.setPosition(position + 1);
    return c.charFormat();
}
}

// Each test drives the windows, then reads the result back from TableAgenda, the agenda file and
// the lists. Entry 0 of TableAgenda is a blank one and appointments start at 1, so a size of 1
// means an empty agenda and a size of 2 means one appointment. RendezVousEnvoi holds the index of
// the appointment being sent, or -1 when there is none.
class TestFAgenda : public QObject
{
    Q_OBJECT
    std::unique_ptr<Banc> m_banc;

    // Gives the main window, shown and with its "Chrono" timer stopped, so that no tick can change
    // the state or open a window between two steps of a test. Call it again after FMainDecharge(),
    // as envoyeEtAgende does, since the new window has its own timer to stop.
    F_Main *Fenetre()
    {
        F_Main *f = FMain();
        Controle<QTimer>(f, QStringLiteral("Chrono"))->stop();
        f->show();
        return f;
    }
    F_Agenda *Ajoute(F_Main *f)
    {
        // The index picks the button of the agenda: 0 adds, 1 modifies the chosen line, 2 sends
        // it.
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 0));
        F_Agenda *e = AgendaEditeurOuvert();
        // QVERIFY cannot be used here: on failure it does a bare return, which a function
        // returning a pointer does not accept. qFail records the failure without leaving the
        // function.
        if (!e)
            QTest::qFail("pas d'éditeur", __FILE__, __LINE__);
        return e;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so every row of
    // controle or aides starts on a new bench.
    void init()
    {
        m_banc = std::make_unique<Banc>();
        // The same initials as in the "U=AL" user line of the sending tests; they also appear in
        // the name of the message file expected there, "ZAL.000".
        Session.Initiales = QStringLiteral("AL");
    }
    void cleanup()
    {
        // Most tests have already closed these windows; deleting a null pointer does nothing, so
        // no check is needed. The main window goes after them.
        delete AgendaEditeurOuvert();
        delete EnvoyerOuvert();
        FMainDecharge();
        // Copied out now because the next line destroys the bench that holds the list.
        const QString erreurs = m_banc->boites.erreurs.join(QLatin1Char('\n'));
        m_banc.reset();
        // Kept for last: a failing QVERIFY2 returns at once, and anything after it would be
        // skipped, leaving windows and bench to the next test.
        QVERIFY2(erreurs.isEmpty(), qPrintable(erreurs));
    }

    void demarreCommePrevu()
    {
        F_Main *f = Fenetre();
        F_Agenda *e = Ajoute(f);
        QCOMPARE(e->objectName(), QStringLiteral("F_Agenda"));
        QCOMPARE(e->windowTitle(), QStringLiteral("(Korvani v1.0.0) Agenda"));
        QVERIFY(e->windowFlags() & Qt::Tool);
        QVERIFY(!(e->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal minimum and maximum sizes are what makes the window impossible to resize.
        QCOMPARE(e->minimumSize(), e->maximumSize());
        QCOMPARE(e->windowModality(), Qt::NonModal);
        QVERIFY(FormEstOuverte(QStringLiteral("F_Agenda")));
        // The main window stays usable.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(f->isEnabled());

        // The place in the list is the number in the label's name: "Durée" is entry 7, so it is
        // Z_7, the label checked as hidden further down. The text "(h:mm)" occurs twice, for Z_3
        // and Z_8.
        const QStringList libelles = {"Mot-clé", "Détail", "Heure", "(h:mm)", "Avertir", "minutes avant",
                                      "(Vide = pas d'alarme !)", "Durée", "(h:mm)"};
        for (int i = 0; i < libelles.size(); ++i)
            QCOMPARE(e->findChild<QLabel *>(QStringLiteral("Z_%1").arg(i))->text(), libelles.at(i));
        // The order matters beyond the captions, because the index decides the stored repetition:
        // modifier finds option 1 checked for the code "O", and envoyeEtAgende obtains "S" by
        // choosing option 2.
        const QStringList options = {"Ne pas répéter", "Répéter chaque jour", "Répéter chaque semaine",
                                     "Conserver jusqu'à suppression", "Répéter chaque mois"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(e->oRépet(i)->objectName(), QStringLiteral("oRépet_%1").arg(i));
            QCOMPARE(e->oRépet(i)->text(), options.at(i));
            QCOMPARE(e->oRépet(i)->isChecked(), i == 0);
        }
        QCOMPARE(e->cSauf()->text(), QStringLiteral("Sauf samedi et dimanche"));
        QVERIFY(!e->cSauf()->isEnabled());
        QCOMPARE(e->bOk(0)->text(), QStringLiteral("Enregistrer"));
        QCOMPARE(e->bOk(1)->text(), QStringLiteral("Enregistrer+Envoyer"));
        QCOMPARE(e->bAnn()->text(), QStringLiteral("Renoncer"));
        // Nothing can be saved yet because the keyword is empty; ajouter shows that typing one is
        // enough to enable the first button.
        QVERIFY(!e->bOk(0)->isEnabled() && !e->bOk(1)->isEnabled());
        // The limits just fit the longest valid entries: five characters for "14:30", three for a
        // delay of "180".
        QCOMPARE(e->tHeure()->maxLength(), 5);
        QCOMPARE(e->tDélai()->maxLength(), 3);
        QCOMPARE(e->tDurée()->maxLength(), 5);
        QCOMPARE(e->tTexte()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Duration and "movable" are carried, not shown.
        QVERIFY(!e->tDurée()->isVisible() && !e->cDépl()->isVisible());
        // The window itself is on screen, so a false isVisible() means that the control has been
        // hidden on its own account.
        QVERIFY(!e->findChild<QLabel *>(QStringLiteral("Z_7"))->isVisible());
        QVERIFY(e->eMsg()->text().isEmpty());
        QVERIFY(e->eMsg()->font().bold());
        QCOMPARE(e->eMsg()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(e->Help()->text().isEmpty());
        QVERIFY(e->tClé()->text().isEmpty());
        // Direct children only, because geometry() is relative to the parent and can be compared
        // with the editor's rect() only at that level. The hidden controls are included.
        for (QWidget *w : e->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(e->rect().contains(w->geometry()), qPrintable(w->objectName()));

        // "Sauf samedi et dimanche" only with "Répéter chaque jour"; its tick is kept.
        Clique(e->oRépet(1));
        QVERIFY(e->cSauf()->isEnabled());
        Clique(e->cSauf());
        Clique(e->oRépet(2));
        QVERIFY(!e->cSauf()->isEnabled());
        QVERIFY(e->cSauf()->isChecked());
    }

    // Ajouter, "Dentiste", "9h05", Enregistrer: 9:05 in the field, the appointment of the day shown
    // in the file, its line selected, its keyword in the subject line.
    void ajouter()
    {
        F_Main *f = Fenetre();
        // The day is chosen in the main window before saving, as the editor has no date field: the
        // appointment takes the day shown there, here the 30th and not the bench's today.
        Clique(Controle<QLabel>(f, QStringLiteral("aJ"), CelluleDuJour(30)));
        F_Agenda *e = Ajoute(f);
        Tape(e->tClé(), QStringLiteral("Dentiste"));
        QVERIFY(e->bOk(0)->isEnabled());
        Tape(e->tHeure(), QStringLiteral("9h05"));
        // The "h" is already a colon while the focus is still in the field; no other field has to
        // be entered first.
        QCOMPARE(e->tHeure()->text(), QStringLiteral("9:05"));
        QVERIFY(e->bOk(0)->isEnabled() && e->bOk(1)->isEnabled());
        Tape(e->tTexte(), QStringLiteral("Cabinet Martin"));
        Clique(e->bOk(0));

        QVERIFY(!AgendaEditeurOuvert());
        QVERIFY(!FormEstOuverte(QStringLiteral("F_Agenda")));
        QCOMPARE(TableAgenda.size(), 2);
        const RendezVous &r = TableAgenda.at(1);
        QCOMPARE(r.DateHeure, QDateTime(QDate(1997, 12, 30), QTime(9, 5)));
        // The delay was left empty, which is stored as -1, no alarm.
        QCOMPARE(r.DelaiAlarme, qint16(-1));
        QCOMPARE(r.Repetition, QStringLiteral("-"));
        // The record as written: the mark, then date and time, delay, repetition, keyword,
        // duration and the movable flag separated by tabs, and the detail on the lines after it.
        // The time is padded to "09:05" here, unlike the "9:05" of the field.
        QVERIFY(AgendaLu().startsWith(QStringLiteral("<*<TAV>*>30.12.1997 09:05\t-1\t-\tDentiste\t00:00\t0\r\nCabinet Martin\r\n")));
        QCOMPARE(ListeLignes(Controle<QListWidget>(f, QStringLiteral("lAgenda"))), QStringList{"09:05 Dentiste"});
        QCOMPARE(ListeNombres(Controle<QListWidget>(f, QStringLiteral("lAgenda"))), QList<int>{1});
        QCOMPARE(LigneChoisie(Controle<QListWidget>(f, QStringLiteral("lAgenda"))), 0);
        QCOMPARE(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text(), QStringLiteral("Dentiste"));
        QCOMPARE(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Text(), QStringLiteral("Cabinet Martin"));
        // A plain save with no compose window open leaves no appointment marked for sending.
        QCOMPARE(RendezVousEnvoi, qint16(-1));
        // The editor remembers where it was.
        QVERIFY(!Noyau::ReglageLit(QStringLiteral("F_Agenda")).isEmpty());
    }

    // The checks, field by field, with their messages and the save buttons.
    void controle_data()
    {
        // Each row gives what is typed in the three fields, then the message and the button state
        // expected once all three are filled.
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("heure");
        QTest::addColumn<QString>("delai");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("valide");
        QTest::addColumn<QString>("cleLue"); // the keyword as the field holds it then
        QTest::newRow("9h05") << "Dentiste" << "9h05" << "" << "" << true << "Dentiste";
        QTest::newRow("14H30") << "Dentiste" << "14H30" << "10" << "" << true << "Dentiste";
        QTest::newRow("deux-points et point d'interrogation") << "Réunion: budget?" << "" << "" << "" << true
                                                              << "Réunion# budget#";
        // Each of the eight refused characters becomes one "#", so the length of the keyword does
        // not change.
        QTest::newRow("autres caractères refusés") << "a\\b/c|d<e>f*g\"h" << "" << "" << "" << true << "a#b#c#d#e#f#g#h";
        QTest::newRow("mot-clé vide") << "" << "9:05" << "" << "Mot clé obligatoire !" << false << "";
        // Spaces alone count as no keyword for the check, yet they stay in the field: cleLue
        // expects the three of them.
        QTest::newRow("mot-clé d'espaces") << "   " << "9:05" << "" << "Mot clé obligatoire !" << false << "   ";
        QTest::newRow("heure incorrecte") << "Dentiste" << "25h" << "" << "Heure incorrecte !" << false << "Dentiste";
        // With the two rows after it, this fixes the limits of the delay: 0 and 180 are accepted,
        // 181 is refused.
        QTest::newRow("délai 181") << "Dentiste" << "9:05" << "181" << "Délai incorrect !" << false << "Dentiste";
        QTest::newRow("délai 180") << "Dentiste" << "9:05" << "180" << "" << true << "Dentiste";
        QTest::newRow("délai 0") << "Dentiste" << "9:05" << "0" << "" << true << "Dentiste";
        // The one row with a message and valide true: this text is a warning and leaves both save
        // buttons enabled.
        QTest::newRow("délai sans heure") << "Dentiste" << "" << "15" << "Donnez une heure si vous désirez être averti !" << true
                                          << "Dentiste";
    }
    void controle()
    {
        QFETCH(QString, cle);
        QFETCH(QString, heure);
        QFETCH(QString, delai);
        QFETCH(QString, message);
        QFETCH(bool, valide);
        QFETCH(QString, cleLue);
        F_Agenda *e = Ajoute(Fenetre());
        // The delay is typed last, so the message compared below is the one left by the complete
        // entry, not by a field still being filled.
        Tape(e->tClé(), cle);
        Tape(e->tHeure(), heure);
        Tape(e->tDélai(), delai);
        QCOMPARE(e->tClé()->text(), cleLue);
        QCOMPARE(e->eMsg()->text(), message);
        QCOMPARE(e->bOk(0)->isEnabled(), valide);
        QCOMPARE(e->bOk(1)->isEnabled(), valide);
        // Holds for refused times too: "25h" keeps its error message, but its "h" has been
        // converted all the same.
        QVERIFY(!e->tHeure()->text().contains(QLatin1Char('h'), Qt::CaseInsensitive));
    }

    // Empty delay: no alarm; "15" without a time: a warning, and the appointment saved.
    void delais_data()
    {
        QTest::addColumn<QString>("heure");
        QTest::addColumn<QString>("delai");
        QTest::addColumn<int>("alarme");
        QTest::addColumn<QTime>("quand");
        // An empty delay and "0" must not be confused: the first gives -1, no alarm, the second 0,
        // an alarm due at the time of the appointment itself.
        QTest::newRow("sans alarme") << "9:05" << "" << -1 << QTime(9, 5);
        QTest::newRow("délai 0") << "9:05" << "0" << 0 << QTime(9, 5);
        // Without a time the appointment is stored at 0:00, and the delay of 15 is kept as typed.
        QTest::newRow("sans heure") << "" << "15" << 15 << QTime(0, 0);
    }
    void delais()
    {
        QFETCH(QString, heure);
        QFETCH(QString, delai);
        QFETCH(int, alarme);
        QFETCH(QTime, quand);
        F_Main *f = Fenetre();
        F_Agenda *e = Ajoute(f);
        Tape(e->tClé(), QStringLiteral("Rappel"));
        Tape(e->tHeure(), heure);
        Tape(e->tDélai(), delai);
        Clique(e->bOk(0));
        QCOMPARE(TableAgenda.size(), 2);
        QCOMPARE(TableAgenda.at(1).DelaiAlarme, qint16(alarme));
        // No day was clicked in this test, so the appointment falls on the bench's own day.
        QCOMPARE(TableAgenda.at(1).DateHeure, QDateTime(kAujourdhui, quand));
    }

    // "Modifier" fills the fields; saving on a later Monday makes that Monday its own day.
    void modifier()
    {
        // The 22nd is a Monday and "O" repeats on each day except Saturday and Sunday, so the
        // appointment also shows on Wednesday the 24th, the day the main window opens on.
        RendezVous r = Rdv(QDate(1997, 12, 22), QTime(9, 5), "O", "Chorale", 20, "Salle 3\r\nTénors");
        r.Duree = QTime(1, 30);
        r.Deplacable = 1;
        // Marks the alarm as already given, so that the return to 0 after saving can be seen
        // below.
        r.AlarmeDonnee = -1;
        TableAgenda = {RendezVous(), r, Rdv(QDate(1997, 12, 29), QTime(0, 0), "S", "Marché")};
        F_Main *f = Fenetre();
        QCOMPARE(ListeLignes(Controle<QListWidget>(f, QStringLiteral("lAgenda"))), QStringList{"09:05 Chorale (O)"});
        // No line is clicked first: the day's line is already chosen when the day is drawn, as
        // ajouterSansToucherAuChoix also checks.
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 1));
        F_Agenda *e = AgendaEditeurOuvert();
        QVERIFY(e);
        QCOMPARE(e->tClé()->text(), QStringLiteral("Chorale"));
        // Stored details use "\r\n" between lines while the edit control gives "\n"; the save must
        // turn them back, which the comparison of apres.Detail checks.
        QCOMPARE(e->tTexte()->toPlainText(), QStringLiteral("Salle 3\nTénors"));
        QCOMPARE(e->tHeure()->text(), QStringLiteral("9:05"));
        QCOMPARE(e->tDélai()->text(), QStringLiteral("20"));
        QCOMPARE(e->tDurée()->text(), QStringLiteral("1:30"));
        QVERIFY(e->cDépl()->isChecked());
        // The single code "O" fills two controls: "Répéter chaque jour" and the tick of "Sauf
        // samedi et dimanche".
        QVERIFY(e->oRépet(1)->isChecked() && e->cSauf()->isChecked() && e->cSauf()->isEnabled());
        QVERIFY(e->bOk(0)->isEnabled() && e->bOk(1)->isEnabled());
        QVERIFY(e->eMsg()->text().isEmpty());

        // The day shown when "Enregistrer" is clicked decides: Monday the 29th, with the line chosen there.
        Clique(Controle<QLabel>(f, QStringLiteral("aJ"), CelluleDuJour(29)));
        LigneClique(Controle<QListWidget>(f, QStringLiteral("lAgenda")), 1);
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lAgenda"))->currentItem()->text(), QStringLiteral("09:05 Chorale (O)"));
        Tape(e->tHeure(), QStringLiteral("10h"));
        // Only the "h" is converted and no minutes are added to the field; "10:" is valid and is
        // read as 10:00 when saving.
        QCOMPARE(e->tHeure()->text(), QStringLiteral("10:"));
        Clique(e->bOk(0));
        QCOMPARE(TableAgenda.size(), 3);
        const RendezVous &apres = TableAgenda.at(1);
        QCOMPARE(apres.DateHeure, QDateTime(QDate(1997, 12, 29), QTime(10, 0)));
        // The record is still a repeated one, even though its line in the list no longer carries
        // "(O)".
        QCOMPARE(apres.Repetition, QStringLiteral("O"));
        QCOMPARE(apres.Duree, QTime(1, 30));
        QCOMPARE(apres.Deplacable, qint16(1));
        QCOMPARE(apres.Detail, QStringLiteral("Salle 3\r\nTénors"));
        // Saved from the editor: its alarm can ring again.
        QCOMPARE(apres.AlarmeDonnee, qint16(0));
        // Its line replaced by one without the repeat mark, selected.
        QCOMPARE(ListeLignes(Controle<QListWidget>(f, QStringLiteral("lAgenda"))),
                 (QStringList{"      Marché (S)", "10:00 Chorale"}));
        // Qt::UserRole holds the TableAgenda index. It is still 1, so the appointment was replaced
        // in its place and not removed and appended.
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lAgenda"))->currentItem()->data(Qt::UserRole).toInt(), 1);
        QVERIFY(Controle<QListWidget>(f, QStringLiteral("lAgenda"))->currentItem()->isSelected());
        QVERIFY(AgendaLu().contains(QStringLiteral("29.12.1997 10:00\t20\tO\tChorale\t01:30\t1\r\nSalle 3\r\nTénors\r\n")));
    }

    // "Ajouter" while a line is selected adds: the selection goes first.
    void ajouterSansToucherAuChoix()
    {
        TableAgenda = {RendezVous(), Rdv(kAujourdhui, QTime(9, 0), "-", "Premier")};
        F_Main *f = Fenetre();
        QCOMPARE(LigneChoisie(Controle<QListWidget>(f, QStringLiteral("lAgenda"))), 0);
        F_Agenda *e = Ajoute(f);
        // Saving replaces the chosen line's appointment, as modifier shows, so a selection left
        // here would make "Second" overwrite "Premier".
        QCOMPARE(LigneChoisie(Controle<QListWidget>(f, QStringLiteral("lAgenda"))), -1);
        QVERIFY(e->tClé()->text().isEmpty());
        Tape(e->tClé(), QStringLiteral("Second"));
        Clique(e->bOk(0));
        QCOMPARE(TableAgenda.size(), 3);
        QCOMPARE(TableAgenda.at(1).MotCle, QStringLiteral("Premier"));
        QCOMPARE(ListeLignes(Controle<QListWidget>(f, QStringLiteral("lAgenda"))),
                 (QStringList{"      Second", "09:00 Premier"}));
        // The new appointment is appended to the table as number 2 but listed first, because
        // without a time it sorts before 9:00. Table order and list order are independent.
        QCOMPARE(ListeNombres(Controle<QListWidget>(f, QStringLiteral("lAgenda"))), (QList<int>{2, 1}));
    }

    // "Renoncer" and Escape close without saving; the next opening starts afresh.
    void renoncer()
    {
        F_Main *f = Fenetre();
        F_Agenda *e = Ajoute(f);
        Tape(e->tClé(), QStringLiteral("Oublié"));
        Clique(e->bAnn());
        QVERIFY(!AgendaEditeurOuvert());
        QCOMPARE(TableAgenda.size(), 1);
        // Giving up must not even create the agenda file, which does not exist on this new bench.
        QVERIFY(!QFile::exists(AgendaFichier()));
        e = Ajoute(f);
        QVERIFY(e->tClé()->text().isEmpty());
        QTest::keyClick(e, Qt::Key_Escape);
        QVERIFY(!AgendaEditeurOuvert());
        QCOMPARE(TableAgenda.size(), 1);
    }

    void entree_data()
    {
        QTest::addColumn<QString>("champ"); // where the focus is when Entrée comes
        QTest::addColumn<int>("touche");
        QTest::newRow("mots-clés, Entrée") << "tClé" << int(Qt::Key_Return);
        QTest::newRow("heure, Entrée du pavé") << "tHeure" << int(Qt::Key_Enter);
        // cDépl is hidden in the editor, but QTest hands the key to the widget it is given, so
        // this row still tests Entrée on a check box.
        QTest::newRow("case") << "cDépl" << int(Qt::Key_Return);
        QTest::newRow("option") << "oRépet_2" << int(Qt::Key_Return);
    }
    // Entrée saves as "Enregistrer" does, from any field, once the entry is valid; in the description
    // it stays a line break.
    void entree()
    {
        QFETCH(QString, champ);
        QFETCH(int, touche);
        F_Main *f = Fenetre();
        F_Agenda *e = Ajoute(f);
        auto *w = e->findChild<QWidget *>(champ);
        QVERIFY(w);
        w->setFocus();
        QTest::keyClick(w, Qt::Key(touche));
        // The keyword is still empty, so this first Entrée must neither save nor close the editor.
        QVERIFY2(AgendaEditeurOuvert() == e, "rien à enregistrer encore");
        Tape(e->tClé(), QStringLiteral("Dentiste"));
        Tape(e->tTexte(), QStringLiteral("Cabinet"));
        QTest::keyClick(e->tTexte(), Qt::Key_Return);
        QVERIFY(AgendaEditeurOuvert() == e);
        // Nothing is selected in the description, so "Martin" continues after the line break just
        // typed. The detail saved is "Cabinet\r\nMartin".
        Tape(e->tTexte(), QStringLiteral("Martin"));
        w->setFocus();
        QTest::keyClick(w, Qt::Key(touche));
        QVERIFY(!AgendaEditeurOuvert());
        QCOMPARE(TableAgenda.size(), 2);
        QCOMPARE(TableAgenda.at(1).MotCle, QStringLiteral("Dentiste"));
        QCOMPARE(TableAgenda.at(1).Detail, QStringLiteral("Cabinet\r\nMartin"));
    }

    // Entrée on a button is that button: on "Renoncer" nothing is saved.
    void entreeSurUnBouton()
    {
        F_Main *f = Fenetre();
        F_Agenda *e = Ajoute(f);
        // A valid entry is needed here: with an empty keyword nothing would be saved anyway, and
        // the test would prove nothing about the button.
        Tape(e->tClé(), QStringLiteral("Oublié"));
        e->bAnn()->setFocus();
        QTest::keyClick(e->bAnn(), Qt::Key_Return);
        QVERIFY(!AgendaEditeurOuvert());
        QCOMPARE(TableAgenda.size(), 1);
    }

    // The agenda file cannot be written: the box says so, the editor keeps what was typed, nothing changes.
    void enregistrementImpossible()
    {
        F_Main *f = Fenetre();
        // Makes a folder at the very path of the agenda file, so that opening it for writing must
        // fail.
        QVERIFY(QDir().mkpath(AgendaFichier()));
        F_Agenda *e = Ajoute(f);
        Tape(e->tClé(), QStringLiteral("Dentiste"));
        // The answer has to be ready before the click, because the error box opens while the click
        // is being handled.
        m_banc->boites.Repond(Plateforme::Reponse::Ok);
        Clique(e->bOk(0));
        BANC_ERREUR_VERIFIE(*m_banc, QStringLiteral("Je ne peux pas enregistrer l'agenda "));
        QCOMPARE(AgendaEditeurOuvert(), e);
        QCOMPARE(e->tClé()->text(), QStringLiteral("Dentiste"));
        QCOMPARE(TableAgenda.size(), 1);
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lAgenda"))->count(), 0);
    }

    // The whole text of the keyword, the time and the delay is selected when they get the focus.
    void toutChoisiALaSaisie()
    {
        F_Main *f = Fenetre();
        TableAgenda = {RendezVous(), Rdv(kAujourdhui, QTime(9, 5), "-", "Dentiste", 15)};
        // The table was filled after the window had drawn its day, so the list must be drawn again
        // before "Modifier" can find a line.
        f->AgendaAfficher(QDateTime(kAujourdhui, QTime())); // draws the day again, with its line
        // Opened through "Modifier" so that all three fields hold text; in empty fields the
        // comparison of two empty strings would succeed without any selection.
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 1));
        F_Agenda *e = AgendaEditeurOuvert();
        QVERIFY(QTest::qWaitForWindowExposed(e));
        for (QLineEdit *champ : {e->tClé(), e->tHeure(), e->tDélai()}) {
            // Takes the focus away first, so that each field really receives it, even one that had
            // it when the editor opened.
            e->tTexte()->setFocus();
            champ->setFocus();
            // The selection comes only after the focus event, once the event loop has run, so the
            // comparison is retried instead of made at once.
            QTRY_COMPARE(champ->selectedText(), champ->text());
        }
    }

    void aides_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("ligneChoisie");
        QTest::addColumn<QString>("attendu"); // null: the line keeps its text
        QTest::newRow("tClé") << "tClé" << false
                              << "Saisissez l'objet ou les mots-clés du rendez-vous. Ce texte pourra être consulté par des tiers.";
        QTest::newRow("tTexte") << "tTexte" << false
                                << "Saisissez la description du rendez-vous. Ce texte ne pourra pas être consulté par des tiers.";
        QTest::newRow("tHeure") << "tHeure" << false << "Saisissez l'heure du rendez-vous.";
        QTest::newRow("tDélai") << "tDélai" << false
                                << "Saisissez le nombre de minutes dont l'alarme doit précéder le rendez-vous. Laissez vide pour "
                                   "renoncer à l'alarme.";
        QTest::newRow("tDurée") << "tDurée" << false << "Durée prévue du rendez-vous.";
        QTest::newRow("cDépl") << "cDépl" << false << "Indique si ce rendez-vous peut être éventuellement déplacé au profit d'un autre.";
        QTest::newRow("cSauf") << "cSauf" << false << "Saute ou non les samedis et dimanches.";
        QTest::newRow("oRépet_0") << "oRépet_0" << false << "Rendez-vous unique.";
        QTest::newRow("oRépet_1") << "oRépet_1" << false << "Rendez-vous se répétant chaque jour à la même heure.";
        QTest::newRow("oRépet_2") << "oRépet_2" << false << "Rendez-vous se répétant chaque semaine, le même jour à la même heure.";
        QTest::newRow("oRépet_3") << "oRépet_3" << false << "Rendez-vous apparaissant toujours jusqu'à suppression.";
        // A null QString, unlike the "" of the last row, which is empty but not null: here the
        // help line must stay as it was, there it must be cleared.
        QTest::newRow("oRépet_4") << "oRépet_4" << false << QString();
        QTest::newRow("bOk_0") << "bOk_0" << false << "Enregistre le rendez-vous.";
        QTest::newRow("bOk_1") << "bOk_1" << false << "Enregistre le rendez-vous et l'envoie à un ou plusieurs destinataires.";
        // The same button has two help texts: which one appears depends on whether a line of the
        // day list is chosen at that moment.
        QTest::newRow("bAnn, adjonction") << "bAnn" << false << "Annulation de l'adjonction d'un rendez-vous.";
        QTest::newRow("bAnn, modification") << "bAnn" << true << "Annulation de la modification du rendez-vous.";
        QTest::newRow("la fenêtre") << "F_Agenda" << false << "";
    }
    void aides()
    {
        QFETCH(QString, nom);
        QFETCH(bool, ligneChoisie);
        QFETCH(QString, attendu);
        TableAgenda = {RendezVous(), Rdv(kAujourdhui, QTime(9, 5), "-", "Dentiste")};
        F_Main *f = Fenetre();
        F_Agenda *e = Ajoute(f);
        // Must come after Ajoute, which clears the selection of the list.
        if (ligneChoisie)
            LigneClique(Controle<QListWidget>(f, QStringLiteral("lAgenda")), 0);
        // findChild searches only below the editor and never returns the editor itself, hence the
        // separate case for the window.
        QWidget *w = nom == QLatin1String("F_Agenda") ? e : e->findChild<QWidget *>(nom);
        QVERIFY2(w, qPrintable(nom));
        // A known text, so that a line left alone can be told apart from one that was cleared.
        e->Help()->setText(QStringLiteral("avant"));
        // The controls answer to the pointer entering them, the window's own surface to the
        // pointer moving over it. Both events are sent directly, so the result does not depend on
        // where the real pointer is.
        if (w == e) {
            QMouseEvent mouvement(QEvent::MouseMove, QPointF(2, 2), e->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                                  Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(e, &mouvement);
        } else {
            QEnterEvent entree(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(w, &entree);
        }
        QCOMPARE(e->Help()->text(), attendu.isNull() ? QStringLiteral("avant") : attendu);
    }

    // "Enregistrer+Envoyer": the compose window prepared with the appointment written out.
    void enregistrerEtEnvoyer()
    {
        m_banc->MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=CD\tClaire Dumas\t-1\t")});
        UtilisateursCharge();
        F_Main *f = Fenetre();
        Clique(Controle<QLabel>(f, QStringLiteral("aJ"), CelluleDuJour(29)));
        F_Agenda *e = Ajoute(f);
        Tape(e->tClé(), QStringLiteral("Réunion"));
        Tape(e->tHeure(), QStringLiteral("9h05"));
        e->tTexte()->setPlainText(QStringLiteral("Salle B\nApporter les chiffres"));
        Clique(e->bOk(1));
        QVERIFY(!AgendaEditeurOuvert());
        QCOMPARE(TableAgenda.size(), 2);
        QCOMPARE(RendezVousEnvoi, qint16(1));

        F_Envoyer *m = EnvoyerOuvert();
        QVERIFY(m && m->isVisible());
        // From the editor the subject is the bare keyword; from the main window's "Envoyer" it is
        // "Agenda" and the date, as envoyer checks.
        QCOMPARE(Controle<QLineEdit>(m, QStringLiteral("tObjet"))->text(), QStringLiteral("Réunion"));
        const QString titre = QStringLiteral("A agender svp : Lundi 29 décembre 1997 à 9:05");
        QCOMPARE(Controle<BoiteRiche>(m, QStringLiteral("tTexte"))->Text(),
                 titre + QStringLiteral("\r\n\r\nRéunion\r\nSalle B\r\nApporter les chiffres\r\n\r\n") + kLogon);
        QTextDocument *d = Controle<BoiteRiche>(m, QStringLiteral("tTexte"))->document();
        const QTextCharFormat entete = FormatEn(d, 3);
        QVERIFY(entete.fontUnderline() && entete.fontWeight() == QFont::Bold);
        QVERIFY(FormatEn(d, int(titre.size()) - 1).fontUnderline());
        // Positions count in the document, where a line break is one character and not the two of
        // "\r\n": the title, then two breaks, then the keyword.
        const int cle = int(titre.size()) + 2;
        const QTextCharFormat motCle = FormatEn(d, cle + 1);
        QVERIFY(motCle.fontUnderline() && motCle.fontWeight() != QFont::Bold);
        // "Réunion" has 7 letters and one break follows, so the detail starts at cle + 8, and cle
        // + 10 is the first "l" of "Salle B".
        const QTextCharFormat detail = FormatEn(d, cle + 10);
        QVERIFY(!detail.fontUnderline() && detail.fontWeight() != QFont::Bold);
        QCOMPARE(d->lastBlock().text(), kLogon);
        QVERIFY(d->lastBlock().blockFormat().alignment() & Qt::AlignRight);
        QVERIFY(!(d->firstBlock().blockFormat().alignment() & Qt::AlignRight));
    }

    // "Envoyer" of the main window: the stored appointment, the subject "Agenda d.m.yy h:mm".
    void envoyer_data()
    {
        QTest::addColumn<QTime>("heure");
        QTest::addColumn<QString>("objet");
        QTest::addColumn<QString>("titre");
        QTest::newRow("à une heure") << QTime(9, 5) << "Agenda 24.12.97 9:05" << "A agender svp : Mercredi 24 décembre 1997 à 9:05";
        // 0:00 means no time given, so the hour is left out of both the subject and the title.
        QTest::newRow("toute la journée") << QTime(0, 0) << "Agenda 24.12.97" << "A agender svp : Mercredi 24 décembre 1997";
    }
    void envoyer()
    {
        QFETCH(QTime, heure);
        QFETCH(QString, objet);
        QFETCH(QString, titre);
        Session.NomUtilisateur = QStringLiteral("Alice Martin");
        TableAgenda = {RendezVous(), Rdv(QDate(1997, 12, 1), QTime(8, 0), "J", "Café"),
                       Rdv(kAujourdhui, heure, "-", "Réveillon", -1, "Chez Jean")};
        F_Main *f = Fenetre();
        // Looked up by its table index, because an appointment at 0:00 is listed ahead of the
        // timed ones and the line therefore differs between the two rows.
        const int ligne = ListeNombres(Controle<QListWidget>(f, QStringLiteral("lAgenda"))).indexOf(2);
        LigneClique(Controle<QListWidget>(f, QStringLiteral("lAgenda")), ligne);
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 2));
        QCOMPARE(RendezVousEnvoi, qint16(2));
        F_Envoyer *m = EnvoyerOuvert();
        QVERIFY(m);
        QCOMPARE(Controle<QLineEdit>(m, QStringLiteral("tObjet"))->text(), objet);
        QCOMPARE(Controle<BoiteRiche>(m, QStringLiteral("tTexte"))->Text(),
                 titre + QStringLiteral("\r\n\r\nRéveillon\r\nChez Jean\r\n\r\nAlice Martin"));
        // Renoncer: nothing is sent and the appointment stays as it was.
        Clique(Controle<QPushButton>(m, QStringLiteral("bRenoncer")));
        QCOMPARE(RendezVousEnvoi, qint16(-1));
        // No "Envoyé à" note is added, as it is after a real sending in envoyeEtAgende.
        QCOMPARE(TableAgenda.at(2).Detail, QStringLiteral("Chez Jean"));
    }

    // "Enregistrer" while the compose window sends another appointment leaves that one to it.
    void enregistrerPendantUnEnvoi()
    {
        TableAgenda = {RendezVous(), Rdv(kAujourdhui, QTime(9, 5), "-", "Réveillon")};
        F_Main *f = Fenetre();
        LigneClique(Controle<QListWidget>(f, QStringLiteral("lAgenda")), 0);
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 2));
        QCOMPARE(RendezVousEnvoi, qint16(1));
        F_Agenda *e = Ajoute(f);
        Tape(e->tClé(), QStringLiteral("Autre"));
        Clique(e->bOk(0));
        // Still the first appointment: the save must not reset the mark while the compose window
        // is open, or that window would lose track of what it is sending.
        QCOMPARE(RendezVousEnvoi, qint16(1));
        Clique(Controle<QPushButton>(EnvoyerOuvert(), QStringLiteral("bRenoncer")));
        e = Ajoute(f);
        Tape(e->tClé(), QStringLiteral("Encore"));
        Clique(e->bOk(0));
        // With the compose window closed, saving leaves the mark at -1.
        QCOMPARE(RendezVousEnvoi, qint16(-1));
    }

    // "Enregistrer+Envoyer" to a user who reads rich text: a "Z" message whose appointment the
    // recipient takes into his agenda with "AGENDER".
    void envoyeEtAgende()
    {
        m_banc->MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=CD\tClaire Dumas\t-1\t")});
        UtilisateursCharge();
        // Set here because this test really sends; enregistrerEtEnvoyer stops at the prepared
        // compose window.
        EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
        F_Main *f = Fenetre();
        Clique(Controle<QLabel>(f, QStringLiteral("aJ"), CelluleDuJour(29)));
        F_Agenda *e = Ajoute(f);
        Tape(e->tClé(), QStringLiteral("Réunion"));
        Tape(e->tHeure(), QStringLiteral("9h05"));
        Clique(e->oRépet(2));
        e->tTexte()->setPlainText(QStringLiteral("Salle B"));
        Clique(e->bOk(1));
        F_Envoyer *m = EnvoyerOuvert();
        QVERIFY(m);
        QListWidget *dest = Controle<QListWidget>(m, QStringLiteral("lDest"));
        // Finds the recipient by the initials that begin each line, so the order of the users in
        // the list does not matter. The space after "CD" keeps longer initials from matching.
        for (int i = 0; i < dest->count(); ++i)
            if (dest->item(i)->text().startsWith(QStringLiteral("CD ")))
                LigneClique(dest, i);
        QVERIFY(Controle<QPushButton>(m, QStringLiteral("bEnvoi"))->isEnabled());
        Clique(Controle<QPushButton>(m, QStringLiteral("bEnvoi")));
        QVERIFY(!EnvoyerOuvert());
        const QString boite = m_banc->messagerie() + QStringLiteral("CD/");
        QVERIFY(QFile::exists(boite + QStringLiteral("ZAL.000")));
        // Sending adds a note to the sender's stored copy, after a blank line, with the initials
        // of the recipient.
        QCOMPARE(TableAgenda.at(1).Detail, QStringLiteral("Salle B\r\n\r\nEnvoyé à CD"));
        // The day list shows the note at once.
        QCOMPARE(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Text(), QStringLiteral("Salle B\r\n\r\nEnvoyé à CD"));
        // Alice's window must be gone before the shared state is reset and filled again for
        // Claire, as it was built on that state.
        FMainDecharge();

        // On Claire's machine: her inbox, her agenda.
        EtatReinitialise();
        // The reset clears the session, so everything Claire's side needs is given again: her name
        // and initials, and the same folders as Alice, so that the message just written is found.
        Session.NomUtilisateur = QStringLiteral("claire");
        Session.Initiales = QStringLiteral("CD");
        Session.DossierProgramme = m_banc->programme();
        Session.DossierMessagerie = m_banc->messagerie();
        Session.DelaiVeille = 10;
        EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
        EtatMessagerie.DossierUtilise = m_banc->messagerie();
        UtilisateursCharge();
        f = Fenetre();
        MessagesCharge();
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lMessage"))->count(), 1);
        // Choosing the message comes first, as the caption of the third button depends on it:
        // "AGENDER" for one that carries an appointment.
        Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bMessage"), 2)->text(), QStringLiteral("AGENDER"));
        Clique(Controle<QPushButton>(f, QStringLiteral("bMessage"), 2));
        QCOMPARE(TableAgenda.size(), 2);
        const RendezVous &r = TableAgenda.at(1);
        QCOMPARE(r.DateHeure, QDateTime(QDate(1997, 12, 29), QTime(9, 5)));
        QCOMPARE(r.MotCle, QStringLiteral("Réunion"));
        QCOMPARE(r.Repetition, QStringLiteral("S"));
        // Only the beginning is compared, so text after the description in the received detail is
        // allowed.
        QVERIFY(r.Detail.startsWith(QStringLiteral("Salle B")));
        // The agenda file is named after the user, "claire.agd". The delay arrives as 0 although
        // Alice set no alarm and would have -1 in her own agenda.
        QVERIFY(Plateforme::DecodeFichier(Banc::Lit(m_banc->programme() + QStringLiteral("claire.agd")))
                    .contains(QStringLiteral("29.12.1997 09:05\t0\tS\tRéunion")));
        // Once its appointment has been taken, the message leaves the list.
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lMessage"))->count(), 0);
    }
};

// QTEST_MAIN creates the QApplication the windows need and runs the private slots as tests, each
// with the rows of the slot of the same name ending in _data. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestFAgenda)
#include "tst_fagenda.moc"
