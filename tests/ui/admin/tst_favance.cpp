// The advanced dialog driven as a user drives it: the status report and what its lines open, the
// suggested functions' page and entry panel, the gateway panel, and the uninstall's end.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Utilisateurs.h"
#include "engine/scheduler/Automatismes.h"
#include "engine/scheduler/AutomatismesFichiers.h"
#include "Fenetres.h"
#include "Outils.h"
#include "platform/Registre.h"
#include "ui/admin/F_Avance.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace Noyau;
using namespace Fenetres;
using namespace Plateforme;
using Plateforme::Reponse;

namespace {
// Catches the folders the desktop's file manager is asked to open.
class Explorateur final : public QObject
{
    Q_OBJECT
public:
    // Takes over the "file" scheme for the whole application, so a folder opened through
    // QDesktopServices reaches Ouvre() and no file manager starts. Qt finds the slot by its name
    // in the string: rename one and the other must follow, and the slot must keep its QUrl
    // argument.
    Explorateur() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Ouvre"); }
    // The handler table is global and would otherwise keep pointing at a destroyed object.
    ~Explorateur() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Local paths in the order they were asked for, repeats included, so a test can compare the
    // whole sequence.
    QStringList ouverts;
public Q_SLOTS:
    void Ouvre(const QUrl &url) { ouverts << url.toLocalFile(); }
};

// Builds a suggestion whose program path follows from its description: "Charlie" gives
// /usr/bin/charlie. The two times keep their defaults; a test that needs one sets it in the table
// afterwards and saves again.
Suggestion Sugg(const QString &description, const QString &code = QStringLiteral("S"), qint16 fenetre = 1)
{
    Suggestion s;
    s.Description = description;
    s.Programme = QStringLiteral("/usr/bin/") + description.toLower();
    s.Parametres = QStringLiteral("-q");
    s.Repetition = code;
    s.Fenetre = fenetre;
    return s;
}

// One mailbox with three users, the current user being AL, and the advanced dialog on top. The
// bench is a member, so it is destroyed after the destructor's body has run: the windows go while
// their folders and settings still exist.
class Bureau
{
public:
    // The order matters: the users' file must exist before it is loaded, and the machine's "VRD"
    // parameter is written before a test opens the dialog, which decides then whether to show the
    // gateway button.
    explicit Bureau(bool vrd = false)
    {
        // Given out of alphabetical order on purpose: the report must list AB, AL, JD. Only JD has
        // an address, which the report adds in brackets.
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=AB\tAnne Blanc\t-1\t"),
                          QStringLiteral("U=JD\tJean Dupont\t0\tjd@bureau.fr")});
        UtilisateursCharge();
        Session.Initiales = QStringLiteral("AL");
        if (vrd)
            ParametreEcrit(QStringLiteral("VRD"), QStringLiteral("oui"), QString(), true);
        // Called by hand to set the first status; tests call it again after changing the mailbox,
        // rather than wait for the poll.
        MessagerieVerifie();
        // A file that really exists, because the entry panel refuses a program it cannot find
        // ("Fichier inexistant. ").
        programme = b.programme() + QStringLiteral("sauve.sh");
        Banc::Ecrit(programme, "#!/bin/sh\n");
    }
    ~Bureau()
    {
        // A test may have closed the dialog with Ok already; AvanceOuvert() is then null and the
        // delete does nothing.
        delete AvanceOuvert();
        FMainDecharge();
    }
    Bureau(const Bureau &) = delete;
    Bureau &operator=(const Bureau &) = delete;
    F_Avance *Ouvre()
    {
        AvanceMontre();
        return AvanceOuvert();
    }
    // The mailbox's suggestions, in the table and in its file, as the start-up loaded them.
    void Suggestions(const QList<Suggestion> &s)
    {
        // Row 0 is a blank entry and real suggestions start at row 1. That is why two suggestions
        // make a table of size 3, and why the list's numbers start at 1.
        TableSuggestions = QVector<Suggestion>(1);
        TableSuggestions.append(s);
        QVERIFY(AutosEnregistrer());
    }
    QString Fichier() const { return b.messagerie() + QStringLiteral("Automatismes.dat"); }
    // Without the users' file the mailbox counts as cut off. The report's status line follows at
    // the next MessagerieVerifie(); writing the file again brings the mailbox back.
    void Coupe() const { QVERIFY(QFile::remove(b.messagerie() + QStringLiteral("Utilisateurs.dat"))); }

    Banc b;
    QString programme;
};

