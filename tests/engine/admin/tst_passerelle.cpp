// Orders to the gateway: numbered files in the mailbox's gateway folder, never one over another.
#include "Banc.h"
#include "engine/admin/Passerelle.h"
#include "engine/core/Session.h"
#include "Outils.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace Noyau;

namespace {
// Orders are sent through OrdreEnvoie, then the gateway folder is read back to check the file
// names and their bytes. The listing includes hidden and system files and is sorted by name, so an
// unexpected file shows up and positions can be compared directly. The tests go from a single
// sender to numbers already taken, then to orders that must be refused, and end with two processes
// competing for the same numbers. Each builds its own Banc and, when it sends from this process
// with a mailbox, works in the folder created there.
QStringList Noms(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
}

class TestPasserelle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void troisOrdres()
    {
        Banc b;
        b.MessagerieCree();
        Session.Initiales = QStringLiteral("AL");
        // Ended by the system's separator, as every folder the settings hold.
        const QString dossier = b.messagerie() + QStringLiteral("Passerelle") + QDir::separator();
        QCOMPARE(PasserelleDossier(), dossier);
        // Asking for the path does not create the folder; the first order sent does.
        QVERIFY(!QFileInfo::exists(dossier));
        QString fichier;
        QVERIFY(OrdreEnvoie(Ordre::Log, &fichier));
        QCOMPARE(fichier, dossier + QStringLiteral("CMD.000"));
        QVERIFY(OrdreEnvoie(Ordre::LogVide));
        QVERIFY(OrdreEnvoie(Ordre::Statut));
        QCOMPARE(Noms(dossier), QStringList({"CMD.000", "CMD.001", "CMD.002"}));
        // An order is one line with the sender's initials after the equals sign, ended by CR LF
        // whatever the platform.
        QCOMPARE(Banc::Lit(dossier + QStringLiteral("CMD.000")), QByteArray("log=AL\r\n"));
        QCOMPARE(Banc::Lit(dossier + QStringLiteral("CMD.001")), QByteArray("log=AL clear\r\n"));
        QCOMPARE(Banc::Lit(dossier + QStringLiteral("CMD.002")), QByteArray("?=AL\r\n"));
        BANC_BOITES_VERIFIE(b);
    }

    // The gateway may have taken some orders already: the lowest free number, nothing replaced.
    void numerosPris()
    {
        Banc b;
        b.MessagerieCree();
        Session.Initiales = QStringLiteral("AL");
        const QString dossier = b.messagerie() + QStringLiteral("Passerelle/");
        Banc::Ecrit(dossier + QStringLiteral("CMD.000"), "log=JD\r\n");
        // The lower-case name is deliberate: number 002 counts as taken whatever the case, even
        // where the file system would let CMD.002 exist beside it. The first order therefore fills
        // 001 and the second goes on to 003.
        Banc::Ecrit(dossier + QStringLiteral("cmd.002"), "?=JD\r\n");
        QVERIFY(OrdreEnvoie(Ordre::Statut));
        QVERIFY(OrdreEnvoie(Ordre::Statut));
        // The sort is case-sensitive and puts capitals first, which is why cmd.002 comes after
        // CMD.003.
        QCOMPARE(Noms(dossier), QStringList({"CMD.000", "CMD.001", "CMD.003", "cmd.002"}));
        QCOMPARE(Banc::Lit(dossier + QStringLiteral("cmd.002")), QByteArray("?=JD\r\n"));
        QCOMPARE(Banc::Lit(dossier + QStringLiteral("CMD.000")), QByteArray("log=JD\r\n"));
        QCOMPARE(Banc::Lit(dossier + QStringLiteral("CMD.003")), QByteArray("?=AL\r\n"));
    }

