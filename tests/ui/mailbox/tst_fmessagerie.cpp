// The mailbox dialog driven as a user drives it: browsing, joining, creating, giving up.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Messagerie.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "Fiches.h"
#include "Outils.h"
#include "ui/mailbox/F_Messagerie.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>
#include <unistd.h>

using namespace Noyau;
using namespace Fenetres;
using Plateforme::Icone;
using Plateforme::Reponse;

namespace {
// Joined straight onto b.messagerie(), which already ends with a slash; a folder held without one,
// such as partage below, needs the slash added first.
const QString kAnnuaire = QStringLiteral("Utilisateurs.dat");

// Looks for a child by object name at any depth and gives null when the name or the type does not
// match. The name goes through UTF-8 because some, such as "bCréer", are not plain ASCII. Asking
// for QWidget matches a control of whatever class.
template <class T> T *Ctl(QWidget *f, const char *nom) { return f->findChild<T *>(QString::fromUtf8(nom)); }

// Paths come with or without a final slash depending on their source; both sides of a comparison
// go through here so that "/tmp/x/" and "/tmp/x" are equal. A root such as "/" keeps its slash.
QString Propre(const QString &p) { return QDir::cleanPath(p); }

// What the program writes for a folder.
// The directory's title names its folder as the system writes it.
QByteArray Ecrit(const QString &dossier, const QStringList &lignes)
{
    // Serves for the content expected once the dialog has written the file. Directories put in
    // place beforehand call AnnuaireOctets directly, without the version title.
    return AnnuaireOctets(QDir::toNativeSeparators(dossier), lignes, TitreVersion());
}

// Finds a line by the full path in its UserRole data, not by its text, since a sub-folder's line
// shows the bare name only. Null means the folder is not on show at the moment.
QListWidgetItem *Ligne(QListWidget *l, const QString &chemin)
{
    for (int i = 0; i < l->count(); ++i)
        if (Propre(l->item(i)->data(Qt::UserRole).toString()) == Propre(chemin))
            return l->item(i);
    return nullptr;
}

// Scrolling comes first: visualItemRect is in viewport coordinates, so the centre of a line out of
// view would lie outside the viewport and a click there would reach nothing.
QPoint Centre(QListWidget *l, QListWidgetItem *item)
{
    l->scrollToItem(item);
    return l->visualItemRect(item).center();
}

// The click goes to the viewport, which is what receives the mouse in an item view. It can change
// the lines of the list, so the item found here must not be used afterwards; callers look the next
// one up by path.
bool Clique(QListWidget *l, const QString &chemin)
{
    QListWidgetItem *item = Ligne(l, chemin);
    if (!item)
        return false;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, Centre(l, item));
    return true;
}

// The way a user goes to a folder: its drive, then one click per folder down from the drive's root.
bool Va(F_Messagerie &f, const QString &dossier)
{
    auto *d = Ctl<QComboBox>(&f, "dMessagerie");
    auto *l = Ctl<QListWidget>(&f, "rMessagerie");
    const QString cible = Propre(dossier);
    // The root of the volume that holds the target, not necessarily "/": where /tmp is a mount of
    // its own, the walk starts at /tmp. It has to match an entry's data in the drive list, or Va
    // gives up.
    const QString racine = Propre(QStorageInfo(cible).rootPath());
    const int i = d->findData(racine);
    if (i < 0)
        return false;
    // Choosing the drive that is already current signals no change, and the list may then still
    // stand deep in another folder. The click on the root's line just after brings the walk back
    // to a known start in both cases.
    d->setCurrentIndex(i);
    if (!Clique(l, racine))
        return false;
    QString chemin = racine;
    // With root "/" and target "/tmp/essai", mid(1) leaves "tmp/essai" and the clicks go to /tmp,
    // then /tmp/essai. With root "/tmp", mid(4) leaves "/essai", whose leading slash gives an
    // empty part that SkipEmptyParts drops.
    for (const QString &partie : cible.mid(racine.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A slash is added only where there is none: "/" gives "/tmp", not "//tmp", and "/tmp"
        // gives "/tmp/essai".
        chemin = (chemin.endsWith(QLatin1Char('/')) ? chemin : chemin + QLatin1Char('/')) + partie;
        if (!Clique(l, chemin))
            return false;
    }
    // Clicks that found their lines are not enough; the dialog itself must say it stands in the
    // target folder.
    return Propre(f.Dossier()) == cible;
}

// Replaces the content by key strokes, so the field's length limit and its read-only state apply
// as they do for a user, and the dialog reacts after each letter. With setText the limit would
// still cut, but a read-only field would change and textEdited would not be emitted.
void Tape(QLineEdit *t, const QString &texte)
{
    t->selectAll();
    // No letter will replace the selection here, so a Backspace has to remove it. On a field that
    // is already empty it changes nothing.
    if (texte.isEmpty())
        QTest::keyClick(t, Qt::Key_Backspace);
    for (QChar c : texte) {
        // The keyClick overload used here takes a single char and suits ASCII only. A letter such
        // as "é" is sent as a hand-made press and release whose text carries it.
        if (c.unicode() < 128) {
            QTest::keyClick(t, char(c.unicode()));
            continue;
        }
        // What a keyboard with that letter sends.
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent relache(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(t, &appui);
        QApplication::sendEvent(t, &relache);
    }
}

// Reads the folder as stored in the settings, as opposed to Session.DossierMessagerie, which lives
// in memory. The tests compare both, because a choice has to reach the two of them and a refusal
// neither. It is empty as long as nothing has been stored.
QString Repertoire() { return Noyau::ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft"), true); }

// %1 takes the system user name of the holder, the second field of the directory line, not the
// initials: for "U=BO\tbob\t..." the message names "bob".
const QString kPrises = QStringLiteral("Les initiales indiquées sont déjà prises par \"%1\" !");

// Pixels of a widget, as drawn, that are plainly red (and the dark ones of any colour, the text).
int Rouges(QWidget *w)
{
    // Draws the widget into an image of its own, so windows lying over the dialog do not matter.
    const QImage image = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Green and blue must be low as well as red high: white (255, 255, 255) and a grey of
            // 160 pass the test on red but fail the other two, so only red ink counts.
            n += c.red() > 128 && c.green() < 64 && c.blue() < 64 ? 1 : 0;
        }
    return n;
}
// Counts by value(), the largest of the three channels: a grey of 160 counts, white does not, and
// neither does a bright red of (255, 0, 0). It therefore sees greyed text but not the label's
// vivid red.
int Sombres(QWidget *w)
{
    const QImage image = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).value() < 200 ? 1 : 0;
    return n;
}
}

// A macro and not a function, because f must live in the test's own scope and a failing QVERIFY
// must return from the test itself. What the dialog is to start from, Session and the files, has
// to be in place before it. Written after Banc b, it makes f go away before the bench does.
#define OUVRE(f)                                                                                                       \
    F_Messagerie f;                                                                                                    \
    QVERIFY(f.Charge());                                                                                               \
    f.show();                                                                                                          \
    QVERIFY(QTest::qWaitForWindowExposed(&f))

// Each test builds its own Banc, writes directories, opens the dialog, acts by mouse and keys,
// then compares the message boxes seen, the bytes on disk, the stored setting and the engine's
// globals (Session, TableUtilisateurs). A directory line reads initials, user name, a number and
// address, with "A=" for the administrator and "U=" for the others; the user at the keyboard is
// alice. Qt Test runs the slots in the order declared here, and a slot ending in _data supplies
// the rows of the test it is named after.
class TstFMessagerie : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // First: a dialog shown before may leave the style sheet's colours cached.
    void etiquetteGriseeAvecLeCadre();
    void demarreCommeDessine();
    void ouvreSurSaMessagerie_data();
    void ouvreSurSaMessagerie();
    void sansMessagerie_data();
    void sansMessagerie();
    void initialesPrises_data();
    void initialesPrises();
    void creeUneMessagerie();
    void creationRefusee_data();
    void creationRefusee();
    void creationImpossible_data();
    void creationImpossible();
    void rejointUneMessagerie_data();
    void rejointUneMessagerie();
    void autreAbonneEntreTemps_data();
    void autreAbonneEntreTemps();
    void changeSonAdresse_data();
    void changeSonAdresse();
    void autreMessagerieInitialesAQuelquUn();
    void administrateurChangeSesInitiales();
    void renoncer_data();
    void renoncer();
    void dossierIndisponible_data();
    void dossierIndisponible();
    void chercherNeFaitRien();
    void lieux();
    void initialesDangereuses_data();
    void initialesDangereuses();
    void saisieToujoursLisible();
    void adresseSurUneSeuleLigne();
    void parcourir();
    void positionRetenue();
    void entrerSelectionneTout();
    void dialogueModal();
};