// Finds a line by its whole text, null when there is none. Tests use it instead of a position,
// since the list is sorted and positions shift after a deletion.
QListWidgetItem *Ligne(F_Avance *a, const QString &texte)
{
    const QList<QListWidgetItem *> l = a->L()->findItems(texte, Qt::MatchExactly);
    return l.isEmpty() ? nullptr : l.constFirst();
}

// Rows count from 0. The signal is emitted directly, without mouse events, so the item is made
// current first, as a real double click would do. QVERIFY returns from this helper only, which
// must therefore stay void.
void DoubleClic(F_Avance *a, int rang)
{
    QListWidgetItem *l = a->L()->item(rang);
    QVERIFY(l);
    a->L()->setCurrentItem(l);
    Q_EMIT a->L()->itemDoubleClicked(l);
}
}

class TestFAvance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The state of the dialog before anything is clicked: window flags, fixed size, page shown,
    // captions and the entry panel's defaults. Later tests start from this state without checking
    // it again.
    void commeDessine()
    {
        Bureau x;
        F_Avance *a = x.Ouvre();
        QVERIFY(a && a->isVisible());
        QCOMPARE(a->objectName(), QStringLiteral("F_Avancé"));
        QCOMPARE(a->windowTitle(), TitreVersion() + QStringLiteral(" Paramètres avancés"));
        QCOMPARE(a->size(), QSize(633, 312));
        // Equal minimum and maximum sizes are what makes the dialog impossible to resize.
        QCOMPARE(a->minimumSize(), a->maximumSize());
        QVERIFY(a->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!a->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!a->isModal());
        QVERIFY(FormEstOuverte(QStringLiteral("F_Avancé")));
        // The three pages in one place, the list page shown.
        QCOMPARE(a->fSaisie()->geometry(), a->FSelect()->geometry());
        QCOMPARE(a->fVRD()->geometry(), a->FSelect()->geometry());
        QVERIFY(a->FSelect()->isVisible());
        QVERIFY(!a->fSaisie()->isVisible());
        QVERIFY(!a->fVRD()->isVisible());
        QCOMPARE(a->FSelect()->title(), QStringLiteral("Statut"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!a->bEdit(i)->isVisible());
        QCOMPARE(a->bEdit(0)->text(), QStringLiteral("Ajouter"));
        QCOMPARE(a->bEdit(1)->text(), QStringLiteral("Modifier"));
        QCOMPARE(a->bEdit(2)->text(), QStringLiteral("Supprimer"));
        QVERIFY(!a->bEdit(1)->isEnabled() && !a->bEdit(2)->isEnabled());
        QCOMPARE(a->bDésinst()->text(), QStringLiteral("Désinstaller Korvani"));
        QVERIFY(a->bDésinst()->font().italic());
        // Without "VRD" at "OUI" on this machine, no gateway.
        QVERIFY(!a->bVRD()->isVisible());
        QCOMPARE(a->bAuto()->text(), QStringLiteral("Fonctions automatiques suggérées"));
        QVERIFY(a->bOk()->isDefault());
        QCOMPARE(a->L()->font().family(), QStringLiteral("Courier New"));
        // The entry panel's first state.
        QVERIFY(a->oFréq(2)->isChecked());
        // Each field belongs to one frequency: tMax opens with oFréq(1) and tDélai with oFréq(4),
        // as the tests below show. With oFréq(2), the default, both are closed.
        QVERIFY(!a->tMax()->isEnabled() && !a->tDélai()->isEnabled());
        QCOMPARE(a->tMax()->maxLength(), 5);
        QVERIFY(a->oTyp(0)->isChecked());
        QVERIFY(a->cFocus()->isChecked());
        QVERIFY(a->oPass(0)->isChecked());
        QVERIFY(a->cVider()->isEnabled());
        QCOMPARE(a->eMsg()->text(), QString());
        // No control may stick out of its frame. A child's geometry is in its parent's
        // coordinates, hence the comparison with rect() and not geometry(); only direct children
        // are taken, because a deeper one is measured from another parent.
        for (QGroupBox *cadre : a->findChildren<QGroupBox *>())
            for (QWidget *w : cadre->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                QVERIFY2(cadre->rect().contains(w->geometry()), qPrintable(w->objectName()));
        for (QWidget *w : a->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(a->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }

    void passerelleVisible()
    {
        // The parameter is written as "oui" in small letters, so this also shows that the switch
        // is read without regard to case.
        Bureau x(true);
        F_Avance *a = x.Ouvre();
        QVERIFY(a->bVRD()->isVisible());
        QCOMPARE(a->bVRD()->text(), QStringLiteral("Paramètres VRD"));
        // The program never writes the switch.
        QCOMPARE(ParametreLit(QStringLiteral("VRD"), QString(), true), QStringLiteral("oui"));
    }

    void rapport()
    {
        Bureau x;
        F_Avance *a = x.Ouvre();
        // The whole report is compared, so one line more or less shifts the rows the other tests
        // rely on: 2 for the status, 4 to 6 for the folders, 8 for the users. The underline has
        // the 34 characters of the title.
        QCOMPARE(ListeLignes(a->L()),
                 QStringList({QStringLiteral("STATUT ACTUEL DU PROGRAMME Korvani"), QString(34, QLatin1Char('=')),
                              QStringLiteral("Statut de la messagerie : Opérationnelle"), QString(),
                              QStringLiteral("Dossier messagerie      : ") + x.b.messagerie(),
                              QStringLiteral("Dossier local           : ") + x.b.programme(),
                              QStringLiteral("Dossier utilisé         : ") + x.b.messagerie(), QString(),
                              QStringLiteral("Nombre d'utilisateurs   : 3")}));
        // The number each line carries decides what a double click does: -1 opens the mailbox
        // folder, -2 the local one, -3 lists the users, 0 does nothing. Row 6, the folder in use,
        // is -1 here and becomes -2 once the network is cut.
        QCOMPARE(ListeNombres(a->L()), QList<int>({0, 0, 0, 0, -1, -2, -1, 0, -3}));
    }

    // Lines 4 to 6 open their folder in the desktop's file manager: line 6 the one in use.
    void dossiersOuverts()
    {
        Bureau x;
        Explorateur e;
        F_Avance *a = x.Ouvre();
        DoubleClic(a, 4);
        DoubleClic(a, 5);
        DoubleClic(a, 6);
        DoubleClic(a, 0);
        x.Coupe();
        MessagerieVerifie();
        QCOMPARE(a->L()->item(2)->text(), QStringLiteral("Statut de la messagerie : Local (réseau déconnecté)"));
        DoubleClic(a, 6);
        // Five double clicks but four folders, since row 0 carries 0. The mailbox opens at the
        // user's own subfolder AL, though the report shows its root. Row 6 gives the mailbox at
        // first, then the program's folder after the cut.
        QCOMPARE(e.ouverts, QStringList({x.b.messagerie() + QStringLiteral("AL"), x.b.programme(),
                                         x.b.messagerie() + QStringLiteral("AL"), x.b.programme()}));
    }

    // The users listed once, at the end of the report.
    void utilisateurs()
    {
        Bureau x;
        F_Avance *a = x.Ouvre();
        // The first double click adds three lines to the nine of the report and sets the line's
        // number from -3 to 0, so the second one finds nothing to do and the total stays at 12.
        DoubleClic(a, 8);
        DoubleClic(a, 8);
        const QStringList l = ListeLignes(a->L());
        QCOMPARE(l.size(), 12);
        // The name starts at column 11: two initials and nine spaces.
        QCOMPARE(l.mid(9), QStringList({QStringLiteral("AB") + QString(9, QLatin1Char(' ')) + QStringLiteral("Anne Blanc"),
                                        QStringLiteral("AL") + QString(9, QLatin1Char(' ')) + QStringLiteral("alice"),
                                        QStringLiteral("JD         Jean Dupont (jd@bureau.fr)")}));
        QCOMPARE(ListeNombres(a->L()).at(8), 0);
    }

    // The poll refreshes the report when the status changes; not the other pages.
    void rafraichiParLaVeille()
    {
        Bureau x;
        F_Avance *a = x.Ouvre();
        x.Coupe();
        MessagerieVerifie();
        QCOMPARE(a->L()->item(2)->text(), QStringLiteral("Statut de la messagerie : Local (réseau déconnecté)"));
        QCOMPARE(a->L()->item(6)->text(), QStringLiteral("Dossier utilisé         : ") + x.b.programme());
        QCOMPARE(ListeNombres(a->L()).at(6), -2);
        a->bAuto()->click();
        const QStringList page = ListeLignes(a->L());
        Banc::Ecrit(x.b.messagerie() + QStringLiteral("Utilisateurs.dat"), "[ revenu ]\r\n");
        MessagerieVerifie();
        // Checked before the page: if the status had not changed, an unchanged page would prove
        // nothing.
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
        QCOMPARE(ListeLignes(a->L()), page);
        QCOMPARE(a->FSelect()->title(), QStringLiteral("Fonctions automatiques suggérées"));
    }

    void suggestionsHorsReseau()
    {
        Bureau x;
        x.Suggestions({Sugg(QStringLiteral("Sauvegarde"))});
        F_Avance *a = x.Ouvre();
        // The cut comes after the dialog is open and the test makes no MessagerieVerifie() before
        // the click, so the refusal must not depend on the status last reported.
        x.Coupe();
        a->bAuto()->click();
        QCOMPARE(ListeLignes(a->L()),
                 QStringList({QString(), QStringLiteral("Je ne peux effectuer cette opération que quand le réseau est "
                                                        "opérationnel !")}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!a->bEdit(i)->isVisible());
        QCOMPARE(a->bAuto()->text(), QStringLiteral("Statut"));
        a->bAuto()->click();
        QCOMPARE(a->FSelect()->title(), QStringLiteral("Statut"));
        QCOMPARE(a->bAuto()->text(), QStringLiteral("Fonctions automatiques suggérées"));
    }

    // Listed in alphabetical order, each line carrying its row; Modifier and Supprimer follow the selection.
    void suggestionsListees()
    {
        Bureau x;
        x.Suggestions({Sugg(QStringLiteral("Sauvegarde")), Sugg(QStringLiteral("antivirus")), Sugg(QStringLiteral("Courrier"))});
        F_Avance *a = x.Ouvre();
        a->bAuto()->click();
        QCOMPARE(a->FSelect()->title(), QStringLiteral("Fonctions automatiques suggérées"));
        QCOMPARE(ListeLignes(a->L()), QStringList({"antivirus", "Courrier", "Sauvegarde"}));
        // Each line carries its row in TableSuggestions, not its place in the list: Sauvegarde is
        // row 1, antivirus 2, Courrier 3. The sort ignores case, otherwise "antivirus" would come
        // after the capitals.
        QCOMPARE(ListeNombres(a->L()), QList<int>({2, 3, 1}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(a->bEdit(i)->isVisible());
        QVERIFY(!a->bEdit(1)->isEnabled());
        a->L()->setCurrentRow(1);
        QVERIFY(a->bEdit(1)->isEnabled() && a->bEdit(2)->isEnabled());
        // clearSelection() leaves the current row as it was, so the buttons must follow the
        // selection and not the current item.
        a->L()->clearSelection();
        QVERIFY(!a->bEdit(1)->isEnabled() && !a->bEdit(2)->isEnabled());
    }

    // Deleting the second of three, then double-clicking the former third, opens what is now row 2;
    // leaving the page writes the mailbox's file.
    void supprimerPuisModifier()
    {
        Bureau x;
        x.Suggestions({Sugg(QStringLiteral("Alpha"), QStringLiteral("U")), Sugg(QStringLiteral("Bravo")),
                       Sugg(QStringLiteral("Charlie"), QStringLiteral("L"), 6)});
        // Row 3 is Charlie. The table is saved again so that the file holds the delay too.
        TableSuggestions[3].DelaiDemarrage = QTime(0, 5);
        QVERIFY(AutosEnregistrer());
        F_Avance *a = x.Ouvre();
        a->bAuto()->click();
        a->L()->setCurrentItem(Ligne(a, QStringLiteral("Bravo")));
        a->bEdit(2)->click();
        QCOMPARE(ListeLignes(a->L()), QStringList({"Alpha", "Charlie"}));
        // Removing row 2 moves Charlie from row 3 to row 2, so the numbers in the list must be
        // renewed; the old 3 would point past the end of the table.
        QCOMPARE(ListeNombres(a->L()), QList<int>({1, 2}));
        QVERIFY(!a->bEdit(1)->isEnabled());
        QVERIFY(a->Modifiees());
        QCOMPARE(TableSuggestions.size(), 3);
        QCOMPARE(TableSuggestions.at(2).Description, QStringLiteral("Charlie"));

        Q_EMIT a->L()->itemDoubleClicked(Ligne(a, QStringLiteral("Charlie")));
        QVERIFY(a->fSaisie()->isVisible());
        QVERIFY(!a->FSelect()->isVisible());
        QCOMPARE(a->fSaisie()->title(), QStringLiteral("Modification"));
        QCOMPARE(a->T(2)->text(), QStringLiteral("Charlie"));
        QCOMPARE(a->T(0)->text(), QStringLiteral("/usr/bin/charlie"));
        QCOMPARE(a->T(1)->text(), QStringLiteral("-q"));
        QVERIFY(a->oFréq(4)->isChecked());
        QCOMPARE(a->tDélai()->text(), QStringLiteral("00:05"));
        QVERIFY(a->tDélai()->isEnabled() && !a->tMax()->isEnabled());
        // The window number is split over two controls: 6 shows as oTyp(1) without cFocus, while
        // the next test gets 3 from oTyp(2) with cFocus.
        QVERIFY(a->oTyp(1)->isChecked());
        QVERIFY(!a->cFocus()->isChecked());
        QVERIFY(a->bAnn()->isVisible());
        a->bAnn()->click();
        QVERIFY(a->FSelect()->isVisible());

        // Nothing is written until the page is left.
        const QByteArray avant = Banc::Lit(x.Fichier());
        QVERIFY(avant.contains("Bravo"));
        a->bAuto()->click();
        QCOMPARE(a->FSelect()->title(), QStringLiteral("Statut"));
        // Seven fields separated by tabs, the maximum delay before the start delay, each line
        // ended by CR LF. The blank row 0 is not written.
        QCOMPARE(Banc::Lit(x.Fichier()), QByteArray("Alpha\t/usr/bin/alpha\t-q\tU\t1\t00:00:00\t00:00:00\r\n"
                                                    "Charlie\t/usr/bin/charlie\t-q\tL\t6\t00:00:00\t00:05:00\r\n"));
        // Still changed: Ok writes once more.
        QVERIFY(a->Modifiees());
        // Removed so that finding the file again after Ok proves a second write.
        QFile::remove(x.Fichier());
        a->bOk()->click();
        QVERIFY(QFileInfo::exists(x.Fichier()));
        QCOMPARE(AvanceOuvert(), nullptr);
        QVERIFY(!FormEstOuverte(QStringLiteral("F_Avancé")));
        QVERIFY(!ReglageLit(QStringLiteral("F_Avancé")).isEmpty());
    }

    // A new daily suggestion with an empty délai maximum stores 0; the next new one starts empty.
    void ajouter()
    {
        Bureau x;
        x.Suggestions({Sugg(QStringLiteral("Sauvegarde"))});
        F_Avance *a = x.Ouvre();
        a->bAuto()->click();
        // A modification first, left unsaved.
        a->L()->setCurrentRow(0);
        // Fills the panel's fields and then gives up, so that the blank fields expected below
        // cannot simply be those of an unused panel.
        a->bEdit(1)->click();
        QCOMPARE(a->T(2)->text(), QStringLiteral("Sauvegarde"));
        a->bAnn()->click();

        a->bEdit(0)->click();
        QCOMPARE(a->fSaisie()->title(), QStringLiteral("Adjonction"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(a->T(i)->text(), QString());
        QVERIFY(a->oFréq(2)->isChecked());
        QVERIFY(a->oTyp(0)->isChecked());
        QVERIFY(a->cFocus()->isChecked());
        QVERIFY(!a->bSaisieOk()->isEnabled());
        // The message strings together each fault found, each with a space after it, and Ok stays
        // closed while it is not empty.
        QCOMPARE(a->eMsg()->text(), QStringLiteral("Description obligatoire. Fichier inexistant. "));
        a->T(2)->setText(QStringLiteral("Antivirus"));
        a->T(0)->setText(x.programme);
        a->oFréq(1)->click();
        QVERIFY(a->cWeekEnd()->isEnabled() && a->tMax()->isEnabled() && !a->tDélai()->isEnabled());
        a->cWeekEnd()->setChecked(true);
        QVERIFY(a->bSaisieOk()->isEnabled());
        QVERIFY(a->bSaisieOk()->isDefault());
        QCOMPARE(a->eMsg()->text(), QString());
        a->tMax()->setText(QStringLiteral("9h"));
        QCOMPARE(a->eMsg()->text(), QStringLiteral("Délai maximum incorrect. "));
        QVERIFY(!a->bSaisieOk()->isEnabled());
        a->tMax()->clear();
        a->oTyp(2)->click();
        // Return in a field presses the default button, which is the panel's Ok at this point and
        // no longer the dialog's.
        QTest::keyClick(a->T(2), Qt::Key_Return);
        QVERIFY(a->FSelect()->isVisible());
        QCOMPARE(ListeLignes(a->L()), QStringList({"Antivirus", "Sauvegarde"}));
        QCOMPARE(ListeNombres(a->L()), QList<int>({2, 1}));
        QCOMPARE(TableSuggestions.size(), 3);
        const Suggestion &s = TableSuggestions.at(2);
        QCOMPARE(s.Description, QStringLiteral("Antivirus"));
        QCOMPARE(s.Programme, x.programme);
        QCOMPARE(s.Repetition, QStringLiteral("O"));
        // Midnight, not a null QTime: the two do not compare equal, so an empty field must be
        // stored as an explicit zero.
        QCOMPARE(s.DelaiMaximum, QTime(0, 0));
        QCOMPARE(s.Fenetre, qint16(3));
        QVERIFY(a->Modifiees());

        a->bEdit(0)->click();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(a->T(i)->text(), QString());
        // Escape in the entry panel goes back to the list; it must not close the dialog or add a
        // row.
        QTest::keyClick(a, Qt::Key_Escape); // Renoncer
        QVERIFY(a->FSelect()->isVisible());
        QCOMPARE(TableSuggestions.size(), 3);
    }

    void parcourir()
    {
        Bureau x;
        F_Avance *a = x.Ouvre();
        a->bAuto()->click();
        a->bEdit(0)->click();
        // The choice is prepared before the click, because the file box opens and closes inside
        // click(). An empty choice, below, stands for a cancelled box and leaves the path alone.
        x.b.boites.Choisit(x.programme);
        a->bParcourir()->click();
        QCOMPARE(a->T(0)->text(), x.programme);
        QCOMPARE(x.b.boites.vues.at(0).titre, QStringLiteral("Programme à planifier :"));
        x.b.boites.Choisit(QString());
        a->bParcourir()->click();
        QCOMPARE(a->T(0)->text(), x.programme);
        BANC_BOITES_VERIFIE(x.b);
    }

    // A write that fails keeps the changes where they can be written again.
    void ecritureImpossible()
    {
        Bureau x;
        x.Suggestions({Sugg(QStringLiteral("Sauvegarde"))});
        F_Avance *a = x.Ouvre();
        a->bAuto()->click();
        a->L()->setCurrentRow(0);
        a->bEdit(2)->click();
        QVERIFY(QFile::remove(x.Fichier()));
        // A folder cannot be opened for writing whatever rights the tests run with, which a
        // read-only file would not ensure.
        QVERIFY(QDir().mkpath(x.Fichier())); // a folder in the file's place
        x.b.boites.Repond(Reponse::Ok);
        a->bAuto()->click();
        QCOMPARE(a->bAuto()->text(), QStringLiteral("Statut"));
        x.b.boites.Repond(Reponse::Ok);
        a->bOk()->click();
        // Ok must not close the dialog either, or the deletion would be lost. Each failed attempt
        // shows one error box, hence two.
        QCOMPARE(AvanceOuvert(), a);
        QCOMPARE(x.b.boites.vues.size(), 2);
        QCOMPARE(x.b.boites.vues.at(0).titre, QStringLiteral("Korvani - Erreur"));
        BANC_BOITES_VERIFIE(x.b);
    }

    void passerelle()
    {
        Bureau x(true);
        F_Avance *a = x.Ouvre();
        a->bVRD()->click();
        QVERIFY(a->fVRD()->isVisible());
        QVERIFY(!a->FSelect()->isVisible());
        QCOMPARE(a->fVRD()->title(), QStringLiteral("Paramètres \"VRD\""));
        a->cVider()->setChecked(true);
        a->bEnvoyer()->click();
        QVERIFY(a->FSelect()->isVisible());
        a->bVRD()->click();
        a->oPass(1)->click();
        // cVider is still checked, only disabled, and the order sent in this state carries no
        // "clear".
        QVERIFY(!a->cVider()->isEnabled());
        a->bEnvoyer()->click();
        a->bVRD()->click();
        a->oPass(0)->click();
        QVERIFY(a->cVider()->isEnabled());
        a->cVider()->setChecked(false);
        a->bEnvoyer()->click();
        const QString d = x.b.messagerie() + QStringLiteral("Passerelle/");
        // Each order gets a file of its own with the next number, so earlier ones are not
        // overwritten. AL is the current user's initials.
        QCOMPARE(Banc::Lit(d + QStringLiteral("CMD.000")), QByteArray("log=AL clear\r\n"));
        QCOMPARE(Banc::Lit(d + QStringLiteral("CMD.001")), QByteArray("?=AL\r\n"));
        QCOMPARE(Banc::Lit(d + QStringLiteral("CMD.002")), QByteArray("log=AL\r\n"));
        a->bVRD()->click();
        a->bVRDOk()->click();
        QVERIFY(a->FSelect()->isVisible());
        QVERIFY(!a->fVRD()->isVisible());
        BANC_BOITES_VERIFIE(x.b);
    }

    void passerelleSansMessagerie()
    {
        Bureau x(true);
        Session.DossierMessagerie = QStringLiteral("-");
        F_Avance *a = x.Ouvre();
        a->bVRD()->click();
        x.b.boites.Repond(Reponse::Ok);
        a->bEnvoyer()->click();
        QCOMPARE(x.b.boites.vues.size(), 1);
        QCOMPARE(x.b.boites.vues.at(0).texte,
                 QStringLiteral("Je ne peux pas envoyer l'ordre à la passerelle !\r\n\r\n(il n'y a pas de messagerie)"));
        // A successful send goes back to the list page; a failed one leaves the panel open.
        QVERIFY(a->fVRD()->isVisible());
    }

    // No to either question changes nothing; Yes to both removes the program's traces, stops the timer
    // and ends the program at once, without its shutdown actions.
    void desinstaller_data()
    {
        QTest::addColumn<QList<int>>("reponses");
        QTest::addColumn<bool>("desinstalle");
        QTest::newRow("non") << QList<int>{int(Reponse::Non)} << false;
        QTest::newRow("oui puis non") << QList<int>{int(Reponse::Oui), int(Reponse::Non)} << false;
        // Four boxes in all: three answered Yes, then the closing announcement answered Ok. The
        // test compares the number of boxes shown with this list.
        QTest::newRow("oui et oui") << QList<int>{int(Reponse::Oui), int(Reponse::Oui), int(Reponse::Oui), int(Reponse::Ok)}
                                    << true;
    }
    void desinstaller()
    {
        QFETCH(QList<int>, reponses);
        QFETCH(bool, desinstalle);
        Bureau x;
        ParametreEcrit(QStringLiteral("Utilisateur 1"), QStringLiteral("AL\talice"), QString(), true);
        Banc::Ecrit(x.b.programme() + QStringLiteral("alice.agd"), "agenda");
        Banc::Ecrit(x.b.programme() + QStringLiteral("AL/IJD.000"), "message");
        Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"), QStringLiteral("/x/Korvani"));
        ReglageEcrit(QStringLiteral("Délai de veille"), 60);
        // A shutdown action that would leave its mark.
        Automatisme fin;
        // An active action of the shutdown kind, which would create the file "arret" if the normal
        // end of the program ran.
        fin.Programme = QStringLiteral("/bin/touch");
        fin.Parametres = x.b.racine() + QStringLiteral("/arret");
        fin.Repetition = QStringLiteral("A");
        fin.Actif = true;
        TableAutomatismes.append(fin);
        F_Avance *a = x.Ouvre();
        // Started here so that finding it stopped afterwards can only come from the uninstall.
        Controle<QTimer>(FMain(), QStringLiteral("Chrono"))->start();
        for (int r : reponses)
            x.b.boites.Repond(Reponse(r));

        QEventLoop boucle;
        // The click is made from inside the loop because the uninstall ends the program, and
        // quitting has effect only on a loop already running.
        QTimer::singleShot(0, a->bDésinst(), &QPushButton::click);
        // Tells the two ends apart: the program's own exit gives 0, this timer gives 1. A refused
        // uninstall ends nothing, so half a second is enough; a full one gets up to 20 seconds.
        // With the loop as context, the timer dies with it.
        QTimer::singleShot(desinstalle ? 20000 : 500, &boucle, [&boucle] { boucle.exit(1); });
        const int fin_ = boucle.exec();

        QCOMPARE(fin_, desinstalle ? 0 : 1);
        QCOMPARE(x.b.boites.vues.size(), reponses.size());
        QCOMPARE(Controle<QTimer>(FMain(), QStringLiteral("Chrono"))->isActive(), !desinstalle);
        QCOMPARE(QFileInfo::exists(x.b.programme() + QStringLiteral("alice.agd")), !desinstalle);
        QCOMPARE(QFileInfo::exists(x.b.programme() + QStringLiteral("AL/IJD.000")), !desinstalle);
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")).isEmpty(), desinstalle);
        QCOMPARE(ReglageLit(QStringLiteral("Délai de veille")).isEmpty(), desinstalle);
        QVERIFY(!QFileInfo::exists(x.b.racine() + QStringLiteral("/arret")));
        if (desinstalle) {
            QCOMPARE(x.b.boites.vues.constLast().titre, QStringLiteral("Désinstallation terminée."));
            // The dialog's place is not written back into the settings just removed.
            QCOMPARE(ReglageLit(QStringLiteral("F_Avancé")), QString());
            QVERIFY(!QFileInfo::exists(x.b.config() + QStringLiteral("/TAV Soft/Korvani.ini")));
        } else {
            QVERIFY(a->isVisible());
        }
        BANC_BOITES_VERIFIE(x.b);
    }
};

// The dialog is made of widgets, so the tests need a full QApplication, which QTEST_MAIN creates.
// The moc file is included because classes with Q_OBJECT are declared in this source file.
QTEST_MAIN(TestFAvance)
#include "tst_favance.moc"