    void sansMessagerie_data()
    {
        QTest::addColumn<QString>("messagerie");
        // Both the dash and the empty folder must be refused with the same message.
        QTest::newRow("aucune") << "-";
        QTest::newRow("pas encore choisie") << "";
    }
    void sansMessagerie()
    {
        QFETCH(QString, messagerie);
        Banc b;
        Session.DossierMessagerie = messagerie;
        Session.Initiales = QStringLiteral("AL");
        QString erreur;
        QVERIFY(!OrdreEnvoie(Ordre::Log, nullptr, &erreur));
        QCOMPARE(erreur, QStringLiteral("il n'y a pas de messagerie"));
        // A refused order must not leave a gateway folder in the program folder either.
        QVERIFY(QDir(b.programme()).entryList({QStringLiteral("Passerelle")}, QDir::AllEntries).isEmpty());
    }

    // A mailbox the user cannot write: the order is not sent, and says why.
    void messagerieAbsente()
    {
        if (!CommeUtilisateur())
            return;
        Banc b;
        b.MessagerieCree();
        // Reading and entering the folder stay allowed; only creating something in it is refused,
        // which is what the first order would need to do.
        QVERIFY(QFile::setPermissions(b.messagerie(), QFile::ReadOwner | QFile::ExeOwner));
        QString erreur;
        const bool envoye = OrdreEnvoie(Ordre::Statut, nullptr, &erreur);
        // The rights are restored before any check, because a failing QVERIFY leaves the function
        // at once and the folder would stay read-only.
        QFile::setPermissions(b.messagerie(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!envoye);
        QVERIFY(!erreur.isEmpty());
        QVERIFY(!QFileInfo::exists(b.messagerie() + QStringLiteral("Passerelle")));
    }

    // Two administrators' copies sending at the same moment: every order is a file of its own.
    void deuxCopiesEnMemeTemps()
    {
        Banc b;
        b.MessagerieCree();
        const QString depart = b.racine() + QStringLiteral("/depart");
        constexpr int kParCopie = 200;
        // Destroying a QProcess kills its process, so a check that fails midway leaves no copy
        // running; declared after the Banc, they also go before it.
        std::unique_ptr<QProcess> copies[2];
        const char *initiales[2] = {"AL", "JD"};
        for (int i = 0; i < 2; ++i) {
            copies[i] = std::make_unique<QProcess>();
            copies[i]->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            copies[i]->start(QStringLiteral(KORVANI_PASSEUR),
                             {b.messagerie(), QString::fromLatin1(initiales[i]), QString::number(kParCopie), depart});
            QVERIFY(copies[i]->waitForStarted());
        }
        // Both copies received this path as an argument, and the file is created only once both
        // have started, so that neither gets a head start.
        Banc::Ecrit(depart, "");
        for (auto &c : copies) {
            // The wait is limited to two minutes for each copy, so a blocked one fails the test
            // instead of hanging it.
            QVERIFY(c->waitForFinished(120000));
            QCOMPARE(c->exitStatus(), QProcess::NormalExit);
            QCOMPARE(c->exitCode(), 0);
        }
        const QString dossier = b.messagerie() + QStringLiteral("Passerelle/");
        const QStringList noms = Noms(dossier);
        // An order written over another would leave fewer than 400 files.
        QCOMPARE(noms.size(), 2 * kParCopie);
        int parCopie[2] = {0, 0};
        for (int n = 0; n < 2 * kParCopie; ++n) {
            // The numbers must run from 000 to 399 without a gap. Padding to three digits makes
            // the order by name the order by number.
            QCOMPARE(noms.at(n), QStringLiteral("CMD.%1").arg(n, 3, 10, QLatin1Char('0')));
            const QByteArray o = Banc::Lit(dossier + noms.at(n));
            // The content must be exactly one sender's order; an empty, partial or mixed file ends
            // in the failure below.
            if (o == "?=AL\r\n")
                ++parCopie[0];
            else if (o == "?=JD\r\n")
                ++parCopie[1];
            else
                QFAIL(qPrintable(noms.at(n) + QStringLiteral(" holds ") + QString::fromLatin1(o)));
        }
        // The total alone could hide one copy's loss behind the other's surplus, so each is
        // counted: 200 and 200.
        QCOMPARE(parCopie[0], kParCopie);
        QCOMPARE(parCopie[1], kParCopie);
    }
};

QTEST_GUILESS_MAIN(TestPasserelle)
#include "tst_passerelle.moc"
