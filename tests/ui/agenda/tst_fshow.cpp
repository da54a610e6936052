// The alarms as the user meets them: the ticks of the main window open one red window per alarm due.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "Fenetres.h"
#include "platform/Horloge.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"
#include "ui/agenda/F_Agenda.h"
#include "ui/agenda/F_Show.h"
#include "ui/core/F_Main.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Noyau;
using namespace Fenetres;

namespace {
const QString C = QStringLiteral("<*<TAV>*>");

QVector<F_Show *> Alarmes()
{
    QVector<F_Show *> r;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<F_Show *>(w); s && s->isVisible())
            r << s;
    return r;
}

void Tic()
{
    ChronoTick();
    Controle<QTimer>(FMain(), QStringLiteral("Chrono"))->stop();
}
}

class TestFShow : public QObject
{
    Q_OBJECT
    std::unique_ptr<Banc> m_banc;

private slots:
    void init()
    {
        m_banc = std::make_unique<Banc>();
        Session.DossierMessagerie = QStringLiteral("-");
    }
    void cleanup()
    {
        for (F_Show *s : Alarmes())
            delete s;
        delete AgendaEditeurOuvert();
        FMainDecharge();
        const QString erreurs = m_banc->boites.erreurs.join(QLatin1Char('\n'));
        m_banc.reset();
        QVERIFY2(erreurs.isEmpty(), qPrintable(erreurs));
    }

