// The scheduler's sounds played by Qt Multimedia on the system's default audio output of the moment.
#include "Multimedia.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QUrl>

ControleMultimedia::ControleMultimedia(QObject *parent) : QMediaPlayer(parent)
{
    setAudioOutput(new QAudioOutput(this));
    connect(this, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e, const QString &texte) {
        if (e == QMediaPlayer::NoError || !m_joue)
            return;
        m_joue = false;
        LectureEchoue(texte);
    });
}

int ControleMultimedia::Mode() const
{
    if (source().isEmpty())
        return ModeFerme;
    switch (playbackState()) {
    case QMediaPlayer::PlayingState: return ModeLecture;
    case QMediaPlayer::PausedState: return ModePause;
    default: return ModeArret;
    }
}

void ControleMultimedia::Decharge()
{
    m_joue = false;
    stop();
    setSource(QUrl());
}

void ControleMultimedia::Charge(const QString &chemin) { setSource(QUrl::fromLocalFile(chemin)); }

bool ControleMultimedia::Chargee() const { return !source().isEmpty(); }

void ControleMultimedia::Lance()
{
    if (QMediaDevices::audioOutputs().isEmpty()) {
        Echec(SortieAbsente, QStringLiteral("Aucune sortie audio n'est disponible sur cet ordinateur."));
        setSource(QUrl());
        return;
    }
    // The device of the moment: one may have come or gone since the control was made.
    audioOutput()->setDevice(QMediaDevices::defaultAudioOutput());
    m_joue = true;
    play();
}
