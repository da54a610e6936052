// The system's words: off Windows, no window of the program names Windows or its registry, in any
// caption, choice, list, tooltip or help line, nor in any sentence of the platform's table.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Utilisateurs.h"
#include "platform/Libelles.h"
#include "ui/admin/F_Avance.h"
#include "ui/admin/F_Param.h"
#include "ui/agenda/F_Agenda.h"
#include "ui/agenda/F_Show.h"
#include "ui/core/F_Help.h"
#include "ui/core/F_Init.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/F_Archives.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui/mailbox/F_Messagerie.h"
#include "ui/scheduler/F_Auto.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

using namespace Noyau;
using namespace Fenetres;
using Plateforme::Libelle;

namespace {
const QRegularExpression kSysteme(QStringLiteral("\\bwindows\\b|\\bregistres?\\b"), QRegularExpression::CaseInsensitiveOption);

// Every text the window shows or can show: its title, its controls' captions, choices, lines and
// tooltips, its menus, and the help line each control puts up when the mouse comes over it.
QStringList Textes(QWidget *fenetre)
{
    QStringList t{fenetre->windowTitle(), fenetre->toolTip()};
    auto *aide = fenetre->findChild<QLabel *>(QStringLiteral("Help"));
    for (QWidget *w : fenetre->findChildren<QWidget *>()) {
        t << w->toolTip() << w->whatsThis();
        if (auto *l = qobject_cast<QLabel *>(w))
            t << l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            t << b->text();
        if (auto *g = qobject_cast<QGroupBox *>(w))
            t << g->title();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            t << e->text() << e->placeholderText();
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                t << c->itemText(i);
        if (auto *l = qobject_cast<QListWidget *>(w))
            for (int i = 0; i < l->count(); ++i)
                t << l->item(i)->text();
        if (auto *e = qobject_cast<QTextEdit *>(w))
            t << e->toPlainText();
        if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            t << e->toPlainText();
        if (aide) {
            aide->clear();
            QEvent entree(QEvent::Enter);
            QApplication::sendEvent(w, &entree);
            QMouseEvent mouvement(QEvent::MouseMove, QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)), Qt::NoButton, {}, {});
            QApplication::sendEvent(w, &mouvement);
            t << aide->text();
        }
    }
    for (QAction *a : fenetre->findChildren<QAction *>())
        t << a->text() << a->toolTip() << a->statusTip();
    t.removeAll(QString());
    return t;
}

QStringList Systeme(const QStringList &textes)
{
    QStringList r;
    for (const QString &t : textes)
        if (kSysteme.match(t).hasMatch())
            r << t;
    return r;
}
}

class TestMots : public QObject
{
    Q_OBJECT
    std::unique_ptr<Banc> b;

private Q_SLOTS:
    void init()
    {
        if (QSysInfo::productType() == QLatin1String("windows"))
            QSKIP("Windows names itself");
        b = std::make_unique<Banc>();
        b->MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=AB\tAnne Blanc\t-1\t")});
        UtilisateursCharge();
        Session.Initiales = QStringLiteral("AL");
        MessagerieVerifie();
    }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parentWidget() && !(FMainChargee() && w == FMain()))
                w->deleteLater();
        FMainDecharge();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        b.reset();
    }

    // Every window of the program, each page of those that have several.
    void fenetres()
    {
        FMain()->show();
        F_Init splash;
        splash.show();
        ParamMontre();
        AvanceMontre();
        AutoMontre();
        ArchivesMontre();
        EnvoyerMontre();
        AgendaEditeurMontre();
        AProposMontre();
        F_Messagerie messagerie;
        QVERIFY(messagerie.Charge());
        RendezVous r;
        r.DateHeure = QDateTime(QDate(1997, 12, 24), QTime(14, 0));
        r.MotCle = QStringLiteral("Dentiste");
        AlarmeAffiche(r);
        // The entry panels of the scheduler and of the advanced dialog hold the repeats.
        AutoOuvert()->Saisie(true);
        QStringList vus;
        int fenetres = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() && w != &messagerie)
                continue;
            ++fenetres;
            const QStringList t = Textes(w);
            QVERIFY2(t.size() > 1, qPrintable(w->objectName()));
            vus << Systeme(t);
        }
        QVERIFY2(fenetres >= 11, qPrintable(QString::number(fenetres)));
        QVERIFY2(vus.isEmpty(), qPrintable(vus.join(QLatin1Char('\n'))));
        // They are the session's words, not a caption left empty.
        QCOMPARE(AutoOuvert()->findChild<QAbstractButton *>(QStringLiteral("oRépet_3"))->text(),
                 QStringLiteral("A chaque fermeture de la session"));
        QCOMPARE(AvanceOuvert()->findChild<QAbstractButton *>(QStringLiteral("oFréq_4"))->text(),
                 QStringLiteral("A chaque ouverture de la session après un délai de"));
    }

    // The table's sentences, which the questions and boxes take.
    void table()
    {
        for (Libelle l : {Libelle::DemarrageQuestion, Libelle::IdentificationRaison, Libelle::ArretSession,
                          Libelle::ArretSessionAide, Libelle::LancementSession, Libelle::ReglagesMemorises,
                          Libelle::NomReserveRefus}) {
            const QString t = Plateforme::LibelleSysteme(l);
            QVERIFY(!t.isEmpty());
            QVERIFY2(!kSysteme.match(t).hasMatch(), qPrintable(t));
        }
    }
};

QTEST_MAIN(TestMots)
#include "tst_mots.moc"