// The first start, with an empty session: checks the fixed look of the dialog, then the state it
// takes when no mailbox has been chosen yet.
void TstFMessagerie::demarreCommeDessine()
{
    Banc b;
    OUVRE(f);
    QCOMPARE(f.objectName(), QStringLiteral("F_Messagerie"));
    QCOMPARE(f.windowTitle(), TitreVersion() + QStringLiteral(" Choix d'une messagerie"));
    QCOMPARE(f.size(), QSize(447, 322));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QVERIFY(f.windowFlags().testFlag(Qt::Tool));
    QVERIFY(!f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!f.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    auto *c = Ctl<QCheckBox>(&f, "cMessagerie");
    auto *cadre = Ctl<QGroupBox>(&f, "fMessagerie");
    QVERIFY(c && cadre);
    QVERIFY(c->isChecked());
    QCOMPARE(c->text(), QStringLiteral("Utiliser une messagerie"));
    QVERIFY(cadre->title().isEmpty());
    // These controls must be descendants of the frame, because they are greyed through it:
    // disabling a parent disables its children. sansMessagerie relies on that.
    for (const char *nom : {"Z_0", "Z_1", "Z_2", "Z_3", "dMessagerie", "rMessagerie", "eMessagerie", "bCréer",
                            "bChercher", "T_0", "T_1"}) {
        auto *w = Ctl<QWidget>(&f, nom);
        QVERIFY2(w && cadre->isAncestorOf(w), nom);
    }
    QVERIFY(!cadre->isAncestorOf(Ctl<QLabel>(&f, "Z_4")));
    QCOMPARE(Ctl<QLabel>(&f, "Z_2")->text(), QStringLiteral("Vos initiales"));
    QCOMPARE(Ctl<QLabel>(&f, "Z_3")->text(), QStringLiteral("Votre E-Mail Internet"));
    QCOMPARE(Ctl<QLabel>(&f, "Z_4")->text(),
             QStringLiteral("Vous pourrez toujours revenir à ce dialogue en choisissant l'option \"Messagerie\" du menu "
                            "\"Fichier\" depuis l'écran principal de Korvani."));
    // Five characters at most: "Reçus" and "nul.a" in the rows of initialesDangereuses just fit.
    QCOMPARE(Ctl<QLineEdit>(&f, "T_0")->maxLength(), 5);
    QVERIFY(Ctl<QListWidget>(&f, "rMessagerie")->property("listeDossiers").toBool());
    auto *e = Ctl<QLabel>(&f, "eMessagerie");
    QVERIFY(e->font().bold());
    // Masked because alignment() holds the vertical flag too, and a plain comparison would fail on
    // it.
    QCOMPARE(e->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    auto *ok = Ctl<QPushButton>(&f, "bOk");
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    QCOMPARE(Ctl<QPushButton>(&f, "bAnn")->text(), QStringLiteral("Renoncer"));

    // The first start shows the root of the program's drive, which holds no mailbox.
    const QString racine = Propre(QStorageInfo(b.programme()).rootPath());
    QCOMPARE(Ctl<QComboBox>(&f, "dMessagerie")->currentData().toString(), racine);
    QCOMPARE(Propre(f.Dossier()), racine);
    QCOMPARE(e->text(), QStringLiteral("Il n'a PAS de messagerie dans ce dossier !"));
    QVERIFY(!Ctl<QPushButton>(&f, "bCréer")->isHidden());
    QVERIFY(!Ctl<QPushButton>(&f, "bChercher")->isHidden());
    QVERIFY(!ok->isEnabled());
    QCOMPARE(f.Tag(), QString());
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::ouvreSurSaMessagerie_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("parcourir");
    QTest::addColumn<QString>("adresseTapee");
    QTest::addColumn<QString>("adresse");
    QTest::newRow("sa messagerie") << "alice" << false << "" << "alice@exemple.fr";
    QTest::newRow("nom sans égard à la casse") << "ALICE" << false << "" << "alice@exemple.fr";
    QTest::newRow("trouvée en parcourant") << "alice" << true << "" << "alice@exemple.fr";
    QTest::newRow("adresse tapée gardée") << "alice" << true << "neuve@exemple.fr" << "neuve@exemple.fr";
}

void TstFMessagerie::ouvreSurSaMessagerie()
{
    QFETCH(QString, nom);
    QFETCH(bool, parcourir);
    QFETCH(QString, adresseTapee);
    QFETCH(QString, adresse);
    Banc b;
    // Bob stands first so that taking the first line instead of alice's own would show. Her
    // initials are in mixed case, "Al", and must come back exactly so.
    b.MessagerieCree({QStringLiteral("U=BO\tbob\t-1\tbob@exemple.fr"), QStringLiteral("U=Al\t") + nom +
                                                                           QStringLiteral("\t-1\talice@exemple.fr")});
    if (parcourir)
        Session.DossierMessagerie.clear(); // the first start: the user finds the folder himself
    OUVRE(f);
    auto *t0 = Ctl<QLineEdit>(&f, "T_0");
    auto *t1 = Ctl<QLineEdit>(&f, "T_1");
    if (parcourir) {
        // Done before entering the folder, since it is on entering that the directory's address
        // would fill the field.
        Tape(t1, adresseTapee);
        QVERIFY(Va(f, b.messagerie()));
    }
    QCOMPARE(Ctl<QLabel>(&f, "eMessagerie")->text(), QStringLiteral("Il y a une messagerie dans ce dossier."));
    QCOMPARE(t0->text(), QStringLiteral("Al"));
    QVERIFY(t0->isReadOnly());
    // Someone already registered cannot retype the initials: the field is read-only and the key
    // must leave "Al" alone.
    QTest::keyClicks(t0, QStringLiteral("X"));
    QCOMPARE(t0->text(), QStringLiteral("Al"));
    QCOMPARE(t1->text(), adresse);
    // isHidden tells whether the button itself was hidden, whatever the state of its window. Once
    // a mailbox is there, creating one is no longer offered.
    QVERIFY(Ctl<QPushButton>(&f, "bCréer")->isHidden());
    QVERIFY(Ctl<QPushButton>(&f, "bChercher")->isHidden());
    QVERIFY(Ctl<QPushButton>(&f, "bOk")->isEnabled());
    // Browsing loads the folder's directory.
    QCOMPARE(TableUtilisateurs.size(), 3);
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::sansMessagerie_data()
{
    QTest::addColumn<bool>("dejaSans");
    QTest::newRow("case décochée par l'utilisateur") << false;
    QTest::newRow("déjà sans messagerie") << true;
}

// Both ways end with "-" as the folder. That mark means the user wants no mailbox, whereas an
// empty folder means nothing has been chosen yet.
void TstFMessagerie::sansMessagerie()
{
    QFETCH(bool, dejaSans);
    Banc b;
    b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\ta@exemple.fr")});
    // Kept to show that giving up the mailbox does not strike alice from its directory; she would
    // still find her line there later.
    const QByteArray avant = Banc::Lit(b.messagerie() + kAnnuaire);
    // Fills the table first, so that finding it emptied at the end proves something.
    UtilisateursCharge();
    if (dejaSans)
        Session.DossierMessagerie = QStringLiteral("-");
    OUVRE(f);
    auto *c = Ctl<QCheckBox>(&f, "cMessagerie");
    auto *ok = Ctl<QPushButton>(&f, "bOk");
    if (!dejaSans) {
        // A folder without a mailbox: "Ok" cannot join it...
        QVERIFY(Va(f, b.racine()));
        QVERIFY(!ok->isEnabled());
        // The space bar toggles a check box only when it has the focus.
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Space);
    }
    // ...but giving the mailbox up is always possible.
    QVERIFY(!c->isChecked());
    QVERIFY(ok->isEnabled());
    // isEnabled also takes the parents into account, so a greyed frame makes each control inside
    // it report false.
    for (const char *nom : {"fMessagerie", "T_0", "T_1", "dMessagerie", "rMessagerie", "bCréer", "eMessagerie"})
        QVERIFY2(!Ctl<QWidget>(&f, nom)->isEnabled(), nom);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(f.Tag(), QStringLiteral("Ok"));
    QVERIFY(f.isHidden());
    QCOMPARE(Session.DossierMessagerie, QStringLiteral("-"));
    QCOMPARE(Repertoire(), QStringLiteral("-"));
    // A table with nobody in it still has one entry, a default one at index 0. The other tests
    // count on this: a directory of two lines gives a size of 3. That first entry carries the
    // administrator's key, and stays empty when no line begins with "A=".
    QCOMPARE(TableUtilisateurs, QVector<Abonne>(1));
    QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire), avant);
    BANC_BOITES_VERIFIE(b);
}

