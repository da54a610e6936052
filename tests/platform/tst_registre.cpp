// The settings store: two roots, sections, the value-to-text rules and the Run key.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "Outils.h"
#include "platform/Registre.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTest>

#ifdef KORVANI_ESSAIS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Plateforme;
using namespace Noyau;
Q_DECLARE_METATYPE(QVariant)

class TestRegistre : public QObject
{
    Q_OBJECT
private slots:
    void sectionNom_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("TAV Soft") << QStringLiteral("TAV Soft") << "TAV Soft";
        QTest::newRow("barres et espaces devant") << QStringLiteral("\\ \\\\  TAV Soft") << "TAV Soft";
        QTest::newRow("que des espaces") << QStringLiteral("    ") << "Korvani";
        QTest::newRow("vide") << QString() << "Korvani";
    }
    void sectionNom()
    {
        QFETCH(QString, section);
        QFETCH(QString, attendu);
        QCOMPARE(SectionNom(section), attendu);
        QCOMPARE(SectionNom(), QStringLiteral("Korvani")); // absent
    }

    void deuxRacines()
    {
        Banc banc;
        ParametreEcrit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("/srv/boite/"), QStringLiteral("\\TAV Soft"), true);
        ReglageEcrit(QStringLiteral("Délai de veille"), 60);
        QCOMPARE(ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft"), true), QStringLiteral("/srv/boite/"));
        // The same name in the other root is another value.
        QCOMPARE(ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft")), QString());
        QCOMPARE(ReglageLit(QStringLiteral("Délai de veille")), QStringLiteral("60"));
        // Where the system keeps them: the files of the program folder and of the user's configuration,
        // or HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER.
        if (Freedesktop()) {
            QVERIFY(QFile::exists(banc.programme() + QStringLiteral("TAV Soft/TAV Soft.ini")));
            QVERIFY(QFile::exists(banc.config() + QStringLiteral("/TAV Soft/Korvani.ini")));
        }
        QCOMPARE(MagasinOuvre(Plateforme::Racine::Machine, QStringLiteral("Software\\TAV Soft\\TAV Soft"))->value(QStringLiteral("RépertoireMessagerie")).toString(),
                 QStringLiteral("/srv/boite/"));
        QCOMPARE(MagasinOuvre(Plateforme::Racine::Utilisateur, QStringLiteral("Software\\TAV Soft\\Korvani"))->value(QStringLiteral("Délai de veille")).toString(),
                 QStringLiteral("60"));
        QVERIFY(!MagasinOuvre(Plateforme::Racine::Utilisateur, QStringLiteral("Software\\TAV Soft\\TAV Soft"))->contains(QStringLiteral("RépertoireMessagerie")));
    }

    void textesExacts_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("Oui") << "Oui";
        QTest::newRow("vide") << "";
        QTest::newRow("tabulation") << "AB\tbob";
        QTest::newRow("virgule") << "a, b";
        QTest::newRow("accents") << "Élodie à l'école";
        QTest::newRow("guillemets") << "\"x\" ; y = z";
    }
    void textesExacts()
    {
        QFETCH(QString, texte);
        Banc banc;
        QVERIFY(Plateforme::RegistreEcrit(Plateforme::Racine::Utilisateur, QStringLiteral("Software\\TAV Soft\\Korvani"), QStringLiteral("v"), texte));
        QCOMPARE(ReglageLit(QStringLiteral("v")), texte);
    }

    void valeurNonTexte()
    {
        Banc banc;
        QDir().mkpath(banc.config() + QStringLiteral("/TAV Soft"));
        {
            const auto s = MagasinOuvre(Plateforme::Racine::Utilisateur, QStringLiteral("Software\\TAV Soft\\Korvani"));
            s->setValue(QStringLiteral("liste"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
            s->setValue(QStringLiteral("nombre"), QVariant::fromValue(QSize(3, 4)));
        }
        QCOMPARE(ReglageLit(QStringLiteral("liste")), Plateforme::TexteValeurNonTexte);
        QCOMPARE(ReglageLit(QStringLiteral("nombre")), Plateforme::TexteValeurNonTexte);
        QCOMPARE(EntierTete(ReglageLit(QStringLiteral("nombre"))), 0);
        QCOMPARE(ReglageLit(QStringLiteral("absente")), QString());
    }

    void valeurTexte_data()
    {
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("vrai") << QVariant(true) << "-1";
        QTest::newRow("faux") << QVariant(false) << "0";
        QTest::newRow("entier") << QVariant(1500) << "1500";
        QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4))) << "02.01.2026 03:04";
        QTest::newRow("texte") << QVariant(QStringLiteral(" x ")) << " x ";
        QTest::newRow("vide") << QVariant() << "";
    }
    void valeurTexte()
    {
        QFETCH(QVariant, valeur);
        QFETCH(QString, attendu);
        QCOMPARE(ValeurTexte(valeur), attendu);
    }

    void nomVide()
    {
        Banc banc;
        // The unnamed value (a user without logon name) is a value like the others.
        ParametreEcrit(QString(), QStringLiteral("1.1.2026"), QString(), true);
        QCOMPARE(ParametreLit(QString(), QString(), true), QStringLiteral("1.1.2026"));
        QCOMPARE(ParametreLit(QStringLiteral("autre"), QString(), true), QString());
    }

    void cleDemarrage()
    {
        Banc banc;
        const QString prog = QStringLiteral("/opt/mon dossier/Korvani");
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")), QString());
        Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"), prog);
        const QString desktop = banc.config() + QStringLiteral("/autostart/Korvani.desktop");
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")), prog);
        // The autostart entry, or the Run key's value itself.
        if (Freedesktop()) {
            QVERIFY(QFile::exists(desktop));
            const QByteArray contenu = Banc::Lit(desktop);
            QVERIFY(contenu.contains("[Desktop Entry]"));
            QVERIFY(contenu.contains("Type=Application"));
            QVERIFY(contenu.contains("Exec=\"/opt/mon dossier/Korvani\""));
        } else {
            QCOMPARE(MagasinOuvre(Plateforme::Racine::Machine, Plateforme::CleDemarrage)->value(QStringLiteral("Korvani")).toString(), prog);
        }
        Plateforme::RegistreDetruit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"));
        QVERIFY(!QFile::exists(desktop));
        if (!Freedesktop())
            QVERIFY(!MagasinOuvre(Plateforme::Racine::Machine, Plateforme::CleDemarrage)->contains(QStringLiteral("Korvani")));
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")), QString());
    }

    void detruit()
    {
        Banc banc;
        ReglageEcrit(QStringLiteral("F_Main"), QStringLiteral("10\t20"));
        ParametreEcrit(QStringLiteral("Utilisateur 1"), QStringLiteral("AB\tbob"), QString(), true);
        ParametreEcrit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("/x/"), QStringLiteral("TAV Soft"), true);
        for (Plateforme::Racine r : {Plateforme::Racine::Utilisateur, Plateforme::Racine::Machine})
            Plateforme::RegistreDetruit(r, QStringLiteral("Software\\TAV Soft"), QStringLiteral("Korvani"));
        QCOMPARE(ReglageLit(QStringLiteral("F_Main")), QString());
        QCOMPARE(ParametreLit(QStringLiteral("Utilisateur 1"), QString(), true), QString());
        // Other sections stay.
        QCOMPARE(ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft"), true), QStringLiteral("/x/"));
    }

