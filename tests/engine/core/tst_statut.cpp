// The mailbox status without a window: what the engine tells of each change and when, the beeps, the
// poll countdown.
#include "Banc.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "platform/Systeme.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Noyau;

namespace {
QString Nom(StatutMessagerie s)
{
    switch (s) {
    case StatutMessagerie::Inconnu: return QStringLiteral("inconnu");
    case StatutMessagerie::Desactivee: return QStringLiteral("désactivée");
    case StatutMessagerie::Operationnelle: return QStringLiteral("opérationnelle");
    case StatutMessagerie::Locale: return QStringLiteral("locale");
    }
    return QString();
}

// What the windows hear, with what was on disk at that moment: whether the outbox still held its
// message, how many messages the table held.
class Ecoute : public QObject
{
public:
    explicit Ecoute(const QString &envoi)
    {
        const auto note = [this, envoi](const char *quoi, StatutMessagerie a, StatutMessagerie n) {
            journal << QStringLiteral("%1 %2→%3 envoi:%4 messages:%5")
                           .arg(QLatin1String(quoi), Nom(a), Nom(n))
                           .arg(QFileInfo::exists(envoi) ? QStringLiteral("plein") : QStringLiteral("vide"))
                           .arg(TableMessages.size() - 1);
        };
        connect(&moteur(), &Moteur::StatutQuitte, this, [note](auto a, auto n) { note("quitte", a, n); });
        connect(&moteur(), &Moteur::StatutChange, this, [note](auto a, auto n) { note("change", a, n); });
    }
    QStringList journal;
};
}

class TestStatut : public QObject
{
    Q_OBJECT

    QString ailleurs(const Banc &b) const { return b.racine() + QStringLiteral("/hors-reseau"); }

private Q_SLOTS:
    // Each change is told before its work (the outbox still full, no message read) and once it is
    // done; the way to local mode and back are heard, the first check is not.
    void changements()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=BO\tbob\t-1\t")});
        Session.Initiales = QStringLiteral("AL");
        Banc::Ecrit(b.messagerie() + QStringLiteral("AL/IBO.000"), Banc::Message("01.01.98 08:00", "un"));
        const QString envoi = b.programme() + QStringLiteral("Envoyer/BO/IAL.000");
        Banc::Ecrit(envoi, Banc::Message("24.12.97 14:05", "pour Bob"));
        Ecoute e(envoi);
        const int bips = Plateforme::BipsEntendus();

        MessagerieVerifie();
        QCOMPARE(e.journal, (QStringList{"quitte inconnu→opérationnelle envoi:plein messages:0",
                                         "change inconnu→opérationnelle envoi:vide messages:1"}));
        QCOMPARE(Plateforme::BipsEntendus(), bips);
        // Unchanged: nothing told, nothing heard.
        MessagerieVerifie();
        QCOMPARE(e.journal.size(), 2);

        QVERIFY(QDir().rename(b.messagerie(), ailleurs(b)));
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Locale);
        QCOMPARE(MessagerieDossier(), b.programme());
        QCOMPARE(e.journal.mid(2), (QStringList{"quitte opérationnelle→locale envoi:vide messages:1",
                                                "change opérationnelle→locale envoi:vide messages:1"}));
        QCOMPARE(Plateforme::BipsEntendus() - bips, 1);

        QVERIFY(QDir().rename(ailleurs(b), b.messagerie()));
        Banc::Ecrit(envoi, Banc::Message("24.12.97 14:06", "encore pour Bob"));
        MessagerieVerifie();
        QCOMPARE(e.journal.mid(4), (QStringList{"quitte locale→opérationnelle envoi:plein messages:1",
                                                "change locale→opérationnelle envoi:vide messages:1"}));
        QCOMPARE(Plateforme::BipsEntendus() - bips, 2);
        QVERIFY(QFileInfo::exists(b.messagerie() + QStringLiteral("BO/IAL.001")));

        Session.DossierMessagerie = kAucun;
        MessagerieVerifie();
        QCOMPARE(MessagerieDossier(), kAucun);
        QCOMPARE(e.journal.mid(6), (QStringList{"quitte opérationnelle→désactivée envoi:vide messages:1",
                                                "change opérationnelle→désactivée envoi:vide messages:1"}));
        QCOMPARE(Plateforme::BipsEntendus() - bips, 2);
        BANC_BOITES_VERIFIE(b);
    }

    // Back from local mode the directory is read again: the one another user rewrote meanwhile, and
    // the one left as it was, when the table held in memory is no longer what it says.
    void retour_annuaire_data()
    {
        QTest::addColumn<bool>("reecrit");
        QTest::newRow("réécrit pendant l'absence") << true;
        QTest::newRow("inchangé") << false;
    }
    void retour_annuaire()
    {
        QFETCH(bool, reecrit);
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=BO\tbob\t-1\t")});
        Session.Initiales = QStringLiteral("AL");
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
        QVERIFY(QDir().rename(b.messagerie(), ailleurs(b)));
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Locale);
        const QString annuaire = ailleurs(b) + QStringLiteral("/Utilisateurs.dat");
        if (reecrit) {
            QFile f(annuaire);
            QVERIFY(f.open(QIODevice::Append));
            QVERIFY(f.write("U=CH\tcharles\t-1\t\r\n") > 0);
            // Written later than the directory that was read, whatever the clock's grain.
            QVERIFY(f.setFileTime(QFileInfo(annuaire).lastModified().addSecs(60), QFileDevice::FileModificationTime));
        } else {
            Noyau::TableRetire(TableUtilisateurs, QStringLiteral("BO"));
        }
        QVERIFY(QDir().rename(ailleurs(b), b.messagerie()));
        MessagerieVerifie();
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
        QVERIFY(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("BO"), false) > 0);
        QCOMPARE(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("CH"), false) > 0, reecrit);
        BANC_BOITES_VERIFIE(b);
    }

    // The poll comes when the countdown reaches zero, and the countdown starts again at a tenth of
    // the poll delay.
    void decompte_data()
    {
        QTest::addColumn<int>("delai");
        QTest::addColumn<int>("compteur");
        QTest::addColumn<bool>("releve");
        QTest::addColumn<int>("apres");
        QTest::newRow("compte à rebours") << 60 << 6 << false << 5;
        QTest::newRow("dernier tick") << 60 << 1 << true << 6;
        QTest::newRow("premier tick") << 3600 << 0 << true << 360;
    }
    void decompte()
    {
        QFETCH(int, delai);
        QFETCH(int, compteur);
        QFETCH(bool, releve);
        QFETCH(int, apres);
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        Session.Initiales = QStringLiteral("AL");
        Session.DelaiVeille = qint16(delai);
        MessagerieVerifie();
        Banc::Ecrit(b.messagerie() + QStringLiteral("AL/IEF.000"), Banc::Message("03.01.98 08:00", "trois"));
        CompteurVeille = compteur;
        ChronoTick();
        QCOMPARE(CompteurVeille, apres);
        QCOMPARE(TableMessages.size(), releve ? 2 : 1);
    }
};

QTEST_GUILESS_MAIN(TestStatut)
#include "tst_statut.moc"
