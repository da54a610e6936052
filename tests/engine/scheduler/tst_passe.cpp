// The engine's pass, driven by the test clock: which actions are due, run or skipped, how they move
// on, what is written and logged; and real programs, reminders and messages of the scheduler.
#include "ActionsBanc.h"
#include "Banc.h"
#include "engine/common/Dates.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/scheduler/Automatismes.h"
#include "engine/scheduler/AutomatismesFichiers.h"
#include "Fiches.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#ifdef KORVANI_ESSAIS_UNIX
#include <sys/resource.h>
#endif

using namespace Noyau;
using Noyau::Secondes;

namespace {

// A program that no machine has: each run of it leaves one line in the log, and nothing else.
const QString kAbsent = QStringLiteral("/korvani/absent/programme");

int Ajoute(const QString &programme, const QString &code, const QDateTime &echeance, const QTime &max = QTime(0, 0),
           bool actif = true, const QString &parametres = QString(), qint16 fenetre = 1)
{
    return ActionAjoute(Action(programme, code, actif, echeance, QDateTime(), max, fenetre, parametres));
}

// A real program: its first argument a file, to which it adds a line of the others, each followed by "|".
const QString kEcrit = QStringLiteral(KORVANI_ECRIT);

QStringList Lignes(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    l.removeAll(QString());
    return l;
}

struct Message
{
    QString nom, objet, texte;
};

// The messages of an inbox: the subject after the header's date, the text below.
QVector<Message> Boite(const QString &dossier)
{
    QVector<Message> r;
    for (const QString &nom : QDir(dossier).entryList(QDir::Files, QDir::Name)) {
        if (nom.startsWith(QLatin1Char('$')))
            continue;
        QStringList l;
        Plateforme::LignesLit(dossier + nom, l);
        r.append({nom, l.value(0).mid(36 + 14), l.mid(1).join(QLatin1Char('\n'))});
    }
    return r;
}
}

