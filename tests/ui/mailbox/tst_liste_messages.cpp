// The message list of the main window as the engine's reception fills it: its lines and their
// numbers, the choice of a line, the announce of new messages.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "Fenetres.h"
#include "Outils.h"
#include "platform/Systeme.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Noyau;
using namespace Fenetres;

// Polls a test mailbox through the engine's reception and checks what the main window's list makes
// of it. The mailbox tests write or remove message files on disk, call `MessagesCharge()` for the
// starting state and `MessagesRecoit()` for a poll, then read back the lines, their numbers and
// the selection. A line's number is the index of its message in `TableMessages`, counted from 1,
// so lines and table have to stay in step through every arrival and departure. `init()` and
// `cleanup()` give each test, and each data row, its own bench and window. The last test needs no
// message: it checks how the window is raised and put back.
class tst_ListeMessages : public QObject
{
    Q_OBJECT

    std::unique_ptr<Banc> m_banc;

    // Tests add and remove files in `boite()`, while `copie()` is where reception is expected to
    // leave its own copy. Both end with a slash so that a file name can be appended directly.
    QString boite() const { return m_banc->messagerie() + QStringLiteral("AL/"); }
    QString copie() const { return m_banc->programme() + QStringLiteral("AL/"); }
    // Looked up again at each call instead of being kept, because `cleanup()` unloads the window
    // between tests.
    static QListWidget *liste() { return Controle<QListWidget>(FMain(), QStringLiteral("lMessage")); }
    static QStringList Noms() { return Banc::NomsRecus(); }

private Q_SLOTS:
    void init()
    {
        // The bench comes first: `boite()` and `copie()` dereference it. The initials set below
        // have to match the user entry and the `AL/` folder used by both paths.
        m_banc = std::make_unique<Banc>();
        m_banc->MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        Session.Initiales = QStringLiteral("AL");
        EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
        // Qt Test skips the test function when a check fails in `init()`, so no test body runs
        // without a list.
        QVERIFY(liste());
    }
    void cleanup()
    {
        // The window is unloaded while the bench it worked on still exists; the bench goes after
        // it.
        FMainDecharge();
        m_banc.reset();
    }

    // A message written by another machine, in its exact bytes.
    void nouveauMessage_data()
    {
        QTest::addColumn<bool>("afficher");
        QTest::addColumn<bool>("bip");
        // In all three rows the minimized window is expected to be restored; only the expected
        // number of beeps changes with the row.
        QTest::newRow("ni fenêtre ni bip") << false << false;
        QTest::newRow("fenêtre et bip") << true << true;
        QTest::newRow("bip seul") << false << true;
    }
    void nouveauMessage()
    {
        QFETCH(bool, afficher);
        QFETCH(bool, bip);
        Session.AfficherNouveau = afficher;
        Session.BeepNouveau = bip;
        F_Main *f = FMain();
        QVERIFY(liste());
        // Loading the empty mailbox first proves that the line seen later comes from the poll.
        MessagesCharge();
        QCOMPARE(liste()->count(), 0);
        f->showMinimized();
        QVERIFY(f->isMinimized());

        // The accents are single bytes, 0xE9 for é and 0xE0 for à, and must reach the list as
        // proper characters. The expected line drops the year and takes BO from the file name
        // `WBO.000`.
        const QByteArray message = Banc::Message("03.02.99 09:05", "Planning d'\xe9t\xe9.xls",
                                                 "Planning d'\xe9t\xe9.xls\r\nVoici le fichier \xe0 jour.");
        // The length is given because the first byte is zero: without it the array would end up
        // empty. The zero, 0xFF, CR LF and 0x1A bytes would reveal a copy made in text mode or
        // through a character conversion.
        const QByteArray joint("\x00\x01\xff\r\n\x1a fin", 10);
        Banc::Ecrit(boite() + "WBO.000", message);
        Banc::Ecrit(boite() + "Fichier.000", joint);
        // The counter is compared by difference, so earlier beeps don't matter. The same starting
        // value serves after the second poll, where a total still at 1 proves that nothing beeped
        // again.
        const int bips = Plateforme::BipsEntendus();

        MessagesRecoit();

        QCOMPARE(ListeLignes(liste()), QStringList{QStringLiteral("03.02 09:05 BO Planning d'été.xls")});
        QCOMPARE(ListeNombres(liste()), QList<int>{1});
        QCOMPARE(liste()->currentRow(), 0);
        QVERIFY(liste()->item(0)->isSelected());
        QCOMPARE(TableMessages.at(1).Present, qint16(-1));
        QCOMPARE(Banc::Lit(copie() + "WBO.000"), message);
        QCOMPARE(Banc::Lit(copie() + "Fichier.000"), joint);
        QVERIFY(!f->isMinimized());
        // Coming to the front must not leave the window permanently above the others.
        QVERIFY(!f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(Plateforme::BipsEntendus() - bips, bip ? 1 : 0);

        // Met once: the next poll adds nothing and does not announce it again.
        f->showMinimized();
        MessagesRecoit();
        QCOMPARE(liste()->count(), 1);
        QVERIFY(f->isMinimized());
        QCOMPARE(Plateforme::BipsEntendus() - bips, bip ? 1 : 0);
        BANC_BOITES_VERIFIE(*m_banc);
    }

    // Two names that differ only in case stand for one message, as on the office's file servers.
    void memeNomEnCapitales()
    {
        // Where case is ignored, the second write would replace the first file and there would be
        // no pair to test.
        if (!CasseDistinguee())
            QSKIP("two names that differ only in case are one file on this system");
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Banc::Message("01.01.98 08:00", "premier"));
        Banc::Ecrit(boite() + "iab.000", Banc::Message("02.01.98 08:00", "second"));
        MessagesCharge();
        // The load takes both files, under the same capitalized name; the poll that follows brings
        // them down to a single line, the one dated 01.01.
        QCOMPARE(Noms(), (QStringList{"IAB.000", "IAB.000"}));
        MessagesRecoit();
        QCOMPARE(ListeLignes(liste()), QStringList{"01.01 08:00 AB premier"});
        QCOMPARE(ListeNombres(liste()), QList<int>{1});
    }

