// The uninstall on the real settings files and folders of a test machine, and the deletion of a folder
// tree that never leaves it.
#include "Banc.h"
#include "engine/admin/Desinstallation.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "Outils.h"
#include "platform/Arbre.h"
#include "platform/Installation.h"
#include "platform/Registre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Noyau;
using namespace Plateforme;
using Plateforme::Icone;
using Plateforme::Reponse;

namespace {
// The blank line between two paragraphs of a box. The texts are compared character by character,
// so the line ends count.
const QString L2 = QStringLiteral("\r\n\r\n");

// A machine where alice runs the program beside other users: their folders, agendas, settings.
class Poste
{
public:
    // Entry i of the list becomes the setting "Utilisateur i+1", written as initials, a tab and a
    // logon name. Around the entries it puts one sample of each thing the uninstall must remove or
    // spare, which VerifieRetire and VerifieGarde look at afterwards.
    explicit Poste(const QStringList &entrees)
    {
        b.MessagerieCree();
        ParametreEcrit(QStringLiteral("RépertoireMessagerie"), b.messagerie(), QStringLiteral("TAV Soft"), true);
        // A null string writes nothing and so leaves a gap in the numbering, while an empty one
        // would write an empty entry. {"AL\talice", QString(), "CD\tclaire"} gives entries 1 and 3
        // only.
        for (int i = 0; i < entrees.size(); ++i)
            if (!entrees.at(i).isNull())
                ParametreEcrit(QStringLiteral("Utilisateur %1").arg(i + 1), entrees.at(i), QString(), true);
        ParametreEcrit(QStringLiteral("alice"), QStringLiteral("24.12.1997"), QString(), true);
        ParametreEcrit(QStringLiteral("VRD"), QStringLiteral("Oui"), QString(), true);
        // Two settings of the user, beside those of the machine above, so that both settings files
        // exist before the uninstall.
        ReglageEcrit(QStringLiteral("Délai de veille"), 60);
        ReglageEcrit(QStringLiteral("F_Main"), QStringLiteral("1500\t1500"));
        Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"), QStringLiteral("/opt/x/Korvani"));
        // Of these four, Utilisateurs.dat has to go and the other three have to stay.
        for (const QString &f : {QStringLiteral("Utilisateurs.dat"), QStringLiteral("Automatismes.dat"),
                                 QStringLiteral("Korvani.log"), QStringLiteral("Envoyer/AL/IAL.000")})
            Banc::Ecrit(p() + f, "garde");
    }
    QString p() const { return b.programme(); }
    QString Machine() const { return p() + QStringLiteral("TAV Soft/"); }
    // The file that starts the program with the session. VerifieRetire checks it as well as the
    // value read through RegistreLit, so neither can be left behind unnoticed.
    QString Demarrage() const { return b.config() + QStringLiteral("/autostart/Korvani.desktop"); }
    QString Utilisateur() const { return b.config() + QStringLiteral("/TAV Soft/Korvani.ini"); }
    // A user's local folder: his inbox copy and his archives, a read-only and a hidden file among them.
    void Dossier(const QString &initiales) const
    {
        Banc::Ecrit(p() + initiales + QStringLiteral("/IJD.000"), "message");
        Banc::Ecrit(p() + initiales + QStringLiteral("/Reçus/1997.12.24 14h05 JD - Budget.msg"), "archive");
        Banc::Ecrit(p() + initiales + QStringLiteral("/Envoyés/.cache"), "caché");
        // Done last, because a file that its owner may only read could not be written again by an
        // ordinary user.
        QFile::setPermissions(p() + initiales + QStringLiteral("/IJD.000"), QFile::ReadOwner);
    }
    void Agenda(const QString &logon) const
    {
        Banc::Ecrit(p() + logon + QStringLiteral(".agd"), "agenda");
        Banc::Ecrit(p() + logon + QStringLiteral(".ics"), "BEGIN:VCALENDAR");
    }
    // exists() follows a link and is false when the target is missing. The second test still sees
    // the link itself, so a link left behind does not pass for deleted.
    bool Existe(const QString &relatif) const { return QFileInfo::exists(p() + relatif) || QFileInfo(p() + relatif).isSymLink(); }

