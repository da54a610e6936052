// The self-update's decision, in the program: the update folder asked and kept, the updater started
// with its command line, the maker's machine publishing its build, every box of the way.
#include "Banc.h"
#include "engine/admin/MiseAJour.h"
#include "engine/common/Reglages.h"
#include "Outils.h"
#include "platform/Installation.h"
#include "platform/Modules.h"
#include "platform/Systeme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace Noyau;
using namespace Plateforme;
using Plateforme::Icone;
using Plateforme::Reponse;

namespace {
const QString L2 = QStringLiteral("\r\n\r\n");
// The fixed date of the installed program, from which the dates of the copies are counted: +60
// seconds gives a copy of 10:01, -60 one of 9:59.
const QDateTime kConstruit(QDate(2020, 1, 6), QTime(10, 0));

QString Introuvable(const QString &dossier)
{
    return QStringLiteral("Je ne trouve pas le programme \"") + Plateforme::NomExecutable(QStringLiteral("Ovalix")) +
           QStringLiteral("\" dans le répertoire \"") + dossier +
           QStringLiteral("\" qui me sert à tenir vos programmes à jour !");
}

// With annuler false the bracket closes at once, as when no folder is kept yet; with true it goes
// on to explain that Cancel keeps the present folder, which makes sense only when there is one.
QString Invite(bool annuler)
{
    return QStringLiteral("Ce programme est équipé du système de mise à jour automatique TAV-Soft. Ceci lui permet de se "
                          "mettre automatiquement à jour dès qu'une nouvelle version est disponible dans le répertoire de "
                          "mise à jour.") +
           L2 + QStringLiteral("Répertoire de mise à jour :") + L2 +
           QStringLiteral("(Typer un signe moins (-) si votre ordinateur n'est pas en réseau ou si vous ne désirez pas "
                          "bénéficier de la mise à jour automatique") +
           (annuler ? QStringLiteral(", ou cliquez sur \"Annuler\" pour conserver le répertoire actuel et renoncer "
                                     "temporairement à la mise à jour automatique jusqu'à que ce répertoire soit à nouveau "
                                     "accessible)")
                    : QStringLiteral(")"));
}

// The file must be open for its time to be set. ReadWrite leaves the contents in place, where
// WriteOnly would empty the file. Call it after writing, since a later write would change the date
// again.
void Date(const QString &chemin, const QDateTime &quand)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(quand, QFileDevice::FileModificationTime));
}

// A program installed in a folder of its own, an update folder, and an updater there that only says
// how it was started.
class Poste
{
public:
    Poste()
    {
        Banc::Ecrit(programme(), "version installée");
        Date(programme(), kConstruit);
        QVERIFY(QDir().mkpath(maj()));
        Reglage(QString()); // never asked
    }
    QString installe() const { return b.racine() + QStringLiteral("/installe/"); }
    QString programme() const { return installe() + Plateforme::NomExecutable(QStringLiteral("Korvani")); }
    QString maj() const { return b.racine() + QStringLiteral("/maj/"); }
    QString copie() const { return maj() + Plateforme::NomExecutable(QStringLiteral("Korvani")); }
    QString ovalix() const { return maj() + Plateforme::NomExecutable(QStringLiteral("Ovalix")); }
    QString traces() const { return b.racine() + QStringLiteral("/ovalix-"); }
    void Reglage(const QString &dossier) const
    {
        ParametreEcrit(QStringLiteral("RépertoireMiseAJour"), dossier, QStringLiteral("TAV Soft"), true);
    }
    QString LitReglage() const { return ParametreLit(QStringLiteral("RépertoireMiseAJour"), QStringLiteral("TAV Soft"), true); }
    // An updater that only says how it was started (the tests' stand-in, its traces under traces()).
    void Ovalix(const QString &dossier) const { TemoinEcrit(dossier + Plateforme::NomExecutable(QStringLiteral("Ovalix"))); }
    void Copie(const QByteArray &octets, int secondes) const
    {
        Banc::Ecrit(copie(), octets);
        Date(copie(), kConstruit.addSecs(secondes));
    }
    bool OvalixLance() const { return QFileInfo::exists(traces() + QStringLiteral("arguments")); }
    // The whole build beside the program on the maker's machine: its modules and the updater.
    QStringList Compagnons() const { return Plateforme::ModulesFichiers() + QStringList{Plateforme::OvalixFichier()}; }
    void Construction() const
    {
        for (const QString &f : Compagnons())
            Banc::Ecrit(installe() + f, "construit " + f.toUtf8());
    }
    bool Verifie(const QStringList &arguments = {QStringLiteral("premier"), QStringLiteral("deux mots")})
    {
        return MiseAJourVerifie(programme(), arguments, verrou);
    }

