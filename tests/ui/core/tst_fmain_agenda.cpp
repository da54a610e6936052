// The agenda half of the main window driven as a user drives it: the calendar's clicks, the day list,
// "<", ">", "Aujourd'hui", and the agenda buttons "Effacer" and "Déplacer".
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Calendrier.h"
#include "Fenetres.h"
#include "Fiches.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"
#include "ui/agenda/F_Agenda.h"
#include "ui/common/BoiteRiche.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/Actions.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Noyau;
using namespace Fenetres;

namespace {
// The bench's clock: Wednesday 24 December 1997, 14:05.
const QDate kAujourdhui(1997, 12, 24);

RendezVous Rdv(const QDate &jour, const QTime &heure, const QString &code, const QString &motCle,
               const QString &detail = QString())
{
    return RendezVousFait(QDateTime(jour, heure), code, motCle, -1, detail);
}

void Clique(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

bool Cyan(const QLabel *l) { return l->autoFillBackground() && l->palette().color(QPalette::Window) == QColor(Qt::cyan); }

// The cell that shows the day `jour` of the month shown.
QLabel *Cellule(F_Main *f, int jour) { return Controle<QLabel>(f, QStringLiteral("aJ"), CelluleDuJour(jour)); }

// Which agenda buttons are enabled, "Ajouter" to "Déplacer", as 0 and 1.
QString Boutons(F_Main *f)
{
    QString r;
    for (int i = 0; i < 5; ++i)
        r += Controle<QPushButton>(f, QStringLiteral("bAgenda"), i)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return r;
}
}

class TestFMainAgenda : public QObject
{
    Q_OBJECT
    std::unique_ptr<Banc> m_banc;

    F_Main *Fenetre()
    {
        F_Main *f = FMain();
        Controle<QTimer>(f, QStringLiteral("Chrono"))->stop(); // no tick in the middle of a test
        f->show();
        return f;
    }

private slots:
    void init() { m_banc = std::make_unique<Banc>(); }
    void cleanup()
    {
        if (F_Agenda *e = AgendaEditeurOuvert())
            delete e;
        FMainDecharge();
        const QString erreurs = m_banc->boites.erreurs.join(QLatin1Char('\n'));
        m_banc.reset();
        QVERIFY2(erreurs.isEmpty(), qPrintable(erreurs));
    }