    // What the uninstall never touches: the program folder's shared files, the mailbox, "TAV Soft".
    void VerifieGarde() const
    {
        // A failed check leaves this helper but not the test that called it: the test is marked as
        // failed and goes on with its next line.
        for (const QString &f : {QStringLiteral("Automatismes.dat"), QStringLiteral("Korvani.log"),
                                 QStringLiteral("Envoyer/AL/IAL.000")})
            QVERIFY2(Existe(f), qPrintable(f));
        // The mailbox has its own Utilisateurs.dat. The file of the same name in the program
        // folder is the one that goes.
        QVERIFY(QFileInfo::exists(b.messagerie() + QStringLiteral("Utilisateurs.dat")));
        // The path of the mailbox is kept under "TAV Soft" and not with the program's own
        // settings, so it must still read back unchanged.
        QCOMPARE(ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft"), true), b.messagerie());
    }
    // What it always removes.
    void VerifieRetire() const
    {
        // Files are checked on the disk first and values through the settings functions after, so
        // a file that is merely emptied fails as well.
        QVERIFY(!Existe(QStringLiteral("Utilisateurs.dat")));
        QVERIFY(!QFileInfo::exists(Demarrage()));
        QVERIFY(!QFileInfo::exists(Machine() + QStringLiteral("Korvani.ini")));
        QVERIFY(!QFileInfo::exists(Utilisateur()));
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")), QString());
        QCOMPARE(ParametreLit(QStringLiteral("VRD"), QString(), true), QString());
        QCOMPARE(ReglageLit(QStringLiteral("Délai de veille")), QString());
    }
    // The questions asked, in order, as the folders they name; then the final box.
    QStringList Questions() const
    {
        QStringList r;
        // The title and the icon together pick out the questions about folders. The closing box
        // has another title and the information icon, so it is left out and is checked by
        // VerifieFin.
        for (const BoiteVue &v : b.boites.vues)
            if (v.titre == QStringLiteral("Désinstallation") && v.icone == Icone::Question)
                r << v.texte;
        return r;
    }
    // The exact text expected for one folder, so that comparing with Questions() checks the path,
    // the number and the order of the questions at once.
    QString Question(const QString &initiales) const
    {
        return QStringLiteral("Destruction du dossier \"") + p() + initiales + QStringLiteral("\" ?");
    }
    void VerifieFin() const
    {
        // constLast() on an empty list is not allowed, so the helper stops here when no box was
        // shown.
        QVERIFY(!b.boites.vues.isEmpty());
        const BoiteVue &v = b.boites.vues.constLast();
        QCOMPARE(v.icone, Icone::Information);
        QCOMPARE(v.titre, QStringLiteral("Désinstallation terminée."));
        QCOMPARE(v.texte, QStringLiteral("La désinstallation de Korvani est terminée.") + L2 +
                              QStringLiteral("Je vous laisse le soin de supprimer le dossier \"") + p() + QStringLiteral("\"."));
        // The answers prepared with Repond must be used up. Each test therefore queues one for
        // each question it expects and a last Ok for the closing box; one too many makes the test
        // fail.
        QVERIFY(b.boites.ScriptEpuise());
        BANC_BOITES_VERIFIE(b);
    }

    // Public, so that the tests queue their answers and reach the folders through it.
    Banc b;
};
}

// Tests the two confirmations, then the uninstall itself on a Poste, then DossierDetruit alone on
// small trees. The uninstall tests share one pattern: prepare users and files, queue the answers
// in the order of the boxes, run DesinstallationEffectue, then compare the questions and what is
// left on the disk. Each test builds its own bench, so none depends on another having run.
class TestDesinstallation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void confirmations_data()
    {
        // The answers are carried as int and turned back into Reponse in the test.
        QTest::addColumn<QList<int>>("reponses");
        QTest::addColumn<bool>("confirmee");
        QTest::newRow("non d'abord") << QList<int>{int(Reponse::Non)} << false;
        QTest::newRow("oui puis non") << QList<int>{int(Reponse::Oui), int(Reponse::Non)} << false;
        QTest::newRow("oui deux fois") << QList<int>{int(Reponse::Oui), int(Reponse::Oui)} << true;
    }
    void confirmations()
    {
        QFETCH(QList<int>, reponses);
        QFETCH(bool, confirmee);
        Banc b;
        for (int r : reponses)
            b.boites.Repond(Reponse(r));
        QCOMPARE(DesinstallationConfirmee(), confirmee);
        // As many boxes as answers: after a No to the first, the second must not appear. With
        // {Non} one box is expected, with {Oui, Non} two.
        QCOMPARE(b.boites.vues.size(), reponses.size());
        const BoiteVue &premiere = b.boites.vues.at(0);
        QCOMPARE(premiere.icone, Icone::Exclamation);
        QCOMPARE(premiere.boutons, Plateforme::Boutons::OuiNon);
        QCOMPARE(premiere.titre, QStringLiteral("Désinstallation de KORVANI"));
        QCOMPARE(premiere.texte, QStringLiteral("Attention !") + L2 +
                                     QStringLiteral("Vous êtes sur le point de désinstaller ce programme. Ceci en supprimera "
                                                    "toute trace sur votre ordinateur.") +
                                     L2 + QStringLiteral("VOULEZ-VOUS VRAIMENT SUPPRIMER CE PROGRAMME ?"));
        // The row with a single answer has no second box to look at, and at(1) would be out of
        // range.
        if (reponses.size() > 1) {
            const BoiteVue &seconde = b.boites.vues.at(1);
            QCOMPARE(seconde.icone, Icone::Critique);
            QCOMPARE(seconde.boutons, Plateforme::Boutons::OuiNon);
            QCOMPARE(seconde.titre, QStringLiteral("Désinstallation de KORVANI"));
            QCOMPARE(seconde.texte,
                     QStringLiteral("Attention !") + L2 + QStringLiteral("La désinstallation n'a pas de fonction \"Annnuler\" !") +
                         L2 +
                         QStringLiteral("VOULEZ-VOUS VRAIMENT DÉTRUIRE TOUTE TRACE DU PROGRAMME KORVANI SUR VOTRE ORDINATEUR ?") +
                         L2 + QStringLiteral("(Ceci est la dernière demande de confirmation !)"));
        }
        BANC_BOITES_VERIFIE(b);
    }