// Bob is written "BO" in the directory. The rows show that case does not tell initials apart, and
// that the clash is found whether the typing or the folder comes first.
void TstFMessagerie::initialesPrises_data()
{
    QTest::addColumn<QString>("initiales");
    QTest::addColumn<bool>("avantDEntrer");
    QTest::newRow("mêmes capitales") << "BO" << false;
    QTest::newRow("petites lettres") << "bo" << false;
    QTest::newRow("casse mêlée") << "Bo" << false;
    QTest::newRow("tapées avant d'entrer dans le dossier") << "bo" << true;
}

void TstFMessagerie::initialesPrises()
{
    QFETCH(QString, initiales);
    QFETCH(bool, avantDEntrer);
    Banc b;
    // Puts the file in place without making it the session's mailbox, unlike MessagerieCree. The
    // dialog thus opens on the drive's root and the test decides when the directory gets read.
    Banc::Ecrit(b.messagerie() + kAnnuaire, AnnuaireOctets(b.messagerie(), {QStringLiteral("U=BO\tbob\t-1\tbob@exemple.fr")}));
    OUVRE(f);
    auto *t0 = Ctl<QLineEdit>(&f, "T_0");
    auto *ok = Ctl<QPushButton>(&f, "bOk");
    // Answers are queued before the action that raises the box.
    b.boites.Repond(Reponse::Ok);
    if (avantDEntrer) {
        Tape(t0, initiales);
        QVERIFY(b.boites.vues.isEmpty()); // no directory looked at yet
        QVERIFY(Va(f, b.messagerie()));
    } else {
        QVERIFY(Va(f, b.messagerie()));
        QVERIFY(ok->isEnabled() == false);
        // Goes letter by letter: "b" alone belongs to nobody, and only the second letter makes the
        // clash. One box in all is expected, not one per key.
        Tape(t0, initiales);
    }
    QCOMPARE(b.boites.vues.size(), 1);
    const BoiteVue v = b.boites.vues.at(0);
    QCOMPARE(v.icone, Icone::Exclamation);
    QCOMPARE(v.titre, QStringLiteral("Attention"));
    QCOMPARE(v.texte, kPrises.arg(QStringLiteral("bob")));
    QCOMPARE(v.boutons, Plateforme::Boutons::Ok);
    QVERIFY(!ok->isEnabled());

    // Free initials enable "Ok" again, and the count of boxes stays at 1: neither the "A" on the
    // way nor the full "AL" warns.
    Tape(t0, QStringLiteral("AL"));
    QVERIFY(ok->isEnabled());
    QCOMPARE(b.boites.vues.size(), 1);
    BANC_BOITES_VERIFIE(b);
}

// Creates a mailbox in an empty folder, then replays a start-up to see that the file written is
// enough to recognise its creator.
void TstFMessagerie::creeUneMessagerie()
{
    Banc b;
    OUVRE(f);
    QVERIFY(Va(f, b.messagerie()));
    auto *creer = Ctl<QPushButton>(&f, "bCréer");
    QVERIFY(!creer->isHidden());
    QVERIFY(!Ctl<QPushButton>(&f, "bOk")->isEnabled());
    // The blanks are there to be trimmed: " Al " must be stored as "Al", with its case kept, and
    // the address must lose its final blank.
    Tape(Ctl<QLineEdit>(&f, "T_0"), QStringLiteral(" Al "));
    Tape(Ctl<QLineEdit>(&f, "T_1"), QStringLiteral("al@exemple.fr "));
    // One answer for each box to come: yes to the confirmation, then Ok to the notice that the
    // mailbox exists.
    b.boites.Repond(Reponse::Oui);
    b.boites.Repond(Reponse::Ok);
    QTest::mouseClick(creer, Qt::LeftButton);

    // The messages name the folder without its final separator, whereas Session and the stored
    // setting keep it, as checked further down.
    const QString dossier = QDir::toNativeSeparators(b.messagerie().chopped(1));
    QCOMPARE(b.boites.vues.size(), 2);
    QCOMPARE(b.boites.vues[0].icone, Icone::Question);
    QCOMPARE(b.boites.vues[0].boutons, Plateforme::Boutons::OuiNon);
    QCOMPARE(b.boites.vues[0].titre, QStringLiteral("Création de messagerie"));
    QCOMPARE(b.boites.vues[0].texte,
             QStringLiteral("Vous êtes sur le point de créer une messagerie dans le dossier \"") + dossier +
                 QStringLiteral("\".\r\n\r\n- Est-ce bien ce que vous voulez faire ?\r\n- Êtes-vous sûrs qu'il n'existe pas "
                                "déjà une messagerie existante ailleurs ?\r\n- Vous êtes-vous assurés que ce dossier \"") +
                 dossier +
                 QStringLiteral("\" sera accessible en lecture et écriture aux futurs \"abonnés\" de la nouvelle messagerie "
                                "?\r\n\r\nSi vous pouvez répondre oui à toutes ces questions, veuillez svp confirmer la "
                                "création de la nouvelle messagerie."));
    QCOMPARE(b.boites.vues[1].icone, Icone::Information);
    QCOMPARE(b.boites.vues[1].titre, QStringLiteral("Messagerie créée."));
    QCOMPARE(b.boites.vues[1].texte,
             QStringLiteral("Une messagerie dont vous êtes l'administrateur a été créée dans le dossier \"") + dossier +
                 QStringLiteral("\".\r\n\r\n") +
                 MotsDuSysteme(QStringLiteral("Ceci est mémorisé dans la base de registres votre ordinateur."),
                               QStringLiteral("Ceci est mémorisé dans les réglages de votre ordinateur.")) +
                 QStringLiteral("\r\n\r\nIl vous "
                                "incombe d'indiquer le nom de ce dossier aux éventuels futurs \"abonnés\" qui l'utiliseront "
                                "depuis d'autres ordinateurs du réseau."));

    // The creator gets an "A=" line, being the administrator. The user name comes from the system;
    // nobody typed it.
    QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire),
             Ecrit(b.messagerie(), {QStringLiteral("A=Al\talice\t-1\tal@exemple.fr")}));
    QCOMPARE(Session.DossierMessagerie, QDir::toNativeSeparators(b.messagerie()));
    QCOMPARE(Repertoire(), QDir::toNativeSeparators(b.messagerie()));
    QCOMPARE(Session.Initiales, QStringLiteral("Al"));
    QCOMPARE(Session.Email, QStringLiteral("al@exemple.fr"));
    // Creating closes the dialog but leaves the tag empty, unlike joining, which sets "Ok". A
    // caller cannot tell from the tag alone that a mailbox was created.
    QCOMPARE(f.Tag(), QString());
    QVERIFY(f.isHidden());

    // The next start finds the user in the directory and asks nothing.
    Session.Initiales.clear();
    Session.Email.clear();
    // UtilisateursCharge reads the folder in use, which the dialog's choice has not set by itself
    // here, so the test sets it as a start-up would. The session's initials were cleared just
    // before, so what comes back can only come from the file.
    EtatMessagerie.DossierUtilise = Session.DossierMessagerie;
    UtilisateursCharge();
    QCOMPARE(Session.Initiales, QStringLiteral("Al"));
    // The key is the initials in capitals: "Al" gives "AL". That is what makes "bo" and "BO"
    // clash.
    QCOMPARE(TableUtilisateurs.at(0).Cle, QStringLiteral("AL"));
    BANC_BOITES_VERIFIE(b);
}

