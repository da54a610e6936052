// Sounds of the scheduler played for real by the main window's player: a WAV and a MIDI file that
// the test writes, to the null sink of a sound server of the test's own; the control goes from
// playing to stopped and the tick closes it; without any audio output, or without the sound module,
// its two log lines.
#include "ActionsBanc.h"
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/scheduler/Automatismes.h"
#include "Fenetres.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "platform/Modules.h"
#include "platform/Texte.h"
#include "Sons.h"
#include "ui/common/Multimedia.h"
#include "ui/core/F_Main.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace Noyau;
using namespace Fenetres;

namespace {
const char *const kSansServeur = "KORVANI_ESSAI_SANS_SERVEUR_SON";
// The server a test started, for the child processes of its guarded cases.
const char *const kServeur = "KORVANI_ESSAI_SERVEUR_SON";
const QString kPuits = QStringLiteral("korvani_essai");

ControleMultimedia *Lecteur() { return FMain()->Son(); }
}

class TestSon : public QObject
{
    Q_OBJECT

    QTemporaryDir m_serveur;
    QProcess m_pulse;
    QString m_pourquoi; // why nothing can be played here, when that is so

    QString Socket() const { return m_serveur.path() + QStringLiteral("/native"); }

private Q_SLOTS:
    // A sound server of the test's own, with a null sink: a real audio path on a machine without a
    // sound card, and no sound in the room on one that has it.
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(kSansServeur) || qEnvironmentVariableIsSet(kServeur))
            return;
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (pulseaudio.isEmpty()) {
            m_pourquoi = QStringLiteral("no pulseaudio to give a null sink");
            return;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_serveur.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_serveur.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_serveur.path());
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_pulse.setProcessEnvironment(env);
        m_pulse.setProcessChannelMode(QProcess::MergedChannels);
        m_pulse.start(pulseaudio, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                   QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
                                   QStringLiteral("-L"),
                                   QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + Socket(),
                                   QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=") + kPuits});
        if (!m_pulse.waitForStarted(10000)) {
            m_pourquoi = QStringLiteral("pulseaudio does not start: ") + m_pulse.errorString();
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(Socket()) || m_pulse.state() != QProcess::Running, 15000);
        if (!QFileInfo::exists(Socket())) {
            m_pourquoi = QStringLiteral("pulseaudio ended: ") + QString::fromLocal8Bit(m_pulse.readAll());
            return;
        }
        // Before anything of the program asks for a sound device.
        qputenv("PULSE_SERVER", ("unix:" + Socket()).toLocal8Bit());
        qputenv(kServeur, Socket().toLocal8Bit());
    }
    void cleanupTestCase()
    {
        FMainDecharge();
        if (m_pulse.state() != QProcess::NotRunning) {
            m_pulse.terminate();
            if (!m_pulse.waitForFinished(5000)) {
                m_pulse.kill();
                m_pulse.waitForFinished();
            }
        }
    }
    void cleanup() { FMainDecharge(); }

    // Played to the null sink: playing after the pass, stopped at its end, closed by the next tick.
    void joue_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("wave") << "Alarme.WAV" << SonWave();
        QTest::newRow("midi") << "air.mid" << SonMidi();
    }
    void joue()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        if (!m_pourquoi.isEmpty() && QMediaDevices::audioOutputs().isEmpty())
            QSKIP(qPrintable(m_pourquoi));
        Banc b;
        const QString fichier = b.racine() + QLatin1Char('/') + nom;
        Banc::Ecrit(fichier, octets);
        ActionDue(fichier);
        FMain();
        if (m_pourquoi.isEmpty())
            QCOMPARE(QMediaDevices::defaultAudioOutput().id(), kPuits.toUtf8());
        AutomatismesExecute();
        ControleMultimedia *son = Lecteur();
        QVERIFY(son);
        QCOMPARE(son->Mode(), ControleMultimedia::ModeLecture);
        QCOMPARE(son->Erreur(), 0);
        // The sound reaches the server while it plays.
        const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
        if (m_pourquoi.isEmpty() && !pactl.isEmpty()) {
            auto flux = [&pactl] {
                QProcess p;
                p.start(pactl, {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
                p.waitForFinished(5000);
                return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
            };
            // Once seen it stays seen: the retry macro evaluates its condition again after the wait,
            // and the short tone may have ended in between.
            bool vu = false;
            QTRY_VERIFY_WITH_TIMEOUT(vu = vu || !flux().isEmpty(), 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(son->Mode(), ControleMultimedia::ModeArret, 20000);
        QCOMPARE(son->Erreur(), 0);
        QVERIFY2(Journal().isEmpty(), qPrintable(Journal().join('\n')));
        TicSansReleve();
        QCOMPARE(son->Mode(), ControleMultimedia::ModeFerme);
    }

    // The synthesizer finds its General MIDI soundfont: the MIDI file decodes to a sound, not silence.
    void midiSynthetise()
    {
        QTemporaryDir d;
        const QString fichier = d.path() + "/air.mid";
        Banc::Ecrit(fichier, SonMidi());
        QAudioDecoder decodeur;
        QAudioFormat format;
        format.setSampleFormat(QAudioFormat::Int16);
        format.setChannelCount(1);
        format.setSampleRate(22050);
        decodeur.setAudioFormat(format);
        decodeur.setSource(QUrl::fromLocalFile(fichier));
        int crete = 0;
        qint64 echantillons = 0;
        bool fini = false;
        QString erreur;
        connect(&decodeur, &QAudioDecoder::bufferReady, this, [&] {
            const QAudioBuffer tampon = decodeur.read();
            const qint16 *e = tampon.constData<qint16>();
            for (int i = 0; i < tampon.sampleCount(); ++i)
                crete = std::max(crete, std::abs(int(e[i])));
            echantillons += tampon.sampleCount();
        });
        connect(&decodeur, &QAudioDecoder::finished, this, [&] { fini = true; });
        connect(&decodeur, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [&](QAudioDecoder::Error) {
            erreur = decodeur.errorString();
            fini = true;
        });
        decodeur.start();
        QTRY_VERIFY_WITH_TIMEOUT(fini, 30000);
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        QVERIFY(echantillons >= 22050 / 2); // at least the note's half second
        QVERIFY2(crete > 200, qPrintable(QStringLiteral("crête %1 : aucune police de sons General MIDI").arg(crete)));
    }

    // No audio output at all: the sound cannot be played, which is logged; nothing else happens.
    void sansModule();
    void sansSortie()
    {
        if (!qEnvironmentVariableIsSet(kSansServeur)) {
            Variable sans(kSansServeur, QStringLiteral("1"));
            Variable serveur("PULSE_SERVER", QStringLiteral("unix:/korvani/aucun/serveur"));
            EnfantGarde(60);
            return;
        }
        if (!QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has a sound card of its own");
        Banc b;
        const QString fichier = b.racine() + "/Alarme.wav";
        Banc::Ecrit(fichier, SonWave());
        ActionDue(fichier);
        FMain();
        AutomatismesExecute();
        const QString moment = QStringLiteral("24.12.97 14:05 ");
        QCOMPARE(Journal(), (QStringList{moment + "Aucune sortie audio n'est disponible sur cet ordinateur.",
                                         moment + "Le contrôle multimédia ne peut pas jouer le fichier \"" + fichier + "\"."}));
        QCOMPARE(Lecteur()->Mode(), ControleMultimedia::ModeFerme);
    }
};

void TestSon::sansModule()
{
    // The player is the sound module's, loaded with the first control: missing, the sound is not
    // played, which is logged with the reason.
    Banc b;
    Plateforme::ModulesDossierFixe(b.racine());
    const QString fichier = b.racine() + "/Alarme.wav";
    Banc::Ecrit(fichier, SonWave());
    ActionDue(fichier);
    FMain();
    AutomatismesExecute();
    Plateforme::ModulesDossierFixe(QString());
    const QStringList journal = Journal();
    QCOMPARE(journal.size(), 2);
    QVERIFY2(journal.at(0).startsWith(QStringLiteral("24.12.97 14:05 Le module qui joue les sons ne peut pas être chargé (")),
             qPrintable(journal.at(0)));
    QCOMPARE(journal.at(1), "24.12.97 14:05 Le contrôle multimédia ne peut pas ouvrir le fichier \"" + fichier + "\".");
    QCOMPARE(Lecteur()->Mode(), ControleMultimedia::ModeFerme);
    QVERIFY(Lecteur()->children().isEmpty());
}

QTEST_MAIN(TestSon)
#include "tst_multimedia.moc"
