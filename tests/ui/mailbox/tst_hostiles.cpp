// What another member can put in the shared mailbox: a link to a file of the user's, a link to a
// pipe, a pipe, a link to /dev/zero, in the inbox, in place of a listed message, in place of the
// directory, and in the old archive folders. Nothing of it is shown, copied or moved, and nothing
// waits on it. Each risky case runs in a child process (EnfantGarde), so that a regression fails
// instead of holding the run.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "Fiches.h"
#include "Outils.h"
#include "platform/Texte.h"
#include "ui/common/BoiteRiche.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/Actions.h"
#include "ui/mailbox/F_Archives.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui/mailbox/F_Messagerie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Noyau;
using namespace Fenetres;

namespace {
enum class Piege { LienDehors, LienTube, Tube, LienZero };

const QByteArray kSecret = "SECRET-DU-DEHORS";

QByteArray Entete(const QString &objet) { return EnteteOctets("24.12.97 14:05", objet.toLatin1()); }

// One user's mailbox (alice, AL, operational) and a folder outside it that holds her own files.
class Bureau
{
public:
    Bureau()
    {
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=BO\tbob\t-1\t")});
        UtilisateursCharge();
        Session.Initiales = QStringLiteral("AL");
        EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
        QDir().mkpath(inbox());
        QDir().mkpath(dehors());
        // Looks like a message, a directory and an appointment at once, so that any reader following
        // a link to it would show something.
        Banc::Ecrit(dehors() + QStringLiteral("cle"), Entete(QStringLiteral("Cle")) + "U=MA\tmallory\t-1\t\r\n" +
                                                          "25.12.1997 10:00\tRdv\t-\t" + kSecret + "\r\n");
        if (TubesPossibles())
            QVERIFY(TubeCree(dehors() + QStringLiteral("tube")));
        // The main window shows what the engine reads.
        FMain();
    }
    ~Bureau()
    {
        delete ArchivesOuvert();
        delete EnvoyerOuvert();
        FMainDecharge();
    }
    Bureau(const Bureau &) = delete;
    Bureau &operator=(const Bureau &) = delete;

    QString inbox() const { return b.messagerie() + QStringLiteral("AL/"); }
    QString copie() const { return b.programme() + QStringLiteral("AL/"); }
    QString dehors() const { return b.racine() + QStringLiteral("/dehors/"); }

    void Pose(Piege p, const QString &chemin) const
    {
        QFile::remove(chemin);
        switch (p) {
        case Piege::LienDehors: LIEN_CREE(dehors() + "cle", chemin); break;
        case Piege::LienTube: LIEN_CREE(dehors() + "tube", chemin); break;
        case Piege::Tube: TUBE_CREE(chemin); break;
        case Piege::LienZero: LIEN_CREE(QStringLiteral("/dev/zero"), chemin); break;
        }
    }

    // Nothing the window shows comes from outside the mailbox.
    bool RienDuDehors() const
    {
        F_Main *f = FMain();
        for (const QString &l : ListeLignes(Controle<QListWidget>(f, QStringLiteral("lMessage"))))
            if (l.contains(QStringLiteral("Cle")))
                return false;
        return !Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Text().contains(QString::fromLatin1(kSecret)) &&
               !Controle<QLineEdit>(f, QStringLiteral("tObjet"))->text().contains(QStringLiteral("Cle"));
    }

    Banc b;
};

void Pieges()
{
    QTest::addColumn<Piege>("piege");
    QTest::newRow("lien vers un fichier du dehors") << Piege::LienDehors;
    QTest::newRow("lien vers un tube") << Piege::LienTube;
    QTest::newRow("tube") << Piege::Tube;
    QTest::newRow("lien vers /dev/zero") << Piege::LienZero;
}
}

Q_DECLARE_METATYPE(Piege)

class TestHostiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Named like messages and companions in the inbox: the reload and the poll list only the real
    // messages, and the local copy takes none of the traps.
    void releve_data() { Pieges(); }
    void releve()
    {
        if (!EnfantGarde())
            return;
        QFETCH(Piege, piege);
        Bureau x;
        Banc::Ecrit(x.inbox() + QStringLiteral("IBO.000"), Entete(QStringLiteral("Vrai")) + "texte\r\n");
        x.Pose(piege, x.inbox() + QStringLiteral("IJD.001"));
        x.Pose(piege, x.inbox() + QStringLiteral("FICHIER.002"));
        x.Pose(piege, x.inbox() + QStringLiteral("AGENDA.003"));
        Banc::Ecrit(x.inbox() + QStringLiteral("WBO.002"), Entete(QStringLiteral("Fichier")) + "cle.txt\r\ntexte\r\n");
        Banc::Ecrit(x.inbox() + QStringLiteral("ZBO.003"), Entete(QStringLiteral("Rdv")) + "texte\r\n");
        MessagesCharge();
        x.Pose(piege, x.inbox() + QStringLiteral("IJD.004"));
        MessagesRecoit();
        QCOMPARE(ListeLignes(Controle<QListWidget>(FMain(), QStringLiteral("lMessage"))),
                 (QStringList{QStringLiteral("24.12 14:05 BO Vrai"), QStringLiteral("24.12 14:05 BO Fichier"),
                              QStringLiteral("24.12 14:05 BO Rdv")}));
        QVERIFY(x.RienDuDehors());
        QCOMPARE(QDir(x.copie()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("IBO.000"), QStringLiteral("WBO.002"), QStringLiteral("ZBO.003")}));
        BANC_BOITES_VERIFIE(x.b);
    }

    // The companions of real messages are traps: "PRENDRE" and "AGENDER" say they cannot, keep the
    // message, take nothing from outside; a forward goes without the appointment.
    void compagnons_data() { Pieges(); }
    void compagnons()
    {
        if (!EnfantGarde())
            return;
        QFETCH(Piege, piege);
        Bureau x;
        Banc::Ecrit(x.inbox() + QStringLiteral("WBO.002"), Entete(QStringLiteral("Fichier")) + "cle.txt\r\ntexte\r\n");
        Banc::Ecrit(x.inbox() + QStringLiteral("ZBO.003"), Entete(QStringLiteral("Rdv")) + "texte\r\n");
        MessagesCharge();
        x.Pose(piege, x.inbox() + QStringLiteral("FICHIER.002"));
        x.Pose(piege, x.inbox() + QStringLiteral("AGENDA.003"));
        F_Main *f = FMain();
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lMessage"))->count(), 2);

        Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(0);
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bMessage"), 2)->text(), QStringLiteral("PRENDRE"));
        const QString cible = x.b.racine() + QStringLiteral("/pris.txt");
        x.b.boites.Choisit(cible);
        x.b.boites.Repond(Plateforme::Reponse::Ok);
        Controle<QPushButton>(f, QStringLiteral("bMessage"), 2)->click();
        QCOMPARE(x.b.boites.vues.size(), 2);
        QVERIFY(x.b.boites.vues[1].texte.startsWith(QStringLiteral("Je ne peux pas copier le fichier")));
        QVERIFY(!QFileInfo::exists(cible));
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lMessage"))->count(), 2);

        Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(1);
        QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bMessage"), 2)->text(), QStringLiteral("AGENDER"));
        x.b.boites.Repond(Plateforme::Reponse::Ok);
        Controle<QPushButton>(f, QStringLiteral("bMessage"), 2)->click();
        QCOMPARE(x.b.boites.vues.size(), 3);
        QVERIFY(x.b.boites.vues[2].texte.startsWith(QStringLiteral("Je ne peux pas lire le rendez-vous")));
        QCOMPARE(TableAgenda.size(), 1);
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lMessage"))->count(), 2);

        Controle<QPushButton>(f, QStringLiteral("bMessage"), 1)->click();
        QCOMPARE(RendezVousEnvoi, qint16(-1));
        QVERIFY(EnvoyerOuvert());
        QVERIFY(!Controle<BoiteRiche>(EnvoyerOuvert(), QStringLiteral("tTexte"))->Text().contains(QString::fromLatin1(kSecret)));
        QVERIFY(x.RienDuDehors());
        BANC_BOITES_VERIFIE(x.b);
    }

    // A listed message replaced afterwards: its click says the file cannot be read and shows
    // nothing; the next poll drops it.
    void aLaPlaceDUnMessage_data() { Pieges(); }
    void aLaPlaceDUnMessage()
    {
        if (!EnfantGarde())
            return;
        QFETCH(Piege, piege);
        Bureau x;
        Banc::Ecrit(x.inbox() + QStringLiteral("IBO.000"), Entete(QStringLiteral("Premier")) + "un\r\n");
        Banc::Ecrit(x.inbox() + QStringLiteral("IBO.001"), Entete(QStringLiteral("Second")) + "deux\r\n");
        MessagesCharge();
        F_Main *f = FMain();
        QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lMessage"))->count(), 2);
        Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(0);
        x.Pose(piege, x.inbox() + QStringLiteral("IBO.001"));
        Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(1);
        QVERIFY(x.RienDuDehors());
        QVERIFY(!Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Text().contains(QStringLiteral("deux")));
        MessagesRecoit();
        QCOMPARE(ListeLignes(Controle<QListWidget>(f, QStringLiteral("lMessage"))),
                 QStringList{QStringLiteral("24.12 14:05 BO Premier")});
        QVERIFY(x.RienDuDehors());
        BANC_BOITES_VERIFIE(x.b);
    }

    // In place of the directory: the load, the poll's status check and the mailbox dialog read
    // nothing, and the program folder's copy of the directory keeps what it had.
    void aLaPlaceDeLAnnuaire_data() { Pieges(); }
    void aLaPlaceDeLAnnuaire()
    {
        if (!EnfantGarde())
            return;
        QFETCH(Piege, piege);
        Bureau x;
        const QByteArray copie = Banc::Lit(x.b.programme() + QStringLiteral("Utilisateurs.dat"));
        QVERIFY(copie.contains("U=BO"));
        x.Pose(piege, x.b.messagerie() + QStringLiteral("Utilisateurs.dat"));
        UtilisateursCharge();
        QCOMPARE(TableUtilisateurs.size(), 1);
        MessagerieVerifie();
        QVERIFY(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("MA"), false) < 0);
        QCOMPARE(Banc::Lit(x.b.programme() + QStringLiteral("Utilisateurs.dat")), copie);

        F_Messagerie dialogue;
        QVERIFY(dialogue.Charge());
        QVERIFY(dialogue.DossierChoisit(x.b.messagerie()));
        QVERIFY(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("MA"), false) < 0);
        // Joining it never writes a directory of one user in its place.
        const QString annuaire = x.b.messagerie() + QStringLiteral("Utilisateurs.dat");
        const quint64 avant = IdentiteFichier(annuaire);
        QVERIFY(avant != 0);
        dialogue.findChild<QLineEdit *>(QStringLiteral("T_0"))->setText(QStringLiteral("ZZ"));
        x.b.boites.Repond(Plateforme::Reponse::Ok);
        dialogue.findChild<QPushButton *>(QStringLiteral("bOk"))->click();
        QCOMPARE(x.b.boites.vues.size(), 1);
        QVERIFY(x.b.boites.vues[0].texte.startsWith(QStringLiteral("Je ne peux pas enregistrer l'annuaire")));
        QCOMPARE(IdentiteFichier(annuaire), avant);
        dialogue.close();
        BANC_BOITES_VERIFIE(x.b);
    }

    // Traps named like old archives: the archives window opens, moves none of them, reads none.
    void anciennesArchives_data() { Pieges(); }
    void anciennesArchives()
    {
        if (!EnfantGarde())
            return;
        QFETCH(Piege, piege);
        Bureau x;
        const QString ancien = x.inbox() + QStringLiteral("Reçus/");
        QDir().mkpath(ancien);
        x.Pose(piege, ancien + QStringLiteral("1997.12.24 14h05 - JD - Piège.msg"));
        Banc::Ecrit(ancien + QStringLiteral("1997.12.24 14h06 - JD - Vrai.msg"), "en-tête\r\nvrai\r\n");
        ArchivesMontre();
        F_Archives *a = ArchivesOuvert();
        QVERIFY(a);
        QCOMPARE(ListeLignes(a->L()), QStringList{QStringLiteral("1997.12.24 14h06 JD - Vrai")});
        QVERIFY(!a->tTexte()->Text().contains(QString::fromLatin1(kSecret)));
        QVERIFY(QFileInfo(ancien + QStringLiteral("1997.12.24 14h05 - JD - Piège.msg")).exists() ||
                QFileInfo(ancien + QStringLiteral("1997.12.24 14h05 - JD - Piège.msg")).isSymLink());
        BANC_BOITES_VERIFIE(x.b);
    }

    // The old layout's archives never replace one of the user's own: the newcomer takes a free name.
    void ancienneArchiveNeRemplaceRien()
    {
        Bureau x;
        const QString ancien = x.inbox() + QStringLiteral("Reçus/");
        const QString recus = x.b.programme() + QStringLiteral("AL/Reçus/");
        Banc::Ecrit(recus + QStringLiteral("1997.12.24 14h05 JD - Budget.msg"), "le mien\r\n");
        Banc::Ecrit(recus + QStringLiteral("1997.12.24 14h05 JD - Budget (2).msg"), "le mien aussi\r\n");
        Banc::Ecrit(ancien + QStringLiteral("1997.12.24 14h05 - JD - Budget.msg"), "en-tête\r\nle nouveau\r\n");
        ArchivesMontre();
        F_Archives *a = ArchivesOuvert();
        QVERIFY(a);
        QCOMPARE(Banc::Lit(recus + QStringLiteral("1997.12.24 14h05 JD - Budget.msg")), QByteArray("le mien\r\n"));
        QCOMPARE(Banc::Lit(recus + QStringLiteral("1997.12.24 14h05 JD - Budget (2).msg")), QByteArray("le mien aussi\r\n"));
        QCOMPARE(Banc::Lit(recus + QStringLiteral("1997.12.24 14h05 JD - Budget (3).msg")), QByteArray("le nouveau\r\n"));
        QVERIFY(!QDir(ancien).exists());
        BANC_BOITES_VERIFIE(x.b);
    }

    // An old archive folder made a link to one of the user's folders is not followed: its files stay
    // where they are, whole, and nothing of them is archived.
    void ancienDossierLien_data()
    {
        QTest::addColumn<QString>("lien");
        QTest::newRow("Envoyés") << QStringLiteral("AL/Envoyés");
        QTest::newRow("dossier de la boîte") << QStringLiteral("AL");
    }
    void ancienDossierLien()
    {
        QFETCH(QString, lien);
        Bureau x;
        const QString perso = x.dehors() + QStringLiteral("perso/");
        const QByteArray texte = "ligne 1\r\nligne 2\r\n";
        Banc::Ecrit(perso + QStringLiteral("1997.12.23 10h00 - Plan - à AB.msg"), texte);
        Banc::Ecrit(perso + QStringLiteral("Envoyés/1997.12.23 10h00 - Plan - à AB.msg"), texte);
        Banc::Ecrit(perso + QStringLiteral("Reçus/1997.12.24 14h05 - JD - Budget.msg"), texte);
        QDir(x.inbox()).removeRecursively();
        QDir().mkpath(x.inbox());
        const QString chemin = x.b.messagerie() + lien;
        QDir().rmdir(chemin);
        LIEN_CREE(perso, chemin);
        ArchivesMontre();
        F_Archives *a = ArchivesOuvert();
        QVERIFY(a);
        QCOMPARE(Banc::Lit(perso + QStringLiteral("1997.12.23 10h00 - Plan - à AB.msg")), texte);
        QCOMPARE(Banc::Lit(perso + QStringLiteral("Envoyés/1997.12.23 10h00 - Plan - à AB.msg")), texte);
        QCOMPARE(Banc::Lit(perso + QStringLiteral("Reçus/1997.12.24 14h05 - JD - Budget.msg")), texte);
        QCOMPARE(QDir(x.b.programme() + QStringLiteral("AL/Envoyés")).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(x.b.programme() + QStringLiteral("AL/Reçus")).entryList(QDir::Files), QStringList());
        BANC_BOITES_VERIFIE(x.b);
    }
};

QTEST_MAIN(TestHostiles)
#include "tst_hostiles.moc"