// An empty text means the wording is not checked, as in the last row, where the box is the
// confirmation itself, already covered by creeUneMessagerie.
void TstFMessagerie::creationRefusee_data()
{
    QTest::addColumn<QString>("initiales");
    QTest::addColumn<QList<Reponse>>("reponses");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("texte");
    QTest::newRow("sans initiales") << "" << QList<Reponse>{Reponse::Ok} << "Attention"
                                    << "Vous devez indiquer vos initiales (et éventuellement votre adresse E-Mail sur "
                                       "Internet) avant de pouvoir créer une messagerie !";
    QTest::newRow("blancs seulement") << "   " << QList<Reponse>{Reponse::Ok} << "Attention"
                                      << "Vous devez indiquer vos initiales (et éventuellement votre adresse E-Mail sur "
                                         "Internet) avant de pouvoir créer une messagerie !";
    // Initials holding a slash would lead a path built from them out of the mailbox folder, so
    // they are refused before the confirmation is asked.
    QTest::newRow("initiales hors du dossier") << "../x" << QList<Reponse>{Reponse::Ok} << "Attention"
                                               << "Vos initiales ne peuvent contenir aucun des signes \\ / : * ? \" < > | !";
    QTest::newRow("réponse non") << "AL" << QList<Reponse>{Reponse::Non} << "Création de messagerie" << QString();
}

void TstFMessagerie::creationRefusee()
{
    QFETCH(QString, initiales);
    QFETCH(QList<Reponse>, reponses);
    QFETCH(QString, titre);
    QFETCH(QString, texte);
    Banc b;
    OUVRE(f);
    QVERIFY(Va(f, b.messagerie()));
    Tape(Ctl<QLineEdit>(&f, "T_0"), initiales);
    for (Reponse r : reponses)
        b.boites.Repond(r);
    QTest::mouseClick(Ctl<QPushButton>(&f, "bCréer"), Qt::LeftButton);
    // One box only: a refusal over the initials stops before the confirmation, and a "no" is
    // followed by nothing more.
    QCOMPARE(b.boites.vues.size(), 1);
    QCOMPARE(b.boites.vues[0].titre, titre);
    if (!texte.isEmpty()) {
        QCOMPARE(b.boites.vues[0].icone, Icone::Exclamation);
        QCOMPARE(b.boites.vues[0].texte, texte);
    }
    // Nothing may be left behind by a refusal: no file, no folder in the session or the settings,
    // no initials, and the dialog stays open for another try.
    QVERIFY(!QFile::exists(b.messagerie() + kAnnuaire));
    QVERIFY(f.isVisible());
    QCOMPARE(Session.DossierMessagerie, QString());
    QCOMPARE(Repertoire(), QString());
    QCOMPARE(Session.Initiales, QString());
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::creationImpossible_data()
{
    QTest::addColumn<bool>("lectureSeule");
    QTest::newRow("dossier disparu") << false;
    QTest::newRow("dossier en lecture seule") << true;
}

void TstFMessagerie::creationImpossible()
{
    QFETCH(bool, lectureSeule);
    // root writes into a read-only folder.
    if (lectureSeule && !CommeUtilisateur())
        return;
    Banc b;
    // A folder apart, so that removing it or changing its rights leaves the rest of the bench
    // alone.
    const QString partage = b.racine() + QStringLiteral("/partage");
    QVERIFY(QDir().mkpath(partage));
    OUVRE(f);
    QVERIFY(Va(f, partage));
    Tape(Ctl<QLineEdit>(&f, "T_0"), QStringLiteral("AL"));
    // The folder is spoilt only now, after Va, because the dialog must already stand in it: the
    // failure then comes from the writing and not from the browsing. Read and execute without
    // write still lets it be looked into.
    if (lectureSeule)
        QVERIFY(QFile::setPermissions(partage, QFile::ReadOwner | QFile::ExeOwner));
    else
        QVERIFY(QDir(partage).removeRecursively()); // the share went away while the dialog stood open
    b.boites.Repond(Reponse::Oui);
    b.boites.Repond(Reponse::Ok);
    QTest::mouseClick(Ctl<QPushButton>(&f, "bCréer"), Qt::LeftButton);
    // The rights come back before the first check, since a failing check returns at once and would
    // leave a folder that cannot be cleaned up.
    if (lectureSeule)
        QFile::setPermissions(partage, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(b.boites.vues.size(), 2);
    const BoiteVue v = b.boites.vues[1];
    QCOMPARE(v.icone, Icone::Exclamation);
    QCOMPARE(v.titre, QStringLiteral("Erreur de création de fichier"));
    // The reason between the parentheses depends on the system, so only the fixed beginning and
    // the final ")" are compared. The size must exceed the beginning by more than that one
    // character, which means some reason was given.
    const QString debut = QStringLiteral("Je ne peux pas créer de messagerie dans le dossier \"") + QDir::toNativeSeparators(partage) +
                          QStringLiteral("\" !\r\n\r\n(");
    QVERIFY2(v.texte.startsWith(debut) && v.texte.endsWith(QLatin1Char(')')) && v.texte.size() > debut.size() + 1,
             qPrintable(v.texte));
    QVERIFY(!QFile::exists(partage + QLatin1Char('/') + kAnnuaire));
    QVERIFY(f.isVisible());
    QCOMPARE(f.Tag(), QString());
    QCOMPARE(Session.DossierMessagerie, QString());
    QCOMPARE(Session.Initiales, QString());
    QCOMPARE(Repertoire(), QString());
    // Still the table of nobody: a failed creation must not leave its would-be administrator
    // registered in memory.
    QCOMPARE(TableUtilisateurs, QVector<Abonne>(1));
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::rejointUneMessagerie_data()
{
    QTest::addColumn<QString>("anciennes");
    QTest::newRow("nouvel abonné") << "";
    // The same initials in another mailbox are no registration in this one.
    QTest::newRow("initiales gardées d'une autre messagerie") << "al";
}

void TstFMessagerie::rejointUneMessagerie()
{
    QFETCH(QString, anciennes);
    Banc b;
    Banc::Ecrit(b.messagerie() + kAnnuaire, AnnuaireOctets(b.messagerie(), {QStringLiteral("A=BO\tbob\t0\tbob@exemple.fr")}));
    // In the second row the session already knows "al" from elsewhere. "Ok" must look for alice in
    // this directory, fail to find her and write her line, not take the known initials as proof of
    // a registration.
    Session.Initiales = anciennes;
    Session.Email = anciennes.isEmpty() ? QString() : QStringLiteral("al@exemple.fr");
    OUVRE(f);
    QVERIFY(Va(f, b.messagerie()));
    Tape(Ctl<QLineEdit>(&f, "T_0"), QStringLiteral("al"));
    Tape(Ctl<QLineEdit>(&f, "T_1"), QStringLiteral("al@exemple.fr"));
    QTest::mouseClick(Ctl<QPushButton>(&f, "bOk"), Qt::LeftButton);

    QCOMPARE(f.Tag(), QStringLiteral("Ok"));
    QVERIFY(f.isHidden());
    // The file is rewritten sorted by initials, whatever their case and whatever the letter before
    // "=": "al" comes before "BO". Bob's line keeps its administrator mark and its number.
    QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire),
             Ecrit(b.messagerie(), {QStringLiteral("U=al\talice\t-1\tal@exemple.fr"), QStringLiteral("A=BO\tbob\t0\tbob@exemple.fr")}));
    QCOMPARE(Session.DossierMessagerie, QDir::toNativeSeparators(b.messagerie()));
    QCOMPARE(Repertoire(), QDir::toNativeSeparators(b.messagerie()));
    QCOMPARE(Session.Initiales, QStringLiteral("al"));
    QCOMPARE(Session.Email, QStringLiteral("al@exemple.fr"));

    // The start-up that follows knows him.
    Session.Initiales.clear();
    EtatMessagerie.DossierUtilise = Session.DossierMessagerie;
    UtilisateursCharge();
    QCOMPARE(Session.Initiales, QStringLiteral("al"));
    BANC_BOITES_VERIFIE(b);
}

// Carl is the newcomer in both rows: first with initials of his own, then with the ones alice has
// just typed.
void TstFMessagerie::autreAbonneEntreTemps_data()
{
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("prises");
    QTest::newRow("d'autres initiales") << "U=CD\tcarl\t-1\tcarl@exemple.fr" << false;
    QTest::newRow("les mêmes initiales") << "U=al\tcarl\t-1\tcarl@exemple.fr" << true;
}

// Another copy registers somebody while the dialog stands open.
void TstFMessagerie::autreAbonneEntreTemps()
{
    QFETCH(QString, ligne);
    QFETCH(bool, prises);
    Banc b;
    const QString bob = QStringLiteral("U=BO\tbob\t-1\tbob@exemple.fr");
    Banc::Ecrit(b.messagerie() + kAnnuaire, AnnuaireOctets(b.messagerie(), {bob}));
    OUVRE(f);
    QVERIFY(Va(f, b.messagerie()));
    Tape(Ctl<QLineEdit>(&f, "T_0"), QStringLiteral("AL"));
    auto *ok = Ctl<QPushButton>(&f, "bOk");
    QVERIFY(ok->isEnabled());
    // The directory as the other copy leaves it, written after the dialog has read the earlier
    // one. From here on the dialog's table is out of date.
    const QByteArray sienne = AnnuaireOctets(b.messagerie(), {bob, ligne});
    Banc::Ecrit(b.messagerie() + kAnnuaire, sienne);
    if (prises)
        b.boites.Repond(Reponse::Ok);
    // "Ok" has to read the file again before writing. Going by the table in memory, it would drop
    // carl's line in one row and give the same initials to two people in the other.
    QTest::mouseClick(ok, Qt::LeftButton);
    if (prises) {
        QCOMPARE(b.boites.vues.size(), 1);
        QCOMPARE(b.boites.vues[0].texte, kPrises.arg(QStringLiteral("carl")));
        QVERIFY(!ok->isEnabled());
        QVERIFY(f.isVisible());
        // On a clash the other copy's file must stay as it was, byte for byte.
        QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire), sienne);
        QCOMPARE(Session.DossierMessagerie, QString());
    } else {
        // Alice's line joins those of bob and carl. She typed no address, so her line ends with an
        // empty last field.
        QCOMPARE(f.Tag(), QStringLiteral("Ok"));
        QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire),
                 Ecrit(b.messagerie(), {QStringLiteral("U=AL\talice\t-1\t"), bob, ligne}));
    }
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::changeSonAdresse_data()
{
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<bool>("reecrit");
    QTest::newRow("nouvelle adresse") << "nouvelle@exemple.fr" << true;
    QTest::newRow("rien de changé") << "ancienne@exemple.fr" << false;
}

