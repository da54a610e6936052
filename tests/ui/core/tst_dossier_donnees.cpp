// The program folder of an installed program is made at the first start; one that cannot be written
// stops the start with a message instead of losing the user's files.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "Outils.h"
#include "platform/Registre.h"
#include "platform/Systeme.h"
#include "ui/core/F_Main.h"
#include "ui/core/Lancement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Noyau;
using namespace Fenetres;
using namespace Plateforme;
using Plateforme::Icone;
using Plateforme::Reponse;

namespace {
// A first start: the machine holds no update folder yet. (Off Windows the bench's records stand in
// the program folder, which the test changes; Windows keeps them in the registry.)
void MiseAJourInconnue()
{
    Plateforme::RegistreDetruit(Plateforme::Racine::Machine, QStringLiteral("Software\\TAV Soft\\TAV Soft"),
                                QStringLiteral("RépertoireMiseAJour"));
}

const QFile::Permissions kLecture = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::ExeOther;
}

class TestDossierDonnees : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { FMainDecharge(); }

    void premierDemarrage()
    {
        Banc b;
        const QString donnees = b.racine() + QStringLiteral("/donnees/Korvani/");
        Plateforme::DossierProgrammeFixe(donnees);
        MiseAJourInconnue();
        Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"), QStringLiteral("/usr/bin/korvani"));
        // The test program's folder can be written: its start asks for an update folder first.
        b.boites.SaisieAnnulee();
        b.boites.Repond(Reponse::Non); // no mailbox for now
        QVERIFY(Main());
        BANC_BOITES_VERIFIE(b);
        QCOMPARE(b.boites.vues.size(), 2);
        QCOMPARE(b.boites.vues.at(0).titre, QStringLiteral("TAV Soft"));
        QCOMPARE(b.boites.vues.at(1).titre, QStringLiteral("Messagerie"));
        QCOMPARE(Session.DossierProgramme, donnees);
        QVERIFY(QFileInfo(donnees).isDir());
        // The machine's records went into it (Windows keeps them in the registry).
        if (Freedesktop())
            QVERIFY(QFileInfo::exists(donnees + QStringLiteral("TAV Soft/Korvani.ini")));
        QCOMPARE(ParametreLit(QStringLiteral("Utilisateur 1"), QString(), true), QStringLiteral("\talice"));
    }

    void dossierImpossible_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::newRow("sous un fichier") << "fichier";
        QTest::newRow("en lecture seule") << "lecture";
    }
    void dossierImpossible()
    {
        QFETCH(QString, genre);
        // root writes into a read-only folder.
        if (genre == QLatin1String("lecture") && !CommeUtilisateur())
            return;
        Banc b;
        QString dossier;
        if (genre == QLatin1String("fichier")) {
            Banc::Ecrit(b.racine() + QStringLiteral("/fichier"), "pas un dossier");
            dossier = b.racine() + QStringLiteral("/fichier/Korvani/");
        } else {
            dossier = b.racine() + QStringLiteral("/lecture/");
            QVERIFY(QDir().mkpath(dossier));
            QVERIFY(QFile::setPermissions(b.racine(), kLecture | QFile::WriteOwner));
            QVERIFY(QFile::setPermissions(dossier, kLecture));
        }
        Plateforme::DossierProgrammeFixe(dossier);
        MiseAJourInconnue();
        // The update folder is asked first where the test program's folder can be written; without
        // the rights it counts as installed, and the package manager updates it.
        if (genre == QLatin1String("fichier"))
            b.boites.SaisieAnnulee();
        b.boites.Repond(Reponse::Ok);
        const bool demarre = Main();
        QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!demarre);
        QVERIFY(!FMainChargee());
        // Where the folder's parent can be written, the update folder is asked first.
        const int questions = genre == QLatin1String("fichier") ? 1 : 0;
        QCOMPARE(b.boites.vues.size(), questions + 1);
        if (questions)
            QCOMPARE(b.boites.vues.at(0).genre, QStringLiteral("saisie"));
        const BoiteVue &v = b.boites.vues.at(questions);
        QCOMPARE(v.icone, Icone::Exclamation);
        QCOMPARE(v.titre, QStringLiteral("Korvani - Erreur"));
        QCOMPARE(v.texte, QStringLiteral("Je ne peux pas écrire dans le dossier \"") + dossier +
                              QStringLiteral("\" où Korvani garde vos données !"));
        BANC_BOITES_VERIFIE(b);
    }
};

QTEST_MAIN(TestDossierDonnees)
#include "tst_dossier_donnees.moc"
