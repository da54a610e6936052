// The scheduler's sounds played by Windows' own media control (winmm, in korvani_son.dll) through the
// main window's player, as the program plays them: a WAV and a MIDI file that the test writes, on the
// null sink of the sound server that scripts/wine-lance starts for it (KORVANI_SERVEUR_SON=nul);
// damaged or missing files refused with their French text; the device closed by "Close", by the tick
// and by the end of the window; with no sound server at all (KORVANI_SERVEUR_SON=aucun), the two log
// lines.
#include "ActionsBanc.h"
#include "Banc.h"
#include "engine/scheduler/Automatismes.h"
#include "Fenetres.h"
#include "Sons.h"
#include "ui/common/Multimedia.h"
#include "ui/core/F_Main.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <windows.h>
#include <mmsystem.h>

using namespace Noyau;
using namespace Fenetres;

namespace {
const QString kMoment = QStringLiteral("24.12.97 14:05 ");

ControleMultimedia *Lecteur() { return FMain()->Son(); }

QString Serveur() { return qEnvironmentVariable("KORVANI_SERVEUR_SON"); }

// The MCI devices this process holds open, as the system counts them.
int PeripheriquesOuverts()
{
    wchar_t n[16] = {};
    if (mciSendStringW(L"sysinfo all quantity open", n, DWORD(std::size(n)), nullptr) != 0)
        return -1;
    return QString::fromWCharArray(n).toInt();
}

// The two lines of a sound that could not be played or opened (`verbe`).
QStringList Refus(const QString &raison, const QString &verbe, const QString &fichier)
{
    return {kMoment + raison,
            kMoment + QStringLiteral("Le contrôle multimédia ne peut pas %1 le fichier \"%2\".").arg(verbe, fichier)};
}

// A WAV of a format no wave device plays (format tag 0x1234), its header sound otherwise.
QByteArray WaveInconnue()
{
    QByteArray o = SonWave();
    o[20] = '\x34';
    o[21] = '\x12';
    return o;
}
}

class TestSonWindows : public QObject
{
    Q_OBJECT

    // A sound file of the bench, in a folder of that name (created), written with those bytes.
    static QString Fichier(const Banc &b, const QString &nom, const QByteArray &octets)
    {
        const QString chemin = b.racine() + QLatin1Char('/') + nom;
        QDir().mkpath(QFileInfo(chemin).path());
        Banc::Ecrit(chemin, octets);
        return chemin;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (Serveur() == QLatin1String("nul"))
            QVERIFY2(waveOutGetNumDevs() > 0, "the sound server of scripts/wine-lance gives Wine no wave output");
    }
    void cleanup()
    {
        FMainDecharge();
        QCOMPARE(PeripheriquesOuverts(), 0);
    }

