// The parameters dialog driven as a user drives it: scroll bars, options, Ok and Annuler, the way to
// the advanced dialog, the help lines.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Demarrage.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "Fenetres.h"
#include "ui/admin/F_Avance.h"
#include "ui/admin/F_Param.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

using namespace Noyau;
using namespace Fenetres;
using namespace Plateforme;
using Plateforme::Reponse;

namespace {
// Keys under which the dialog's values are stored, one per value that Ok saves. The delay must
// stay first: annulerNeChangeRien writes that key itself and uses mid(1) to check that the others
// were never created.
const QStringList kReglages = {QStringLiteral("Délai de veille"),       QStringLiteral("FacteurImpression"),
                               QStringLiteral("Afficher nouveau message"), QStringLiteral("Beep nouveau message"),
                               QStringLiteral("Ordre affichage"),       QStringLiteral("MessageExécution")};

// Sets the scene for one test: a fresh bench, known values in the global Session, and the dialog
// opened on demand. The windows it opens are global too, so its destructor has to put them away
// before the next test builds its own.
class Bureau
{
public:
    // With messagerie true a mailbox holding one user, AL, is created; with false the folder is
    // set to "-", which the dialog treats as having no mailbox.
    explicit Bureau(bool messagerie = true)
    {
        if (messagerie)
            b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        else
            Session.DossierMessagerie = QStringLiteral("-");
        // These values are the starting point that the tests compare against. They must be in
        // place before Ouvre, because the dialog takes what it shows from Session: 90 becomes "1
        // min. 30 sec." and 150 becomes "150%".
        Session.Initiales = QStringLiteral("AL");
        Session.DelaiVeille = 90;
        Session.FacteurImpression = 150;
        Session.AfficherNouveau = true;
        Session.BeepNouveau = false;
        Session.OrdreAffichage = 1;
        Session.MessageExecution = false;
        // Comes after the mailbox folder is settled, since the state found here decides which
        // controls the dialog enables.
        MessagerieVerifie();
    }
    ~Bureau()
    {
        // Only the "oui" row of avances leaves the advanced dialog open; in the other tests there
        // is nothing to delete.
        if (F_Avance *a = AvanceOuvert())
            delete a;
        // The windows go while the bench still exists: member b is destroyed only after this body
        // has finished.
        ParamDecharge();
        FMainDecharge();
    }
    // A copy would unload the same global windows a second time.
    Bureau(const Bureau &) = delete;
    Bureau &operator=(const Bureau &) = delete;
    // Shows the dialog and hands back the program's own instance. The caller must not delete it,
    // as the destructor unloads it. A test that needs another starting value changes Session
    // before calling this.
    F_Param *Ouvre()
    {
        ParamMontre();
        return ParamOuvert();
    }

    Banc b;
};

// Returns the help line after the pointer enters w. The event is sent straight to the widget and
// handled before sendEvent returns, so the text can be read at once and the real mouse position
// plays no part.
QString Survole(F_Param *f, QWidget *w)
{
    QEvent entre(QEvent::Enter);
    QCoreApplication::sendEvent(w, &entre);
    return f->Help()->text();
}
}