    // Users 1 to 3, no 4th: three questions; a No keeps that folder but not its owner's agenda; the
    // walk ends at the gap, so a 5th entry is left as it is.
    void troisUtilisateurs()
    {
        // The null fourth entry makes the gap; "EF" behind it is written as entry 5.
        Poste x({QStringLiteral("AL\talice"), QStringLiteral("BO\tbob"), QStringLiteral("CD\tclaire"), QString(),
                 QStringLiteral("EF\teric")});
        // The fifth user gets a folder and an agenda like the others, so that their survival shows
        // where the walk stopped.
        for (const QString &i : {QStringLiteral("AL"), QStringLiteral("BO"), QStringLiteral("CD"), QStringLiteral("EF")})
            x.Dossier(i);
        for (const QString &l : {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("claire"), QStringLiteral("eric")})
            x.Agenda(l);
        // In the order of the entries: AL goes, BO stays, CD goes. The final Ok answers the
        // closing box.
        x.b.boites.Repond(Reponse::Oui);
        x.b.boites.Repond(Reponse::Non);
        x.b.boites.Repond(Reponse::Oui);
        x.b.boites.Repond(Reponse::Ok);
        DesinstallationEffectue();
        // Three questions and no fourth: EF is not even asked about.
        QCOMPARE(x.Questions(), QStringList({x.Question(QStringLiteral("AL")), x.Question(QStringLiteral("BO")),
                                             x.Question(QStringLiteral("CD"))}));
        QVERIFY(!x.Existe(QStringLiteral("AL")));
        QVERIFY(x.Existe(QStringLiteral("BO/Reçus/1997.12.24 14h05 JD - Budget.msg")));
        QVERIFY(!x.Existe(QStringLiteral("CD")));
        QVERIFY(x.Existe(QStringLiteral("EF/IJD.000")));
        // All three agendas are gone, bob's too, although his folder was kept two lines of answers
        // earlier.
        for (const QString &l : {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("claire")}) {
            QVERIFY2(!x.Existe(l + QStringLiteral(".agd")), qPrintable(l));
            QVERIFY2(!x.Existe(l + QStringLiteral(".ics")), qPrintable(l));
        }
        QVERIFY(x.Existe(QStringLiteral("eric.agd")));
        x.VerifieRetire();
        x.VerifieGarde();
        x.VerifieFin();
    }