    // Played on the null sink: playing after the pass, stopped at its end, closed by the next tick;
    // paths with spaces and accented letters as a user names his folders. Where the system has no
    // MIDI output (Wine has none without an ALSA sequencer), a MIDI file is not played, which the
    // player says after the pass and the pass logs.
    void joue_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("wave") << "Alarme.WAV" << SonWave();
        QTest::newRow("wave, espaces et accents") << "Sons du matin/Réveil à l'été.wav" << SonWave();
        QTest::newRow("midi") << "air.mid" << SonMidi();
        QTest::newRow("midi, espaces et accents") << "Sons du matin/Air d'été.MID" << SonMidi();
    }
    void joue()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        if (Serveur() != QLatin1String("nul"))
            QSKIP("no sound server: the test is run by CTest, whose scripts/wine-lance starts one");
        Banc b;
        const QString fichier = Fichier(b, nom, octets);
        ActionDue(fichier);
        FMain();
        AutomatismesExecute();
        ControleMultimedia *son = Lecteur();
        QVERIFY(son);
        QCOMPARE(son->Erreur(), 0);
        const bool midi = nom.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive);
        if (midi && midiOutGetNumDevs() == 0) {
            QTRY_COMPARE_WITH_TIMEOUT(Journal(), Refus(QStringLiteral("La lecture du son a échoué : Aucune sortie MIDI n'est "
                                                                      "disponible sur cet ordinateur."),
                                                       QStringLiteral("jouer"), fichier),
                                      5000);
            QCOMPARE(son->Mode(), ControleMultimedia::ModeArret);
        } else {
            QCOMPARE(son->Mode(), ControleMultimedia::ModeLecture);
            QCOMPARE(PeripheriquesOuverts(), 1);
            QTRY_COMPARE_WITH_TIMEOUT(son->Mode(), ControleMultimedia::ModeArret, 20000);
            QCOMPARE(son->Erreur(), 0);
            QVERIFY2(Journal().isEmpty(), qPrintable(Journal().join('\n')));
        }
        TicSansReleve();
        QCOMPARE(son->Mode(), ControleMultimedia::ModeFerme);
        QCOMPARE(PeripheriquesOuverts(), 0);
    }

    // A file that is missing, is not a sound of its kind, or is one that Windows cannot play, is not
    // opened: the control's text and the sentence of the opening are logged, and nothing plays.
    void refuse_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("raison");
        QTest::newRow("introuvable") << "Absent.wav" << QByteArray() << "Le fichier est introuvable.";
        QTest::newRow("pas un WAV") << "Alarme.wav" << QByteArray("ID3\x03\x00 pas un son", 16)
                                    << "Ce fichier n'est pas un son au format WAV.";
        QTest::newRow("pas un MIDI") << "air.mid" << SonWave() << "Ce fichier n'est pas un son au format MIDI.";
        QTest::newRow("format inconnu") << "Sons du matin/Réveil.wav" << WaveInconnue()
                                        << "Windows ne peut pas ouvrir ce son : ";
        QTest::newRow("vide après l'en-tête") << "Alarme.wav" << SonWave().left(12)
                                              << "Windows ne peut pas ouvrir ce son : ";
    }
    void refuse()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        QFETCH(QString, raison);
        Banc b;
        const QString fichier = octets.isEmpty() ? b.racine() + QLatin1Char('/') + nom : Fichier(b, nom, octets);
        ActionDue(fichier);
        FMain();
        AutomatismesExecute();
        const QStringList journal = Journal();
        QCOMPARE(journal.size(), 2);
        // Windows' own words follow ours, in the language of the system.
        if (raison.endsWith(QLatin1String(" : "))) {
            QVERIFY2(journal.at(0).startsWith(kMoment + raison) && journal.at(0).size() > kMoment.size() + raison.size(),
                     qPrintable(journal.at(0)));
            QCOMPARE(journal.at(1), Refus(raison, QStringLiteral("ouvrir"), fichier).at(1));
        } else {
            QCOMPARE(journal, Refus(raison, QStringLiteral("ouvrir"), fichier));
        }
        QCOMPARE(Lecteur()->Mode(), ControleMultimedia::ModeFerme);
        QCOMPARE(PeripheriquesOuverts(), 0);
        QTest::qWait(200); // nothing comes after
        QCOMPARE(Journal().size(), 2);
    }

    // A sound stopped while it plays: by the "Close" of the next sound's pass, and by the end of the
    // main window, whose player goes with it and says nothing after.
    void arrete()
    {
        if (Serveur() != QLatin1String("nul"))
            QSKIP("no sound server: the test is run by CTest, whose scripts/wine-lance starts one");
        Banc b;
        const QString fichier = Fichier(b, QStringLiteral("Alarme.wav"), SonWave());
        ActionDue(fichier);
        FMain();
        AutomatismesExecute();
        ControleMultimedia *son = Lecteur();
        QCOMPARE(son->Mode(), ControleMultimedia::ModeLecture);
        son->Commande(QStringLiteral("Close"));
        QCOMPARE(son->Erreur(), 0);
        QCOMPARE(son->Mode(), ControleMultimedia::ModeFerme);
        QCOMPARE(PeripheriquesOuverts(), 0);
        // Playing again, then the window ends in the middle of the sound.
        ActionDue(fichier);
        AutomatismesExecute();
        QCOMPARE(son->Mode(), ControleMultimedia::ModeLecture);
        FMainDecharge();
        QCOMPARE(PeripheriquesOuverts(), 0);
        // A failure the player had still to tell when the window ended (a MIDI file where there is
        // no MIDI output) reaches no one.
        ActionDue(Fichier(b, QStringLiteral("air.mid"), SonMidi()));
        FMain();
        AutomatismesExecute();
        FMainDecharge();
        QTest::qWait(200);
        QVERIFY2(Journal().isEmpty(), qPrintable(Journal().join('\n')));
    }

    // No audio output at all (no sound server): the sound cannot be played, which is logged.
    void sansSortie()
    {
        if (Serveur() != QLatin1String("aucun"))
            QSKIP("run by CTest with no sound server (tst_son_windows_sans_sortie)");
        QCOMPARE(waveOutGetNumDevs(), 0u);
        Banc b;
        const QString fichier = Fichier(b, QStringLiteral("Alarme.wav"), SonWave());
        ActionDue(fichier);
        FMain();
        AutomatismesExecute();
        QCOMPARE(Journal(), Refus(QStringLiteral("Aucune sortie audio n'est disponible sur cet ordinateur."),
                                  QStringLiteral("jouer"), fichier));
        QCOMPARE(Lecteur()->Mode(), ControleMultimedia::ModeFerme);
    }
};

QTEST_MAIN(TestSonWindows)
#include "tst_son_windows.moc"
