// Tab goes through every window as its user reads it: top to bottom, left to right, a field before
// the buttons that act on it, frame by frame.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Utilisateurs.h"
#include "ui/admin/F_Avance.h"
#include "ui/admin/F_Param.h"
#include "ui/agenda/F_Agenda.h"
#include "ui/agenda/F_Show.h"
#include "ui/core/F_Help.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/F_Archives.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui/mailbox/F_Messagerie.h"
#include "ui/scheduler/F_Auto.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <functional>

using namespace Noyau;
using namespace Fenetres;

namespace {
// The controls that Tab reaches, in its order, from the first one of the window.
QStringList Chaine(QWidget *fenetre)
{
    QStringList noms;
    QWidget *w = fenetre;
    // The focus chain is a ring, so the walk normally ends when it comes back to the window, which
    // is itself never listed. The bound of 500 only keeps a ring that misses the window from
    // looping forever; a window with more widgets than that would be cut short. A control without
    // an object name gives an empty entry, which matches none of the expected lists.
    for (int i = 0; i < 500; ++i) {
        w = w->nextInFocusChain();
        if (w == fenetre)
            break;
        // Every control that may take the focus, shown or not: each state of the window keeps this order.
        // An editable combo box's own text box is the box.
        if ((w->focusPolicy() & Qt::TabFocus) && w->window() == fenetre && !qobject_cast<QComboBox *>(w->parentWidget()))
            noms << w->objectName();
    }
    return noms;
}
}