class TestPasse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row: one action, the moments of the passes made, whether each pass ran it, and where
    // it stands after the last.
    void passe_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDateTime>("echeance");
        QTest::addColumn<QTime>("max");
        QTest::addColumn<bool>("actif");
        QTest::addColumn<QDateTime>("demarrage");
        QTest::addColumn<QList<QDateTime>>("passes");
        QTest::addColumn<QList<bool>>("lancees");
        QTest::addColumn<QDateTime>("apres"); // invalid: the row is gone
        QTest::addColumn<QString>("codeApres");
        QTest::addColumn<QByteArray>("fuseau");
        const QTime sans(0, 0);
        const QDateTime depart = M(1998, 1, 8, 10, 0);
        // Monday 5 January 1998, 08:00; the program comes back on Thursday the 8th.
        const QDateTime lundi = M(1998, 1, 5, 8, 0);
        auto suite = [](const QDateTime &debut, int n) {
            QList<QDateTime> l;
            for (int i = 0; i < n; ++i)
                l << debut.addSecs(10 * i);
            return l;
        };
        QTest::newRow("trois jours manqués, sans délai maximum : quatre passes de suite")
            << "J" << lundi << sans << true << depart << suite(depart, 5) << QList<bool>{true, true, true, true, false}
            << M(1998, 1, 9, 8, 0) << "J" << QByteArray();
        QTest::newRow("trois jours manqués, délai maximum d'une heure, à 10 h")
            << "J" << lundi << QTime(1, 0) << true << depart << (suite(depart, 5) << M(1998, 1, 9, 8, 0))
            << QList<bool>{false, false, false, false, false, true} << M(1998, 1, 10, 8, 0) << "J" << QByteArray();
        QTest::newRow("trois jours manqués, délai maximum d'une heure, à 8 h 30")
            << "J" << lundi << QTime(1, 0) << true << M(1998, 1, 8, 8, 30) << suite(M(1998, 1, 8, 8, 30), 5)
            << QList<bool>{false, false, false, true, false} << M(1998, 1, 9, 8, 0) << "J" << QByteArray();
        QTest::newRow("jours ouvrés, dû un samedi")
            << "O" << M(1998, 1, 10, 8, 0) << sans << true << depart
            << QList<QDateTime>{M(1998, 1, 10, 9, 0), M(1998, 1, 11, 9, 0), M(1998, 1, 12, 7, 0), M(1998, 1, 12, 7, 0, 10),
                                M(1998, 1, 12, 8, 0)}
            << QList<bool>{false, false, true, false, true} << M(1998, 1, 13, 8, 0) << "O" << QByteArray();
        QTest::newRow("jours ouvrés, un vendredi passe au lundi")
            << "O" << M(1998, 1, 9, 8, 0) << sans << true << depart << QList<QDateTime>{M(1998, 1, 9, 8, 0)}
            << QList<bool>{true} << M(1998, 1, 12, 8, 0) << "O" << QByteArray();
        QTest::newRow("chaque semaine, deux semaines de retard")
            << "S" << lundi << sans << true << depart << suite(M(1998, 1, 20, 9, 0), 4)
            << QList<bool>{true, true, true, false} << M(1998, 1, 26, 8, 0) << "S" << QByteArray();
        QTest::newRow("une fois, délai maximum passé : retirée sans lancement")
            << "U" << lundi << QTime(0, 30) << true << depart << QList<QDateTime>{M(1998, 1, 5, 10, 0)}
            << QList<bool>{false} << QDateTime() << QString() << QByteArray();
        QTest::newRow("une fois, à l'heure") << "U" << lundi << QTime(0, 30) << true << depart
                                             << QList<QDateTime>{M(1998, 1, 5, 7, 59, 59), M(1998, 1, 5, 8, 0)}
                                             << QList<bool>{false, true} << QDateTime() << QString() << QByteArray();
        QTest::newRow("une fois, juste à la fin du délai maximum : manquée")
            << "U" << lundi << QTime(0, 30) << true << depart << QList<QDateTime>{M(1998, 1, 5, 8, 30)}
            << QList<bool>{false} << QDateTime() << QString() << QByteArray();
        QTest::newRow("au lancement, cinq minutes")
            << "L" << D(0, 5, 0) << sans << true << M(1998, 1, 8, 10, 0)
            << QList<QDateTime>{M(1998, 1, 8, 10, 4, 59), M(1998, 1, 8, 10, 5, 0), M(1998, 1, 8, 10, 5, 10), M(1998, 1, 8, 11, 0)}
            << QList<bool>{false, true, false, false} << D(0, 5, 0) << "l" << QByteArray();
        QTest::newRow("au lancement, sans délai : la première passe")
            << "L" << D(0, 0, 0) << sans << true << M(1998, 1, 8, 10, 0) << QList<QDateTime>{M(1998, 1, 8, 10, 0)}
            << QList<bool>{true} << D(0, 0, 0) << "l" << QByteArray();
        QTest::newRow("au lancement, le délai maximum n'y fait rien")
            << "L" << D(0, 5, 0) << QTime(0, 1) << true << M(1998, 1, 8, 10, 0) << QList<QDateTime>{M(1998, 1, 8, 12, 0)}
            << QList<bool>{true} << D(0, 5, 0) << "l" << QByteArray();
        QTest::newRow("inactif : jamais lancé, jamais avancé")
            << "J" << QDateTime() << QTime(0, 30) << false << depart << suite(depart, 3) << QList<bool>{false, false, false}
            << QDateTime() << "J" << QByteArray();
        QTest::newRow("avant arrêt : pas pour la passe") << "A" << QDateTime() << sans << true << depart << suite(depart, 2)
                                                         << QList<bool>{false, false} << QDateTime() << "A" << QByteArray();
        QTest::newRow("code inconnu : jamais") << "X" << lundi << sans << true << depart << suite(depart, 2)
                                               << QList<bool>{false, false} << lundi << "X" << QByteArray();
        // The files count on the wall clock: 02:30 stays 02:30 across the night the clocks go forward.
        QTest::newRow("chaque jour à 2 h 30, au passage à l'heure d'été")
            << "J" << M(2024, 3, 30, 2, 30) << sans << true << depart
            << QList<QDateTime>{M(2024, 3, 30, 2, 30), M(2024, 3, 31, 3, 30), M(2024, 3, 31, 3, 30, 10), M(2024, 4, 1, 2, 30)}
            << QList<bool>{true, true, false, true} << M(2024, 4, 2, 2, 30) << "J" << QByteArray("Europe/Paris");
    }
    void passe()
    {
        QFETCH(QString, code);
        QFETCH(QDateTime, echeance);
        QFETCH(QTime, max);
        QFETCH(bool, actif);
        QFETCH(QDateTime, demarrage);
        QFETCH(QList<QDateTime>, passes);
        QFETCH(QList<bool>, lancees);
        QFETCH(QDateTime, apres);
        QFETCH(QString, codeApres);
        QFETCH(QByteArray, fuseau);
        Fuseau tz(fuseau);
        Banc b;
        Session.Demarrage = demarrage;
        Ajoute(kAbsent, code, echeance, max, actif);
        QDateTime derniere;
        for (int k = 0; k < passes.size(); ++k) {
            Plateforme::MaintenantFixe(passes.at(k));
            const int avant = int(Journal().size());
            AutomatismesExecute();
            const bool lancee = Journal().size() > avant;
            QVERIFY2(lancee == lancees.at(k), qPrintable(QStringLiteral("passe %1 (%2)").arg(k).arg(passes.at(k).toString())));
            if (lancee)
                derniere = passes.at(k);
        }
        if (codeApres.isEmpty()) {
            QCOMPARE(TableAutomatismes.size(), 1);
            // Written by the pass that took it away.
            QCOMPARE(Banc::Lit(AutomatismesFichier()), QByteArray());
            QVERIFY(QFileInfo::exists(AutomatismesFichier()));
            return;
        }
        QCOMPARE(TableAutomatismes.size(), 2);
        const Automatisme &a = TableAutomatismes.at(1);
        QCOMPARE(a.Repetition, codeApres);
        QCOMPARE(Noyau::JourDe(a.Echeance), Noyau::JourDe(apres));
        QCOMPARE(Noyau::HeureDe(a.Echeance), Noyau::HeureDe(apres));
        QCOMPARE(Secondes(a.DerniereExecution), Secondes(derniere));
    }

    // The file is written after a pass that found something due, and only then.
    void fichierEcritSiDue()
    {
        Banc b;
        Plateforme::MaintenantFixe(M(1998, 1, 8, 10, 0));
        Ajoute(kAbsent, "J", M(1998, 1, 8, 11, 0));
        Ajoute(kAbsent, "A", QDateTime());
        Ajoute(kAbsent, "J", M(1998, 1, 5, 8, 0), QTime(0, 0), false);
        // A row deleted in the window since: taken away, and the file was written by the window.
        Ajoute(QString(), "J", M(1998, 1, 5, 8, 0), QTime(0, 0), false);
        AutomatismesExecute();
        QCOMPARE(TableAutomatismes.size(), 4);
        QVERIFY(!QFileInfo::exists(AutomatismesFichier()));
        QVERIFY(Journal().isEmpty());
        Plateforme::MaintenantFixe(M(1998, 1, 8, 11, 0));
        AutomatismesExecute();
        QVERIFY(QFileInfo::exists(AutomatismesFichier()));
        QCOMPARE(Banc::Lit(AutomatismesFichier()).count("\r\n"), 3);
        QVERIFY(Banc::Lit(AutomatismesFichier()).startsWith(kAbsent.toUtf8() + "\t\t1\tJ\t-1\t09.01.1998\t11:00\t08.01.1998\t11:00\t"));
    }

    // What a pass tells the windows, row by row as the table changes under it: a single action
    // done and taken out, a daily one moved on, a row deleted in the window taken out; the end of
    // a pass that found something due. A pass with nothing due tells nothing.
    void avis()
    {
        Banc b;
        Plateforme::MaintenantFixe(M(1998, 1, 8, 10, 0));
        Ajoute(kAbsent, "U", M(1998, 1, 8, 9, 0));
        Ajoute(kAbsent, "J", M(1998, 1, 8, 8, 0));
        Ajoute(QString(), "J", M(1998, 1, 5, 8, 0), QTime(0, 0), false);
        Ajoute(kAbsent, "J", M(1998, 1, 8, 11, 0));
        QStringList avis;
        const Moteur &m = moteur();
        QList<QMetaObject::Connection> liens = {
            connect(&m, &Moteur::AutomatismeChange, this, [&](int r) { avis << QStringLiteral("change %1").arg(r); }),
            connect(&m, &Moteur::AutomatismeFini, this, [&](int r) { avis << QStringLiteral("fini %1").arg(r); }),
            connect(&m, &Moteur::AutomatismeRetire, this, [&](int r) { avis << QStringLiteral("retire %1").arg(r); }),
            connect(&m, &Moteur::AutomatismesPasses, this, [&] { avis << QStringLiteral("passe"); })};
        AutomatismesExecute();
        QCOMPARE(avis, (QStringList{"fini 1", "retire 1", "change 1", "retire 2", "passe"}));
        QCOMPARE(TableAutomatismes.size(), 3);
        QCOMPARE(TableAutomatismes.at(1).Echeance, M(1998, 1, 9, 8, 0));
        QCOMPARE(TableAutomatismes.at(2).Echeance, M(1998, 1, 8, 11, 0));
        avis.clear();
        AutomatismesExecute();
        QVERIFY2(avis.isEmpty(), qPrintable(avis.join(", ")));
        for (const QMetaObject::Connection &l : std::as_const(liens))
            disconnect(l);
    }

    // An action at each start runs once per start: saved as "L", it runs again after the next one.
    void auLancementAChaqueDemarrage()
    {
        Banc b;
        Session.Demarrage = M(1998, 1, 8, 10, 0);
        Ajoute(kAbsent, "L", D(0, 5, 0));
        Plateforme::MaintenantFixe(M(1998, 1, 8, 10, 6));
        AutomatismesExecute();
        AutomatismesExecute();
        QCOMPARE(Journal().size(), 1);
        AutomatismesCharge();
        QCOMPARE(TableAutomatismes.at(1).Repetition, QStringLiteral("L"));
        Session.Demarrage = M(1998, 1, 9, 9, 0);
        Plateforme::MaintenantFixe(M(1998, 1, 9, 9, 4));
        AutomatismesExecute();
        QCOMPARE(Journal().size(), 1);
        Plateforme::MaintenantFixe(M(1998, 1, 9, 9, 5));
        AutomatismesExecute();
        QCOMPARE(Journal().size(), 2);
    }

    // A program that cannot be started: the system's words and the Shell text, and it moves on.
    void echecAuJournal()
    {
        Banc b;
        Ajoute(kAbsent, "J", M(1997, 12, 24, 14, 0), QTime(0, 0), true, "-x --y", 4);
        AutomatismesExecute();
        QCOMPARE(Journal(), QStringList{"24.12.97 14:05 " + qt_error_string(ENOENT) + " : Shell (\"" + kAbsent + "\", 4)"});
        QCOMPARE(TableAutomatismes.at(1).Echeance, M(1997, 12, 25, 14, 0));
        QCOMPARE(TableAutomatismes.at(1).DerniereExecution, M(1997, 12, 24, 14, 5));
        BANC_BOITES_VERIFIE(b);
    }

    // A real program, its parameters cut as a shell cuts them, none of them run by a shell.
    void programmeReel()
    {
        Banc b;
        const QString sortie = b.racine() + "/sortie.txt";
        Ajoute(kEcrit, "U", M(1997, 12, 24, 14, 5), QTime(0, 0), true, sortie + " \"deux mots\" 'l''été' $HOME ; touch " + b.racine() + "/pirate");
        AutomatismesExecute();
        // Cut as the system cuts a command line: Windows knows double quotes alone.
        const QString apostrophes = MotsDuSysteme(QStringLiteral("'l''été'"), QStringLiteral("lété"));
        QTRY_COMPARE_WITH_TIMEOUT(Lignes(sortie), QStringList{"deux mots|" + apostrophes + "|$HOME|;|touch|" + b.racine() + "/pirate|"},
                                  10000);
        QVERIFY(!QFileInfo::exists(b.racine() + "/pirate"));
        QCOMPARE(TableAutomatismes.size(), 1);
        QVERIFY(Journal().isEmpty());
    }

    // A daily action missed for three days: the program starts four times, once at each of four
    // passes in a row, then not before the next day.
    void troisJoursManquesReels()
    {
        Banc b;
        const QString sortie = b.racine() + "/sortie.txt";
        Ajoute(kEcrit, "J", M(1998, 1, 5, 8, 0), QTime(0, 0), true, sortie + " passe");
        QDateTime t = M(1998, 1, 8, 10, 0);
        for (int k = 1; k <= 5; ++k, t = t.addSecs(10)) {
            Plateforme::MaintenantFixe(t);
            AutomatismesExecute();
            QTRY_COMPARE_WITH_TIMEOUT(Lignes(sortie).size(), std::min(k, 4), 10000);
        }
        QCOMPARE(TableAutomatismes.at(1).Echeance, M(1998, 1, 9, 8, 0));
        QCOMPARE(TableAutomatismes.at(1).DerniereExecution, M(1998, 1, 8, 10, 0, 30));
        QVERIFY(Journal().isEmpty());
    }

    // A reminder reaches the user's own inbox as an ordinary message.
    void rappel()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        Session.Initiales = QStringLiteral("AL");
        Ajoute("\"Penser au café\"", "U", M(1997, 12, 24, 14, 0));
        AutomatismesExecute();
        const QVector<Message> recus = Boite(b.messagerie() + "AL/");
        QCOMPARE(recus.size(), 1);
        QVERIFY(recus.at(0).nom.startsWith("IAL."));
        QCOMPARE(recus.at(0).objet, QStringLiteral("Message programmé"));
        QCOMPARE(recus.at(0).texte, QStringLiteral("Penser au café\""));
        QCOMPARE(TableAutomatismes.size(), 1);
        BANC_BOITES_VERIFIE(b);
    }

    // Without a mailbox a reminder has nowhere to go: the log says so.
    void rappelSansMessagerie()
    {
        Banc b;
        Session.DossierMessagerie = QStringLiteral("-");
        Ajoute("\"Penser au café\"", "U", M(1997, 12, 24, 14, 0));
        AutomatismesExecute();
        QCOMPARE(Journal(), QStringList{"24.12.97 14:05 Aucune messagerie : le message programmé ne peut pas être remis : "
                                        "\"Penser au café\""});
    }

    // With MessageExecution each program start is announced to the user; a sound or a reminder is not.
    void annonce_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<QStringList>("objets");
        QTest::newRow("programme") << kAbsent << QStringList{"Exécution automatique"};
        QTest::newRow("son") << "/korvani/absent.wav" << QStringList();
        QTest::newRow("rappel") << "\"Rappel" << QStringList{"Message programmé"};
    }
    void annonce()
    {
        QFETCH(QString, cible);
        QFETCH(QStringList, objets);
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        Session.Initiales = QStringLiteral("AL");
        Session.MessageExecution = true;
        Ajoute(cible, "U", M(1997, 12, 24, 14, 0), QTime(0, 0), true, "--parametre");
        AutomatismesExecute();
        const QVector<Message> recus = Boite(b.messagerie() + "AL/");
        QStringList vus;
        for (const Message &m : recus)
            vus << m.objet;
        QCOMPARE(vus, objets);
        if (cible == kAbsent)
            QCOMPARE(recus.at(0).texte, kAbsent);
    }