void TstFMessagerie::changeSonAdresse()
{
    QFETCH(QString, adresse);
    QFETCH(bool, reecrit);
    Banc b;
    const QStringList autres{QStringLiteral("U=BO\tbob\t0\tbob@exemple.fr"), QStringLiteral("U=ZZ\tzoé\t7\t")};
    // The lines are deliberately out of order, BO before AL. A rewrite sorts them, so even a
    // rewrite with the same content would show up in the row that expects no writing.
    b.MessagerieCree({QStringLiteral("A=BO\tbob\t0\tbob@exemple.fr"), QStringLiteral("U=AL\talice\t-1\tancienne@exemple.fr"),
                      QStringLiteral("U=ZZ\tzoé\t7\t")});
    const QByteArray avant = Banc::Lit(b.messagerie() + kAnnuaire);
    UtilisateursCharge(); // as at start-up
    OUVRE(f);
    auto *t1 = Ctl<QLineEdit>(&f, "T_1");
    QCOMPARE(t1->text(), QStringLiteral("ancienne@exemple.fr"));
    Tape(t1, adresse);
    QTest::mouseClick(Ctl<QPushButton>(&f, "bOk"), Qt::LeftButton);
    QCOMPARE(f.Tag(), QStringLiteral("Ok"));
    // A new address must leave the lines of the others intact, including an empty address and the
    // number 7. With nothing changed, the file must not be written at all.
    if (reecrit)
        QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire),
                 Ecrit(b.messagerie(), {QStringLiteral("U=AL\talice\t-1\t") + adresse, QStringLiteral("A=BO\tbob\t0\tbob@exemple.fr"),
                                        QStringLiteral("U=ZZ\tzoé\t7\t")}));
    else
        QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire), avant);
    QCOMPARE(Session.Email, adresse);
    QCOMPARE(Session.Initiales, QStringLiteral("AL"));
    BANC_BOITES_VERIFIE(b);
}

// Alice leaves a mailbox where she is "AB" for one where "AB" is bob: her own initials clash there
// although she has typed nothing.
void TstFMessagerie::autreMessagerieInitialesAQuelquUn()
{
    Banc b;
    b.MessagerieCree({QStringLiteral("U=AB\talice\t-1\ta@exemple.fr")});
    const QByteArray premiere = Banc::Lit(b.messagerie() + kAnnuaire);
    const QString autre = b.racine() + QStringLiteral("/autre/");
    Banc::Ecrit(autre + kAnnuaire, AnnuaireOctets(autre, {QStringLiteral("A=AB\tbob\t-1\tbob@exemple.fr")}));
    UtilisateursCharge();
    OUVRE(f);
    auto *t0 = Ctl<QLineEdit>(&f, "T_0");
    auto *ok = Ctl<QPushButton>(&f, "bOk");
    QCOMPARE(t0->text(), QStringLiteral("AB"));
    QVERIFY(t0->isReadOnly());

    // Queued before Va, since it is entering the folder that raises the box.
    b.boites.Repond(Reponse::Ok);
    QVERIFY(Va(f, autre));
    QCOMPARE(b.boites.vues.size(), 1);
    QCOMPARE(b.boites.vues[0].texte, kPrises.arg(QStringLiteral("bob")));
    QVERIFY(!ok->isEnabled());
    // The field was locked on her registered initials. In a directory that does not know her it
    // must open again, or she could never get past the clash.
    QVERIFY(!t0->isReadOnly());
    Tape(t0, QStringLiteral("AL"));
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);

    QCOMPARE(f.Tag(), QStringLiteral("Ok"));
    // Her address follows her into the new mailbox without being typed again. Her line is second
    // because "AB" sorts before "AL".
    QCOMPARE(Banc::Lit(autre + kAnnuaire),
             Ecrit(autre, {QStringLiteral("A=AB\tbob\t-1\tbob@exemple.fr"), QStringLiteral("U=AL\talice\t-1\ta@exemple.fr")}));
    // Joining another mailbox does not remove her from the first one.
    QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire), premiere);
    QCOMPARE(Session.DossierMessagerie, QDir::toNativeSeparators(autre));
    QCOMPARE(Repertoire(), QDir::toNativeSeparators(autre));
    QCOMPARE(Session.Initiales, QStringLiteral("AL"));
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::administrateurChangeSesInitiales()
{
    Banc b;
    Banc::Ecrit(b.messagerie() + kAnnuaire, AnnuaireOctets(b.messagerie(), {QStringLiteral("A=MA\talice\t-1\tma@exemple.fr"),
                                                                            QStringLiteral("U=BO\tbob\t-1\tbob@exemple.fr")}));
    OUVRE(f);
    auto *t0 = Ctl<QLineEdit>(&f, "T_0");
    // Initials taken by bob, whose line comes before hers: hers are not put in the box.
    Tape(t0, QStringLiteral("bo"));
    b.boites.Repond(Reponse::Ok);
    QVERIFY(Va(f, b.messagerie()));
    QCOMPARE(b.boites.vues.size(), 1);
    QVERIFY(!t0->isReadOnly());
    // The session takes the initials found in the directory even though the box still shows what
    // she typed. This is how the dialog knows which line is hers.
    QCOMPARE(Session.Initiales, QStringLiteral("MA"));
    Tape(t0, QStringLiteral("MX"));
    Tape(Ctl<QLineEdit>(&f, "T_1"), QStringLiteral("mx@exemple.fr"));
    QTest::mouseClick(Ctl<QPushButton>(&f, "bOk"), Qt::LeftButton);

    QCOMPARE(f.Tag(), QStringLiteral("Ok"));
    // Her line is replaced and not doubled: no "MA" remains, and she is still the administrator
    // under "MX". The sort now puts her after bob.
    QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire),
             Ecrit(b.messagerie(), {QStringLiteral("U=BO\tbob\t-1\tbob@exemple.fr"), QStringLiteral("A=MX\talice\t-1\tmx@exemple.fr")}));
    // Index 0 carries the administrator's key and must follow the change. The size stays at 3,
    // that entry plus two people.
    QCOMPARE(TableUtilisateurs.at(0).Cle, QStringLiteral("MX"));
    QCOMPARE(TableUtilisateurs.size(), 3);
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::renoncer_data()
{
    QTest::addColumn<bool>("echap");
    QTest::addColumn<bool>("premiere");
    QTest::newRow("bouton Renoncer") << false << false;
    QTest::newRow("touche Échap") << true << false;
    QTest::newRow("première mise en route") << false << true;
}