    Banc b;
    const Variable temoin{"KORVANI_TEMOIN", traces()};
    // The single-instance lock the copy holds, which the updater must be told.
    QString verrou;
};
}

class TestMiseAJour : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A minus sign as the folder turns the update off: no box, no updater, and the program starts.
    void aucuneMiseAJour()
    {
        Poste x;
        x.Reglage(QStringLiteral("-"));
        // The updater and a newer copy are both in place, so nothing but the minus sign can
        // explain that no update takes place.
        x.Ovalix(x.maj());
        x.Copie("nouvelle", 60);
        QVERIFY(x.Verifie());
        QVERIFY(x.b.boites.vues.isEmpty());
        QVERIFY(!x.OvalixLance());
    }

    // Never asked yet: the question; Cancel starts as usual and asks again next time, "-" is kept.
    void premiereQuestion()
    {
        Poste x;
        QCOMPARE(x.LitReglage(), QString());
        x.b.boites.SaisieAnnulee();
        QVERIFY(x.Verifie());
        QCOMPARE(x.b.boites.vues.size(), 1);
        const BoiteVue &v = x.b.boites.vues.at(0);
        QCOMPARE(v.genre, QStringLiteral("saisie"));
        QCOMPARE(v.titre, QStringLiteral("TAV Soft"));
        QCOMPARE(v.texte, Invite(false));
        QCOMPARE(v.defaut, QString());
        // Cancel leaves the setting empty, which is the state of never having been asked, so the
        // next call puts the question again.
        QCOMPARE(x.LitReglage(), QString());

        // The blanks around the sign must be trimmed before it is compared and kept: the setting
        // read back is exactly "-".
        x.b.boites.Saisit(QStringLiteral("  -  "));
        QVERIFY(x.Verifie());
        QCOMPARE(x.b.boites.vues.size(), 2);
        QCOMPARE(x.LitReglage(), QStringLiteral("-"));
        // A third call with the sign kept adds no box; the count stays at 2.
        QVERIFY(x.Verifie());
        QCOMPARE(x.b.boites.vues.size(), 2);
        BANC_BOITES_VERIFIE(x.b);
    }

    // A folder without the updater: the warning, the question again with that folder; a good one is kept.
    void dossierSansOvalixTape()
    {
        Poste x;
        x.Ovalix(x.maj());
        const QString vide = x.b.racine() + QStringLiteral("/vide");
        QVERIFY(QDir().mkpath(vide));
        x.b.boites.Saisit(vide);
        x.b.boites.Repond(Reponse::Ok);
        x.b.boites.Saisit(x.maj().chopped(1));
        QVERIFY(x.Verifie());
        QCOMPARE(x.b.boites.vues.size(), 3);
        const BoiteVue &avertissement = x.b.boites.vues.at(1);
        QCOMPARE(avertissement.icone, Icone::Exclamation);
        QCOMPARE(avertissement.titre, QStringLiteral("TAV Soft - Attention !"));
        // A typed folder ends with the system's separator.
        QCOMPARE(avertissement.texte, Introuvable(vide + QDir::separator()));
        QCOMPARE(x.b.boites.vues.at(2).defaut, vide + QDir::separator());
        QCOMPARE(x.b.boites.vues.at(2).texte, Invite(false));
        QCOMPARE(x.LitReglage(), x.maj().chopped(1) + QDir::separator());
        BANC_BOITES_VERIFIE(x.b);
    }

    // A kept folder that does not exist at all, such as a server out of reach: the program starts
    // without a word. Only a folder that is there but lacks the updater leads to the question in
    // ovalixDisparu.
    void dossierInjoignable()
    {
        Poste x;
        x.Reglage(x.b.racine() + QStringLiteral("/serveur-absent/"));
        QVERIFY(x.Verifie());
        QVERIFY(x.b.boites.vues.isEmpty());
    }

    // The kept folder no longer holds the updater: keep it (out of reach for now), or ask for another.
    void ovalixDisparu_data()
    {
        QTest::addColumn<bool>("conserver");
        QTest::newRow("conservé") << true;
        QTest::newRow("autre dossier") << false;
    }
    void ovalixDisparu()
    {
        QFETCH(bool, conserver);
        Poste x;
        x.Reglage(x.maj());
        // Yes ends the matter with one box. No leads to the folder question, which is cancelled
        // here, making two.
        x.b.boites.Repond(conserver ? Reponse::Oui : Reponse::Non);
        if (!conserver)
            x.b.boites.SaisieAnnulee();
        QVERIFY(x.Verifie());
        const BoiteVue &q = x.b.boites.vues.at(0);
        QCOMPARE(q.icone, Icone::Question);
        QCOMPARE(q.boutons, Plateforme::Boutons::OuiNon);
        QCOMPARE(q.titre, QStringLiteral("TAV Soft - Attention"));
        QCOMPARE(q.texte, Introuvable(x.maj()) + QStringLiteral("\r\nDésirez-vous CONSERVER ce nom de répertoire ?") + L2 +
                              QStringLiteral("Répondez OUI S'IL EST TEMPORAIREMENT INATTEIGNABLE.") + L2 +
                              QStringLiteral("Répondez NON pour changer de répertoire ou renoncer définitivement à ce service."));
        QCOMPARE(x.b.boites.vues.size(), conserver ? 1 : 2);
        if (!conserver) {
            // A folder is already kept, so the wording that mentions Cancel is expected, with that
            // folder as the default.
            QCOMPARE(x.b.boites.vues.at(1).texte, Invite(true));
            QCOMPARE(x.b.boites.vues.at(1).defaut, x.maj());
        }
        // The setting is unchanged in both rows: answering No does not erase it, and only a new
        // folder or a minus sign typed afterwards would replace it.
        QCOMPARE(x.LitReglage(), x.maj());
        BANC_BOITES_VERIFIE(x.b);
    }

    // Started from the update folder itself, however its path is written: refused, and the program ends.
    void depuisLeDossierDeMiseAJour_data()
    {
        QTest::addColumn<bool>("parUnLien");
        QTest::newRow("même chemin") << false;
        QTest::newRow("par un lien") << true;
    }
    void depuisLeDossierDeMiseAJour()
    {
        QFETCH(bool, parUnLien);
        Poste x;
        x.Ovalix(x.maj());
        x.Copie("nouvelle", 60);
        QString reglage = x.maj();
        if (parUnLien) {
            reglage = x.b.racine() + QStringLiteral("/raccourci/");
            LIEN_CREE(x.maj(), reglage.chopped(1));
        }
        x.Reglage(reglage);
        x.b.boites.Repond(Reponse::Ok);
        QVERIFY(!MiseAJourVerifie(x.copie(), {}, QString()));
        QCOMPARE(x.b.boites.vues.size(), 1);
        const BoiteVue &v = x.b.boites.vues.at(0);
        QCOMPARE(v.icone, Icone::Exclamation);
        QCOMPARE(v.titre, QStringLiteral("TAV Soft - Attention"));
        QCOMPARE(v.texte, QStringLiteral("Il n'est pas permis d'exécuter ce programme depuis son répertoire de mise à jour !") + L2 +
                              QStringLiteral("Vous pouvez cependant en faire une copie sur votre disque dur et exécuter cette "
                                             "dernière !"));
        QVERIFY(!x.OvalixLance());
    }

    void dateIllisible()
    {
        Poste x;
        x.Reglage(x.maj());
        x.Ovalix(x.maj());
        x.Copie("nouvelle", 60);
        QVERIFY(QFile::remove(x.programme()));
        x.b.boites.Repond(Reponse::Ok);
        QVERIFY(x.Verifie());
        QCOMPARE(x.b.boites.vues.size(), 1);
        QCOMPARE(x.b.boites.vues.at(0).titre, QStringLiteral("TAV Soft - Avertissement"));
        QCOMPARE(x.b.boites.vues.at(0).texte,
                 QStringLiteral("Je ne peux pas obtenir la date du fichier \"") + QDir::toNativeSeparators(x.programme()) +
                     QStringLiteral("\" !"));
        QVERIFY(!x.OvalixLance());
    }

    // A newer copy starts the updater with the program file's path and the program's arguments, each
    // one argument, and the program ends; the same date or an older one changes nothing.
    void miseAJour_data()
    {
        QTest::addColumn<int>("secondes");
        QTest::newRow("une minute plus tard") << 60;
        QTest::newRow("même date") << 0;
        QTest::newRow("plus ancienne") << -60;
    }
    void miseAJour()
    {
        QFETCH(int, secondes);
        Poste x;
        x.Reglage(x.maj());
        x.Ovalix(x.maj());
        x.Copie("nouvelle", secondes);
        Plateforme::InstanceUnique garde(x.installe());
        QVERIFY(garde.Premiere());
        x.verrou = garde.Verrou();
        QCOMPARE(x.Verifie(), secondes <= 0);
        QVERIFY(x.b.boites.vues.isEmpty());
        if (secondes <= 0) {
            QTest::qWait(200);
            QVERIFY(!x.OvalixLance());
            return;
        }
        QTRY_VERIFY(QFileInfo::exists(x.traces() + QStringLiteral("verrou")));
        // The program's path as the system writes it (Windows' backslashes).
        QCOMPARE(QString::fromUtf8(Banc::Lit(x.traces() + QStringLiteral("arguments"))),
                 QDir::toNativeSeparators(x.programme()) + QStringLiteral("\npremier\ndeux mots\n"));
        QCOMPARE(QString::fromUtf8(Banc::Lit(x.traces() + QStringLiteral("verrou"))), garde.Verrou());
        // And the folder it checked, the one from which alone the updater takes the new files.
        QCOMPARE(QString::fromUtf8(Banc::Lit(x.traces() + QStringLiteral("dossier"))), x.maj());
    }

    void ovalixNeDemarrePas_data()
    {
        QTest::addColumn<bool>("continuer");
        QTest::newRow("oui") << true;
        QTest::newRow("non") << false;
    }
    void ovalixNeDemarrePas()
    {
        QFETCH(bool, continuer);
        Poste x;
        x.Reglage(x.maj());
        x.Ovalix(x.maj());
        // No program at all, which no system can start.
        Banc::Ecrit(x.ovalix(), "pas un programme");
        QVERIFY(QFile::setPermissions(x.ovalix(), QFile::ReadOwner | QFile::WriteOwner));
        x.Copie("nouvelle", 60);
        x.b.boites.Repond(continuer ? Reponse::Oui : Reponse::Non);
        QCOMPARE(x.Verifie(), continuer);
        QCOMPARE(x.b.boites.vues.size(), 1);
        const BoiteVue &v = x.b.boites.vues.at(0);
        QCOMPARE(v.icone, Icone::Question);
        QCOMPARE(v.titre, QStringLiteral("TAV Soft - Attention"));
        QCOMPARE(v.texte, QStringLiteral("Le programme \"Korvani\" doit être mis à jour mais je ne peux pas lancer le "
                                         "programme de mise à jour (") +
                              QFileInfo(x.ovalix()).fileName() + QStringLiteral(") !") + L2);
    }

    // Nothing from the update folder is started unless the copy and the updater are regular files
    // there, reached without a link, that only their owner (in a folder only its owner) can change.
    void nonDeConfiance_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("raison"); // @ the update folder
        const QString ovalix = Plateforme::NomExecutable(QStringLiteral("Ovalix"));
        const QString korvani = Plateforme::NomExecutable(QStringLiteral("Korvani"));
        QTest::newRow("dossier ouvert à tous") << "dossier" << "le répertoire \"@\" peut être modifié par d'autres utilisateurs que son propriétaire";
        QTest::newRow("Ovalix modifiable par le groupe") << "ovalix groupe" << "\"@" + ovalix + "\" peut être modifié par d'autres utilisateurs que son propriétaire";
        QTest::newRow("Ovalix lien vers un dossier ouvert") << "ovalix lien" << "\"@" + ovalix + "\" est un lien, et non un fichier du répertoire de mise à jour";
        QTest::newRow("copie tube nommé") << "tube" << "\"@" + korvani + "\" n'est pas un fichier ordinaire";
        QTest::newRow("copie lien") << "copie lien" << "\"@" + korvani + "\" est un lien, et non un fichier du répertoire de mise à jour";
    }
    void nonDeConfiance()
    {
        QFETCH(QString, cas);
        QFETCH(QString, raison);
        Poste x;
        x.Reglage(x.maj());
        x.Ovalix(x.maj());
        x.Copie("nouvelle", 60);
        const QString autre = x.b.racine() + QStringLiteral("/ouvert/");
        QVERIFY(QDir().mkpath(autre));
        QVERIFY(QFile::setPermissions(autre, QFile::Permissions(0x7777)));
        const QString ailleurs = autre + QFileInfo(cas == QLatin1String("ovalix lien") ? x.ovalix() : x.copie()).fileName();
        if ((cas == QLatin1String("dossier") || cas == QLatin1String("ovalix groupe")) && !DroitsParMode())
            QSKIP("no file's mode says who may change it on this system");
        if (cas == QLatin1String("dossier")) {
            QVERIFY(QFile::setPermissions(x.maj(), QFileInfo(x.maj()).permissions() | QFile::WriteOther));
        } else if (cas == QLatin1String("ovalix groupe")) {
            QVERIFY(QFile::setPermissions(x.ovalix(), QFileInfo(x.ovalix()).permissions() | QFile::WriteGroup));
        } else if (cas == QLatin1String("ovalix lien")) {
            QVERIFY(QFile::rename(x.ovalix(), ailleurs));
            LIEN_CREE(ailleurs, x.ovalix());
        } else if (cas == QLatin1String("tube")) {
            QVERIFY(QFile::remove(x.copie()));
            TUBE_CREE(x.copie());
            Date(x.copie(), kConstruit.addSecs(60));
        } else {
            QVERIFY(QFile::rename(x.copie(), ailleurs));
            LIEN_CREE(ailleurs, x.copie());
        }
        x.b.boites.Repond(Reponse::Ok);
        QVERIFY(x.Verifie());
        QCOMPARE(x.b.boites.vues.size(), 1);
        QCOMPARE(x.b.boites.vues.at(0).titre, QStringLiteral("TAV Soft - Avertissement"));
        QCOMPARE(x.b.boites.vues.at(0).texte, QStringLiteral("Le répertoire de mise à jour \"") + x.maj() +
                                                  QStringLiteral("\" ne me permet pas de mettre le programme à jour : ") +
                                                  raison.replace(QLatin1Char('@'), QDir::toNativeSeparators(x.maj())) +
                                                  QStringLiteral(".") + L2 +
                                                  QStringLiteral("Le programme démarre dans sa version actuelle."));
        QTest::qWait(200);
        QVERIFY(!x.OvalixLance());
    }

    // The maker's machine: a newer build replaces the copy of the update folder, with one beep; an older
    // or equal one leaves it alone.
    void publication_data()
    {
        QTest::addColumn<int>("secondes"); // the copy's date after the build's; none without a copy
        QTest::addColumn<bool>("copieAvant");
        QTest::addColumn<bool>("publiee");
        QTest::addColumn<int>("bips");
        QTest::newRow("copie plus ancienne") << -60 << true << true << 1;
        QTest::newRow("même date") << 0 << true << false << 0;
        QTest::newRow("copie plus récente") << 60 << true << false << 0;
        QTest::newRow("pas de copie") << 0 << false << true << 0;
    }
    void publication()
    {
        QFETCH(int, secondes);
        QFETCH(bool, copieAvant);
        QFETCH(bool, publiee);
        QFETCH(int, bips);
        Poste x;
        x.Reglage(x.maj());
        x.Ovalix(x.maj());
        Banc::Ecrit(x.installe() + QStringLiteral("Korvani.pro"), "projet");
        x.Construction();
        QVERIFY(QFile::setPermissions(x.programme(), QFileInfo(x.programme()).permissions() | QFile::ExeOwner));
        if (copieAvant)
            x.Copie("ancienne", secondes);
        const int avant = Plateforme::BipsEntendus();
        QVERIFY(x.Verifie());
        QVERIFY(x.b.boites.vues.isEmpty());
        QCOMPARE(Plateforme::BipsEntendus() - avant, bips);
        QCOMPARE(Banc::Lit(x.copie()), publiee ? QByteArray("version installée") : QByteArray("ancienne"));
        if (publiee) {
            QCOMPARE(QFileInfo(x.copie()).lastModified(), kConstruit);
            QVERIFY(QFileInfo(x.copie()).isExecutable());
        }
        const QString korvani = QFileInfo(x.copie()).fileName();
        QStringList attendus = QStringList{korvani, QFileInfo(x.ovalix()).fileName()};
        if (publiee) {
            // The whole build goes: the modules and the updater beside the program.
            attendus = QStringList{korvani} + x.Compagnons();
            for (const QString &f : x.Compagnons())
                QCOMPARE(Banc::Lit(x.maj() + f), "construit " + f.toUtf8());
        }
        attendus.removeDuplicates();
        attendus.sort();
        QCOMPARE(QDir(x.maj()).entryList(QDir::Files | QDir::Hidden, QDir::Name), attendus);
        QVERIFY(!x.OvalixLance());
    }

    // The old copy is gone and the new one cannot be written: said so, and the start goes on.
    void publicationImpossible_data() { DisquePleinLignes(); }
    void publicationImpossible()
    {
        Poste x;
        DISQUE_PLEIN(plein, x.maj());
        x.Reglage(x.maj());
        x.Ovalix(x.maj());
        Banc::Ecrit(x.installe() + QStringLiteral("Korvani.pro"), "projet");
        x.Construction();
        Banc::Ecrit(x.programme(), QByteArray(200000, 'k'));
        x.Copie("ancienne", -60);
        x.b.boites.Repond(Reponse::Ok);
        plein.Active();
        const bool suite = x.Verifie();
        plein.Desactive();
        QVERIFY(suite);
        QCOMPARE(x.b.boites.vues.size(), 1);
        const BoiteVue &v = x.b.boites.vues.at(0);
        QCOMPARE(v.titre, QStringLiteral("TAV Soft - Avertissement"));
        // The modules go first: when one of them is what cannot be written, the box names it.
        const QString debut = QStringLiteral("Je ne parviens pas à copier la nouvelle version du programme \"Korvani\" dans le "
                                             "répertoire réseau \"") +
                              x.maj() + QStringLiteral("\" à partir de celle se trouvant dans le répertoire \"") +
                              QDir::toNativeSeparators(x.installe()) +
                              QStringLiteral("\" !");
        const QString fin = L2 + QStringLiteral("CE PROGRAMME N'EXISTE DONC PLUS SUR LE RÉSEAU !");
        if (v.texte != debut + fin) {
            const QString raison = v.texte.mid(debut.size() + L2.size());
            const QString fichier = raison.section(QLatin1Char('"'), 1, 1);
            QVERIFY2(raison.startsWith(QStringLiteral("(\"")) && x.Compagnons().contains(fichier), qPrintable(raison));
            QVERIFY2(raison.endsWith(QStringLiteral(")") + fin), qPrintable(raison));
        }
        // No half-written program is left there under its name.
        QVERIFY(!QFileInfo::exists(x.copie()));
    }

    // Started again by the updater after a failure: the reason in a box, once, and no update this time.
    void echecDeLaMiseAJour()
    {
        Poste x;
        // The reason reaches the program through this environment variable, and the box shows it
        // as its middle paragraph.
        const Variable echec("KORVANI_MISE_A_JOUR_ECHEC", QStringLiteral("la nouvelle version ne démarre pas."));
        x.b.boites.Repond(Reponse::Ok);
        QVERIFY(MiseAJourVerifie(QString()));
        // One box only: the update folder is unset, which would normally bring up the folder
        // question, so its absence shows that the whole update check is skipped this time.
        QCOMPARE(x.b.boites.vues.size(), 1);
        const BoiteVue &v = x.b.boites.vues.at(0);
        QCOMPARE(v.icone, Icone::Exclamation);
        QCOMPARE(v.titre, QStringLiteral("TAV Soft - Avertissement"));
        QCOMPARE(v.texte, QStringLiteral("Je n'ai pas pu mettre à jour le programme \"Korvani\" :") + L2 +
                              QStringLiteral("la nouvelle version ne démarre pas.") + L2 +
                              QStringLiteral("La version actuelle démarre ; la mise à jour sera tentée de nouveau au "
                                             "prochain lancement."));
        // Not handed on to the programs it starts.
        QVERIFY(!qEnvironmentVariableIsSet("KORVANI_MISE_A_JOUR_ECHEC"));
    }

    // An installed program is the package manager's to update: nothing is asked.
    void programmeInstalle()
    {
        if (!CommeAutreUtilisateur())
            return;
        Poste x;
        QVERIFY(Plateforme::ProgrammeInstalle());
        QVERIFY(MiseAJourVerifie(QString()));
        QVERIFY(x.b.boites.vues.isEmpty());
        QCOMPARE(x.LitReglage(), QString());
    }
};

// The core application made here also provides the event loop used by qWait and QTRY_VERIFY while
// the updater runs.
QTEST_GUILESS_MAIN(TestMiseAJour)
#include "tst_miseajour.moc"
