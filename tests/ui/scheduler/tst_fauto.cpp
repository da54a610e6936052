// The scheduler window driven as a user drives it: both panels, the checks of an entry, the
// suggestions, saving and deleting, and the list kept in step by the engine's passes.
#include "ActionsBanc.h"
#include "Banc.h"
#include "engine/common/Dates.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/scheduler/Automatismes.h"
#include "engine/scheduler/AutomatismesFichiers.h"
#include "Fenetres.h"
#include "Fiches.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "platform/Installation.h"
#include "ui/common/Formes.h"
#include "ui/scheduler/F_Auto.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Noyau;
using namespace Fenetres;
using Noyau::Secondes;

// Lets a Suggestion travel in a QVariant, which addColumn<Suggestion> and QFETCH need in the
// suggestion test.
Q_DECLARE_METATYPE(Noyau::Suggestion)

namespace {

// Puts an action straight into the table, past the window and its checks, so a test can start from
// states the entry panel would refuse. A max of QTime(0, 0) means no limit.
int Ajoute(const QString &programme, const QString &code, const QDateTime &echeance, bool actif = true, qint16 fenetre = 1,
           const QTime &max = QTime(0, 0), const QString &parametres = QString())
{
    return ActionAjoute(Action(programme, code, actif, echeance, QDateTime(), max, fenetre, parametres));
}

Suggestion S(const QString &description, const QString &programme, const QString &code, qint16 fenetre,
             const QTime &demarrage, const QTime &max, const QString &parametres = QString())
{
    return SuggestionFaite(description, programme, parametres, code, fenetre, demarrage, max);
}

// The scheduler window of a test, with files that exist to be named as targets.
class Poste
{
public:
    // The targets must exist on disk because the entry refuses a missing file with "Fichier
    // inexistant. ".
    Poste()
    {
        for (const char *nom : {"sauve", "calc.exe", "lot.bat"})
            Banc::Ecrit(fichier(QString::fromLatin1(nom)), "#!/bin/sh\n");
        // The execute bit makes "sauve", which has no extension, count as a program: its
        // parameters are asked for, and a pass can launch it. "lot.bat" is left without the bit
        // and serves as the opposite case.
        QFile::setPermissions(fichier("sauve"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Runs before the member b is destroyed, so the window goes while the bench is still there.
    ~Poste()
    {
        if (F_Auto *f = AutoOuvert())
            delete f;
        // A window closed by a test is deleted later, through a posted event. Without an event
        // loop to deliver it, the window could outlive its test and be found by the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Two copies would each tear down the same window in their destructors.
    Poste(const Poste &) = delete;
    Poste &operator=(const Poste &) = delete;

    QString fichier(const QString &nom) const { return b.racine() + QLatin1Char('/') + nom; }
    F_Auto *Ouvre()
    {
        AutoMontre();
        return AutoOuvert();
    }
    // Looks the control up in the window open at the time of the call, so it still works after a
    // test has closed and reopened it. A missing control is reported by name, but qFail only
    // records the failure: the function goes on and returns null.
    template <typename T> T *W(const QString &nom) const
    {
        F_Auto *f = AutoOuvert();
        T *w = f ? f->findChild<T *>(nom) : nullptr;
        if (!w)
            QTest::qFail(qPrintable(QStringLiteral("pas de contrôle ") + nom), __FILE__, __LINE__);
        return w;
    }
    QListWidget *liste() const { return W<QListWidget>("lAutom"); }
    QPushButton *bouton(const QString &nom) const { return W<QPushButton>(nom); }
    QLineEdit *texte(const QString &nom) const { return W<QLineEdit>(nom); }
    QRadioButton *option(const QString &nom) const { return W<QRadioButton>(nom); }
    QCheckBox *caseA(const QString &nom) const { return W<QCheckBox>(nom); }
    QComboBox *cible() const { return W<QComboBox>("cProg"); }
    QString msg() const { return W<QLabel>("eMsg")->text(); }
    // True when the entry panel has taken the place of the list. isHidden() tells whether the
    // panel itself was hidden, whatever the state of the window around it.
    bool saisie() const { return !W<QGroupBox>("FSaisie")->isHidden() && W<QGroupBox>("fSelect")->isHidden(); }
    // "Modifier" and "Supprimer" go on and off together with the selection of a line. The negation
    // is satisfied as soon as one of the two is off.
    bool modifiable() const { return bouton("bAutom_1")->isEnabled() && bouton("bAutom_2")->isEnabled(); }

    void Clique(const QString &nom) const { QTest::mouseClick(bouton(nom), Qt::LeftButton); }
    // A click on the box or the round of an option, where a user clicks it.
    static void Coche(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    // Takes the position in the list, from 0, not the row of TableAutomatismes. In a list just
    // opened, position 0 is the action of row 1.
    void Choisit(int ligne) const
    {
        QListWidget *l = liste();
        // A list receives its mouse events on the viewport, and visualItemRect() answers in the
        // viewport's coordinates.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(ligne)).center());
    }
    // Real keystrokes, so the window sees the text change letter by letter. The old text is
    // removed by its own key press, which makes an empty s clear the field.
    void Tape(QLineEdit *t, const QString &s) const
    {
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClicks(t, s);
    }
    void TapeCible(const QString &s) const { Tape(cible()->lineEdit(), s); }
    // The user picks a suggestion in the drop-down list.
    void Suggere(const QString &description) const
    {
        QComboBox *c = cible();
        // The drop-down is sorted by name, so the position is looked up rather than taken from the
        // row in TableSuggestions.
        const int i = c->findText(description);
        // In a helper, QVERIFY leaves the helper alone: the calling test carries on with the
        // failure recorded.
        QVERIFY(i >= 0);
        // The popup must be open before the click, so that its view is laid out and visualRect()
        // gives a real place to aim at.
        c->showPopup();
        QAbstractItemView *vue = c->view();
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(vue->model()->index(i, 0)).center());
    }

    // Built before the constructor's body, which already writes files under its root. Public
    // because tests also script its dialog boxes.
    Banc b;
};

// A target used for its text in the list, which shows an action without asking whether the file
// exists.
const QString kExemple = QStringLiteral("/usr/bin/calendrier");
}

class TestFAuto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The window as it opens, read from the live controls.
    void premierEtat()
    {
        Poste p;
        Ajoute(kExemple, "J", M(1996, 10, 1, 8, 30), true, 1, QTime(0, 15));
        Ajoute("\"Penser au café\"", "U", M(2030, 12, 25, 9, 0));
        Ajoute("/usr/bin/sauve", "A", QDateTime());
        TableSuggestions.append(S("zèbre", "/z", "J", 1, QTime(0, 0), QTime(0, 0)));
        TableSuggestions.append(S("Alpha", "/a", "L", 1, QTime(0, 5), QTime(0, 0)));
        TableSuggestions.append(S("bêta", "/b", "U", 1, QTime(0, 0), QTime(0, 0)));
        F_Auto *f = p.Ouvre();
        QVERIFY(f);
        QCOMPARE(f->objectName(), QStringLiteral("F_Auto"));
        QCOMPARE(f->windowTitle(), TitreVersion() + QStringLiteral(" Programmation"));
        QCOMPARE(f->size(), QSize(631, 328));
        QCOMPARE(f->minimumSize(), f->maximumSize());
        QVERIFY(f->windowFlags().testFlag(Qt::Tool));
        for (const Qt::WindowType sans : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint,
                                          Qt::WindowCloseButtonHint})
            QVERIFY(!f->windowFlags().testFlag(sans));
        QVERIFY(!f->isModal());
        QVERIFY(Fenetres::FormEstOuverte(QStringLiteral("F_Auto")));
        QVERIFY(!p.saisie());
        QVERIFY(!p.W<QGroupBox>("fSelect")->isHidden());
        QCOMPARE(p.W<QGroupBox>("fSelect")->pos(), QPoint(0, 0));
        QCOMPARE(p.W<QGroupBox>("FSaisie")->pos(), p.W<QLabel>("ePos")->pos());
        QVERIFY(p.W<QLabel>("ePos")->isHidden());

        QCOMPARE(ListeLignes(p.liste()), (QStringList{"01.10.96 08:30 /usr/bin/calendrier", "25.12.30 09:00 \"Penser au café\"",
                                                      "(avant arrêt)  /usr/bin/sauve"}));
        QCOMPARE(ListeNombres(p.liste()), (QList<int>{1, 2, 3}));
        QVERIFY(!p.liste()->isSortingEnabled());
        QCOMPARE(LigneChoisie(p.liste()), -1);
        QVERIFY(!p.bouton("bAutom_1")->isEnabled());
        QVERIFY(!p.bouton("bAutom_2")->isEnabled());
        // The suggestions by name, each knowing its row.
        QComboBox *c = p.cible();
        QVERIFY(c->isEditable());
        QStringList noms;
        QList<int> rangees;
        for (int i = 0; i < c->count(); ++i) {
            noms << c->itemText(i);
            rangees << c->itemData(i).toInt();
        }
        QCOMPARE(noms, (QStringList{"Alpha", "bêta", "zèbre"}));
        QCOMPARE(rangees, (QList<int>{2, 3, 1}));
        QCOMPARE(c->currentText(), QString());
        QCOMPARE(c->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(p.texte("tParam")->palette().color(QPalette::Text), QColor(0, 0, 128));

        const QList<std::pair<QString, QString>> legendes = {
            {"bAutom_0", "Ajouter"}, {"bAutom_1", "Modifier"}, {"bAutom_2", "Supprimer"}, {"bFin", "Ok"},
            {"Z_2", "Programme, fichier son ou message commençant par un guillemet (\")"}, {"bParcourir", "Parcourir"},
            {"Z_3", "Paramètres"}, {"cDésactivé", "Désactiver temporairement"}, {"oRépet_0", "Une seule fois"},
            {"oRépet_1", "Chaque jour"}, {"oRépet_2", "Chaque semaine"}, {"oRépet_3", MotsDuSysteme("A chaque arrêt de Windows", "A chaque fermeture de la session")},
            {"oRépet_4", MotsDuSysteme("A chaque lancement de Windows après un délai de",
                                       "A chaque ouverture de la session après un délai de")}, {"cWeekEnd", "sauf le week-end"},
            {"Z_4", "la prochaine fois"}, {"Z_7", "le"}, {"Z_8", "à"}, {"Z_5", "jj.mm.aaaa"}, {"Z_6", "hh:mm"},
            {"Z_9", "hh:mm:ss"}, {"Z_10", "Dans un délai maximum de"}, {"Z_11", "hh:mm"}, {"oTyp_0", "Normale"},
            {"oTyp_1", "Réduite"}, {"oTyp_2", "Agrandie"}, {"cFocus", "Activée"}, {"bOk", "Enregistrer"}, {"bAnn", "Renoncer"}};
        for (const auto &[nom, legende] : legendes) {
            QWidget *w = f->findChild<QWidget *>(nom);
            QVERIFY2(w, qPrintable(nom));
            QString t;
            if (auto *l = qobject_cast<QLabel *>(w))
                t = l->text();
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                t = b->text();
            QCOMPARE(t, legende);
        }
        QCOMPARE(p.W<QGroupBox>("fRépet")->title(), QStringLiteral("Répétition"));
        QCOMPARE(p.W<QGroupBox>("ZF_0")->title(), QStringLiteral("Type de fenêtre"));
        QVERIFY(p.W<QLabel>("Z_3")->isHidden());
        QVERIFY(p.texte("tParam")->isHidden());
        QVERIFY(!p.texte("tDélai")->isEnabled());
        QVERIFY(!p.bouton("bOk")->isEnabled());
        QLabel *e = p.W<QLabel>("eMsg");
        QCOMPARE(e->text(), QString());
        QVERIFY(e->font().bold());
        QCOMPARE(e->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(e->alignment().testFlag(Qt::AlignHCenter));
        QVERIFY(!e->autoFillBackground());
        BANC_BOITES_VERIFIE(p.b);
    }

    // "Ajouter" proposes a daily action tomorrow at the current time, in a normal window with the focus.
    void ajouter()
    {
        Poste p;
        Ajoute(kExemple, "J", M(1996, 10, 1, 8, 30));
        p.Ouvre();
        // A line is selected first to show that "Ajouter" starts from a blank target instead of
        // taking over the selected action.
        p.Choisit(0);
        QVERIFY(p.modifiable());
        p.Clique("bAutom_0");
        QVERIFY(p.saisie());
        QCOMPARE(p.cible()->currentText(), QString());
        QVERIFY(p.option("oRépet_1")->isChecked());
        // The bench's clock stands at 24.12.1997 14:05, hence 25.12.97 for tomorrow and 14:05 for
        // the hour.
        QCOMPARE(p.texte("tJour")->text(), QStringLiteral("25.12.97"));
        QCOMPARE(p.texte("tHeure")->text(), QStringLiteral("14:05"));
        QCOMPARE(p.texte("tMax")->text(), QString());
        QCOMPARE(p.texte("tDélai")->text(), QString());
        QVERIFY(p.option("oTyp_0")->isChecked());
        QVERIFY(p.caseA("cFocus")->isChecked());
        QVERIFY(p.caseA("cWeekEnd")->isEnabled());
        QVERIFY(!p.texte("tDélai")->isEnabled());
        QCOMPARE(p.msg(), QStringLiteral("Fichier inexistant. "));
        QVERIFY(!p.bouton("bOk")->isEnabled());
        p.Tape(p.texte("tJour"), "abc");
        // The reasons add up in a fixed order, each ending with a full stop and a space, so the
        // trailing space belongs to the expected text. Correcting one field removes its own reason
        // and leaves the others.
        QCOMPARE(p.msg(), QStringLiteral("Fichier inexistant. Date incorrecte. "));
        p.TapeCible(p.fichier("sauve"));
        QCOMPARE(p.msg(), QStringLiteral("Date incorrecte. "));
        p.Tape(p.texte("tJour"), "26.12.97");
        QCOMPARE(p.msg(), QString());
        QVERIFY(p.bouton("bOk")->isEnabled());
        p.Clique("bOk");
        QVERIFY(!p.saisie());
        // Row 0, the action added at the start, and the new one at the end of the table.
        QCOMPARE(TableAutomatismes.size(), 3);
        const Automatisme &a = TableAutomatismes.at(2);
        QCOMPARE(a.Programme, p.fichier("sauve"));
        QCOMPARE(a.Repetition, QStringLiteral("J"));
        QVERIFY(a.Actif);
        // The two-digit year typed, 97, is read as 1997, and the hour is the one proposed.
        QCOMPARE(a.Echeance, M(1997, 12, 26, 14, 5));
        QCOMPARE(a.Fenetre, qint16(1));
        QCOMPARE(Secondes(a.DelaiMaximum), qint64(0));
        QCOMPARE(Secondes(a.DerniereExecution), qint64(0));
        QCOMPARE(ListeNombres(p.liste()), (QList<int>{1, 2}));
        QCOMPARE(p.liste()->item(1)->text(), "26.12.97 14:05 " + p.fichier("sauve"));
        QVERIFY(!p.modifiable());
        // The file is written at the time of saving. Its columns are separated by tabs, the two in
        // a row enclosing an empty one, and the year has four digits where the list shows two. The
        // end of the line is left unchecked.
        QVERIFY(Banc::Lit(AutomatismesFichier()).contains((p.fichier("sauve") + "\t\t1\tJ\t-1\t26.12.1997\t14:05\t").toUtf8()));
        BANC_BOITES_VERIFIE(p.b);
    }

    // The reasons, in their order, as the fields change.
    void controle_data()
    {
        // "option" is the number at the end of the oRépet_ names, 0 to 4. "raisons" is the exact
        // message, and an empty one means the entry can be saved.
        QTest::addColumn<QString>("cible");
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("desactive");
        QTest::addColumn<QString>("jour");
        QTest::addColumn<QString>("heure");
        QTest::addColumn<QString>("delai");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("raisons");
        QTest::newRow("tout bon") << "sauve" << 0 << false << "1.2.98" << "8:00" << "" << "" << "";
        QTest::newRow("cible vide") << "" << 0 << false << "1.2.98" << "8:00" << "" << "" << "Fichier inexistant. ";
        // The current folder exists, so this row tells a test for a file from a mere test for
        // existence.
        QTest::newRow("un dossier n'est pas un fichier") << "." << 0 << false << "1.2.98" << "8:00" << "" << "" << "Fichier inexistant. ";
        // The leading quote alone makes the target a message, closing quote or not, and no file is
        // looked for.
        QTest::newRow("message : pas de fichier") << "\"Rappel" << 2 << false << "1.2.98" << "8:00" << "" << "" << "";
        // Both have the right shape but impossible values: February has no 31st and a day has no
        // 25th hour.
        QTest::newRow("date et heure") << "sauve" << 2 << false << "31.2.98" << "25:00" << "" << ""
                                       << "Date incorrecte. Heure incorrecte. ";
        QTest::newRow("délai maximum") << "sauve" << 1 << false << "1.2.98" << "8:00" << "" << "xyz"
                                       << "Délai maximum incorrect. ";
        QTest::newRow("délai maximum blanc") << "sauve" << 1 << false << "1.2.98" << "8:00" << "" << "   " << "";
        // Option 3 has no use for the date, the hour or the starting delay, so nonsense in all
        // three raises nothing.
        QTest::newRow("avant arrêt : ni date ni heure") << "sauve" << 3 << false << "x" << "y" << "z" << "" << "";
        // With option 4 the starting delay takes over from the date and hour: "x" and "y" pass,
        // "cinq" does not.
        QTest::newRow("au lancement : le délai") << "sauve" << 4 << false << "x" << "y" << "cinq" << ""
                                                 << "Délai après démarrage incorrect. ";
        QTest::newRow("au lancement : délai maximum aussi") << "sauve" << 4 << false << "" << "" << "0:05:00" << "1h"
                                                            << "Délai maximum incorrect. ";
        // The four time fields hold nonsense and only the missing file is reported: an inactive
        // entry has its target checked and nothing else.
        QTest::newRow("désactivé : rien que la cible") << "absent" << 4 << true << "x" << "y" << "z" << "w"
                                                       << "Fichier inexistant. ";
    }
    void controle()
    {
        QFETCH(QString, cible);
        QFETCH(int, option);
        QFETCH(bool, desactive);
        QFETCH(QString, jour);
        QFETCH(QString, heure);
        QFETCH(QString, delai);
        QFETCH(QString, max);
        QFETCH(QString, raisons);
        Poste p;
        p.Ouvre();
        p.Clique("bAutom_0");
        // An empty target, a message and "." are typed as they stand; other names become paths in
        // the bench's folder, where "absent" does not exist.
        p.TapeCible(cible.isEmpty() || cible.startsWith('"') || cible == "." ? cible : p.fichier(cible));
        p.Coche(p.option(QStringLiteral("oRépet_%1").arg(option)));
        // Ticked after the option is chosen, because it disables the repetition frame and a
        // disabled control does not answer a click.
        if (desactive)
            p.Coche(p.caseA("cDésactivé"));
        // Fields that the option disables are set as the program sets them.
        p.texte("tJour")->setText(jour);
        p.texte("tHeure")->setText(heure);
        p.texte("tDélai")->setText(delai);
        p.texte("tMax")->setText(max);
        QCOMPARE(p.msg(), raisons);
        QCOMPARE(p.bouton("bOk")->isEnabled(), raisons.isEmpty());
    }

    // The options enable their fields; "Désactiver temporairement" the whole frame.
    void activations()
    {
        Poste p;
        p.Ouvre();
        p.Clique("bAutom_0");
        struct Attendu
        {
            bool jour, delai, weekEnd;
        };
        // One row per option, in the order of the oRépet_ names. "jour" stands for both the date
        // and the hour, which go together. The week-end box belongs to "Chaque jour" alone, the
        // starting delay to the launch of Windows alone.
        const QList<Attendu> attendus = {{true, false, false}, {true, false, true}, {true, false, false},
                                         {false, false, false}, {false, true, false}};
        for (int i = 0; i < 5; ++i) {
            p.Coche(p.option(QStringLiteral("oRépet_%1").arg(i)));
            QCOMPARE(p.texte("tJour")->isEnabled(), attendus.at(i).jour);
            QCOMPARE(p.texte("tHeure")->isEnabled(), attendus.at(i).jour);
            QCOMPARE(p.texte("tDélai")->isEnabled(), attendus.at(i).delai);
            QCOMPARE(p.caseA("cWeekEnd")->isEnabled(), attendus.at(i).weekEnd);
        }
        p.Coche(p.caseA("cDésactivé"));
        QVERIFY(!p.W<QGroupBox>("fRépet")->isEnabled());
        QVERIFY(!p.texte("tMax")->isEnabled());
        // A second click unticks the box. The frame comes back with the option left by the last
        // turn of the loop, number 4, so the starting delay is enabled again.
        p.Coche(p.caseA("cDésactivé"));
        QVERIFY(p.W<QGroupBox>("fRépet")->isEnabled());
        QVERIFY(p.texte("tDélai")->isEnabled());
    }

    // A suggestion fills an entry due at once: saved unchanged, the next pass runs it.
    void suggestion_data()
    {
        QTest::addColumn<Suggestion>("suggestion");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("delai");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("auLancement");
        // The code is given in lower case and must be saved as "J". A limit of QTime(1, 0) shows
        // as 01:00, while the zero starting delay leaves its field empty.
        QTest::newRow("chaque jour, une limite") << S("Sauvegarde", "sauve", "j", 2, QTime(0, 0), QTime(1, 0), "--tout") << "oRépet_1"
                                                 << "" << "01:00" << false;
        // The starting delay shows its seconds, 00:05:00, unlike the maximum delay. Window 6 must
        // come out as "Réduite" without the focus.
        QTest::newRow("au lancement") << S("Courrier", "sauve", "L", 6, QTime(0, 5), QTime(0, 0)) << "oRépet_4" << "00:05:00"
                                      << "" << true;
    }
    void suggestion()
    {
        QFETCH(Suggestion, suggestion);
        QFETCH(QString, option);
        QFETCH(QString, delai);
        QFETCH(QString, max);
        QFETCH(bool, auLancement);
        Poste p;
        // The data rows give a bare name, as the bench's folder is not known before Poste is
        // built.
        suggestion.Programme = p.fichier(suggestion.Programme);
        // Another suggestion stands first in the table and in the sorted list, so taking the wrong
        // item would show "/autre".
        TableSuggestions.append(S("Autre", "/autre", "U", 1, QTime(0, 0), QTime(0, 0)));
        TableSuggestions.append(suggestion);
        // A day, month and hour of one digit show that a suggestion fills in 5.1.1998 and 9:03
        // without leading zeros, whereas an action opened by "Modifier" shows 07.01.98.
        Plateforme::MaintenantFixe(M(1998, 1, 5, 9, 3));
        p.Ouvre();
        p.Clique("bAutom_0");
        p.Suggere(suggestion.Description);
        QCOMPARE(p.cible()->currentText(), suggestion.Programme);
        QCOMPARE(p.texte("tParam")->text(), suggestion.Parametres);
        QVERIFY(p.option(option)->isChecked());
        QCOMPARE(p.texte("tJour")->text(), QStringLiteral("5.1.1998"));
        QCOMPARE(p.texte("tHeure")->text(), QStringLiteral("9:03"));
        QCOMPARE(p.texte("tMax")->text(), max);
        QCOMPARE(p.texte("tDélai")->text(), delai);
        QVERIFY(p.option(suggestion.Fenetre == 2 || suggestion.Fenetre == 6 ? "oTyp_1" : "oTyp_0")->isChecked());
        QCOMPARE(p.caseA("cFocus")->isChecked(), suggestion.Fenetre != 6);
        QCOMPARE(p.msg(), QString());
        p.Clique("bOk");
        QCOMPARE(TableAutomatismes.size(), 2);
        QCOMPARE(TableAutomatismes.at(1).Fenetre, suggestion.Fenetre);
        QCOMPARE(TableAutomatismes.at(1).Parametres, suggestion.Parametres);
        // For the action at launch, a start at 8:00 plus the delay of 5 minutes gives 8:05,
        // already past at 9:03. The daily one is due at 9:03 exactly.
        Session.Demarrage = M(1998, 1, 5, 8, 0);
        AutomatismesExecute();
        QCOMPARE(TableAutomatismes.at(1).DerniereExecution, M(1998, 1, 5, 9, 3));
        // An action at launch is marked as run by the small "l", which keeps it from running again
        // in the session; a daily one keeps its code.
        QCOMPARE(TableAutomatismes.at(1).Repetition, QString(auLancement ? "l" : "J"));
    }

    // "sauf le week-end" is shown as it was saved, and kept by a save without change.
    void weekEnd()
    {
        Poste p;
        // "O" is the daily repetition without week-ends: in the window it becomes option 1 plus
        // the box, and the save must put the two back together.
        Ajoute(p.fichier("sauve"), "O", M(1998, 1, 5, 8, 0));
        Ajoute(p.fichier("sauve"), "J", M(1998, 1, 5, 8, 0));
        p.Ouvre();
        p.Choisit(0);
        p.Clique("bAutom_1");
        QVERIFY(p.option("oRépet_1")->isChecked());
        QVERIFY(p.caseA("cWeekEnd")->isChecked());
        p.Clique("bOk");
        // The action keeps its row in the table; only its line moves in the list.
        QCOMPARE(TableAutomatismes.at(1).Repetition, QStringLiteral("O"));
        QCOMPARE(TableAutomatismes.at(1).Echeance, M(1998, 1, 5, 8, 0));
        // The line of row 2 is the first now: a changed action goes to the end.
        QCOMPARE(ListeNombres(p.liste()), (QList<int>{2, 1}));
        // The first line is now the plain "J" of row 2, which proves that the box ticked for the
        // previous entry is cleared.
        p.Choisit(0);
        p.Clique("bAutom_1");
        QVERIFY(p.option("oRépet_1")->isChecked());
        QVERIFY(!p.caseA("cWeekEnd")->isChecked());
    }

    // The window style both ways; "Agrandie" always has the focus.
    void fenetre_data()
    {
        QTest::addColumn<int>("fenetre");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<int>("sauvee");
        // One number holds both style and focus: 1 and 4 are "Normale" with and without the focus,
        // 2 and 6 "Réduite" likewise, 3 "Agrandie". The last column is what an unchanged save
        // writes, so 0 comes back as 1.
        QTest::newRow("1") << 1 << "oTyp_0" << true << 1;
        QTest::newRow("4") << 4 << "oTyp_0" << false << 4;
        QTest::newRow("2") << 2 << "oTyp_1" << true << 2;
        QTest::newRow("6") << 6 << "oTyp_1" << false << 6;
        QTest::newRow("3") << 3 << "oTyp_2" << true << 3;
        QTest::newRow("0 comme 1") << 0 << "oTyp_0" << true << 1;
        // Any other value leaves the frame as the last entry left it (here "Réduite" without focus).
        QTest::newRow("5 laisse le cadre") << 5 << "oTyp_1" << false << 6;
    }
    void fenetre()
    {
        QFETCH(int, fenetre);
        QFETCH(QString, option);
        QFETCH(bool, focus);
        QFETCH(int, sauvee);
        Poste p;
        // Opened and given up first, this entry leaves the frame on "Réduite" without the focus, a
        // known state for the value that sets nothing: 5 then shows that state and is saved as 6.
        Ajoute(p.fichier("sauve"), "U", M(1998, 1, 5, 8, 0), true, 6);
        Ajoute(p.fichier("sauve"), "U", M(1998, 1, 5, 8, 0), true, qint16(fenetre));
        p.Ouvre();
        p.Choisit(0);
        p.Clique("bAutom_1");
        p.Clique("bAnn");
        p.Choisit(1);
        p.Clique("bAutom_1");
        QVERIFY(p.option(option)->isChecked());
        QCOMPARE(p.caseA("cFocus")->isChecked(), focus);
        p.Clique("bOk");
        QCOMPARE(int(TableAutomatismes.at(2).Fenetre), sauvee);
    }

    void agrandie()
    {
        Poste p;
        p.Ouvre();
        p.Clique("bAutom_0");
        p.TapeCible(p.fichier("sauve"));
        p.Coche(p.caseA("cFocus"));
        QVERIFY(!p.caseA("cFocus")->isChecked());
        // Choosing "Agrandie" ticks the focus again, since no code exists for an enlarged window
        // without it. Unticking the box then gives up the style instead, and the frame falls back
        // to "Normale".
        p.Coche(p.option("oTyp_2"));
        QVERIFY(p.caseA("cFocus")->isChecked());
        p.Coche(p.caseA("cFocus"));
        QVERIFY(p.option("oTyp_0")->isChecked());
        p.Coche(p.option("oTyp_2"));
        p.Clique("bOk");
        QCOMPARE(TableAutomatismes.at(1).Fenetre, qint16(3));
    }

    // The parameters are asked only of a program.
    void parametres_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<bool>("montres");
        QTest::newRow(".exe") << "calc.exe" << true;
        QTest::newRow(".EXE absent") << "AUTRE.EXE" << true;
        QTest::newRow("programme exécutable") << "sauve" << ModesExecutables();
        QTest::newRow(".bat") << "lot.bat" << false;
        QTest::newRow("message") << "\"Rappel.exe" << false;
        QTest::newRow("son") << "air.wav" << false;
    }
    void parametres()
    {
        QFETCH(QString, cible);
        QFETCH(bool, montres);
        Poste p;
        p.Ouvre();
        p.Clique("bAutom_0");
        p.TapeCible(p.fichier("calc.exe"));
        QVERIFY(!p.texte("tParam")->isHidden());
        QVERIFY(!p.W<QLabel>("Z_3")->isHidden());
        p.Tape(p.texte("tParam"), "-x 'deux mots'");
        p.TapeCible(cible.startsWith('"') ? cible : p.fichier(cible));
        QCOMPARE(!p.texte("tParam")->isHidden(), montres);
        QCOMPARE(!p.W<QLabel>("Z_3")->isHidden(), montres);
        // Typed while it showed, it is saved hidden or not.
        p.texte("tJour")->setText("1.2.98");
        p.caseA("cDésactivé")->setChecked(true);
        if (p.bouton("bOk")->isEnabled()) {
            p.Clique("bOk");
            QCOMPARE(TableAutomatismes.at(1).Parametres, QStringLiteral("-x 'deux mots'"));
        }
    }

    // Inactive: saved without a due time, its délai maximum kept; listed as such.
    void desactive()
    {
        Poste p;
        Ajoute(p.fichier("sauve"), "J", M(1998, 1, 5, 8, 0), true, 1, QTime(0, 20));
        p.Ouvre();
        p.Choisit(0);
        p.Clique("bAutom_1");
        QCOMPARE(p.texte("tMax")->text(), QStringLiteral("00:20"));
        p.Coche(p.caseA("cDésactivé"));
        // Nonsense in the field is neither refused nor saved while the box is ticked: the 20
        // minutes already in the table stay.
        p.texte("tMax")->setText("n'importe");
        QCOMPARE(p.msg(), QString());
        p.Clique("bOk");
        const Automatisme &a = TableAutomatismes.at(1);
        QVERIFY(!a.Actif);
        QCOMPARE(Secondes(a.Echeance), qint64(0));
        QCOMPARE(a.DelaiMaximum, QTime(0, 20));
        QCOMPARE(p.liste()->item(0)->text(), "(inactivé)     " + p.fichier("sauve"));
        // Opened again: the box ticked, the fields empty.
        p.Choisit(0);
        p.Clique("bAutom_1");
        QVERIFY(p.caseA("cDésactivé")->isChecked());
        // The maximum delay shows empty as well, although the table still holds 0:20.
        for (const char *t : {"tJour", "tHeure", "tDélai", "tMax"})
            QCOMPARE(p.texte(QString::fromUtf8(t))->text(), QString());
        QVERIFY(!p.W<QGroupBox>("fRépet")->isEnabled());
    }

    // An at-start action that has run is saved "L" again: it runs at the next pass.
    void dejaLanceRedevientL()
    {
        Poste p;
        Session.Demarrage = M(1997, 12, 24, 9, 0);
        Ajoute(p.fichier("sauve"), "l", QDateTime(Noyau::JourZero(), QTime(0, 5)));
        p.Ouvre();
        p.Choisit(0);
        p.Clique("bAutom_1");
        QVERIFY(p.option("oRépet_4")->isChecked());
        QCOMPARE(p.texte("tDélai")->text(), QStringLiteral("00:05:00"));
        QCOMPARE(p.texte("tJour")->text(), QString());
        p.Clique("bOk");
        QCOMPARE(TableAutomatismes.at(1).Repetition, QStringLiteral("L"));
        AutomatismesExecute();
        QCOMPARE(TableAutomatismes.at(1).Repetition, QStringLiteral("l"));
    }

    // "Supprimer" at once, without a question; after the next pass the other lines still open
    // their own actions.
    void supprimerPuisPasse()
    {
        Poste p;
        Ajoute(p.fichier("sauve"), "J", M(1998, 1, 5, 8, 0));
        Ajoute(p.fichier("calc.exe"), "S", M(1998, 1, 6, 9, 0));
        Ajoute(p.fichier("lot.bat"), "U", M(1998, 1, 7, 10, 0));
        p.Ouvre();
        p.Choisit(1);
        p.Clique("bAutom_2");
        // The lines keep their old numbers, 1 and 3, because the deleted action still holds row 2
        // until a pass removes it. Renumbering now would make the last line open the wrong action.
        QCOMPARE(ListeNombres(p.liste()), (QList<int>{1, 3}));
        QVERIFY(!p.modifiable());
        QVERIFY(!Banc::Lit(AutomatismesFichier()).contains("calc.exe"));
        // One line per remaining action: the file drops the deleted one at once, ahead of the
        // table.
        QCOMPARE(Banc::Lit(AutomatismesFichier()).count("\r\n"), 2);
        QCOMPARE(TableAutomatismes.size(), 4);
        AutomatismesExecute(); // nothing due: the row goes, the lines are renumbered
        QCOMPARE(TableAutomatismes.size(), 3);
        QCOMPARE(ListeNombres(p.liste()), (QList<int>{1, 2}));
        // This line pointed to row 3 before the pass and must now point to row 2, still "lot.bat".
        p.Choisit(1);
        QVERIFY(p.modifiable());
        p.Clique("bAutom_1");
        QCOMPARE(p.cible()->currentText(), p.fichier("lot.bat"));
        QCOMPARE(p.texte("tJour")->text(), QStringLiteral("07.01.98"));
        BANC_BOITES_VERIFIE(p.b);
    }

    // A pass that found something due rebuilds the list shown: no line selected, the buttons off.
    void passeReconstruit()
    {
        Poste p;
        Ajoute(p.fichier("sauve"), "J", M(1998, 1, 5, 8, 0));
        // Due at 14:00, five minutes before the bench's clock; the two others are due in January.
        Ajoute(p.fichier("calc.exe"), "U", M(1997, 12, 24, 14, 0));
        Ajoute(p.fichier("lot.bat"), "S", M(1998, 1, 7, 10, 0));
        p.Ouvre();
        p.Choisit(2);
        QVERIFY(p.modifiable());
        AutomatismesExecute(); // the "U" action is due: it runs and goes
        QCOMPARE(TableAutomatismes.size(), 3);
        QCOMPARE(ListeLignes(p.liste()), (QStringList{AutomatismeDecrit(1), AutomatismeDecrit(2)}));
        QCOMPARE(ListeNombres(p.liste()), (QList<int>{1, 2}));
        QCOMPARE(LigneChoisie(p.liste()), -1);
        QVERIFY(!p.modifiable());
    }

    // While an entry is shown, a pass keeps the hidden list in step without rebuilding it: the entry
    // is saved into its own action, moved up a row.
    void passePendantLaSaisie()
    {
        Poste p;
        Ajoute(p.fichier("calc.exe"), "U", M(1997, 12, 24, 14, 0));
        // Due at the very minute of the clock, which counts as due: the pass runs it and moves it
        // on a day, to 25.12.97 14:05.
        Ajoute(p.fichier("sauve"), "J", M(1997, 12, 24, 14, 5));
        Ajoute(p.fichier("lot.bat"), "S", M(1998, 1, 7, 10, 0));
        p.Ouvre();
        // The third line, row 3. When the pass removes row 1, the open entry has to follow its
        // action to row 2, or the save would land on another row.
        p.Choisit(2);
        p.Clique("bAutom_1");
        AutomatismesExecute();
        QCOMPARE(TableAutomatismes.size(), 3);
        // Row 1 went, row 2 moved on: the lines follow, in their places.
        QCOMPARE(ListeNombres(p.liste()), (QList<int>{1, 2}));
        QCOMPARE(p.liste()->item(0)->text(), AutomatismeDecrit(1));
        QCOMPARE(p.liste()->item(0)->text().left(14), QStringLiteral("25.12.97 14:05"));
        p.Tape(p.texte("tHeure"), "11:00");
        p.Clique("bOk");
        // Still two actions after the save: the entry replaced its own instead of adding a third.
        QCOMPARE(TableAutomatismes.size(), 3);
        QCOMPARE(TableAutomatismes.at(2).Programme, p.fichier("lot.bat"));
        QCOMPARE(TableAutomatismes.at(2).Echeance, M(1998, 1, 7, 11, 0));
        QCOMPARE(ListeNombres(p.liste()), (QList<int>{1, 2}));
    }

    // The red line closes the window without saving; opened again, the list is made afresh.
    void clicSurLeMessage()
    {
        Poste p;
        Ajoute(p.fichier("sauve"), "J", M(1998, 1, 5, 8, 0));
        p.Ouvre();
        p.Choisit(0);
        p.Clique("bAutom_1");
        p.TapeCible("");
        QCOMPARE(p.msg(), QStringLiteral("Fichier inexistant. "));
        QTest::mouseClick(p.W<QLabel>("eMsg"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(AutoOuvert(), nullptr);
        QVERIFY(!Fenetres::FormEstOuverte(QStringLiteral("F_Auto")));
        QVERIFY(!Noyau::ReglageLit(QStringLiteral("F_Auto")).isEmpty());
        QCOMPARE(TableAutomatismes.at(1).Programme, p.fichier("sauve"));
        TableAutomatismes[1].Programme = p.fichier("calc.exe");
        p.Ouvre();
        QCOMPARE(ListeLignes(p.liste()), QStringList{AutomatismeDecrit(1)});
        QVERIFY(!p.saisie());
    }

    // Escape is "Renoncer" on an entry, "Ok" on the list; the window comes back where it was.
    void echap()
    {
        Poste p;
        F_Auto *f = p.Ouvre();
        f->move(120, 80);
        p.Clique("bAutom_0");
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(!p.saisie());
        // Row 0 alone: giving up the entry added nothing.
        QCOMPARE(TableAutomatismes.size(), 1);
        QTest::keyClick(f, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(AutoOuvert(), nullptr);
        // The first window is gone and f with it. This is a new window, placed from what the first
        // one left on closing.
        QCOMPARE(p.Ouvre()->pos(), QPoint(120, 80));
    }

    void parcourir()
    {
        Poste p;
        p.Ouvre();
        p.Clique("bAutom_0");
        // The answer is given before the click, because the box opens and is answered inside it.
        // The bench keeps what each box was asked in "vues".
        p.b.boites.Choisit(p.fichier("calc.exe"));
        p.Clique("bParcourir");
        QCOMPARE(p.b.boites.vues.size(), 1);
        QCOMPARE(p.b.boites.vues.at(0).titre, QStringLiteral("Programme à planifier :"));
        // The system's kinds of program, and the sounds.
        QCOMPARE(p.b.boites.vues.at(0).texte, Plateforme::FiltreProgrammes());
        QVERIFY(p.b.boites.vues.at(0).texte.endsWith(QStringLiteral("|Son wave|*.wav|Son midi|*.mid")));
        QCOMPARE(p.b.boites.vues.at(0).defaut, QString());
        QCOMPARE(p.cible()->currentText(), p.fichier("calc.exe"));
        QVERIFY(!p.texte("tParam")->isHidden());
        // An empty answer stands for a box that was cancelled.
        p.b.boites.Choisit(QString());
        p.Clique("bParcourir");
        // Opened again on the folder of the program chosen; cancelled, it keeps it.
        QCOMPARE(p.b.boites.vues.size(), 2);
        QCOMPARE(p.b.boites.vues.at(1).dossier, QFileInfo(p.fichier("calc.exe")).path());
        QCOMPARE(p.cible()->currentText(), p.fichier("calc.exe"));
        BANC_BOITES_VERIFIE(p.b);
    }

    // Every control tells what it is for; the bare window empties the line.
    void aides()
    {
        Poste p;
        F_Auto *f = p.Ouvre();
        QLabel *aide = p.W<QLabel>("Help");
        // Sends the event straight to the control, so the test does not depend on where the real
        // pointer is, then reads the help line.
        auto survole = [aide](QWidget *w) {
            QEvent entre(QEvent::Enter);
            QCoreApplication::sendEvent(w, &entre);
            return aide->text();
        };
        QCOMPARE(survole(p.bouton("bAutom_0")), QStringLiteral("Adjonction d'un nouvel automatisme."));
        QCOMPARE(survole(p.liste()),
                 QStringLiteral("Liste des automatismes programmés. Cliquez une ligne pour la modifier ou la supprimer."));
        for (const char *nom : {"bAutom_1", "bAutom_2", "bFin", "cProg", "bParcourir", "tParam", "cDésactivé", "oRépet_0",
                                "oRépet_1", "oRépet_2", "oRépet_3", "oRépet_4", "cWeekEnd", "tJour", "tHeure", "tDélai", "tMax",
                                "oTyp_0", "oTyp_1", "oTyp_2", "cFocus", "bOk", "bAnn", "eMsg"}) {
            // Cleared each time, or a control without help would pass on the text of the one
            // before it.
            aide->clear();
            QVERIFY2(!survole(f->findChild<QWidget *>(QString::fromUtf8(nom))).isEmpty(), nom);
        }
        // A point near the bottom right corner of the 631 by 328 window, handed to the list's
        // frame itself instead of one of its controls.
        QMouseEvent fond(QEvent::MouseMove, QPointF(625, 300), QPointF(625, 300), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(p.W<QGroupBox>("fSelect"), &fond);
        QCOMPARE(aide->text(), QString());
    }
};

// Provides the main() with a QApplication, which widgets require. The .moc include has to follow
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFAuto)
#include "tst_fauto.moc"
