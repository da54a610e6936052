// The road of one message through both windows: bob writes it with formatting in the compose
// window, alice's poll lists it, and clicking its line shows it as bob wrote it.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Envoi.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "platform/Systeme.h"
#include "ui/common/BoiteRiche.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/F_Envoyer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QTest>

using namespace Noyau;
using namespace Fenetres;

namespace {
// Turns the running process into another user's station. UtilisateursCharge comes last because it
// reads what is set above it: with alice's flag at 0 in the directory it writes -1, and with empty
// initials it fills them from the name.
void Devient(const Banc &b, const QString &nom, const QString &initiales)
{
    Session.NomUtilisateur = nom;
    Session.Initiales = initiales;
    Plateforme::NomLogonFixe(nom);
    Session.DossierMessagerie = b.messagerie();
    EtatMessagerie.DossierUtilise = b.messagerie();
    UtilisateursCharge();
}
}

class TestDeuxPostes : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after each test function, even one that stopped at a failed check, so the
    // main window of one test does not reach the next.
    void cleanup() { FMainDecharge(); }

    void grasResteGras()
    {
        Banc b;
        // Both users carry -1, the flag of a station that reads rich text. With 0 alice would
        // receive plain text and the bold could not be checked.
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=BO\tbob\t-1\t")});

        // Bob's side.
        Devient(b, QStringLiteral("bob"), QStringLiteral("BO"));
        F_Envoyer *e = EnvoyerMontre();
        QVERIFY(QTest::qWaitForWindowExposed(e));
        QListWidget *dest = Controle<QListWidget>(e, QStringLiteral("lDest"));
        // In this order of display a line begins with the initials. The size is checked before
        // first() is used, since first() on an empty list is undefined.
        QList<QListWidgetItem *> al = dest->findItems(QStringLiteral("AL"), Qt::MatchStartsWith);
        QCOMPARE(al.size(), 1);
        dest->setCurrentItem(al.first(), QItemSelectionModel::Select);
        QCOMPARE(Controle<QLabel>(e, QStringLiteral("eListe"))->text(), QStringLiteral("à AL"));
        QTest::keyClicks(Controle<QLineEdit>(e, QStringLiteral("tObjet")), QStringLiteral("Budget"));
        // The box opens with the signature already in it. From position 0 the typed words go above
        // it, at characters 0 to 11.
        Controle<BoiteRiche>(e, QStringLiteral("tTexte"))->setSelStart(0);
        QTest::keyClicks(Controle<BoiteRiche>(e, QStringLiteral("tTexte")), QStringLiteral("Venez demain"));
        // "Venez " takes characters 0 to 5, so "demain" is 6 to 11.
        Controle<BoiteRiche>(e, QStringLiteral("tTexte"))->setSelStart(6);
        Controle<BoiteRiche>(e, QStringLiteral("tTexte"))->setSelLength(6);
        e->Bouton(QStringLiteral("G"))->trigger();
        QCOMPARE(Controle<BoiteRiche>(e, QStringLiteral("tTexte"))->SelBold(), std::optional<bool>(true));
        // Typing does not refresh the Envoyer button (see envoiActive in tst_fenvoyer.cpp), so the
        // test asks for the check itself before it clicks.
        e->EnvoiVerifie();
        QVERIFY(Controle<QPushButton>(e, QStringLiteral("bEnvoi"))->isEnabled());
        Controle<QPushButton>(e, QStringLiteral("bEnvoi"))->click();
        QTRY_VERIFY(!EnvoyerOuvert());

        // Alice's side: her next poll lists it.
        Devient(b, QStringLiteral("alice"), QStringLiteral("AL"));
        MessagerieVerifie();
        F_Main *f = FMain();
        MessagesRecoit();
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lMessage"))->count(), 1);
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lMessage"))->item(0)->text(), QStringLiteral("24.12 14:05 BO Budget"));
        // Qt signals a change of row only when the row really changes. Going through -1 makes row
        // 0 count as a new choice even if the poll had already selected it.
        Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(-1);
        Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(0);
        QCOMPARE(Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text(), QStringLiteral("Budget"));
        BoiteRiche *t = Controle<BoiteRiche>(f, QStringLiteral("tTexte"));
        QVERIFY(t->Text().startsWith(QStringLiteral("Venez demain")));
        t->setSelStart(0);
        t->setSelLength(5);
        QCOMPARE(t->SelBold(), std::optional<bool>(false));
        t->setSelStart(6);
        t->setSelLength(6);
        QCOMPARE(t->SelText(), QStringLiteral("demain"));
        QCOMPARE(t->SelBold(), std::optional<bool>(true));
        // The captions are compared to the letter, the spaces after "Effacer" included, and their
        // order is the index that bMessage takes.
        const QStringList legendes = {QStringLiteral("Répondre"), QStringLiteral("Transférer"), QStringLiteral("Imprimer"),
                                      QStringLiteral("Effacer     ")};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bMessage"), i)->text(), legendes[i]);
            QVERIFY(Controle<QPushButton>(f, QStringLiteral("bMessage"), i)->isEnabled());
        }
        BANC_BOITES_VERIFIE(b);
    }

    // Initials ending with a dot are a plain folder name off Windows: the user they name stays in the
    // directory through another user's rewrite, and receives what is sent to him.
    void pointFinal()
    {
        if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
            QSKIP("Windows drops a final dot from a folder's name");
        Banc b;
        const QByteArray jd = "U=J.D.\tjean\t-1\t\r\n";
        b.MessagerieCree({QStringLiteral("U=AL\talice\t0\t")});
        const QString annuaire = b.messagerie() + QStringLiteral("Utilisateurs.dat");
        // The line is appended as raw bytes, so the same bytes can be looked for after each
        // rewrite.
        Banc::Ecrit(annuaire, Banc::Lit(annuaire) + jd);

        Devient(b, QStringLiteral("alice"), QStringLiteral("AL")); // rewrites the directory for her flag
        // Alice's flag went from 0 to -1, which proves that the file was rewritten. Only then does
        // finding jean's line in it mean anything.
        QVERIFY(Banc::Lit(annuaire).contains("U=AL\talice\t-1\t\r\n"));
        QVERIFY(Banc::Lit(annuaire).contains(jd));
        MessageEnvoie(QStringLiteral("J.D."), QStringLiteral("Budget"), QStringLiteral("Venez demain"), QString(), -1);

        // No initials are given: the load has to find them from the name jean, dot included.
        Devient(b, QStringLiteral("jean"), QString());
        QCOMPARE(Session.Initiales, QStringLiteral("J.D."));
        QListWidget *l = Controle<QListWidget>(FMain(), QStringLiteral("lMessage"));
        MessagerieVerifie();
        MessagesRecoit();
        QCOMPARE(l->count(), 1);
        QCOMPARE(l->item(0)->text(), QStringLiteral("24.12 14:05 AL Budget"));
        // Jean's flag was already -1, so his own load must leave his line as it was.
        QVERIFY(Banc::Lit(annuaire).contains(jd));
        BANC_BOITES_VERIFIE(b);
    }
};

QTEST_MAIN(TestDeuxPostes)
#include "tst_deux_postes.moc"