#ifdef KORVANI_ESSAIS_UNIX
    // A file that cannot be written says so once, however many passes find something due, and the
    // table loses nothing; once a write has gone through, a new failure is said again.
    // Under a file-size limit below the actions file's size, as `ulimit -f` sets it: the pass that
    // rewrites the file goes on living (no SIGXFSZ), the file stays whole and the failure is said.
    void limiteDeTaille()
    {
        if (!EnfantGarde(60))
            return;
        Banc b;
        Plateforme::LimiteTailleSansSignal();
        for (int k = 0; k < 20; ++k)
            Ajoute(kAbsent + QString::number(k), "J", M(1998, 1, 5, 8, 0));
        Plateforme::MaintenantFixe(M(1998, 1, 6, 10, 0));
        AutomatismesExecute();
        const QByteArray ancien = Banc::Lit(AutomatismesFichier());
        QVERIFY(ancien.size() > 1024);
        rlimit limite{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limite), 0);
        limite.rlim_cur = rlim_t(ancien.size() / 2);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        b.boites.Repond(Plateforme::Reponse::Ok);
        Plateforme::MaintenantFixe(M(1998, 1, 7, 10, 0));
        AutomatismesExecute();
        limite.rlim_cur = limite.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &limite);
        BANC_ERREUR_VERIFIE(b, "Je ne peux pas enregistrer les automatismes \"" + AutomatismesFichier() + "\" !\r\n\r\n(");
        QCOMPARE(Banc::Lit(AutomatismesFichier()), ancien);
        QCOMPARE(QDir(b.programme()).entryList({QStringLiteral("$*")}, QDir::Files | QDir::Hidden), QStringList());
    }