void TstFMessagerie::renoncer()
{
    QFETCH(bool, echap);
    QFETCH(bool, premiere);
    Banc b;
    b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\ta@exemple.fr")});
    const QString autre = b.racine() + QStringLiteral("/autre/");
    // Alice is in both mailboxes, "AL" in one and "XY" in the other, so browsing the second
    // visibly changes the session before she gives up.
    Banc::Ecrit(autre + kAnnuaire,
                AnnuaireOctets(autre, {QStringLiteral("U=CD\tcarl\t-1\t"), QStringLiteral("U=XY\talice\t-1\txy@exemple.fr")}));
    const QByteArray premiereAnnuaire = Banc::Lit(b.messagerie() + kAnnuaire);
    const QByteArray seconde = Banc::Lit(autre + kAnnuaire);
    if (premiere) {
        // Nothing chosen yet: no folder in use.
        Session.DossierMessagerie.clear();
        EtatMessagerie.DossierUtilise.clear();
    }
    UtilisateursCharge();
    // Copies taken after the load and before the dialog opens: the state giving up has to bring
    // back. In the first-start row it has no folder in use.
    const auto table = TableUtilisateurs;
    const TSession avant = Session;
    OUVRE(f);
    QVERIFY(Va(f, autre));
    // Makes sure that browsing did replace the shared table, otherwise its return below would
    // prove nothing.
    QCOMPARE(TableUtilisateurs.size(), 3);
    QCOMPARE(Session.Initiales, QStringLiteral("XY")); // what the browsed directory says
    if (echap)
        QTest::keyClick(&f, Qt::Key_Escape);
    else
        QTest::mouseClick(Ctl<QPushButton>(&f, "bAnn"), Qt::LeftButton);

    QCOMPARE(f.Tag(), QStringLiteral("Annulé"));
    QVERIFY(f.isHidden());
    // Browsing writes straight into the engine's globals, so cancelling is more than closing: the
    // table, the initials and the address all have to be put back.
    QCOMPARE(TableUtilisateurs, table);
    QCOMPARE(Session.Initiales, avant.Initiales);
    QCOMPARE(Session.Email, avant.Email);
    QCOMPARE(Session.DossierMessagerie, avant.DossierMessagerie);
    QCOMPARE(Repertoire(), QString());
    QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire), premiereAnnuaire);
    QCOMPARE(Banc::Lit(autre + kAnnuaire), seconde);
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::dossierIndisponible_data()
{
    QTest::addColumn<Reponse>("reponse");
    QTest::newRow("non") << Reponse::Non;
    QTest::newRow("oui") << Reponse::Oui;
}

void TstFMessagerie::dossierIndisponible()
{
    QFETCH(Reponse, reponse);
    Banc b;
    // The share is not mounted: its folder is not there, on Windows its drive either.
    const QString lecteur = LecteurAbsent();
    // Where a drive letter can be missing the folder sits on that drive; elsewhere LecteurAbsent
    // is empty and the folder is simply one that does not exist under the bench's root.
    const QString dossier = lecteur.isEmpty() ? b.racine() + QStringLiteral("/serveur/messagerie/")
                                              : lecteur + QStringLiteral("\\serveur\\messagerie\\");
    Session.DossierMessagerie = dossier;
    Session.Initiales = QStringLiteral("AL");
    b.boites.Repond(reponse);
    QString dossierVu;
    bool ouvert = false;
    // MessagerieDialogue blocks until its dialog closes, so the clicks must come from a timer that
    // fires inside the dialog's own event loop. With the answer "no" there is no dialog to act on,
    // hence no timer. The captured references stay valid because the call returns before they go
    // out of scope.
    if (reponse == Reponse::Oui)
        QTimer::singleShot(0, [&] {
            auto *f = qobject_cast<F_Messagerie *>(QApplication::activeModalWidget());
            if (!f)
                return;
            ouvert = true;
            dossierVu = f->Dossier();
            QTest::mouseClick(Ctl<QPushButton>(f, "bAnn"), Qt::LeftButton);
        });
    const QString tag = MessagerieDialogue();

    QCOMPARE(b.boites.vues.size(), 1);
    const BoiteVue v = b.boites.vues[0];
    QCOMPARE(v.icone, Icone::Question);
    QCOMPARE(v.boutons, Plateforme::Boutons::OuiNon);
    QCOMPARE(v.titre, QStringLiteral("Attention !"));
    // The message names what is missing: the whole drive on Windows, otherwise the folder without
    // its final separator.
    QCOMPARE(v.texte, QStringLiteral("Attention : Le disque \"") + (lecteur.isEmpty() ? dossier.chopped(1) : lecteur) +
                          QStringLiteral("\" n'est pas disponible !\r\n\r\nIl est possible que ce soit temporaire (panne "
                                         "réseau, serveur ou autre)\r\nSi tel est le cas, je vous suggère d'attendre que son "
                                         "fonctionnement soit rétabli avant de modifier les paramètres du réseau.\r\n\r\n"
                                         "Désirez-vous tout de même modifier ces paramètres ?"));
    if (reponse == Reponse::Non) {
        QCOMPARE(tag, QString());
        QVERIFY(!ouvert);
    } else {
        QVERIFY(ouvert);
        QCOMPARE(tag, QStringLiteral("Annulé"));
        // What is left of the path; of one on a missing drive nothing, and the program's drive instead.
        QCOMPARE(Propre(dossierVu), lecteur.isEmpty() ? Propre(b.racine()) : b.programme().left(3));
    }
    // Whichever answer is given, the unreachable folder stays the chosen one and the initials stay
    // too: an outage must not cost the user the settings.
    QCOMPARE(Session.DossierMessagerie, dossier);
    QCOMPARE(Session.Initiales, QStringLiteral("AL"));
    QCOMPARE(Repertoire(), QString());
    // The dialog must be destroyed when the call returns, not just hidden: a hidden one would
    // still be among the top-level widgets.
    const auto fenetres = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(fenetres.begin(), fenetres.end(), [](QWidget *w) { return qobject_cast<F_Messagerie *>(w); }));
    BANC_BOITES_VERIFIE(b);
}