// Each test builds its own Bureau, so none depends on what another left in Session or in the
// dialog. A slot ending in _data supplies the rows for the slot of the same name, which Qt Test
// runs once per row.
class TestFParam : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commeDessine()
    {
        Bureau x;
        F_Param *f = x.Ouvre();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->objectName(), QStringLiteral("F_Param"));
        QCOMPARE(f->windowTitle(), TitreVersion() + QStringLiteral(" Paramètres"));
        QCOMPARE(f->size(), QSize(465, 265));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(f->minimumSize(), f->maximumSize());
        QVERIFY(f->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!f->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!f->isModal());
        const QStringList cadres = {QStringLiteral("Arrivée d'un message"), QStringLiteral("Ordre d'affichage de la liste"),
                                    QStringLiteral("Facteur d'aggrandissement"),
                                    QStringLiteral("Fréquence d'interrogation de la messagerie"),
                                    QStringLiteral("Exécution automatique")};
        // The titles are listed by frame index, not by place on the screen: ZF(3), the delay, sits
        // at the top left.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(f->ZF(i)->title(), cadres.at(i));
        // Places of the design, in pixels of 15 twips.
        QCOMPARE(f->ZF(3)->geometry(), QRect(8, 8, 225, 41));
        // A geometry is relative to the parent widget, so the parent is checked along with it. The
        // delay bar at (112, 16) inside a frame at (8, 8) lies at (120, 24) in the dialog.
        QCOMPARE(f->sDélai()->parentWidget(), f->ZF(3));
        QCOMPARE(f->sDélai()->geometry(), QRect(112, 16, 105, 17));
        QCOMPARE(f->T()->geometry(), QRect(8, 16, 105, 19));
        QCOMPARE(f->sFact()->parentWidget(), f->ZF(2));
        QCOMPARE(f->sFact()->geometry(), QRect(104, 40, 81, 17));
        QCOMPARE(f->cOrdre(2)->geometry().topLeft(), QPoint(8, 72));
        QCOMPARE(f->cMess()->parentWidget(), f->ZF(4));
        QCOMPARE(f->bOk()->geometry(), QRect(360, 200, 81, 25));
        // The help line ends exactly at the bottom edge: 232 + 33 = 265, the height of the dialog.
        // Making it taller means enlarging the dialog, or the containment check below fails.
        QCOMPARE(f->Help()->geometry(), QRect(8, 232, 449, 33));
        QCOMPARE(f->cOrdre(0)->text(), QStringLiteral("Initiales"));
        QCOMPARE(f->cOrdre(1)->text(), QStringLiteral("Nom tel que saisi"));
        QCOMPARE(f->cOrdre(2)->text(), QStringLiteral("Seconde partie du nom saisi"));
        QCOMPARE(f->cRestaurer()->text(), QStringLiteral("Afficher la fenêtre au premier plan"));
        QCOMPARE(f->cBeep()->text(), QStringLiteral("Émettre un bip sonore"));
        QCOMPARE(f->cMess()->text(), QStringLiteral("Envoyer un message d'avertissement"));
        QCOMPARE(f->bAvancés()->text(), QStringLiteral("Paramètres avancés"));
        QVERIFY(f->bAvancés()->font().italic());
        QVERIFY(f->bOk()->font().bold() && f->bAnn()->font().bold());
        QVERIFY(f->bOk()->isDefault());
        QVERIFY(f->T()->isReadOnly() && f->tFact()->isReadOnly());
        QCOMPARE(f->sDélai()->orientation(), Qt::Horizontal);
        QCOMPARE(f->sDélai()->minimum(), 10);
        QCOMPARE(f->sDélai()->maximum(), 3600);
        QCOMPARE(f->sDélai()->singleStep(), 10);
        QCOMPARE(f->sDélai()->pageStep(), 180);
        QCOMPARE(f->sFact()->minimum(), 100);
        QCOMPARE(f->sFact()->maximum(), 200);
        QCOMPARE(f->sFact()->singleStep(), 1);
        QCOMPARE(f->sFact()->pageStep(), 10);
        QCOMPARE(f->Help()->text(), QString());
        // Direct children only, because a widget's geometry can be compared only with the
        // rectangle of its own parent. The contents of the frames are checked against each frame
        // in the next loop.
        for (QWidget *w : f->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(f->rect().contains(w->geometry()), qPrintable(w->objectName()));
        for (QGroupBox *cadre : f->findChildren<QGroupBox *>())
            for (QWidget *w : cadre->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                QVERIFY2(cadre->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }

    void chargeLaSession()
    {
        Bureau x;
        F_Param *f = x.Ouvre();
        QCOMPARE(f->sDélai()->value(), 90);
        QCOMPARE(f->T()->text(), QStringLiteral("1 min. 30 sec."));
        QCOMPARE(f->sFact()->value(), 150);
        QCOMPARE(f->tFact()->text(), QStringLiteral("150%"));
        QVERIFY(f->cRestaurer()->isChecked());
        QVERIFY(!f->cBeep()->isChecked());
        QVERIFY(!f->cMess()->isChecked());
        QVERIFY(f->cOrdre(1)->isChecked());
        // With a mailbox nothing is greyed out; sansMessagerie covers the opposite case.
        for (QWidget *w : f->findChildren<QWidget *>())
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    }

    // The delay in words as the bar moves, snapped to its steps of ten; the factor with its percent sign.
    void defilement_data()
    {
        // valeur is the position asked of the bar, attendue the value it settles on, mots the text
        // shown beside it.
        QTest::addColumn<int>("valeur");
        QTest::addColumn<int>("attendue");
        QTest::addColumn<QString>("mots");
        QTest::newRow("10") << 10 << 10 << "10 sec.";
        QTest::newRow("60") << 60 << 60 << "1 min.";
        // The snap goes down to the ten below and not to the nearest one: 3599 gives 3590, where
        // rounding would give 3600. A part equal to zero is left out of the words, and minutes are
        // not turned into hours, so 3600 reads "60 min.".
        QTest::newRow("95 tombe à 90") << 95 << 90 << "1 min. 30 sec.";
        QTest::newRow("3599 tombe à 3590") << 3599 << 3590 << "59 min. 50 sec.";
        QTest::newRow("3600") << 3600 << 3600 << "60 min.";
    }
    void defilement()
    {
        QFETCH(int, valeur);
        QFETCH(int, attendue);
        QFETCH(QString, mots);
        Bureau x;
        F_Param *f = x.Ouvre();
        // Moves the handle as a drag does. With tracking on, Qt passes this through its
        // slider-move action before the value changes, which a plain setValue would skip.
        f->sDélai()->setSliderPosition(valeur);
        QCOMPARE(f->sDélai()->value(), attendue);
        QCOMPARE(f->T()->text(), mots);
    }
    void pasDesBarres()
    {
        Bureau x;
        F_Param *f = x.Ouvre();
        // From the 90 loaded out of Session, one page adds 180 and gives 270, that is 4 × 60 + 30.
        // The single step back then takes 10 off, leaving 260.
        f->sDélai()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(f->sDélai()->value(), 270);
        QCOMPARE(f->T()->text(), QStringLiteral("4 min. 30 sec."));
        f->sDélai()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(f->T()->text(), QStringLiteral("4 min. 20 sec."));
        f->sFact()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(f->tFact()->text(), QStringLiteral("151%"));
        // Continues from the 151 reached just above: a page of 10 gives 161.
        f->sFact()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(f->tFact()->text(), QStringLiteral("161%"));
        f->sFact()->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(f->tFact()->text(), QStringLiteral("200%"));
    }

    // Ok: every value into Session and the user's settings, the dialog put away.
    void okEnregistre()
    {
        Bureau x;
        F_Param *f = x.Ouvre();
        // Each value differs from the one Bureau set, so a control that Ok forgot to save would
        // show up as the old value.
        f->sDélai()->setValue(300);
        f->sFact()->setValue(175);
        f->cRestaurer()->setChecked(false);
        f->cBeep()->setChecked(true);
        f->cOrdre(2)->setChecked(true);
        f->cMess()->setChecked(true);
        f->bOk()->click();
        QVERIFY(!f->isVisible());
        // Numbers are stored as decimal text and check boxes as "Oui" or "Non".
        QCOMPARE(ReglageLit(QStringLiteral("Délai de veille")), QStringLiteral("300"));
        QCOMPARE(ReglageLit(QStringLiteral("FacteurImpression")), QStringLiteral("175"));
        QCOMPARE(ReglageLit(QStringLiteral("Afficher nouveau message")), QStringLiteral("Non"));
        QCOMPARE(ReglageLit(QStringLiteral("Beep nouveau message")), QStringLiteral("Oui"));
        QCOMPARE(ReglageLit(QStringLiteral("Ordre affichage")), QStringLiteral("2"));
        QCOMPARE(ReglageLit(QStringLiteral("MessageExécution")), QStringLiteral("Oui"));
        // The dialog's place is stored under its own name, apart from the six values.
        QVERIFY(!ReglageLit(QStringLiteral("F_Param")).isEmpty());
        QCOMPARE(Session.DelaiVeille, qint16(300));
        QCOMPARE(Session.FacteurImpression, qint16(175));
        QVERIFY(!Session.AfficherNouveau);
        QVERIFY(Session.BeepNouveau);
        QCOMPARE(Session.OrdreAffichage, qint16(2));
        QVERIFY(Session.MessageExecution);
        // What the next start reads.
        Session = TSession();
        // Session has just been reset, so the values compared below can only come from the stored
        // settings.
        ReglagesCharge();
        QCOMPARE(Session.DelaiVeille, qint16(300));
        QCOMPARE(Session.OrdreAffichage, qint16(2));
        BANC_BOITES_VERIFIE(x.b);
    }

    // The new delay counts from the Ok: 30 s are three ticks, then the poll finds the mailbox gone.
    void nouveauDelaiAussitot()
    {
        Bureau x;
        // Stands for a count begun under the old delay, 90 / 10 = 9. If Ok left the counter alone,
        // the comparison with 3 would fail.
        CompteurVeille = 9;
        F_Param *f = x.Ouvre();
        f->sDélai()->setValue(30);
        f->bOk()->click();
        QCOMPARE(CompteurVeille, 3);
        // The file goes after Ok and before the first tick, so the state can change only when a
        // poll takes place.
        QVERIFY(QFile::remove(x.b.messagerie() + QStringLiteral("Utilisateurs.dat")));
        ChronoTick();
        ChronoTick();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
        ChronoTick();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Locale);
        // The poll starts the count again from the new delay, even though it found no mailbox.
        QCOMPARE(CompteurVeille, 3);
    }

    // Annuler: Session and the settings as they were; the dialog keeps what was left in it.
    void annulerNeChangeRien()
    {
        Bureau x;
        // Only the delay is stored beforehand. That lets the test tell a key left unchanged from a
        // key that was never created.
        ReglageEcrit(QStringLiteral("Délai de veille"), 90);
        F_Param *f = x.Ouvre();
        f->sDélai()->setValue(600);
        f->sFact()->setValue(120);
        f->cBeep()->setChecked(true);
        f->cOrdre(0)->setChecked(true);
        f->bAnn()->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(Session.DelaiVeille, qint16(90));
        QCOMPARE(Session.FacteurImpression, qint16(150));
        QVERIFY(!Session.BeepNouveau);
        QCOMPARE(Session.OrdreAffichage, qint16(1));
        // Only the dialog's place is remembered.
        QStringList cles = MagasinOuvre(Racine::Utilisateur, QStringLiteral("Software\\TAV Soft\\Korvani"))->allKeys();
        // The place is taken out of the list so that the remaining keys can be compared exactly.
        cles.removeAll(QStringLiteral("F_Param"));
        QCOMPARE(cles, QStringList{QStringLiteral("Délai de veille")});
        QCOMPARE(ReglageLit(QStringLiteral("Délai de veille")), QStringLiteral("90"));
        for (const QString &r : kReglages.mid(1))
            QCOMPARE(ReglageLit(r), QString());

        // Shown again, it is the same dialog with what the user left in it; Escape is Annuler too.
        ParamMontre();
        // The same pointer shows that Annuler hides the dialog without destroying it. The
        // abandoned 600 is therefore still in the bar, while Session keeps 90.
        QCOMPARE(ParamOuvert(), f);
        QCOMPARE(f->sDélai()->value(), 600);
        QVERIFY(f->cOrdre(0)->isChecked());
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        QCOMPARE(Session.DelaiVeille, qint16(90));
    }

    // No mailbox: the poll delay, the arrival options and the order are fixed; Ok writes them all.
    void sansMessagerie()
    {
        Bureau x(false);
        F_Param *f = x.Ouvre();
        // The list type is spelled out because the pointers are of different widget classes.
        // Frames 0 and 1 are disabled whole; in frame 3 only the bar and its text are, and the
        // frame itself stays enabled.
        for (QWidget *w : std::initializer_list<QWidget *>{f->ZF(0), f->ZF(1), f->sDélai(), f->T(), f->cRestaurer(), f->cBeep(),
                                                           f->cOrdre(0), f->cOrdre(1), f->cOrdre(2)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        for (QWidget *w : std::initializer_list<QWidget *>{f->ZF(2), f->ZF(3), f->ZF(4), f->sFact(), f->cMess(), f->bOk(),
                                                           f->bAnn(), f->bAvancés()})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        f->sFact()->setValue(110);
        f->cMess()->setChecked(true);
        f->bOk()->click();
        // The disabled controls still hold what they loaded from Session, so Ok writes 90, "Oui",
        // "Non" and 1 back unchanged beside the two values edited here.
        QCOMPARE(ReglageLit(QStringLiteral("Délai de veille")), QStringLiteral("90"));
        QCOMPARE(ReglageLit(QStringLiteral("FacteurImpression")), QStringLiteral("110"));
        QCOMPARE(ReglageLit(QStringLiteral("Afficher nouveau message")), QStringLiteral("Oui"));
        QCOMPARE(ReglageLit(QStringLiteral("Beep nouveau message")), QStringLiteral("Non"));
        QCOMPARE(ReglageLit(QStringLiteral("Ordre affichage")), QStringLiteral("1"));
        QCOMPARE(ReglageLit(QStringLiteral("MessageExécution")), QStringLiteral("Oui"));
    }

    // A stored order the program never writes shows as the first, which Ok then stores.
    void ordreHorsBornes()
    {
        Bureau x;
        // Set before the dialog opens, since the order is read at that moment. The radio buttons
        // cover 0 to 2, so 7 matches none of them.
        Session.OrdreAffichage = 7;
        F_Param *f = x.Ouvre();
        QVERIFY(f->cOrdre(0)->isChecked());
        f->bOk()->click();
        QCOMPARE(Session.OrdreAffichage, qint16(0));
    }

    // One row for each answer to the warning; the advanced dialog must open for "oui" only.
    void avances_data()
    {
        QTest::addColumn<bool>("oui");
        QTest::newRow("oui") << true;
        QTest::newRow("non") << false;
    }
    void avances()
    {
        QFETCH(bool, oui);
        Bureau x;
        F_Param *f = x.Ouvre();
        // The answer has to be ready before the click, because the question is put and answered
        // inside click().
        x.b.boites.Repond(oui ? Reponse::Oui : Reponse::Non);
        f->bAvancés()->click();
        // Exactly one box was shown. This check also protects the at(0) below, as a failed
        // QCOMPARE leaves the test at once.
        QCOMPARE(x.b.boites.vues.size(), 1);
        const BoiteVue &v = x.b.boites.vues.at(0);
        QCOMPARE(v.icone, Plateforme::Icone::Question);
        QCOMPARE(v.boutons, Plateforme::Boutons::OuiNon);
        QCOMPARE(v.titre, QStringLiteral("Attention"));
        QCOMPARE(v.texte, QStringLiteral("L'utilisation normale de ce programme ne nécéssite aucunement l'accès aux "
                                         "paramètres avancés.\r\n\r\nVoulez-vous tout de même le faire ?"));
        QCOMPARE(AvanceOuvert() != nullptr, oui);
        if (oui) {
            QVERIFY(AvanceOuvert()->isVisible());
            QVERIFY(!AvanceOuvert()->isModal());
        }
        // Whichever answer is given, the parameters dialog stays open behind the question.
        QVERIFY(f->isVisible());
        BANC_BOITES_VERIFIE(x.b);
    }

    // controle is the object name by which aides finds the widget, so renaming a control in the
    // dialog means changing its row here.
    void aides_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("texte");
        QTest::newRow("ZF_0") << "ZF_0" << "Détermine le comportement du programme à l'arrivée d'un nouveau message.";
        QTest::newRow("ZF_1") << "ZF_1" << "Détermine l'apparence de la liste des destinataires lors de l'envoi d'un message.";
        QTest::newRow("ZF_2") << "ZF_2"
                              << "Facteur d'aggrandissement des caractères à l'impression d'un message. Modifiable au "
                                 "moyen du curseur à sa droite.";
        QTest::newRow("ZF_3") << "ZF_3"
                              << "Délai entre deux relèves de la \"boîte à lettres\". Modifiable au moyen du curseur à "
                                 "sa droite.";
        QTest::newRow("ZF_4") << "ZF_4" << "Détermine si un message doit être envoyé lors d'une exécution automatique.";
        QTest::newRow("cOrdre_0") << "cOrdre_0" << "Affiche les initiales puis le nom saisi.";
        QTest::newRow("cOrdre_1") << "cOrdre_1" << "Affiche le nom saisi puis les initiales.";
        QTest::newRow("cOrdre_2") << "cOrdre_2"
                                  << "Affiche la seconde partie du nom saisi (le nom de famille p.ex.), puis la première "
                                     "partie puis les initiales.";
        QTest::newRow("cRestaurer") << "cRestaurer" << "Fait apparaître la fenêtre des messages au premier plan.";
        QTest::newRow("cBeep") << "cBeep" << "Émet un bip sonore.";
        QTest::newRow("bAvancés") << "bAvancés" << "Accès aux paramètres avancés. A UTILISER AVEC PRUDENCE !";
        QTest::newRow("bOk") << "bOk" << "Enregistre les nouveaux paramètres.";
        QTest::newRow("bAnn") << "bAnn" << "Ferme cette fenêtre sans modifier les paramètres.";
    }
    void aides()
    {
        QFETCH(QString, controle);
        QFETCH(QString, texte);
        Bureau x;
        F_Param *f = x.Ouvre();
        // The search goes down into the frames, which is needed for the options nested in them. An
        // unknown name gives null and stops the test before Survole uses the pointer.
        QWidget *w = f->findChild<QWidget *>(controle);
        QVERIFY(w);
        QCOMPARE(Survole(f, w), texte);
        // The bare dialog empties the line.
        QMouseEvent bouge(QEvent::MouseMove, QPointF(460, 5), QPointF(460, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f, &bouge);
        // The line held the text checked just before, so finding it empty proves that the move
        // over the dialog cleared it.
        QCOMPARE(f->Help()->text(), QString());
    }
};

// Supplies main, which creates the application object and runs the test slots. The moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestFParam)
#include "tst_fparam.moc"
