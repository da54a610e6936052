// The scheduler's sounds as the engine plays them, with a player that only records what it is
// asked: which files reach it, and the two log lines of every sound that cannot be opened or played.
#include "ActionsBanc.h"
#include "Banc.h"
#include "engine/scheduler/Automatismes.h"
#include "engine/scheduler/Son.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "platform/Texte.h"

#include <QDir>
#include <QFile>
#include <QTest>


using namespace Noyau;

namespace {
// 12 bytes of the header a WAV or a MIDI file begins with, and a little after.
QByteArray Wave() { return QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + QByteArray(32, '\0'); }
QByteArray Midi() { return QByteArray("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk"; }

// What the windows' player would be asked to do, recorded.
class LecteurEssai final : public ControleSon
{
public:
    QString charge;        // the file loaded, empty when none
    QStringList chargees;  // every file loaded, in turn
    QStringList lancees;   // every file played, in turn
    bool joue = false;
    int Mode() const override { return charge.isEmpty() ? ModeFerme : joue ? ModeLecture : ModeArret; }
    // The sound being played fails, as a device that goes away.
    void Echoue(const QString &raison)
    {
        joue = false;
        LectureEchoue(raison);
    }

protected:
    void Decharge() override
    {
        charge.clear();
        joue = false;
    }
    void Charge(const QString &chemin) override
    {
        charge = chemin;
        chargees << chemin;
    }
    bool Chargee() const override { return !charge.isEmpty(); }
    void Lance() override
    {
        joue = true;
        lancees << charge;
    }
};

// The player while it lives.
class Fourni
{
public:
    explicit Fourni(ControleSon *son) { SonFournisseur([son] { return son; }); }
    ~Fourni() { SonFournisseur(nullptr); }
    Fourni(const Fourni &) = delete;
    Fourni &operator=(const Fourni &) = delete;
};

const QString kMoment = QStringLiteral("24.12.97 14:05 ");
}

class TestSon : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A sound due: its file is loaded and played, on the device its extension names; nothing is logged.
    void joue_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("type");
        QTest::newRow("wave") << "Alarme.WAV" << Wave() << "WaveAudio";
        QTest::newRow("midi") << "air.mid" << Midi() << "Sequencer";
        QTest::newRow("midi dans RIFF") << "air.mid" << (QByteArray("RIFF\x10\x00\x00\x00RMID", 12) + "data") << "Sequencer";
    }
    void joue()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        QFETCH(QString, type);
        Banc b;
        LecteurEssai son;
        const Fourni fourni(&son);
        const QString fichier = b.racine() + QLatin1Char('/') + nom;
        Banc::Ecrit(fichier, octets);
        ActionDue(fichier);
        AutomatismesExecute();
        QCOMPARE(son.TypePeripherique(), type);
        QCOMPARE(son.lancees, QStringList{fichier});
        QCOMPARE(son.Mode(), ControleSon::ModeLecture);
        QCOMPARE(son.Erreur(), 0);
        QVERIFY2(Journal().isEmpty(), qPrintable(Journal().join('\n')));
        BANC_BOITES_VERIFIE(b);
    }

    // A file that cannot be opened: the control's own text, then the sentence, and nothing plays.
    void fichierFautif_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("texte");
        QTest::newRow("wave absent") << "absent.wav" << "absent" << "Le fichier est introuvable.";
        QTest::newRow("midi absent") << "absent.MID" << "absent" << "Le fichier est introuvable.";
        QTest::newRow("wave corrompu") << "bruit.wav" << "bruit" << "Ce fichier n'est pas un son au format WAV.";
        QTest::newRow("midi corrompu") << "bruit.mid" << "bruit" << "Ce fichier n'est pas un son au format MIDI.";
        QTest::newRow("wave nommé .mid") << "onde.mid" << "wave" << "Ce fichier n'est pas un son au format MIDI.";
        QTest::newRow("vide") << "vide.wav" << "vide" << "Ce fichier n'est pas un son au format WAV.";
        QTest::newRow("dossier") << "dossier.wav" << "dossier" << "Ce nom ne désigne pas un fichier.";
        QTest::newRow("tube") << "tube.wav" << "tube" << "Ce nom ne désigne pas un fichier.";
    }
    void fichierFautif()
    {
        QFETCH(QString, nom);
        QFETCH(QString, genre);
        QFETCH(QString, texte);
        // A pipe opened for reading would wait for a writer: a regression must fail, not hang.
        if (!EnfantGarde(60))
            return;
        Banc b;
        LecteurEssai son;
        const Fourni fourni(&son);
        const QString fichier = b.racine() + QLatin1Char('/') + nom;
        if (genre == "bruit")
            Banc::Ecrit(fichier, QByteArray("\x13\x57\x9b\xdf RIFF? MThd? pas un son", 24));
        else if (genre == "wave")
            Banc::Ecrit(fichier, Wave());
        else if (genre == "vide")
            Banc::Ecrit(fichier, QByteArray());
        else if (genre == "dossier")
            QVERIFY(QDir().mkpath(fichier));
        else if (genre == "tube")
            TUBE_CREE(fichier);
        ActionDue(fichier);
        AutomatismesExecute();
        QCOMPARE(Journal(), (QStringList{kMoment + texte,
                                         kMoment + "Le contrôle multimédia ne peut pas ouvrir le fichier \"" + fichier + "\"."}));
        QVERIFY(son.chargees.isEmpty());
        QVERIFY(son.lancees.isEmpty());
        QCOMPARE(son.Mode(), ControleSon::ModeFerme);
        QCOMPARE(TableAutomatismes.size(), 1);
        BANC_BOITES_VERIFIE(b);
    }

    // A sound that fails while it plays: the reason, then the sentence; a sound that ends well
    // afterwards logs nothing more.
    void echecEnLecture()
    {
        Banc b;
        LecteurEssai son;
        const Fourni fourni(&son);
        const QString fichier = b.racine() + QStringLiteral("/Alarme.wav");
        Banc::Ecrit(fichier, Wave());
        ActionDue(fichier);
        AutomatismesExecute();
        QCOMPARE(son.Mode(), ControleSon::ModeLecture);
        QVERIFY(Journal().isEmpty());
        son.Echoue(QStringLiteral("le périphérique a disparu"));
        QCOMPARE(son.Erreur(), int(ControleSon::LectureImpossible));
        QCOMPARE(Journal(), (QStringList{kMoment + "La lecture du son a échoué : le périphérique a disparu",
                                         kMoment + "Le contrôle multimédia ne peut pas jouer le fichier \"" + fichier + "\"."}));
        ActionDue(fichier);
        AutomatismesExecute();
        QCOMPARE(son.lancees.size(), 2);
        QCOMPARE(Journal().size(), 2);
    }

    // No window gives a player (a program without its main window): said in the log, nothing else.
    void sansControle()
    {
        Banc b;
        const QString fichier = b.racine() + QStringLiteral("/Alarme.wav");
        Banc::Ecrit(fichier, Wave());
        ActionDue(fichier);
        AutomatismesExecute();
        QCOMPARE(Journal(), (QStringList{kMoment + "Aucun contrôle multimédia n'est disponible.",
                                         kMoment + "Le contrôle multimédia ne peut pas ouvrir le fichier \"" + fichier + "\"."}));
        QCOMPARE(TableAutomatismes.size(), 1);
        BANC_BOITES_VERIFIE(b);
    }

    // The control's own commands: an unknown one says so; "Play" with nothing open does nothing;
    // "Close" unloads what was open.
    void commandes()
    {
        Banc b;
        LecteurEssai son;
        son.Commande(QStringLiteral("Pause"));
        QCOMPARE(son.Erreur(), int(ControleSon::CommandeInconnue));
        QCOMPARE(son.TexteErreur(), QStringLiteral("La commande « Pause » est inconnue du contrôle multimédia."));
        son.Commande(QStringLiteral("Play"));
        QCOMPARE(son.Erreur(), 0);
        QVERIFY(son.lancees.isEmpty());
        son.setTypePeripherique(QStringLiteral("CDAudio"));
        son.setNomFichier(b.racine());
        son.Commande(QStringLiteral("open"));
        QCOMPARE(son.Erreur(), int(ControleSon::PeripheriqueInconnu));
        QCOMPARE(son.TexteErreur(), QStringLiteral("Le type de périphérique « CDAudio » est inconnu."));
        const QString fichier = b.racine() + QStringLiteral("/air.mid");
        Banc::Ecrit(fichier, Midi());
        son.setTypePeripherique(QStringLiteral("sequencer"));
        son.setNomFichier(fichier);
        son.Commande(QStringLiteral("Open"));
        QCOMPARE(son.Erreur(), 0);
        QCOMPARE(son.Mode(), ControleSon::ModeArret);
        son.Commande(QStringLiteral("CLOSE"));
        QCOMPARE(son.Mode(), ControleSon::ModeFerme);
        son.Commande(QStringLiteral("Play"));
        QVERIFY(son.lancees.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSon)
#include "tst_son.moc"
