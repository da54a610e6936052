// Two real copies of the program, alice's and bob's, sharing one mailbox folder.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Envoi.h"
#include "Fiches.h"
#include "Outils.h"
#include "platform/Registre.h"
#include "platform/Systeme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace Noyau;

namespace {
// Runs one exchange end to end: Bob's message, left in his outbox, must reach the shared inbox and
// then Alice's local copy, carried by two separate processes. Prepare gives a Copie its folders
// and settings, Lance starts the binary in an environment that points to them, and the test
// follows the message by the files that appear on disk. Prepare has to come before Lance, which
// uses the paths it filled in. When a wait runs out, Texte reports the process state and the tail
// of its output.
struct Copie
{
    QString utilisateur;
    QString programme; // ends with '/'
    QString config;
    QString racine;
    QString registre; // the copy's own settings on Windows, under the bench's key
    std::unique_ptr<QProcess> processus;

    // Gives the last 4000 bytes of what the process printed, read from the file Lance redirects
    // its output to; empty if that file cannot be opened.
    QString Journal() const
    {
        QFile f(racine + QStringLiteral("/sortie.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(4000)) : QString();
    }
    // A failed check leaves the test function early, so the process is ended here and not at the
    // end of the test.
    ~Copie()
    {
        if (processus && processus->state() != QProcess::NotRunning) {
            processus->kill();
            processus->waitForFinished(10000);
        }
    }
};

// Without a process yet, the state line is left out. The state is QProcess's own number: a copy
// still at work gives "alice: state 2, exit 0".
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
        for (const QString &d : {c.programme, c.racine + QStringLiteral("/donnees"), c.racine + QStringLiteral("/tmp")})
            QVERIFY(QDir().mkpath(d));
        // On Windows each copy's own key below the bench's.
        const QString banc = qEnvironmentVariable("KORVANI_REGISTRE");
        // Empty when the bench has no key of its own; Lance then sets no key for the process
        // either.
        c.registre = banc.isEmpty() ? QString() : banc + QLatin1Char('\\') + utilisateur;
        // Written as the copy's program writes them, in its own store.
        const QString dossierBanc = Plateforme::DossierProgrammeSysteme();
        // The settings are written from the bench's own process, so its program folder is switched
        // to the copy's for the time of the writes and put back afterwards.
        Plateforme::DossierProgrammeFixe(c.programme);
        {
            const Variable config("XDG_CONFIG_HOME", c.config);
            const Variable registre("KORVANI_REGISTRE", c.registre.isEmpty() ? std::nullopt : std::optional(c.registre));
            QVERIFY(ParametreEcrit(QStringLiteral("RépertoireMessagerie"), messagerie, QStringLiteral("TAV Soft"), true));
            QVERIFY(ParametreEcrit(QStringLiteral("RépertoireMiseAJour"), QStringLiteral("-"), QStringLiteral("TAV Soft"), true));
            // The countdown restarts at a tenth of the poll delay: 10 gives 1, so the next tick
            // already polls.
            QVERIFY(ParametreEcrit(QStringLiteral("Délai de veille"), QStringLiteral("10")));
            QVERIFY(Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"),
                                              QStringLiteral(KORVANI_BINAIRE)));
        }
        Plateforme::DossierProgrammeFixe(dossierBanc);
    }

    static void Lance(Copie &c)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Unix systems use the first two names, Windows the third. The logon name is what ties a
        // copy to its line in Utilisateurs.dat, "alice" to AL.
        env.insert(QStringLiteral("USER"), c.utilisateur);
        env.insert(QStringLiteral("LOGNAME"), c.utilisateur);
        env.insert(QStringLiteral("USERNAME"), c.utilisateur);
        if (!c.registre.isEmpty())
            env.insert(QStringLiteral("KORVANI_REGISTRE"), c.registre);
        env.insert(QStringLiteral("KORVANI_DOSSIER_PROGRAMME"), c.programme);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), c.config);
        env.insert(QStringLiteral("XDG_DATA_HOME"), c.racine + QStringLiteral("/donnees"));
        env.insert(QStringLiteral("TMPDIR"), c.racine + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        c.processus = std::make_unique<QProcess>();
        c.processus->setProcessEnvironment(env);
        // Errors go into the same file as ordinary output, so Journal shows both in one place.
        // Like the environment, this has to be set before start.
        c.processus->setProcessChannelMode(QProcess::MergedChannels);
        c.processus->setStandardOutputFile(c.racine + QStringLiteral("/sortie.txt"));
        c.processus->setWorkingDirectory(c.racine);
        c.processus->start(QStringLiteral(KORVANI_BINAIRE), {});
        // Started means that the process exists, not that the program is ready; the test waits for
        // its files to know that.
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
        // Declared after the bench, so destroyed before it: both processes are stopped while the
        // bench still exists.
        Copie alice, bob;
        Prepare(alice, b.racine(), QStringLiteral("alice"), messagerie);
        Prepare(bob, b.racine(), QStringLiteral("bob"), messagerie);

        // Bob wrote to Alice while his mailbox was out of reach: the message waits in his outbox.
        Session.NomUtilisateur = QStringLiteral("bob");
        // The bench plays Bob through the global Session. The program folder is the one his
        // process will be given, so that it finds this outbox.
        Session.Initiales = QStringLiteral("BO");
        Session.DossierProgramme = bob.programme;
        Session.DossierMessagerie = b.racine() + QStringLiteral("/hors-reseau/");
        MessageEnvoie(QStringLiteral("AL"), QStringLiteral("Réunion à l'étage"), QStringLiteral("Bonjour Alice"),
                      QString(), -1);
        QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Locale);
        // The folder is the recipient, the name the sender: AL/IBO.000 is Bob's first message to
        // Alice.
        const QString attente = bob.programme + QStringLiteral("Envoyer/AL/IBO.000");
        QVERIFY(QFileInfo::exists(attente));
        BANC_BOITES_VERIFIE(b);

        Lance(alice);
        // Alice's start-up is over once her copy of the inbox is made.
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(alice.programme + QStringLiteral("AL")).isDir(), qPrintable(Texte(alice)),
                                  60000);
        // Not there before Bob starts, so its later arrival has to come from his delivery, to an
        // Alice already running.
        QVERIFY(!QFileInfo::exists(alice.programme + QStringLiteral("AL/IBO.000")));

        Lance(bob);
        const QString livre = messagerie + QStringLiteral("AL/IBO.000");
        // Delivery is finished when both hold: the message is in the inbox and has left the
        // outbox.
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(livre) && !QFileInfo::exists(attente), qPrintable(Texte(bob)),
                                  60000);

        const QString recu = alice.programme + QStringLiteral("AL/IBO.000");
        // Comparing the bytes as well keeps a copy still being written from passing.
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(recu) && Banc::Lit(recu) == Banc::Lit(livre),
                                  qPrintable(Texte(alice)), 60000);
        // One byte for each accented letter, é as E9 and à as E0; UTF-8 would take two and fail
        // here.
        QVERIFY(Banc::Lit(recu).contains("R\xe9union \xe0 l'\xe9tage"));
        // A copy that delivered or received and then stopped would satisfy the waits above.
        QCOMPARE(alice.processus->state(), QProcess::Running);
        QCOMPARE(bob.processus->state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(tst_BoutEnBout)
#include "tst_bout_en_bout.moc"