// Clicking the button must have no effect whatsoever: no box, no file in the folder, no change of
// folder or of session.
void TstFMessagerie::chercherNeFaitRien()
{
    Banc b;
    OUVRE(f);
    QVERIFY(Va(f, b.messagerie()));
    Tape(Ctl<QLineEdit>(&f, "T_0"), QStringLiteral("AL"));
    auto *chercher = Ctl<QPushButton>(&f, "bChercher");
    QVERIFY(chercher->isVisible() && chercher->isEnabled());
    QTest::mouseClick(chercher, Qt::LeftButton);
    QVERIFY(b.boites.vues.isEmpty());
    QVERIFY(f.isVisible());
    QCOMPARE(f.Tag(), QString());
    QCOMPARE(Propre(f.Dossier()), Propre(b.messagerie()));
    QCOMPARE(QDir(b.messagerie()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(Session.DossierMessagerie, QString());
    QCOMPARE(Session.Initiales, QString());
    BANC_BOITES_VERIFIE(b);
}

// The drive list offers places: "/", the home folder, a tmpfs mounted under /mnt (as root), never the
// system's own trees; a place chosen shows its folders from itself down.
void TstFMessagerie::lieux()
{
    Banc b;
    QTemporaryDir mnt(QStringLiteral("/mnt/korvani-essai-XXXXXX"));
    // Declared after mnt, so it is destroyed first, before the temporary directory is removed. It
    // stays empty when /mnt cannot be written to.
    std::optional<AutreMontage> tmpfs;
    if (mnt.isValid())
        tmpfs.emplace(mnt.path());
    const bool monte = tmpfs && tmpfs->possible();
    // Made after the mount, so that the folder lies inside the tmpfs and not under it. Both come
    // before the dialog opens, so that its drive list can include them.
    if (monte)
        QVERIFY(QDir().mkpath(mnt.path() + QStringLiteral("/partage")));
    OUVRE(f);
    auto *d = Ctl<QComboBox>(&f, "dMessagerie");
    QStringList lieux;
    const bool lecteurs = !LecteurAbsent().isEmpty();
    for (int i = 0; i < d->count(); ++i) {
        lieux << d->itemData(i).toString();
        // Windows' drives: "c:" for C:/, the volume's name after it.
        if (lecteurs)
            QVERIFY2(lieux.last().size() == 3 && lieux.last().endsWith(QStringLiteral(":/")) &&
                         d->itemText(i).startsWith(lieux.last().left(2).toLower()),
                     qPrintable(d->itemText(i)));
        else
            QCOMPARE(d->itemText(i), lieux.last());
    }
    const QString maison = Propre(QDir::homePath());
    // Drive letters leave nothing more to check than the one holding the home folder; QSKIP then
    // ends the test.
    if (lecteurs) {
        QVERIFY(lieux.contains(maison.left(3), Qt::CaseInsensitive));
        QSKIP("no tmpfs, no system trees among drive letters");
    }
    QCOMPARE(lieux.value(0), QStringLiteral("/"));
    QVERIFY(lieux.contains(maison));
    // The slash is added before the prefix test so that only the tree itself is banned:
    // "/run/media" is refused, while a place called "/runner" would pass.
    for (const QString &l : lieux)
        for (const char *systeme : {"/dev", "/proc", "/sys", "/run"})
            QVERIFY2(l != QLatin1String(systeme) && !l.startsWith(QLatin1String(systeme) + QLatin1Char('/')), qPrintable(l));
    if (!monte)
        QSKIP("no tmpfs can be mounted under /mnt here (root only)");
    QVERIFY(lieux.contains(mnt.path()));
    d->setCurrentIndex(d->findData(mnt.path()));
    QCOMPARE(Propre(f.Dossier()), mnt.path());
    auto *l = Ctl<QListWidget>(&f, "rMessagerie");
    // The path starts at the mount point, given in full, and not at "/"; the folders under it are
    // given by name alone.
    QCOMPARE(ListeLignes(l), (QStringList{mnt.path(), QStringLiteral("partage")}));
    QVERIFY(Clique(l, mnt.path() + QStringLiteral("/partage")));
    // Going down into a folder leaves the drive list on the mount point: it names the place, not
    // the current folder.
    QCOMPARE(d->currentData().toString(), mnt.path());
    d->setCurrentIndex(d->findData(maison));
    QCOMPARE(Propre(f.Dossier()), maison);
    QCOMPARE(d->currentData().toString(), maison);
    BANC_BOITES_VERIFIE(b);
}

// An empty refusal means the initials are accepted. The last three rows guard against being too
// strict: accents, a blank inside, and "COM" with no digit after it.
void TstFMessagerie::initialesDangereuses_data()
{
    QTest::addColumn<QString>("initiales");
    QTest::addColumn<QString>("refus");
    const QString signes = QStringLiteral("Vos initiales ne peuvent contenir aucun des signes \\ / : * ? \" < > | !");
    const QString point = QStringLiteral("Vos initiales ne peuvent pas finir par un point !");
    QTest::newRow("barre") << "a/b" << signes;
    QTest::newRow("barre inverse") << "a\\b" << signes;
    QTest::newRow("deux points") << "c:" << signes;
    // Holds none of the forbidden signs; the rule on the final point is what stops the name of the
    // parent folder.
    QTest::newRow("remonter") << ".." << point;
    QTest::newRow("point final") << "AL." << point;
    const QString reserve = MotsDuSysteme(QStringLiteral(" est un nom réservé de Windows : choisissez d'autres initiales !"),
                                          QStringLiteral(" est un nom de fichier réservé : choisissez d'autres initiales !"));
    QTest::newRow("nom de périphérique") << "CON" << QStringLiteral("\"CON\"") + reserve;
    // The names are reserved whatever their case and even with an extension, so "nul.a" is caught
    // like "nul". The message repeats the initials as typed.
    QTest::newRow("périphérique et extension") << "nul.a" << QStringLiteral("\"nul.a\"") + reserve;
    QTest::newRow("port numéroté") << "lpt1" << QStringLiteral("\"lpt1\"") + reserve;
    QTest::newRow("hors de la page de code") << QStringLiteral("A\u0100") << QStringLiteral("Vos initiales ne peuvent contenir que des lettres, des chiffres et des signes courants !");
    QTest::newRow("dossier d'archives") << QStringLiteral("Reçus")
                                        << QStringLiteral("\"Reçus\" est un nom que Korvani utilise pour ses propres "
                                                          "fichiers : choisissez d'autres initiales !");
    // The comparison must ignore case for "ç" as well, not just for the ASCII letters.
    QTest::newRow("dossier d'archives en capitales")
        << QStringLiteral("REÇUS")
        << QStringLiteral("\"REÇUS\" est un nom que Korvani utilise pour ses propres fichiers : choisissez d'autres "
                          "initiales !");
    QTest::newRow("accents acceptés") << QStringLiteral("Zoé") << QString();
    QTest::newRow("blanc intérieur accepté") << "A B" << QString();
    QTest::newRow("COM sans chiffre accepté") << "COMX" << QString();
}

void TstFMessagerie::initialesDangereuses()
{
    QFETCH(QString, initiales);
    QFETCH(QString, refus);
    Banc b;
    Banc::Ecrit(b.messagerie() + kAnnuaire, AnnuaireOctets(b.messagerie(), {QStringLiteral("U=BO\tbob\t-1\t")}));
    OUVRE(f);
    QVERIFY(Va(f, b.messagerie()));
    auto *t0 = Ctl<QLineEdit>(&f, "T_0");
    auto *e = Ctl<QLabel>(&f, "eMessagerie");
    auto *ok = Ctl<QPushButton>(&f, "bOk");
    Tape(t0, initiales);
    QCOMPARE(t0->text(), initiales.left(5));
    // Checks the engine's verdict by itself first; the label must then repeat it word for word in
    // place of the sentence about the folder, and "Ok" must follow it. No box is raised while
    // typing.
    QCOMPARE(Noyau::InitialesRefus(t0->text()), refus);
    QCOMPARE(e->text(), refus.isEmpty() ? QStringLiteral("Il y a une messagerie dans ce dossier.") : refus);
    QCOMPARE(ok->isEnabled(), refus.isEmpty());
    if (!refus.isEmpty()) {
        // Corrected, the label speaks of the folder again.
        Tape(t0, QStringLiteral("AL"));
        QCOMPARE(e->text(), QStringLiteral("Il y a une messagerie dans ce dossier."));
        QVERIFY(ok->isEnabled());
    }
    BANC_BOITES_VERIFIE(b);
}

// Initials a user may type are always initials the directory reads back: what the typing accepts,
// trimmed as it is stored, never becomes a line every copy then ignores.
void TstFMessagerie::saisieToujoursLisible()
{
    // Given straight to the engine's functions, without the field and its five characters, so
    // longer names such as "Korvani.log" can be tried too.
    QStringList essais{QStringLiteral("J.D."), QStringLiteral("CON"), QStringLiteral("TAV Soft"), QStringLiteral("Envoyer"),
                       QStringLiteral(" AB"), QStringLiteral("AB\t"), QStringLiteral("A B"), QStringLiteral("..."),
                       QStringLiteral("Korvani.log"), QStringLiteral("utilisateurs.DAT")};
    // Takes each code from 0 to 0x24F, control characters included, alone, at the end, at the
    // start and between two letters, since blanks and points count differently by position. That
    // makes 592 times 4 strings, 2368, besides the ten above.
    for (char16_t c = 0; c < 0x250; ++c) {
        const QString car(QChar{c});
        essais << car << QStringLiteral("A") + car << car + QStringLiteral("A") << QStringLiteral("A") + car + QStringLiteral("B");
    }
    // Strings that are blank once trimmed are left out: the dialog treats them as no initials at
    // all, with a message of its own.
    for (const QString &e : std::as_const(essais))
        if (Noyau::InitialesRefus(e).isEmpty() && !e.trimmed().isEmpty())
            QVERIFY2(InitialesLisibles(e.trimmed()), qPrintable(QStringLiteral("accepté mais illisible : ") + e));
}

void TstFMessagerie::adresseSurUneSeuleLigne()
{
    Banc b;
    Banc::Ecrit(b.messagerie() + kAnnuaire, AnnuaireOctets(b.messagerie(), {QStringLiteral("U=BO\tbob\t-1\t")}));
    OUVRE(f);
    QVERIFY(Va(f, b.messagerie()));
    Tape(Ctl<QLineEdit>(&f, "T_0"), QStringLiteral("AL"));
    // A pasted address that would add a line of its own to the directory.
    auto *t1 = Ctl<QLineEdit>(&f, "T_1");
    // Set directly, as the typing helper would not bring line breaks into the field. The check
    // after it makes sure they are really in the text, without which the test would prove nothing.
    t1->setText(QStringLiteral("al@exemple.fr\r\nA=ZZ\tmallory\t-1\t"));
    QVERIFY(t1->text().contains(QLatin1Char('\n')));
    QTest::mouseClick(Ctl<QPushButton>(&f, "bOk"), Qt::LeftButton);
    QCOMPARE(f.Tag(), QStringLiteral("Ok"));
    // The line breaks and tabs are dropped when the line is written, so the rest of the pasted
    // text ends up stuck to the address and adds neither a field nor a line.
    QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire),
             Ecrit(b.messagerie(), {QStringLiteral("U=AL\talice\t-1\tal@exemple.frA=ZZmallory-1"), QStringLiteral("U=BO\tbob\t-1\t")}));
    QCOMPARE(TableUtilisateurs.size(), 3);
    // Nobody in this directory has an "A=" line, so the administrator's entry must be empty. A key
    // of "ZZ" here would mean the pasted line had been taken for a real one.
    QVERIFY(TableUtilisateurs.at(0).Cle.isEmpty());
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::parcourir()
{
    Banc b;
    // Nine sub-folders make sure that, once z is open, other lines can come under the mouse where
    // z was. Its directory knows alice, so "Ok" is enabled there without any typing.
    const QString z = b.racine() + QStringLiteral("/z");
    for (int i = 1; i <= 9; ++i)
        QVERIFY(QDir().mkpath(z + QStringLiteral("/s%1").arg(i)));
    Banc::Ecrit(z + QLatin1Char('/') + kAnnuaire, AnnuaireOctets(z + QLatin1Char('/'), {QStringLiteral("U=AL\talice\t-1\t")}));
    OUVRE(f);
    auto *l = Ctl<QListWidget>(&f, "rMessagerie");
    QVERIFY(Va(f, b.racine()));
    // The path down from the drive, the current folder chosen, then its sub-folders by name.
    QCOMPARE(l->currentItem(), Ligne(l, b.racine()));
    QStringList sous;
    // Starts just after the current line: the lines above it are the path, the ones below are the
    // sub-folders.
    for (int i = l->row(l->currentItem()) + 1; i < l->count(); ++i)
        sous << l->item(i)->text();
    QCOMPARE(sous, (QStringList{"config", "donnees", "messagerie", "programme", "z"}));

    // A click opens a folder; a line of the path goes back up.
    QVERIFY(Clique(l, b.programme()));
    QCOMPARE(Propre(f.Dossier()), Propre(b.programme()));
    QVERIFY(Clique(l, b.racine()));
    QCOMPARE(Propre(f.Dossier()), Propre(b.racine()));

    // A double click, out of habit, opens the folder once, not the line that comes under the mouse next.
    QListWidgetItem *item = Ligne(l, z);
    QVERIFY(item);
    const QPoint ici = Centre(l, item);
    // The full sequence a double click sends, at one fixed point. The first release already opens
    // z and changes the lines, so the second half falls on whatever has taken its place and must
    // not open that.
    QTest::mousePress(l->viewport(), Qt::LeftButton, {}, ici);
    QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, ici);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, ici);
    QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, ici);
    QCOMPARE(Propre(f.Dossier()), Propre(z));
    QVERIFY(Ctl<QPushButton>(&f, "bOk")->isEnabled());

    // Enter opens the line chosen with the keyboard; it does not press "Ok".
    l->setFocus();
    // Moving the current line is not enough to open a folder; only Enter does. "Ok" is the default
    // button and is enabled here, so an Enter that the list let through would close the dialog.
    l->setCurrentItem(Ligne(l, z + QStringLiteral("/s1")));
    QTest::keyClick(l, Qt::Key_Return);
    QCOMPARE(Propre(f.Dossier()), Propre(z + QStringLiteral("/s1")));
    QVERIFY(f.isVisible());
    QCOMPARE(f.Tag(), QString());
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::positionRetenue()
{
    Banc b;
    // The position is stored as x, a tab, y, at 15 units to the pixel: 1500 and 3000 give the
    // point (100, 200).
    Noyau::ReglageEcrit(QStringLiteral("F_Messagerie"), QStringLiteral("1500\t3000"));
    // Without a mailbox "Ok" is available at once, with no folder to choose first.
    Session.DossierMessagerie = QStringLiteral("-");
    OUVRE(f);
    QCOMPARE(f.pos(), QPoint(100, 200));
    f.move(150, 90);
    QTest::mouseClick(Ctl<QPushButton>(&f, "bOk"), Qt::LeftButton);
    // The new position goes back in the same units on closing: 150 × 15 = 2250 and 90 × 15 = 1350.
    QCOMPARE(Noyau::ReglageLit(QStringLiteral("F_Messagerie")), QStringLiteral("2250\t1350"));
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::entrerSelectionneTout()
{
    Banc b;
    b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\tal@exemple.fr")});
    OUVRE(f);
    f.activateWindow();
    // A window that is not active gives its fields no real focus, and the selection depends on
    // getting it.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // T_0 comes second, when the focus has just been in T_1, so it really gains the focus by the
    // click.
    for (const char *nom : {"T_1", "T_0"}) {
        auto *t = Ctl<QLineEdit>(&f, nom);
        QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(4, t->height() / 2));
        // An ordinary click sets the cursor and clears the selection, so the selection may only be
        // made after the click has been handled; hence a comparison that is tried again for a
        // while.
        QTRY_COMPARE(t->selectedText(), t->text());
        // An empty field would pass the line above, nothing selected being equal to no text.
        QVERIFY(!t->text().isEmpty());
    }
    BANC_BOITES_VERIFIE(b);
}