    // A user without a mailbox (empty initials, or "-"): no folder, no question, his agenda goes.
    void sansMessagerie_data()
    {
        // The tab separates the initials from the logon name: "\tbob" has empty initials, "-\tbob"
        // has the sign in their place.
        QTest::addColumn<QString>("entree");
        QTest::newRow("tabulation et nom") << "\tbob";
        QTest::newRow("signe moins") << "-\tbob";
    }
    void sansMessagerie()
    {
        QFETCH(QString, entree);
        Poste x({entree});
        x.Agenda(QStringLiteral("bob"));
        // A folder really named "-" is there, so treating the sign as initials would bring up a
        // question and fail the test.
        x.Dossier(QStringLiteral("-"));
        // Only the closing box is answered, as no question is expected.
        x.b.boites.Repond(Reponse::Ok);
        DesinstallationEffectue();
        QVERIFY(x.Questions().isEmpty());
        QVERIFY(!x.Existe(QStringLiteral("bob.agd")));
        QVERIFY(!x.Existe(QStringLiteral("bob.ics")));
        x.VerifieRetire();
        x.VerifieFin();
    }

    // No entry 1: nobody is walked; the rest of the uninstall is done, the Run key's value included.
    void aucuneEntree()
    {
        Poste x({});
        x.Dossier(QStringLiteral("AL"));
        x.Agenda(QStringLiteral("alice"));
        // Makes sure that the value is there beforehand. Otherwise its absence in VerifieRetire
        // would prove nothing.
        QVERIFY(!Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")).isEmpty());
        x.b.boites.Repond(Reponse::Ok);
        DesinstallationEffectue();
        QVERIFY(x.Questions().isEmpty());
        // The folder and the agenda exist on the disk but no numbered entry names them: the
        // uninstall goes by the entries and does not search the folder.
        QVERIFY(x.Existe(QStringLiteral("AL/IJD.000")));
        QVERIFY(x.Existe(QStringLiteral("alice.agd")));
        x.VerifieRetire();
        x.VerifieGarde();
        x.VerifieFin();
    }

    // Every user of the machine can write its settings: an entry that would reach beyond a name of
    // the program folder is passed over whole, and the walk goes on.
    void entreesHostiles_data()
    {
        QTest::addColumn<QString>("entree");
        // The first five rows have unusable initials with a plain logon name, the last two the
        // reverse. Either half is enough to have the entry passed over.
        QTest::newRow("initiales ..") << "..\tbob";
        QTest::newRow("initiales avec chemin") << "AL/../..\tbob";
        QTest::newRow("initiales absolues") << "/tmp\tbob";
        // This name and the next are plain names without a path, but they are folders the program
        // itself uses, so they cannot be taken for a user's initials.
        QTest::newRow("dossier du programme") << "TAV Soft\tbob";
        QTest::newRow("boîte d'envoi") << "Envoyer\tbob";
        QTest::newRow("logon avec chemin") << "BO\t../victime/agenda";
        QTest::newRow("logon absolu") << "BO\t/tmp/victime";
    }
    void entreesHostiles()
    {
        QFETCH(QString, entree);
        // The second entry is an ordinary one. It shows that a refused entry is skipped, unlike a
        // missing one, which ends the walk.
        Poste x({entree, QStringLiteral("CD\tclaire")});
        x.Dossier(QStringLiteral("BO"));
        x.Agenda(QStringLiteral("bob"));
        x.Dossier(QStringLiteral("CD"));
        x.Agenda(QStringLiteral("claire"));
        // Ends in ".agd" because the agenda's file name is the logon name with that ending:
        // "../victime/agenda" would give "../victime/agenda.agd".
        const QString victime = x.b.racine() + QStringLiteral("/victime/agenda.agd");
        Banc::Ecrit(victime, "à garder");
        // One answer for CD and one for the closing box; the refused entry must not ask anything.
        x.b.boites.Repond(Reponse::Oui);
        x.b.boites.Repond(Reponse::Ok);
        DesinstallationEffectue();
        QCOMPARE(x.Questions(), QStringList{x.Question(QStringLiteral("CD"))});
        QCOMPARE(Banc::Lit(victime), QByteArray("à garder"));
        // The valid half of a refused entry is spared too: BO's folder in the rows with a bad
        // logon name, bob's agenda in those with bad initials.
        QVERIFY(x.Existe(QStringLiteral("BO/IJD.000")));
        QVERIFY(x.Existe(QStringLiteral("bob.agd")));
        QVERIFY(!x.Existe(QStringLiteral("CD")));
        QVERIFY(!x.Existe(QStringLiteral("claire.agd")));
        x.VerifieRetire();
        x.VerifieGarde();
        x.VerifieFin();
    }

    // A link to a folder outside, in a user's local folder or in its place: the link goes, never what it points at.
    void lienVersAilleurs_data()
    {
        QTest::addColumn<bool>("dansLeDossier");
        QTest::newRow("dans le dossier local") << true;
        QTest::newRow("à la place du dossier local") << false;
    }
    void lienVersAilleurs()
    {
        QFETCH(bool, dansLeDossier);
        Poste x({QStringLiteral("AL\talice")});
        const QString ailleurs = x.b.racine() + QStringLiteral("/ailleurs/");
        Banc::Ecrit(ailleurs + QStringLiteral("précieux.txt"), "précieux");
        Banc::Ecrit(ailleurs + QStringLiteral("sous/aussi.txt"), "aussi");
        // Read-only on purpose: deleting a tree gives rights back where needed, and this file
        // shows whether that reached through a link.
        QFile::setPermissions(ailleurs + QStringLiteral("précieux.txt"), QFile::ReadOwner);
        if (dansLeDossier) {
            x.Dossier(QStringLiteral("AL"));
            // One link to a folder, placed deep in the tree, and one to a file, as the two could
            // be handled differently.
            LIEN_CREE(ailleurs, x.p() + QStringLiteral("AL/Reçus/lien"));
            LIEN_CREE(ailleurs + QStringLiteral("précieux.txt"), x.p() + QStringLiteral("AL/fichier"));
        } else {
            // Here the user's folder is itself the link. The question is asked as for a real
            // folder, and Oui removes the link alone.
            LIEN_CREE(ailleurs, x.p() + QStringLiteral("AL"));
        }
        x.b.boites.Repond(Reponse::Oui);
        x.b.boites.Repond(Reponse::Ok);
        DesinstallationEffectue();
        QCOMPARE(x.Questions(), QStringList{x.Question(QStringLiteral("AL"))});
        QVERIFY(!x.Existe(QStringLiteral("AL")));
        QCOMPARE(Banc::Lit(ailleurs + QStringLiteral("précieux.txt")), QByteArray("précieux"));
        // The write permission must still be missing: changing rights through a link acts on the
        // file it points at.
        QCOMPARE(QFileInfo(ailleurs + QStringLiteral("précieux.txt")).permissions() & QFile::WriteOwner, QFile::Permissions());
        QCOMPARE(Banc::Lit(ailleurs + QStringLiteral("sous/aussi.txt")), QByteArray("aussi"));
        x.VerifieFin();
    }

    void dossierDetruit_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("lecture seule et fichiers cachés") << "caches";
        QTest::newRow("sous-dossier en lecture seule") << "sous-dossier";
        QTest::newRow("vide") << "vide";
    }
    void dossierDetruit()
    {
        QFETCH(QString, cas);
        Banc b;
        // With a closing slash here, without one in the later tests, so both forms of the path are
        // tried.
        const QString d = b.racine() + QStringLiteral("/arbre/");
        QVERIFY(QDir().mkpath(d));
        // The "vide" case matches neither branch and leaves the folder just created, with nothing
        // in it.
        if (cas == QLatin1String("caches")) {
            Banc::Ecrit(d + QStringLiteral("lecture-seule.txt"), "x");
            QVERIFY(QFile::setPermissions(d + QStringLiteral("lecture-seule.txt"), QFile::ReadOwner));
            Banc::Ecrit(d + QStringLiteral("sous/.caché"), "x");
            // A hidden file in a hidden folder: a listing without the hidden entries would miss
            // it, and the folders above could then not be removed.
            Banc::Ecrit(d + QStringLiteral("sous/.aussi/.encore"), "x");
        } else if (cas == QLatin1String("sous-dossier")) {
            Banc::Ecrit(d + QStringLiteral("fige/dedans.txt"), "x");
            // Removing a file needs write permission on its folder, not on the file. This is set
            // after the file has been written, for the same reason.
            QVERIFY(QFile::setPermissions(d + QStringLiteral("fige"), QFile::ReadOwner | QFile::ExeOwner));
        }
        QVERIFY(Plateforme::DossierDetruit(d));
        QVERIFY(!QFileInfo::exists(d));
    }

