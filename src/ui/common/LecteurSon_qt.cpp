// The sound module on Linux: Qt Multimedia's player (GStreamer) on the system's default audio output.
#include "LecteurSon.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {
QMediaPlayer *Joueur(QObject *o) { return static_cast<QMediaPlayer *>(o); }
const QMediaPlayer *Joueur(const QObject *o) { return static_cast<const QMediaPlayer *>(o); }

QObject *Cree(QObject *parent, std::function<void(const QString &)> echec)
{
    auto *p = new QMediaPlayer(parent);
    p->setAudioOutput(new QAudioOutput(p));
    QObject::connect(p, &QMediaPlayer::errorOccurred, p, [echec = std::move(echec)](QMediaPlayer::Error e, const QString &texte) {
        if (e != QMediaPlayer::NoError && echec)
            echec(texte);
    });
    return p;
}

// The player reads the file later: what it cannot play comes through errorOccurred.
QString Charge(QObject *lecteur, const QString &chemin)
{
    QMediaPlayer *p = Joueur(lecteur);
    if (chemin.isEmpty()) {
        p->stop();
        p->setSource(QUrl());
    } else {
        p->setSource(QUrl::fromLocalFile(chemin));
    }
    return QString();
}

bool Chargee(const QObject *lecteur) { return !Joueur(lecteur)->source().isEmpty(); }

Fenetres::EtatLecteur Etat(const QObject *lecteur)
{
    switch (Joueur(lecteur)->playbackState()) {
    case QMediaPlayer::PlayingState: return Fenetres::EtatLecteur::Lecture;
    case QMediaPlayer::PausedState: return Fenetres::EtatLecteur::Pause;
    default: return Fenetres::EtatLecteur::Arret;
    }
}

bool Joue(QObject *lecteur)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return false;
    QMediaPlayer *p = Joueur(lecteur);
    // The device of the moment: one may have come or gone since the player was made.
    p->audioOutput()->setDevice(QMediaDevices::defaultAudioOutput());
    p->play();
    return true;
}

const Fenetres::LecteurSon kLecteur = {Cree, Charge, Chargee, Etat, Joue};
}

const Fenetres::LecteurSon *korvani_lecteur_son() { return &kLecteur; }
