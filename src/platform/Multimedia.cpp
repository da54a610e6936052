/*
 * Checks and plays one sound at a time through QMediaPlayer, driven by text commands. Commande
 * clears the last error, then closes, opens or plays; Ouvre loads the source only once type, file
 * and header have passed, and Joue does nothing without a source. Failures end up in m_erreur and
 * m_texte through Echec, while m_joue decides whether a player error, which arrives by signal, is
 * reported. The type and file name must be set before "Open".
 */
#include "Multimedia.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QUrl>

namespace Plateforme {
namespace {
std::function<ControleMultimedia *()> g_fournisseur;

const QString kWave = QStringLiteral("WaveAudio");
const QString kSequenceur = QStringLiteral("Sequencer");

// The first bytes tell the format: a RIFF file of type WAVE; a standard MIDI file, or one wrapped
// in RIFF (RMID).
bool EnTeteReconnu(const QByteArray &debut, bool midi)
{
    // The form type sits at bytes 8 to 11, after "RIFF" and a four-byte size, hence the minimum of
    // 12.
    const bool riff = debut.startsWith("RIFF") && debut.size() >= 12;
    if (!midi)
        return riff && debut.mid(8, 4) == "WAVE";
    return debut.startsWith("MThd") || (riff && debut.mid(8, 4) == "RMID");
}
}

ControleMultimedia::ControleMultimedia(QObject *parent) : QMediaPlayer(parent)
{
    // Owned by the control through its parent; Joue uses audioOutput() without a null test, so it
    // must exist from the start.
    setAudioOutput(new QAudioOutput(this));
    connect(this, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e, const QString &texte) {
        if (e == QMediaPlayer::NoError || !m_joue)
            return;
        // Cleared before the signal goes out, so further errors from the same Play are not
        // reported again.
        m_joue = false;
        Echec(LectureImpossible, QStringLiteral("La lecture du son a échoué : %1").arg(texte));
        Q_EMIT LectureEchouee(m_texte, m_fichier);
    });
}

void ControleMultimedia::Echec(int code, const QString &texte)
{
    m_erreur = code;
    m_texte = texte;
}

void ControleMultimedia::ErreurEfface()
{
    m_erreur = Aucune;
    m_texte.clear();
}

int ControleMultimedia::Mode() const
{
    // A loaded sound that is not playing reports ModeArret; only an empty source means closed.
    if (source().isEmpty())
        return ModeFerme;
    switch (playbackState()) {
    case QMediaPlayer::PlayingState: return ModeLecture;
    case QMediaPlayer::PausedState: return ModePause;
    default: return ModeArret;
    }
}

void ControleMultimedia::Commande(const QString &commande)
{
    ErreurEfface();
    if (commande.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0) {
        // Lowered before stop() and the unloading, so that an error raised by them is not
        // announced as a failed sound.
        m_joue = false;
        stop();
        setSource(QUrl());
    } else if (commande.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0) {
        Ouvre();
    } else if (commande.compare(QLatin1String("Play"), Qt::CaseInsensitive) == 0) {
        Joue();
    } else {
        Echec(CommandeInconnue, QStringLiteral("La commande « %1 » est inconnue du contrôle multimédia.").arg(commande));
    }
}

void ControleMultimedia::Ouvre()
{
    m_joue = false;
    stop();
    // The old sound is unloaded before any check, so a failed "Open" leaves the control closed
    // rather than holding the previous file.
    setSource(QUrl());
    const bool midi = m_type.compare(kSequenceur, Qt::CaseInsensitive) == 0;
    if (!midi && m_type.compare(kWave, Qt::CaseInsensitive) != 0) {
        Echec(PeripheriqueInconnu, QStringLiteral("Le type de périphérique « %1 » est inconnu.").arg(m_type));
        return;
    }
    const QFileInfo info(m_fichier);
    if (m_fichier.isEmpty() || !info.exists()) {
        Echec(FichierIntrouvable, QStringLiteral("Le fichier est introuvable."));
        return;
    }
    // Only a regular file: opening a pipe or a device would wait or read without end.
    if (!info.isFile()) {
        Echec(FichierIllisible, QStringLiteral("Ce nom ne désigne pas un fichier."));
        return;
    }
    QFile f(m_fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        Echec(FichierIllisible, QStringLiteral("Le fichier ne peut pas être lu (%1).").arg(f.errorString()));
        return;
    }
    if (!EnTeteReconnu(f.read(12), midi)) {
        Echec(FormatInconnu, midi ? QStringLiteral("Ce fichier n'est pas un son au format MIDI.")
                                  : QStringLiteral("Ce fichier n'est pas un son au format WAV."));
        return;
    }
    setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void ControleMultimedia::Joue()
{
    if (source().isEmpty())
        return; // the failed opening has said why
    if (QMediaDevices::audioOutputs().isEmpty()) {
        Echec(SortieAbsente, QStringLiteral("Aucune sortie audio n'est disponible sur cet ordinateur."));
        // Unloading puts the mode back to ModeFerme: another "Play" does nothing until a new
        // "Open".
        setSource(QUrl());
        return;
    }
    // The device of the moment: one may have come or gone since the control was made.
    audioOutput()->setDevice(QMediaDevices::defaultAudioOutput());
    // Set before play(), because an error may be signalled while play() is still running and would
    // otherwise be ignored.
    m_joue = true;
    play();
}

void SonFournisseur(std::function<ControleMultimedia *()> fournisseur) { g_fournisseur = std::move(fournisseur); }

ControleMultimedia *Son() { return g_fournisseur ? g_fournisseur() : nullptr; }
}
