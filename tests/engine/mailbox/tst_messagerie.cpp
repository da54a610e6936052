// The mailbox dialog's operations without the dialog: joining, creating and giving up a mailbox
// commit everything or change nothing.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Messagerie.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Outils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Noyau;
using Plateforme::Reponse;

namespace {
const QString kAnnuaire = QStringLiteral("Utilisateurs.dat");

QString Repertoire() { return Noyau::ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft"), true); }

// What the session and the settings hold, all that an operation may change.
struct Etat
{
    QString dossierMessagerie, dossierUtilise, initiales, email, repertoire;
    QVector<Abonne> table;
    bool operator==(const Etat &) const = default;
};
Etat Releve()
{
    return {Session.DossierMessagerie, EtatMessagerie.DossierUtilise, Session.Initiales, Session.Email, Repertoire(),
            TableUtilisateurs};
}
// alice's mailbox, loaded, and the folder "autre/" beside it.
QString Alice(Banc &b, const QString &email = QString())
{
    b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t") + email});
    UtilisateursCharge();
    Session.Initiales = QStringLiteral("AL");
    const QString autre = b.racine() + QStringLiteral("/autre/");
    QDir().mkpath(autre);
    return autre;
}

// The same without the tables, which follow the dialog's look at the folder.
Etat ReleveEngage()
{
    Etat e = Releve();
    e.table.clear();
    return e;
}
}

class TestMessagerie : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // alice joins bob's mailbox: her row is written, the mailbox and her initials are hers.
    void rejoint()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("A=BO\tbob\t-1\tbob@exemple.fr")});
        Session.DossierMessagerie.clear();
        EtatMessagerie.DossierUtilise = b.programme();
        const Adhesion a = MessagerieRejoint(b.messagerie(), QStringLiteral("Al"), QStringLiteral("al@exemple.fr"));
        QCOMPARE(a.Resultat, Adhesion::Issue::Faite);
        QCOMPARE(Session.DossierMessagerie, b.messagerie());
        QCOMPARE(EtatMessagerie.DossierUtilise, b.messagerie());
        QCOMPARE(Repertoire(), b.messagerie());
        QCOMPARE(Session.Initiales, QStringLiteral("Al"));
        QCOMPARE(Session.Email, QStringLiteral("al@exemple.fr"));
        const QByteArray annuaire = Banc::Lit(b.messagerie() + kAnnuaire);
        QVERIFY(annuaire.contains("U=Al\talice\t-1\tal@exemple.fr\r\n"));
        QVERIFY(annuaire.contains("A=BO\tbob\t-1\tbob@exemple.fr\r\n"));
        // Read back: the local copy stands beside it.
        QCOMPARE(Banc::Lit(b.programme() + kAnnuaire), annuaire);
        QCOMPARE(TableUtilisateurs.size(), 3);
        BANC_BOITES_VERIFIE(b);
    }

    // Already registered with the same initials and address: nothing is written.
    void dejaInscrite()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\ta@exemple.fr")});
        Session.Initiales = QStringLiteral("AL");
        Session.Email = QStringLiteral("a@exemple.fr");
        const QString chemin = b.messagerie() + kAnnuaire;
        const QDateTime avant = QFileInfo(chemin).lastModified();
        const QByteArray contenu = Banc::Lit(chemin);
        QCOMPARE(MessagerieRejoint(b.messagerie(), QStringLiteral("AL"), QStringLiteral("a@exemple.fr")).Resultat,
                 Adhesion::Issue::Faite);
        QCOMPARE(Banc::Lit(chemin), contenu);
        QCOMPARE(QFileInfo(chemin).lastModified(), avant);
        QCOMPARE(Repertoire(), b.messagerie());
        BANC_BOITES_VERIFIE(b);
    }

    // A join that cannot be done leaves the session, the folder in use and the settings as they
    // were; only the dialog's look at the folder (the tables) follows the directory found there.
    void rejointRefuse_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("initiales prises") << "prises";
        QTest::newRow("plus d'annuaire") << "absent";
        QTest::newRow("annuaire illisible") << "illisible";
    }
    void rejointRefuse()
    {
        QFETCH(QString, cas);
        Banc b;
        const QString autre = Alice(b, QStringLiteral("a@exemple.fr"));
        if (cas == QLatin1String("prises"))
            Banc::Ecrit(autre + kAnnuaire, "U=NV\tnathalie\t-1\t\r\n");
        // A link another member put there, to a directory of the user's: never replaced through it.
        if (cas == QLatin1String("illisible"))
            LIEN_CREE(b.messagerie() + kAnnuaire, autre + kAnnuaire);
        const Etat avant = ReleveEngage();
        const QByteArray contenu = Banc::Lit(b.messagerie() + kAnnuaire);
        if (cas == QLatin1String("illisible"))
            b.boites.Repond(Reponse::Ok);

        const Adhesion a = MessagerieRejoint(autre, cas == QLatin1String("prises") ? QStringLiteral("nv") : QStringLiteral("AL"),
                                             QString());

        if (cas == QLatin1String("prises")) {
            QCOMPARE(a.Resultat, Adhesion::Issue::Prises);
            QCOMPARE(a.Par, QStringLiteral("nathalie"));
        } else if (cas == QLatin1String("absent")) {
            QCOMPARE(a.Resultat, Adhesion::Issue::SansAnnuaire);
        } else {
            QCOMPARE(a.Resultat, Adhesion::Issue::Echec);
            BANC_ERREUR_VERIFIE(b, "Je ne peux pas enregistrer l'annuaire \"" + autre + kAnnuaire + "\" !\r\n\r\n(");
        }
        QCOMPARE(ReleveEngage(), avant);
        QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire), contenu);
        BANC_BOITES_VERIFIE(b);
    }

    // The directory cannot be written (a full disk, a size limit): nothing is committed, the old
    // directory stays whole, the box says why.
    void rejointDisquePlein_data() { DisquePleinLignes(); }
    void rejointDisquePlein()
    {
        Banc b;
        const QString autre = Alice(b, QStringLiteral("a@exemple.fr"));
        DISQUE_PLEIN(plein, autre);
        const QByteArray ancien = "U=NV\tnathalie\t-1\t\r\n";
        Banc::Ecrit(autre + kAnnuaire, ancien);
        const Etat avant = ReleveEngage();
        b.boites.Repond(Reponse::Ok);
        plein.Active();
        const Adhesion a = MessagerieRejoint(autre, QStringLiteral("AL"), QString());
        plein.Desactive();
        QCOMPARE(a.Resultat, Adhesion::Issue::Echec);
        BANC_ERREUR_VERIFIE(b, "Je ne peux pas enregistrer l'annuaire \"" + autre + kAnnuaire + "\" !\r\n\r\n(");
        QCOMPARE(ReleveEngage(), avant);
        QCOMPARE(Banc::Lit(autre + kAnnuaire), ancien);
        BANC_BOITES_VERIFIE(b);
    }

    // A new mailbox: its administrator is its only user, the session and settings are his.
    void cree()
    {
        Banc b;
        Session.DossierMessagerie.clear();
        const QString dossier = b.racine() + QStringLiteral("/neuve");
        QDir().mkpath(dossier);
        QVERIFY(MessagerieCree(dossier, QStringLiteral("Al"), QStringLiteral("a@exemple.fr")));
        const QString avecBarre = dossier + QDir::separator();
        QCOMPARE(Banc::Lit(avecBarre + kAnnuaire),
                 "[ " + TitreVersion().toUtf8() + " Messagerie " + avecBarre.toUtf8() + " ]\r\nA=Al\talice\t-1\ta@exemple.fr\r\n");
        QCOMPARE(Session.DossierMessagerie, avecBarre);
        QCOMPARE(EtatMessagerie.DossierUtilise, avecBarre);
        QCOMPARE(Repertoire(), avecBarre);
        QCOMPARE(Session.Initiales, QStringLiteral("Al"));
        QCOMPARE(TableUtilisateurs.at(0).Cle, QStringLiteral("AL"));
        QCOMPARE(TableUtilisateurs.size(), 2);
        BANC_BOITES_VERIFIE(b);
    }

    // A creation that fails changes nothing and leaves no directory behind (an empty one would pass
    // for a mailbox without users).
    void creeRien_data() { DisquePleinLignes(); }
    void creeRien()
    {
        Banc b;
        const QString dossier = Alice(b);
        DISQUE_PLEIN(plein, dossier);
        const Etat avant = Releve();
        b.boites.Repond(Reponse::Ok);
        plein.Active();
        const bool cree = MessagerieCree(dossier, QStringLiteral("BO"), QString());
        plein.Desactive();
        QVERIFY(!cree);
        BANC_ERREUR_VERIFIE(b, "Je ne peux pas enregistrer l'annuaire \"" + dossier + kAnnuaire + "\" !\r\n\r\n(");
        QCOMPARE(Releve(), avant);
        QVERIFY(!QFileInfo::exists(dossier + kAnnuaire));
        BANC_BOITES_VERIFIE(b);
    }

    // Never over a directory that appeared in the folder meanwhile.
    void creeSurUnAnnuaire()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=BO\tbob\t-1\t")});
        const QByteArray contenu = Banc::Lit(b.messagerie() + kAnnuaire);
        const Etat avant = Releve();
        b.boites.Repond(Reponse::Ok);
        QVERIFY(!MessagerieCree(b.messagerie(), QStringLiteral("AL"), QString()));
        QCOMPARE(b.boites.vues.size(), 1);
        QCOMPARE(b.boites.vues[0].titre, QStringLiteral("Erreur de création de fichier"));
        QVERIFY(b.boites.vues[0].texte.startsWith(QStringLiteral("Je ne peux pas créer de messagerie dans le dossier \"")));
        QCOMPARE(Releve(), avant);
        QCOMPARE(Banc::Lit(b.messagerie() + kAnnuaire), contenu);
        BANC_BOITES_VERIFIE(b);
    }

    // Giving the mailbox up: no folder, an empty directory; initials that cannot name a folder go
    // unless they were read from a directory.
    void quitte_data()
    {
        QTest::addColumn<QString>("initiales");
        QTest::addColumn<bool>("inscrites");
        QTest::addColumn<QString>("gardees");
        QTest::newRow("initiales valables") << "Zo" << false << "Zo";
        QTest::newRow("initiales refusées") << "a/b" << false << "AL";
        QTest::newRow("initiales de l'annuaire") << "J.D." << true << "J.D.";
    }
    void quitte()
    {
        QFETCH(QString, initiales);
        QFETCH(bool, inscrites);
        QFETCH(QString, gardees);
        Banc b;
        Alice(b);
        MessagerieQuitte(initiales, QStringLiteral("z@exemple.fr"), inscrites);
        QCOMPARE(Session.DossierMessagerie, QStringLiteral("-"));
        QCOMPARE(Repertoire(), QStringLiteral("-"));
        QCOMPARE(TableUtilisateurs, QVector<Abonne>(1));
        QCOMPARE(Session.Initiales, gardees);
        QCOMPARE(Session.Email, QStringLiteral("z@exemple.fr"));
        BANC_BOITES_VERIFIE(b);
    }

    // Looking into folders and then giving up the dialog: the initials, the address and the
    // directory of the folder in use come back.
    void consultationAnnulee()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\ta@exemple.fr")});
        UtilisateursCharge();
        const QString autre = b.racine() + QStringLiteral("/autre/");
        Banc::Ecrit(autre + kAnnuaire, "U=CD\tcarl\t-1\t\r\nU=XY\talice\t-1\txy@exemple.fr\r\n");
        const Etat avant = Releve();
        Consultation c;
        c.Examine(autre);
        QCOMPARE(Session.Initiales, QStringLiteral("XY"));
        QCOMPARE(TableUtilisateurs.size(), 3);
        c.Annule();
        QCOMPARE(Releve(), avant);
        BANC_BOITES_VERIFIE(b);
    }
};

QTEST_GUILESS_MAIN(TestMessagerie)
#include "tst_messagerie.moc"