    void ordreDesAjouts()
    {
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Banc::Message("01.01.98 08:00", "ancien"));
        MessagesCharge();
        // Listed CD before EF, but EF was written first.
        Banc::Ecrit(boite() + "ICD.000", Banc::Message("05.01.98 08:00", "cinq"));
        Banc::Ecrit(boite() + "IEF.000", Banc::Message("02.01.98 08:00", "deux"));
        MessagesRecoit();
        // Arrivals of one poll are sorted by date among themselves, so EF of 02.01 precedes CD of
        // 05.01.
        QCOMPARE(ListeLignes(liste()), (QStringList{"01.01 08:00 AB ancien", "02.01 08:00 EF deux", "05.01 08:00 CD cinq"}));
        // Older, but found later: it comes last.
        Banc::Ecrit(boite() + "IGH.000", Banc::Message("01.12.97 08:00", "plus ancien"));
        MessagesRecoit();
        // Sorting stops at the poll's own arrivals: lines already present keep their numbers, and
        // the message of December 1997 gets number 4. Its row, 3 counted from 0, becomes the
        // current one.
        QCOMPARE(Noms(), (QStringList{"IAB.000", "IEF.000", "ICD.000", "IGH.000"}));
        QCOMPARE(ListeNombres(liste()), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(liste()->currentRow(), 3);
    }