    // A user without the rights of root cannot remove a read-only folder's files: the rights are his
    // to give back, and the deletion goes on.
    void droitsRendus()
    {
        // Everything belongs to the user who runs the deletion, whom the rights bind.
        if (!CommeUtilisateur())
            return;
        Banc b;
        const QString d = b.racine() + QStringLiteral("/arbre");
        Banc::Ecrit(d + QStringLiteral("/fige/dedans.txt"), "x");
        Banc::Ecrit(d + QStringLiteral("/lecture-seule.txt"), "x");
        QVERIFY(QFile::setPermissions(d + QStringLiteral("/fige"), QFile::ReadOwner | QFile::ExeOwner));
        // The top folder is closed as well, so the rights have to come back there before anything
        // directly inside it can be removed.
        QVERIFY(QFile::setPermissions(d, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(Plateforme::DossierDetruit(d));
        QVERIFY(!QFileInfo::exists(d));
    }

    // What cannot be deleted stays with the folders that hold it; the rest goes, and the result says so.
    void partiel()
    {
        Banc b;
        const QString d = b.racine() + QStringLiteral("/arbre");
        Banc::Ecrit(d + QStringLiteral("/a.txt"), "x");
        Banc::Ecrit(d + QStringLiteral("/b/c.txt"), "x");
        // Mounting another file system inside the tree gives something that must stay, whatever
        // the permissions.
        AutreMontage monte(d + QStringLiteral("/monte"));
        if (!monte.possible())
            QSKIP("no tmpfs can be mounted here (root only)");
        // Written after the mount, so the file lies on the other file system and not in the folder
        // underneath it.
        Banc::Ecrit(d + QStringLiteral("/monte/autre-disque.txt"), "x");
        // False although a.txt and b are deleted: true is kept for a tree that is gone completely.
        QVERIFY(!Plateforme::DossierDetruit(d));
        QVERIFY(!QFileInfo::exists(d + QStringLiteral("/a.txt")));
        QVERIFY(!QFileInfo::exists(d + QStringLiteral("/b")));
        // Another file system inside is not entered.
        QVERIFY(QFileInfo::exists(d + QStringLiteral("/monte/autre-disque.txt")));
        // The top folder remains because it still holds the mounted one.
        QVERIFY(QFileInfo(d).isDir());
    }

    void pasUnDossier_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("absent") << "absent";
        QTest::newRow("un fichier") << "fichier";
    }
    void pasUnDossier()
    {
        QFETCH(QString, cas);
        Banc b;
        const QString c = b.racine() + QStringLiteral("/chose");
        if (cas == QLatin1String("fichier"))
            Banc::Ecrit(c, "garde");
        // The two cases give the same refusal: there is no folder to destroy, and a plain file at
        // that path is not deleted in its place.
        QVERIFY(!Plateforme::DossierDetruit(c));
        // The file must still be there in the second row, and nothing may have been created in the
        // first.
        QCOMPARE(QFileInfo::exists(c), cas == QLatin1String("fichier"));
    }

    // An installed program: the user's data go as ever, and the box says how the package itself goes.
    void installeParPaquet()
    {
        // A program folder the user cannot write is an installed program's.
        if (!CommeAutreUtilisateur())
            return;
        Banc b;
        b.boites.Repond(Reponse::Ok);
        // The condition the test relies on: without it the closing box would lack its last
        // paragraph and the comparison below would mislead.
        QVERIFY(Plateforme::ProgrammeInstalle());
        DesinstallationEffectue();
        // No user entry was written, so the closing box is the only one.
        QCOMPARE(b.boites.vues.size(), 1);
        QCOMPARE(b.boites.vues.at(0).texte,
                 QStringLiteral("La désinstallation de Korvani est terminée.") + L2 +
                     QStringLiteral("Je vous laisse le soin de supprimer le dossier \"") + b.programme() + QStringLiteral("\".") +
                     L2 +
                     QStringLiteral("Korvani lui-même a été installé par le gestionnaire de paquets du système : retirez-le "
                                    "avec la commande « apt remove korvani »."));
    }
};

// Runs with QCoreApplication and needs no display, as the boxes are answered by the bench and not
// drawn.
QTEST_GUILESS_MAIN(TestDesinstallation)
#include "tst_desinstallation.moc"