#endif

    void ecritureEchoueeDiteUneFois_data() { DisquePleinLignes(); }
    void ecritureEchoueeDiteUneFois()
    {
        Banc b;
        DISQUE_PLEIN(plein, b.programme());
        Ajoute(kAbsent, "J", M(1998, 1, 5, 8, 0));
        Ajoute(QString(300, QLatin1Char('x')), "A", QDateTime());
        Plateforme::MaintenantFixe(M(1998, 1, 8, 10, 0));
        AutomatismesExecute();
        const QByteArray ancien = Banc::Lit(AutomatismesFichier());
        b.boites.Repond(Plateforme::Reponse::Ok);
        plein.Active();
        for (int k = 0; k < 3; ++k)
            AutomatismesExecute();
        QCOMPARE(b.boites.vues.size(), 1);
        QVERIFY(b.boites.vues.at(0).texte.startsWith("Je ne peux pas enregistrer les automatismes \"" + AutomatismesFichier()));
        QCOMPARE(TableAutomatismes.at(1).Echeance, M(1998, 1, 9, 8, 0));
        plein.Desactive();
        QCOMPARE(Banc::Lit(AutomatismesFichier()), ancien);
        TableAutomatismes[1].Echeance = M(1998, 1, 5, 8, 0);
        AutomatismesExecute();
        QVERIFY(Banc::Lit(AutomatismesFichier()).contains("\t06.01.1998\t08:00\t"));
        b.boites.Repond(Plateforme::Reponse::Ok);
        plein.Active();
        AutomatismesExecute();
        plein.Desactive();
        QCOMPARE(b.boites.vues.size(), 2);
        BANC_BOITES_VERIFIE(b);
    }
};

QTEST_GUILESS_MAIN(TestPasse)
#include "tst_passe.moc"