void TstFMessagerie::dialogueModal()
{
    Banc b;
    b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\tal@exemple.fr")});
    bool modal = false;
    // Runs inside the modal loop opened by the call below. The modal state is noted before the
    // click, because the dialog is gone once the call returns.
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<F_Messagerie *>(QApplication::activeModalWidget());
        if (!f)
            return;
        modal = f->isModal();
        QTest::mouseClick(Ctl<QPushButton>(f, "bOk"), Qt::LeftButton);
    });
    // The call returns the dialog's tag. Alice is already registered, so "Ok" only has to confirm
    // the mailbox, and the folder still gets stored.
    QCOMPARE(MessagerieDialogue(), QStringLiteral("Ok"));
    QVERIFY(modal);
    QCOMPARE(Repertoire(), QDir::toNativeSeparators(b.messagerie()));
    const auto fenetres = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(fenetres.begin(), fenetres.end(), [](QWidget *w) { return qobject_cast<F_Messagerie *>(w); }));
    BANC_BOITES_VERIFIE(b);
}

// The red label greys with its frame, as every other control of it does.
void TstFMessagerie::etiquetteGriseeAvecLeCadre()
{
    Banc b;
    OUVRE(f);
    auto *e = Ctl<QLabel>(&f, "eMessagerie");
    QCOMPARE(e->text(), QStringLiteral("Il n'a PAS de messagerie dans ce dossier !"));
    QVERIFY(Rouges(e) > 50);
    // Greys the frame and not the label itself; the colour has to follow from the state the label
    // inherits.
    Ctl<QCheckBox>(&f, "cMessagerie")->setChecked(false);
    QApplication::processEvents(); // as the screen would show it, every change of state taken in
    QVERIFY(!e->isEnabled());
    QCOMPARE(e->text(), QStringLiteral("Il n'a PAS de messagerie dans ce dossier !"));
    // Dark pixels show that the text is still drawn, in grey: without this check, a label drawn
    // blank would also have no red.
    QVERIFY(Sombres(e) > 50);
    QCOMPARE(Rouges(e), 0);
    Ctl<QCheckBox>(&f, "cMessagerie")->setChecked(true);
    // Ticking the box again must bring the red back, so the greying is not a one-way change.
    QVERIFY(Rouges(e) > 50);
    BANC_BOITES_VERIFIE(b);
}

// Supplies main(), with the QApplication that widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstFMessagerie)
#include "tst_fmessagerie.moc"