    void chargeTrie()
    {
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Banc::Message("03.01.98 08:00", "trois"));
        Banc::Ecrit(boite() + "IAB.001", Banc::Message("01.01.98 08:00", "un"));
        Banc::Ecrit(boite() + "ICD.000", Banc::Message("02.01.98 08:00", "deux"));
        MessagesCharge();
        // A load sorts the whole table by date, whatever the file names: `IAB.000`, dated 03.01,
        // ends up last. That last line is the one chosen.
        QCOMPARE(ListeLignes(liste()), (QStringList{"01.01 08:00 AB un", "02.01 08:00 CD deux", "03.01 08:00 AB trois"}));
        QCOMPARE(ListeNombres(liste()), (QList<int>{1, 2, 3}));
        QCOMPARE(liste()->currentRow(), 2);
        QVERIFY(liste()->item(2)->isSelected());
    }

    void disparition_data()
    {
        QTest::addColumn<int>("selection");
        // Rows count from 0 before the removal. `ICD.000` is at row 1, so choosing 2 selects EF,
        // which then moves up to row 1, and choosing 1 selects the line that vanishes.
        QTest::newRow("ligne choisie ailleurs") << 2;
        QTest::newRow("ligne choisie disparue") << 1;
    }
    void disparition()
    {
        QFETCH(int, selection);
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Banc::Message("01.01.98 08:00", "un"));
        Banc::Ecrit(boite() + "ICD.000", Banc::Message("02.01.98 08:00", "deux"));
        Banc::Ecrit(boite() + "IEF.000", Banc::Message("03.01.98 08:00", "trois"));
        MessagesCharge();
        liste()->setCurrentRow(selection);
        // The spy is attached after the choice, so that choice isn't counted. It must stay at zero
        // in both cases, even when the chosen line itself is removed.
        QSignalSpy choix(liste(), &QListWidget::itemSelectionChanged);
        QVERIFY(QFile::remove(boite() + "ICD.000"));
        MessagesRecoit();
        QCOMPARE(Noms(), (QStringList{"IAB.000", "IEF.000"}));
        QCOMPARE(ListeLignes(liste()), (QStringList{"01.01 08:00 AB un", "03.01 08:00 EF trois"}));
        QCOMPARE(ListeNombres(liste()), (QList<int>{1, 2}));
        // The message on view stays there; nothing else gets chosen in its place.
        QCOMPARE(choix.count(), 0);
        if (selection == 1)
            QVERIFY(liste()->selectedItems().isEmpty());
        else
            QCOMPARE(liste()->selectedItems().value(0)->text(), QStringLiteral("03.01 08:00 EF trois"));
    }

    // A new message and a vanished one in the same poll; nothing was selected.
    void arriveeEtDepart()
    {
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Banc::Message("01.01.98 08:00", "un"));
        Banc::Ecrit(boite() + "ICD.000", Banc::Message("02.01.98 08:00", "deux"));
        MessagesCharge();
        // The load has chosen the last line, so the selection has to be cleared by hand.
        liste()->setCurrentRow(-1);
        QVERIFY(QFile::remove(boite() + "IAB.000"));
        Banc::Ecrit(boite() + "IEF.000", Banc::Message("03.01.98 08:00", "trois"));
        MessagesRecoit();
        QCOMPARE(ListeLignes(liste()), (QStringList{"02.01 08:00 CD deux", "03.01 08:00 EF trois"}));
        QCOMPARE(ListeNombres(liste()), (QList<int>{1, 2}));
        // The arrival gets chosen even though nothing was. `value(0)` gives a null pointer on an
        // empty selection, so a miss fails the comparison without a crash.
        QCOMPARE(liste()->selectedItems().value(0), liste()->item(1));
    }

    // Messages vanishing from anywhere in the list, alone or with arrivals: every line left keeps
    // its element, in the order of the table.
    void departs_data()
    {
        QTest::addColumn<QStringList>("partent");
        QTest::addColumn<QStringList>("arrivent"); // "name day"
        QTest::addColumn<bool>("banniere");
        QTest::addColumn<int>("choisie"); // the row chosen before, among the messages
        QTest::addColumn<QStringList>("attendu");
        QTest::addColumn<QString>("choisieApres"); // empty: none
        const QString a = "01.01 08:00 AA m1", b = "02.01 08:00 BB m2", c = "03.01 08:00 CC m3", d = "04.01 08:00 DD m4",
                      e = "05.01 08:00 EE m5", f = "06.01 08:00 FF m6", g = "07.01 08:00 GG m7", h = "09.01 08:00 HH m9",
                      z = "01.12 08:00 ZZ m1";
        // In these rows the chosen line stays chosen if its message remains, and nothing is chosen
        // if it leaves.
        QTest::newRow("au milieu") << QStringList{"ICC.000", "IDD.000"} << QStringList{} << false << 4
                                   << QStringList{a, b, e, f} << e;
        QTest::newRow("en tête") << QStringList{"IAA.000", "IBB.000"} << QStringList{} << false << 0
                                 << QStringList{c, d, e, f} << QString();
        QTest::newRow("en queue") << QStringList{"IEE.000", "IFF.000"} << QStringList{} << false << 1
                                  << QStringList{a, b, c, d} << b;
        QTest::newRow("tous") << QStringList{"IAA.000", "IBB.000", "ICC.000", "IDD.000", "IEE.000", "IFF.000"}
                              << QStringList{} << false << 5 << QStringList{} << QString();
        QTest::newRow("un sur deux") << QStringList{"IAA.000", "ICC.000", "IEE.000"} << QStringList{} << false << 3
                                     << QStringList{b, d, f} << d;
        // An arrival takes the selection, here the last one, h. The two are given as day 9 then
        // day 7, yet g must come before h.
        QTest::newRow("avec des arrivées") << QStringList{"IBB.000", "IEE.000"} << QStringList{"IHH.000 9", "IGG.000 7"}
                                           << false << 1 << QStringList{a, c, d, f, g, h} << h;
        // The table empties and fills again within one poll, and the only arrival restarts at
        // number 1.
        QTest::newRow("tous, et une arrivée plus ancienne")
            << QStringList{"IAA.000", "IBB.000", "ICC.000", "IDD.000", "IEE.000", "IFF.000"} << QStringList{"IZZ.000 -30"}
            << false << 2 << QStringList{z} << z;
        QTest::newRow("sous la bannière") << QStringList{"IAA.000", "IFF.000"} << QStringList{} << true << 2
                                          << QStringList{b, c, d, e} << c;
    }
    void departs()
    {
        QFETCH(QStringList, partent);
        QFETCH(QStringList, arrivent);
        QFETCH(bool, banniere);
        QFETCH(int, choisie);
        QFETCH(QStringList, attendu);
        QFETCH(QString, choisieApres);
        QVERIFY(liste());
        // Gives `IAA.000` dated 01.01.98 with subject m1, up to `IFF.000` dated 06.01.98 with
        // subject m6, so row order, name order and date order agree at the start.
        for (int i = 0; i < 6; ++i) {
            const QByteArray x(2, char('A' + i));
            Banc::Ecrit(boite() + "I" + x + ".000",
                        Banc::Message(QByteArray::number(i + 1).rightJustified(2, '0') + ".01.98 08:00",
                                      "m" + QByteArray::number(i + 1)));
        }
        MessagesCharge();
        const QStringList bandeau{"***", "**", "*"};
        if (banniere)
            for (int i = 0; i < bandeau.size(); ++i) {
                auto *it = new QListWidgetItem(bandeau.at(i));
                // The role holds a message number on ordinary lines; -1 marks a line that stands
                // for no message.
                it->setData(Qt::UserRole, -1);
                liste()->insertItem(i, it);
            }
        const int avant = banniere ? int(bandeau.size()) : 0;
        // `choisie` counts among the messages only: under the banner, 2 becomes row 5 of the list.
        liste()->setCurrentRow(avant + choisie);
        for (const QString &nom : partent)
            QVERIFY(QFile::remove(boite() + nom));
        for (const QString &arrivee : arrivent) {
            const QString nom = arrivee.section(QLatin1Char(' '), 0, 0);
            // Day 1 is 1 January 1998, hence the minus one. For -30 this adds -31 days and gives 1
            // December 1997, whose day number makes the subject m1.
            const QDate jour = QDate(1998, 1, 1).addDays(arrivee.section(QLatin1Char(' '), 1).toInt() - 1);
            Banc::Ecrit(boite() + nom,
                        Banc::Message(jour.toString("dd.MM.yy").toLatin1() + " 08:00", "m" + QByteArray::number(jour.day())));
        }

        MessagesRecoit();

        QCOMPARE(ListeLignes(liste()), (banniere ? bandeau : QStringList{}) + attendu);
        // Parentheses matter here: they build `avant` copies of -1, where braces would make a list
        // of two values. Under the banner the result is -1, -1, -1, 1, 2, 3, 4.
        QList<int> nombres(avant, -1);
        for (int i = 1; i <= attendu.size(); ++i)
            nombres << i;
        QCOMPARE(ListeNombres(liste()), nombres);
        // The table has one entry more than there are messages, since index 0 belongs to no line;
        // with every message gone its size is 1.
        QCOMPARE(TableMessages.size(), attendu.size() + 1);
        // Builds each line's text again from the number it carries, which catches a line that
        // looks right but points to another message.
        for (int r = avant; r < liste()->count(); ++r)
            QCOMPARE(MessageLigne(liste()->item(r)->data(Qt::UserRole).toInt()), liste()->item(r)->text());
        const auto choisies = liste()->selectedItems();
        QCOMPARE(choisies.isEmpty() ? QString() : choisies.constFirst()->text(), choisieApres);
        BANC_BOITES_VERIFIE(*m_banc);
    }

    void fenetreDessus()
    {
        F_Main *f = FMain();
        f->show();
        // The geometry is read only once the window is really on screen, so that late placement by
        // the window system doesn't spoil the final comparison.
        QVERIFY(QTest::qWaitForWindowExposed(f));
        const QRect g = f->geometry();
        FenetreDessus(f, true);
        QVERIFY(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Qt hides a window when `setWindowFlags()` changes its flags, so visibility is checked
        // after each change as well as the flag.
        QVERIFY(f->isVisible());
        FenetreDessus(f, false);
        QVERIFY(!f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(f->isVisible());
        QCOMPARE(f->geometry(), g);
    }
};

// The `.moc` include has to follow the class, because the class is declared in this source file
// and the generated code needs its full definition.
QTEST_MAIN(tst_ListeMessages)
#include "tst_liste_messages.moc"