// One test, run once per window: ordre_data gives the expected order, ordre opens the window and
// compares it with what Chaine reads.
class TstTabulation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first column is also the key that ordre uses to choose how to open the window. A new row
    // therefore needs its own branch there, or the pointer stays null and the row fails.
    void ordre_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<QStringList>("attendu");
        QTest::newRow("F_Main") << "F_Main"
                                << QStringList{"bAgenda_0", "bAgenda_1", "bAgenda_2", "bAgenda_3", "bAgenda_4", "lAgenda",
                                               "bPrécédent", "bAujourdHui", "bSuivant", "bMessage_0", "bMessage_1",
                                               "bMessage_2", "bMessage_3", "cArchiver", "lMessage", "tObjet", "tTexte"};
        QTest::newRow("F_Envoyer") << "F_Envoyer"
                                   << QStringList{"lDest", "tObjet", "bFichier", "tTexte", "bRenoncer", "bEnvoi", "cArchiver"};
        // The initials and the address before "Créer", which takes them.
        QTest::newRow("F_Messagerie") << "F_Messagerie"
                                      << QStringList{"cMessagerie", "dMessagerie", "rMessagerie", "T_0", "T_1", "bCréer",
                                                     "bChercher", "bOk", "bAnn"};
        // A field tied to one choice stands right after it: cSauf comes between oRépet_1 and
        // oRépet_2, so the numbered names are not consecutive.
        QTest::newRow("F_Agenda") << "F_Agenda"
                                  << QStringList{"tClé", "tTexte", "tHeure", "tDélai", "tDurée", "cDépl", "oRépet_0",
                                                 "oRépet_1", "cSauf", "oRépet_2", "oRépet_3", "oRépet_4", "bOk_0", "bOk_1",
                                                 "bAnn"};
        QTest::newRow("F_Archives") << "F_Archives"
                                    << QStringList{"oTyp_0", "oTyp_1", "L", "tTexte", "bEdit_0", "bEdit_1", "bEdit_2", "bOk"};
        QTest::newRow("F_Auto") << "F_Auto"
                                << QStringList{"lAutom", "bAutom_0", "bAutom_1", "bAutom_2", "bFin", "cProg", "bParcourir",
                                               "tParam", "cDésactivé", "oRépet_0", "oRépet_1", "cWeekEnd", "oRépet_2",
                                               "tJour", "tHeure", "oRépet_3", "oRépet_4", "tDélai", "tMax", "oTyp_0",
                                               "oTyp_1", "oTyp_2", "cFocus", "bOk", "bAnn"};
        // The numbers in the names are not tab positions: T_2 comes before T_0, and T_1 only after
        // bParcourir.
        QTest::newRow("F_Avance") << "F_Avance"
                                  << QStringList{"L", "bEdit_0", "bEdit_1", "bEdit_2", "bDésinst", "bVRD", "bAuto", "bOk",
                                                 "T_2", "T_0", "bParcourir", "T_1", "oFréq_0", "oFréq_1", "cWeekEnd",
                                                 "oFréq_2", "tMax", "oFréq_3", "oFréq_4", "tDélai", "oTyp_0", "oTyp_1",
                                                 "oTyp_2", "cFocus", "bSaisieOk", "bAnn", "oPass_0", "cVider", "oPass_1",
                                                 "bEnvoyer", "bVRDOk"};
        // Here bAnn precedes bOk, the reverse of F_Messagerie, F_Agenda and F_Auto.
        QTest::newRow("F_Param") << "F_Param"
                                 << QStringList{"cOrdre_0", "cOrdre_1", "cOrdre_2", "cRestaurer", "cBeep", "cMess",
                                                "bAvancés", "bAnn", "bOk"};
        QTest::newRow("F_Help") << "F_Help" << QStringList{"T", "bOk"};
    }
    void ordre()
    {
        QFETCH(QString, fenetre);
        QFETCH(QStringList, attendu);
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=CD\tClaire Dumas\t-1\t")});
        // The same initials as the first of the two users just created.
        Session.Initiales = QStringLiteral("AL");
        UtilisateursCharge();
        QPointer<QWidget> w;
        // Owns only F_Messagerie, the one window this test builds itself; the others come from the
        // program's own functions.
        std::unique_ptr<QWidget> propre;
        F_Main *m = FMain();
        m->show();
        if (fenetre == QLatin1String("F_Main"))
            w = m;
        else if (fenetre == QLatin1String("F_Envoyer"))
            w = EnvoyerMontre();
        else if (fenetre == QLatin1String("F_Messagerie")) {
            auto *f = new F_Messagerie;
            QVERIFY(f->Charge());
            propre.reset(f);
            w = f;
        } else if (fenetre == QLatin1String("F_Agenda"))
            w = AgendaEditeurMontre();
        else if (fenetre == QLatin1String("F_Archives")) {
            // Opening and fetching are two calls for this window, while EnvoyerMontre gives its
            // window directly.
            ArchivesMontre();
            w = ArchivesOuvert();
        } else if (fenetre == QLatin1String("F_Auto")) {
            AutoMontre();
            w = AutoOuvert();
        } else if (fenetre == QLatin1String("F_Avance")) {
            AvanceMontre();
            w = AvanceOuvert();
        } else if (fenetre == QLatin1String("F_Param")) {
            ParamMontre();
            w = ParamOuvert();
        } else if (fenetre == QLatin1String("F_Help"))
            w = AProposMontre();
        // Stops on a name without a branch as well as on a window that did not open.
        QVERIFY(w);
        w->show();
        QCOMPARE(Chaine(w), attendu);
        // Must come before the sweep below: F_Messagerie would otherwise be deleted there and then
        // a second time by its owner.
        propre.reset();
        ParamDecharge();
        // Guarded pointers, because deleting one window can destroy another in the list, such as a
        // dialog that is its child. That entry then reads null, and deleting null does nothing.
        QList<QPointer<QWidget>> restes;
        // The main window is left out, since FMainDecharge disposes of it once the others are
        // gone.
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t != m)
                restes << t;
        for (const QPointer<QWidget> &t : std::as_const(restes))
            delete t.data();
        FMainDecharge();
        BANC_BOITES_VERIFIE(b);
    }
};

// Runs ordre for each row under a QApplication, which the widgets need.
QTEST_MAIN(TstTabulation)
#include "tst_tabulation.moc"