    // An appointment of today, delay 0, its time gone by: it rings at the first tick after start.
    void sonneAuPremierTic()
    {
        Banc::AgendaDemarre({C + "24.12.1997 09:00\t0\t-\tDentiste\t00:00\t0", "Cabinet Martin", "2e étage"});
        Controle<QTimer>(FMain(), QStringLiteral("Chrono"))->stop();
        const int bips = Plateforme::BipsEntendus();
        Tic();
        const QVector<F_Show *> a = Alarmes();
        QCOMPARE(a.size(), 1);
        F_Show *s = a.at(0);
        QCOMPARE(s->windowTitle(), QStringLiteral("Alarme"));
        QCOMPARE(s->E()->text(), QStringLiteral("9:00 : Dentiste\n\nCabinet Martin\n2e étage"));
        QCOMPARE(Plateforme::BipsEntendus(), bips + 1);
        QCOMPARE(TableAgenda.at(1).AlarmeDonnee, qint16(-1));
        // Its look: red, a white bold label, "Ok" both default and cancel, at the top left corner.
        QVERIFY(s->autoFillBackground());
        QCOMPARE(s->palette().color(QPalette::Window), QColor(Qt::red));
        QCOMPARE(s->E()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(s->E()->font().bold());
        QCOMPARE(s->E()->font().pointSizeF(), 9.75);
        QCOMPARE(s->E()->pos(), QPoint(8, 8));
        QCOMPARE(s->bOk()->text(), QStringLiteral("Ok"));
        QCOMPARE(s->bOk()->size(), QSize(81, 25));
        QVERIFY(s->bOk()->isDefault());
        QCOMPARE(s->frameGeometry().topLeft(), QApplication::primaryScreen()->geometry().topLeft());
        QVERIFY(!s->isModal());
        QVERIFY(!(s->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Rung once: the next tick opens nothing.
        Tic();
        QCOMPARE(Alarmes().size(), 1);
        QCOMPARE(Plateforme::BipsEntendus(), bips + 1);
        // Escape closes it, and the agenda is as it was.
        const QByteArray avant = Banc::Lit(AgendaFichier());
        const QPointer<F_Show> fenetre = s;
        QTest::keyClick(s, Qt::Key_Escape);
        QTRY_VERIFY(fenetre.isNull());
        QCOMPARE(Banc::Lit(AgendaFichier()), avant);
    }

    // Two due at one tick: two windows, one over the other at the same corner, two beeps.
    void deuxAlarmes()
    {
        Banc::AgendaDemarre({C + "24.12.1997 09:00\t0\t-\tUn\t00:00\t0", "", C + "24.12.1997 14:15\t15\tJ\tDeux\t00:00\t0", "",
                             C + "24.12.1997 16:00\t15\t-\tPlus tard\t00:00\t0", "", C + "24.12.1997 10:00\t-1\t-\tMuet\t00:00\t0", ""});
        Controle<QTimer>(FMain(), QStringLiteral("Chrono"))->stop();
        const int bips = Plateforme::BipsEntendus();
        Tic();
        const QVector<F_Show *> a = Alarmes();
        QCOMPARE(a.size(), 2);
        QCOMPARE(Plateforme::BipsEntendus(), bips + 2);
        QStringList textes;
        for (F_Show *s : a) {
            textes << s->E()->text();
            QCOMPARE(s->frameGeometry().topLeft(), QApplication::primaryScreen()->geometry().topLeft());
        }
        textes.sort();
        QCOMPARE(textes, (QStringList{"14:15 : Deux\n\n", "9:00 : Un\n\n"}));
        // "Ok" closes one; the other stays.
        const QPointer<F_Show> fenetre = a.at(0);
        QTest::keyClick(a.at(0), Qt::Key_Return);
        QTRY_VERIFY(fenetre.isNull());
        QCOMPARE(Alarmes().size(), 1);
        a.at(1)->bOk()->click();
        QTRY_VERIFY(Alarmes().isEmpty());
    }

    // 14:00 with 15 minutes: rings from 13:45, once; saved again from the editor, it rings again.
    void sonneAnouveauApresEnregistrement()
    {
        Plateforme::MaintenantFixe(QDateTime(QDate(1997, 12, 24), QTime(13, 44, 50)));
        Banc::AgendaDemarre({C + "24.12.1997 14:00\t15\t-\tRéunion\t00:00\t0", ""});
        F_Main *f = FMain();
        Controle<QTimer>(f, QStringLiteral("Chrono"))->stop();
        f->show();
        Tic();
        QVERIFY(Alarmes().isEmpty());
        Plateforme::MaintenantFixe(QDateTime(QDate(1997, 12, 24), QTime(13, 45, 0)));
        Tic();
        QCOMPARE(Alarmes().size(), 1);
        Plateforme::MaintenantFixe(QDateTime(QDate(1997, 12, 24), QTime(13, 50, 0)));
        Tic();
        QCOMPARE(Alarmes().size(), 1);
        // Modifier, Enregistrer: the alarm can ring again.
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lAgenda"))->count(), 1);
        Controle<QListWidget>(f, QStringLiteral("lAgenda"))->setCurrentRow(0);
        Controle<QPushButton>(f, QStringLiteral("bAgenda"), 1)->click();
        QVERIFY(AgendaEditeurOuvert());
        AgendaEditeurOuvert()->bOk(0)->click();
        QCOMPARE(TableAgenda.at(1).AlarmeDonnee, qint16(0));
        Tic();
        QCOMPARE(Alarmes().size(), 2);
    }

    // The window widens to a long text, the button centred under it; a short text keeps the design width;
    // the height follows the text with the same margin under the button as above the label.
    void taille()
    {
        F_Show court;
        court.ETexte(QStringLiteral("9:00 : Ok\r\n\r\n"));
        QCOMPARE(court.width(), 148);
        QCOMPARE(court.bOk()->x(), 33);
        QCOMPARE(court.bOk()->y(), court.E()->geometry().bottom() + 1 + 8);
        QCOMPARE(court.height(), court.bOk()->geometry().bottom() + 1 + 8);

        F_Show large;
        large.ETexte(QStringLiteral("9:00 : Réunion du conseil d'administration\r\n\r\nSalle du premier étage\r\nApporter le budget"));
        const QRect e = large.E()->geometry();
        QCOMPARE(large.width(), e.width() + 2 * 8);
        QVERIFY(large.width() > 148);
        QCOMPARE(large.bOk()->x(), e.x() + (e.width() - large.bOk()->width()) / 2);
        QCOMPARE(large.bOk()->y(), e.bottom() + 1 + 8);
        QCOMPARE(large.height(), large.bOk()->geometry().bottom() + 1 + 8);
        QVERIFY(large.height() > court.height());

        // Never narrower: a shorter text afterwards keeps the width.
        const int largeur = large.width();
        large.ETexte(QStringLiteral("court"));
        QCOMPARE(large.width(), largeur);

        // A line longer than the screen is wrapped: "Ok" stays on the screen.
        F_Show immense;
        immense.ETexte(QStringLiteral("9:00 : ") + QString(3000, QLatin1Char('x')).replace(QStringLiteral("xxxxx"), QStringLiteral("xxxx ")));
        QVERIFY(immense.width() <= QApplication::primaryScreen()->availableGeometry().width());
        QVERIFY(immense.height() <= QApplication::primaryScreen()->availableGeometry().height());
    }
};

QTEST_MAIN(TestFShow)
#include "tst_fshow.moc"