#ifdef KORVANI_ESSAIS_UNIX
    // Another copy holds the settings' lock and never lets go: the write gives up after its wait,
    // says so, and the file keeps its value.
    void verrouTenu()
    {
        if (!EnfantGarde(30))
            return;
        Banc banc;
        QVERIFY(ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("avant")));
        const QString ini = banc.config() + QStringLiteral("/TAV Soft/Korvani.ini");
        const QByteArray avant = Banc::Lit(ini);
        QLockFile autre(ini + QStringLiteral(".lock"));
        QVERIFY(autre.tryLock(0));
        QVERIFY(!ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("après")));
        QCOMPARE(Banc::Lit(ini), avant);
        autre.unlock();
        QVERIFY(ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("après")));
        QCOMPARE(ParametreLit(QStringLiteral("Nom")), QStringLiteral("après"));
    }
#endif

#ifdef KORVANI_ESSAIS_UNIX
    // A lock left by a copy that was killed: taken over; on a full disk, where Qt cannot take it over
    // and would wait for ever, the write fails after its wait and the old file stays whole.
    void verrouAbandonne_data()
    {
        QTest::addColumn<bool>("plein");
        QTest::newRow("place libre") << false;
        QTest::newRow("disque plein") << true;
    }
    void verrouAbandonne()
    {
        if (!EnfantGarde(60))
            return;
        QFETCH(bool, plein);
        Banc banc;
        const QString dossier = banc.config() + QStringLiteral("/TAV Soft");
        DisquePlein disque(DisquePlein::Genre::Tmpfs, dossier);
        if (plein && !disque.possible())
            QSKIP("no tmpfs can be mounted here");
        QVERIFY(ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("avant")));
        const QString ini = dossier + QStringLiteral("/Korvani.ini");
        const QByteArray avant = Banc::Lit(ini);
        const pid_t tueur = ::fork();
        if (tueur == 0) {
            QLockFile l(ini + QStringLiteral(".lock"));
            ::_exit(l.tryLock(0) ? 0 : 1); // gone without giving it back
        }
        int etat = 0;
        QCOMPARE(::waitpid(tueur, &etat, 0), tueur);
        QVERIFY(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
        QVERIFY(QFile::exists(ini + QStringLiteral(".lock")));
        if (plein)
            disque.Active();
        QCOMPARE(ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("après")), !plein);
        disque.Desactive();
        if (plein) {
            QCOMPARE(Banc::Lit(ini), avant);
            QVERIFY(ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("après")));
        }
        QCOMPARE(ParametreLit(QStringLiteral("Nom")), QStringLiteral("après"));
        QVERIFY(!QFile::exists(ini + QStringLiteral(".lock")));
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList{"Korvani.ini"});
    }
#endif

#ifdef KORVANI_ESSAIS_UNIX
    // Under the file-size limit the file is not cut short: the write fails and the old file stays.
    void limiteDeTaille()
    {
        if (!EnfantGarde(30))
            return;
        Banc banc;
        QVERIFY(ParametreEcrit(QStringLiteral("Nom"), QString(64, QLatin1Char('a'))));
        const QString ini = banc.config() + QStringLiteral("/TAV Soft/Korvani.ini");
        const QByteArray avant = Banc::Lit(ini);
        DisquePlein limite(DisquePlein::Genre::Limite, QString());
        limite.Active();
        const bool ecrit = ParametreEcrit(QStringLiteral("Nom"), QString(80, QLatin1Char('b')));
        limite.Desactive();
        QVERIFY(!ecrit);
        QCOMPARE(Banc::Lit(ini), avant);
        QCOMPARE(QDir(QFileInfo(ini).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Korvani.ini"});
    }
#endif

    void cheminsContenus()
    {
        Banc banc;
        // A key path never leads out of its root.
        QVERIFY(Plateforme::FichierCle(Plateforme::Racine::Utilisateur, QStringLiteral("Software\\..\\..\\etc\\x"))
                    .startsWith(banc.config() + QLatin1Char('/')));
    }
};

QTEST_GUILESS_MAIN(TestRegistre)
#include "tst_registre.moc"