    // The calendar opens on today: today's cell cyan and bold, the days before it hidden, this year
    // and the next as the two year labels.
    void ouvreSurAujourdhui()
    {
        F_Main *f = Fenetre();
        QCOMPARE(CurseurCalendrier.DateAffichee, kAujourdhui);
        QCOMPARE(DateAffichee(), kAujourdhui);
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("aA"), 0)->text(), QStringLiteral("1997"));
        QCOMPARE(Controle<QLabel>(f, QStringLiteral("aA"), 1)->text(), QStringLiteral("1998"));
        QVERIFY(Cyan(Controle<QLabel>(f, QStringLiteral("aA"), 0)) && !Cyan(Controle<QLabel>(f, QStringLiteral("aA"), 1)));
        QVERIFY(Cyan(Controle<QLabel>(f, QStringLiteral("aM"), 11)) &&
                Controle<QLabel>(f, QStringLiteral("aM"), 11)->isVisible());
        for (int m = 0; m < 11; ++m)
            QVERIFY2(!Controle<QLabel>(f, QStringLiteral("aM"), m)->isVisible(), qPrintable(QString::number(m)));
        QLabel *jour = Cellule(f, 24);
        QCOMPARE(jour->text(), QStringLiteral("24"));
        QVERIFY(Cyan(jour) && jour->font().bold());
        for (int d = 1; d <= 31; ++d) {
            QLabel *c = Cellule(f, d);
            QCOMPARE(c->isVisible(), d >= 24);
            if (d > 24)
                QVERIFY(!Cyan(c) && !c->font().bold());
        }
        QVERIFY(!Controle<QPushButton>(f, QStringLiteral("bAujourdHui"))->isVisible());
        QCOMPARE(Boutons(f), QStringLiteral("10000"));
    }

    // Year, month and day chosen with the mouse; "Aujourd'hui" comes back.
    void clics()
    {
        F_Main *f = Fenetre();
        Clique(Controle<QLabel>(f, QStringLiteral("aA"), 1));
        QVERIFY(Cyan(Controle<QLabel>(f, QStringLiteral("aA"), 1)) && !Cyan(Controle<QLabel>(f, QStringLiteral("aA"), 0)));
        for (int m = 0; m < 12; ++m)
            QVERIFY(Controle<QLabel>(f, QStringLiteral("aM"), m)->isVisible());
        QCOMPARE(CurseurCalendrier.DateAffichee, QDate(1998, 12, 24));
        QVERIFY(Controle<QPushButton>(f, QStringLiteral("bAujourdHui"))->isVisible());

        // February 1998 begins on a Sunday; the 24th is kept, then the 28th chosen.
        Clique(Controle<QLabel>(f, QStringLiteral("aM"), 1));
        QVERIFY(Cyan(Controle<QLabel>(f, QStringLiteral("aM"), 1)) && !Cyan(Controle<QLabel>(f, QStringLiteral("aM"), 11)));
        QCOMPARE(CurseurCalendrier.Decalage, qint16(6));
        QCOMPARE(CurseurCalendrier.DateAffichee, QDate(1998, 2, 24));
        for (int k = 0; k < kCellules; ++k)
            QCOMPARE(Controle<QLabel>(f, QStringLiteral("aJ"), k)->isVisible(), k >= 6 && k < 34);
        Clique(Cellule(f, 28));
        QCOMPARE(CurseurCalendrier.DateAffichee, QDate(1998, 2, 28));
        QCOMPARE(DateAffichee(), QDate(1998, 2, 28));
        QVERIFY(Cyan(Cellule(f, 28)) && Cellule(f, 28)->font().bold());
        QVERIFY(!Cyan(Cellule(f, 24)) && !Cellule(f, 24)->font().bold());

        // Back to this year: December, the day moved out of the past.
        Clique(Controle<QLabel>(f, QStringLiteral("aA"), 0));
        QCOMPARE(CurseurCalendrier.DateAffichee, QDate(1997, 12, 28));
        QVERIFY(Cyan(Controle<QLabel>(f, QStringLiteral("aM"), 11)) && !Cyan(Controle<QLabel>(f, QStringLiteral("aM"), 1)));
        Clique(Controle<QPushButton>(f, QStringLiteral("bAujourdHui")));
        QCOMPARE(CurseurCalendrier.DateAffichee, kAujourdhui);
        QVERIFY(!Controle<QPushButton>(f, QStringLiteral("bAujourdHui"))->isVisible());
        // A past day's cell is hidden and cannot be chosen by the program either.
        f->aJ_Click(CelluleDuJour(20));
        QCOMPARE(CurseurCalendrier.DateAffichee, kAujourdhui);
    }

    // The day list: the appointments that occur on the day, sorted by text, each with its index; the
    // first selected and shown in the shared subject line and text box.
    void listeDuJour()
    {
        TableAgenda = {RendezVous(),
                       Rdv(kAujourdhui, QTime(9, 5), "-", "Dentiste", "Cabinet Martin\r\n2e étage"),
                       Rdv(QDate(1997, 12, 3), QTime(18, 0), "S", "Chorale"),
                       Rdv(kAujourdhui.addDays(1), QTime(10, 0), "-", "Demain"),
                       Rdv(kAujourdhui, QTime(0, 0), "-", "Réveillon", "Chez Jean"),
                       Rdv(QDate(1997, 12, 17), QTime(15, 0), "C", "Rappel")};
        F_Main *f = Fenetre();
        QListWidget *l = Controle<QListWidget>(f, QStringLiteral("lAgenda"));
        QCOMPARE(ListeLignes(l), (QStringList{"      Réveillon", "09:05 Dentiste", "15:00 Rappel (C)", "18:00 Chorale (S)"}));
        QCOMPARE(ListeNombres(l), (QList<int>{4, 1, 5, 2}));
        QCOMPARE(LigneChoisie(l), 0);
        QCOMPARE(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text(), QStringLiteral("Réveillon"));
        QCOMPARE(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Text(), QStringLiteral("Chez Jean"));
        QCOMPARE(Boutons(f), QStringLiteral("11111"));

        LigneClique(l, 1);
        QCOMPARE(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text(), QStringLiteral("Dentiste"));
        QCOMPARE(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Text(), QStringLiteral("Cabinet Martin\r\n2e étage"));
        // A repeating appointment, or one kept until deleted, cannot be moved.
        LigneClique(l, 3);
        QCOMPARE(Boutons(f), QStringLiteral("11110"));
        LigneClique(l, 2);
        QCOMPARE(Boutons(f), QStringLiteral("11110"));

        // The next day: the weekly and the kept ones are not there, the one of that day is.
        Clique(Cellule(f, 25));
        QCOMPARE(ListeLignes(l), QStringList{"10:00 Demain"});
        // A day without appointment: an empty list, the display emptied.
        Clique(Cellule(f, 26));
        QCOMPARE(l->count(), 0);
        QVERIFY(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text().isEmpty());
        QVERIFY(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Text().isEmpty());
        QCOMPARE(Boutons(f), QStringLiteral("10000"));
        // The weekly one shows on the Wednesdays before its own day as after it.
        Clique(Cellule(f, 31));
        QCOMPARE(ListeLignes(l), QStringList{"18:00 Chorale (S)"});

        // A double click is "Modifier": the editor on that appointment.
        const QPoint ici = l->visualItemRect(l->item(0)).center();
        QTest::mousePress(l->viewport(), Qt::LeftButton, {}, ici);
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, ici);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, ici);
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, ici);
        QVERIFY(AgendaEditeurOuvert());
        QCOMPARE(AgendaEditeurOuvert()->tClé()->text(), QStringLiteral("Chorale"));
    }

    // ">" and "<" go to the nearest day that has an appointment of its own, and beep when there is none.
    void suivantPrecedent()
    {
        TableAgenda = {RendezVous(), Rdv(QDate(1997, 12, 30), QTime(9, 0), "-", "Fin d'année"),
                       Rdv(QDate(1998, 1, 7), QTime(9, 0), "-", "Rentrée"), Rdv(kAujourdhui, QTime(8, 0), "-", "Ce matin"),
                       Rdv(QDate(1997, 12, 10), QTime(8, 0), "J", "Café")};
        F_Main *f = Fenetre();
        const int bips = Plateforme::BipsEntendus();
        Clique(Controle<QPushButton>(f, QStringLiteral("bSuivant")));
        QCOMPARE(CurseurCalendrier.DateAffichee, QDate(1997, 12, 30));
        QVERIFY(ListeLignes(Controle<QListWidget>(f, QStringLiteral("lAgenda"))).contains(QStringLiteral("09:00 Fin d'année")));
        // From December of this year to January of the next, with the next year's label chosen.
        Clique(Controle<QPushButton>(f, QStringLiteral("bSuivant")));
        QCOMPARE(CurseurCalendrier.DateAffichee, QDate(1998, 1, 7));
        QVERIFY(Cyan(Controle<QLabel>(f, QStringLiteral("aA"), 1)) && Cyan(Controle<QLabel>(f, QStringLiteral("aM"), 0)));
        QCOMPARE(Plateforme::BipsEntendus(), bips);
        // The last day that has an appointment: a beep, and nothing changes.
        Clique(Controle<QPushButton>(f, QStringLiteral("bSuivant")));
        QCOMPARE(Plateforme::BipsEntendus(), bips + 1);
        QCOMPARE(CurseurCalendrier.DateAffichee, QDate(1998, 1, 7));

        Clique(Controle<QPushButton>(f, QStringLiteral("bPrécédent")));
        QCOMPARE(CurseurCalendrier.DateAffichee, QDate(1997, 12, 30));
        Clique(Controle<QPushButton>(f, QStringLiteral("bPrécédent")));
        QCOMPARE(CurseurCalendrier.DateAffichee, kAujourdhui);
        // Before today: the past cannot be shown, today is.
        Clique(Controle<QPushButton>(f, QStringLiteral("bPrécédent")));
        QCOMPARE(CurseurCalendrier.DateAffichee, kAujourdhui);
        QCOMPARE(Plateforme::BipsEntendus(), bips + 1);
        TableAgenda.remove(4);
        Clique(Controle<QPushButton>(f, QStringLiteral("bPrécédent")));
        QCOMPARE(Plateforme::BipsEntendus(), bips + 2);
    }

    // "Effacer": no question; the later lines numbered down, the line at the same place selected and
    // shown, the buttons off until the user clicks a line.
    void effacer()
    {
        TableAgenda = {RendezVous(), Rdv(kAujourdhui, QTime(8, 0), "-", "A"), Rdv(kAujourdhui, QTime(9, 0), "-", "B"),
                       Rdv(QDate(1998, 1, 2), QTime(9, 0), "-", "Ailleurs"), Rdv(kAujourdhui, QTime(10, 0), "-", "C")};
        F_Main *f = Fenetre();
        QListWidget *l = Controle<QListWidget>(f, QStringLiteral("lAgenda"));
        LigneClique(l, 1);
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 3));
        QVERIFY(m_banc->boites.vues.isEmpty());
        QCOMPARE(ListeLignes(l), (QStringList{"08:00 A", "10:00 C"}));
        QCOMPARE(ListeNombres(l), (QList<int>{1, 3}));
        QCOMPARE(TableAgenda.size(), 4);
        QCOMPARE(TableAgenda.at(3).MotCle, QStringLiteral("C"));
        QVERIFY(!AgendaLu().contains(QStringLiteral("\tB\t")));
        QCOMPARE(LigneChoisie(l), 1);
        QCOMPARE(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text(), QStringLiteral("C"));
        QCOMPARE(Boutons(f), QStringLiteral("10000"));
        // A click on the line that is selected already acts on it.
        LigneClique(l, 1);
        QCOMPARE(Boutons(f), QStringLiteral("11111"));

        // The last line: the new last line is selected.
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 3));
        QCOMPARE(ListeLignes(l), QStringList{"08:00 A"});
        QCOMPARE(LigneChoisie(l), 0);
        LigneClique(l, 0);
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 3));
        // The only appointment of the day: an empty list, "Ajouter" alone.
        QCOMPARE(l->count(), 0);
        QCOMPARE(Boutons(f), QStringLiteral("10000"));
        QVERIFY(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text().isEmpty());
        QCOMPARE(TableAgenda.size(), 2);
        QCOMPARE(TableAgenda.at(1).MotCle, QStringLiteral("Ailleurs"));
    }

    // A pending move follows its appointment when an earlier one is deleted, and is cancelled when its own is.
    void effacerPendantUnDeplacement()
    {
        TableAgenda = {RendezVous(), Rdv(kAujourdhui, QTime(8, 0), "-", "A"), Rdv(kAujourdhui, QTime(9, 0), "-", "B"),
                       Rdv(kAujourdhui, QTime(10, 0), "-", "C")};
        F_Main *f = Fenetre();
        QListWidget *l = Controle<QListWidget>(f, QStringLiteral("lAgenda"));
        QPushButton *deplacer = Controle<QPushButton>(f, QStringLiteral("bAgenda"), 4);
        LigneClique(l, 2);
        Clique(deplacer);
        QCOMPARE(deplacer->text(), QStringLiteral("Placer ici"));
        LigneClique(l, 0);
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 3));
        // C is now the second appointment: the move names it still.
        QCOMPARE(deplacer->text(), QStringLiteral("Placer ici"));
        QCOMPARE(Boutons(f), QStringLiteral("10001"));
        Clique(Cellule(f, 29));
        Clique(deplacer);
        QCOMPARE(TableAgenda.at(2).MotCle, QStringLiteral("C"));
        QCOMPARE(TableAgenda.at(2).DateHeure, QDateTime(QDate(1997, 12, 29), QTime(10, 0)));
        QCOMPARE(TableAgenda.at(1).DateHeure, QDateTime(kAujourdhui, QTime(9, 0)));
        QCOMPARE(ListeLignes(l), QStringList{"10:00 C"});

        // The appointment of the move deleted: no move any more.
        LigneClique(l, 0);
        Clique(deplacer);
        QCOMPARE(deplacer->text(), QStringLiteral("Placer ici"));
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 3));
        QCOMPARE(deplacer->text(), QStringLiteral("Déplacer"));
        QCOMPARE(Boutons(f), QStringLiteral("10000"));
        QCOMPARE(TableAgenda.size(), 2);
        QCOMPARE(TableAgenda.at(1).MotCle, QStringLiteral("B"));
    }

    // "Déplacer", then another day, then "Placer ici": the appointment and the agenda file on that day.
    void deplacer()
    {
        TableAgenda = {RendezVous(), Rdv(kAujourdhui, QTime(9, 30), "-", "Réunion"),
                       Rdv(QDate(1997, 12, 1), QTime(7, 0), "J", "Café")};
        F_Main *f = Fenetre();
        QListWidget *l = Controle<QListWidget>(f, QStringLiteral("lAgenda"));
        QPushButton *deplacer = Controle<QPushButton>(f, QStringLiteral("bAgenda"), 4);
        QCOMPARE(ListeLignes(l), (QStringList{"07:00 Café (J)", "09:30 Réunion"}));
        LigneClique(l, 1);
        Clique(deplacer);
        QCOMPARE(deplacer->text(), QStringLiteral("Placer ici"));
        // A day whose first line repeats: the move stays possible.
        Clique(Cellule(f, 30));
        QCOMPARE(ListeLignes(l), QStringList{"07:00 Café (J)"});
        QCOMPARE(LigneChoisie(l), 0);
        QVERIFY(deplacer->isEnabled());
        // The editor opened and closed meanwhile does not end the move.
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 1));
        QVERIFY(AgendaEditeurOuvert());
        Clique(AgendaEditeurOuvert()->bAnn());
        QVERIFY(deplacer->isEnabled());
        Clique(deplacer);
        QCOMPARE(deplacer->text(), QStringLiteral("Déplacer"));
        QCOMPARE(TableAgenda.at(1).DateHeure, QDateTime(QDate(1997, 12, 30), QTime(9, 30)));
        QVERIFY(AgendaLu().contains(QStringLiteral("30.12.1997 09:30\t-1\t-\tRéunion")));
        QCOMPARE(ListeLignes(l), (QStringList{"07:00 Café (J)", "09:30 Réunion"}));
        QCOMPARE(ListeNombres(l), (QList<int>{2, 1}));

        // "Placer ici" on the appointment's own day changes nothing but the button.
        LigneClique(l, 1);
        Clique(deplacer);
        const QByteArray avant = Banc::Lit(AgendaFichier());
        Clique(deplacer);
        QCOMPARE(deplacer->text(), QStringLiteral("Déplacer"));
        QCOMPARE(Banc::Lit(AgendaFichier()), avant);
        QCOMPARE(l->count(), 2);
    }

    // A move that cannot be written stays pending and changes nothing.
    void deplacerSansEcrire()
    {
        TableAgenda = {RendezVous(), Rdv(kAujourdhui, QTime(9, 30), "-", "Réunion")};
        F_Main *f = Fenetre();
        LigneClique(Controle<QListWidget>(f, QStringLiteral("lAgenda")), 0);
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 4));
        Clique(Cellule(f, 30));
        QVERIFY(QDir().mkpath(AgendaFichier()));
        m_banc->boites.Repond(Plateforme::Reponse::Ok);
        Clique(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 4));
        BANC_ERREUR_VERIFIE(*m_banc, QStringLiteral("Je ne peux pas enregistrer l'agenda "));
        QCOMPARE(TableAgenda.at(1).DateHeure, QDateTime(kAujourdhui, QTime(9, 30)));
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bAgenda"), 4)->text(), QStringLiteral("Placer ici"));
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lAgenda"))->count(), 0);
    }
};

QTEST_MAIN(TestFMainAgenda)
#include "tst_fmain_agenda.moc"
