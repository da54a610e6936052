// Two real copies of the program, alice's and bob's, sharing one mailbox folder.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Envoi.h"
#include "Fiches.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <memory>

using namespace Noyau;

namespace {
struct Copie
{
    QString utilisateur;
    QString programme; // ends with '/'
    QString config;
    QString racine;
    std::unique_ptr<QProcess> processus;

    QString Journal() const
    {
        QFile f(racine + QStringLiteral("/sortie.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(4000)) : QString();
    }
    ~Copie()
    {
        if (processus && processus->state() != QProcess::NotRunning) {
            processus->kill();
            processus->waitForFinished(10000);
        }
    }
};

QString Texte(const Copie &c)
{
    return c.utilisateur + QStringLiteral(": ") +
           (c.processus ? QStringLiteral("state %1, exit %2\n").arg(c.processus->state()).arg(c.processus->exitCode())
                        : QString()) +
           c.Journal();
}
}

class tst_BoutEnBout : public QObject
{
    Q_OBJECT

    // Everything a copy reads at start-up, so that it asks no question.
    static void Prepare(Copie &c, const QString &racine, const QString &utilisateur, const QString &messagerie)
    {
        c.utilisateur = utilisateur;
        c.racine = racine + QLatin1Char('/') + utilisateur;
        c.programme = c.racine + QStringLiteral("/programme/");
        c.config = c.racine + QStringLiteral("/config");
        for (const QString &d : {c.programme + QStringLiteral("TAV Soft"), c.config + QStringLiteral("/TAV Soft"),
                                 c.config + QStringLiteral("/autostart"), c.racine + QStringLiteral("/donnees"),
                                 c.racine + QStringLiteral("/tmp")})
            QVERIFY(QDir().mkpath(d));
        {
            QSettings s(c.programme + QStringLiteral("TAV Soft/TAV Soft.ini"), QSettings::IniFormat);
            s.setValue(QStringLiteral("RépertoireMessagerie"), messagerie);
            s.setValue(QStringLiteral("RépertoireMiseAJour"), QStringLiteral("-"));
            s.sync();
            QCOMPARE(s.status(), QSettings::NoError);
        }
        {
            QSettings s(c.config + QStringLiteral("/TAV Soft/Korvani.ini"), QSettings::IniFormat);
            s.setValue(QStringLiteral("Délai de veille"), QStringLiteral("10"));
            s.sync();
            QCOMPARE(s.status(), QSettings::NoError);
        }
        {
            QSettings d(c.config + QStringLiteral("/autostart/Korvani.desktop"), QSettings::IniFormat);
            d.beginGroup(QStringLiteral("Desktop Entry"));
            d.setValue(QStringLiteral("Type"), QStringLiteral("Application"));
            d.setValue(QStringLiteral("Name"), QStringLiteral("Korvani"));
            d.setValue(QStringLiteral("Exec"), QStringLiteral("\"%1\"").arg(QStringLiteral(KORVANI_BINAIRE)));
            d.endGroup();
            d.sync();
            QCOMPARE(d.status(), QSettings::NoError);
        }
    }

    static void Lance(Copie &c)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("USER"), c.utilisateur);
        env.insert(QStringLiteral("LOGNAME"), c.utilisateur);
        env.insert(QStringLiteral("KORVANI_DOSSIER_PROGRAMME"), c.programme);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), c.config);
        env.insert(QStringLiteral("XDG_DATA_HOME"), c.racine + QStringLiteral("/donnees"));
        env.insert(QStringLiteral("TMPDIR"), c.racine + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        c.processus = std::make_unique<QProcess>();
        c.processus->setProcessEnvironment(env);
        c.processus->setProcessChannelMode(QProcess::MergedChannels);
        c.processus->setStandardOutputFile(c.racine + QStringLiteral("/sortie.txt"));
        c.processus->setWorkingDirectory(c.racine);
        c.processus->start(QStringLiteral(KORVANI_BINAIRE), {});
        QVERIFY2(c.processus->waitForStarted(30000), qPrintable(c.processus->errorString()));
    }

private Q_SLOTS:
    void messageDeBobChezAlice()
    {
        QVERIFY2(QFileInfo(QStringLiteral(KORVANI_BINAIRE)).isExecutable(), KORVANI_BINAIRE);
        Banc b;
        const QString messagerie = b.messagerie();
        Banc::Ecrit(messagerie + QStringLiteral("Utilisateurs.dat"),
                    AnnuaireOctets(messagerie, {QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=BO\tbob\t-1\t")}));
        Copie alice, bob;
        Prepare(alice, b.racine(), QStringLiteral("alice"), messagerie);
        Prepare(bob, b.racine(), QStringLiteral("bob"), messagerie);

        // Bob wrote to Alice while his mailbox was out of reach: the message waits in his outbox.
        Session.NomUtilisateur = QStringLiteral("bob");
        Session.Initiales = QStringLiteral("BO");
        Session.DossierProgramme = bob.programme;
        Session.DossierMessagerie = b.racine() + QStringLiteral("/hors-reseau/");
        MessageEnvoie(QStringLiteral("AL"), QStringLiteral("Réunion à l'étage"), QStringLiteral("Bonjour Alice"),
                      QString(), -1);
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Locale);
        const QString attente = bob.programme + QStringLiteral("Envoyer/AL/IBO.000");
        QVERIFY(QFileInfo::exists(attente));
        BANC_BOITES_VERIFIE(b);

        Lance(alice);
        // Alice's start-up is over once her copy of the inbox is made.
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(alice.programme + QStringLiteral("AL")).isDir(), qPrintable(Texte(alice)),
                                  60000);
        QVERIFY(!QFileInfo::exists(alice.programme + QStringLiteral("AL/IBO.000")));

        Lance(bob);
        const QString livre = messagerie + QStringLiteral("AL/IBO.000");
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(livre) && !QFileInfo::exists(attente), qPrintable(Texte(bob)),
                                  60000);

        const QString recu = alice.programme + QStringLiteral("AL/IBO.000");
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(recu) && Banc::Lit(recu) == Banc::Lit(livre),
                                  qPrintable(Texte(alice)), 60000);
        QVERIFY(Banc::Lit(recu).contains("R\xe9union \xe0 l'\xe9tage"));
        QCOMPARE(alice.processus->state(), QProcess::Running);
        QCOMPARE(bob.processus->state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(tst_BoutEnBout)
#include "tst_bout_en_bout.moc"
