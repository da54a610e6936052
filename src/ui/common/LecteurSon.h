// The player side of the scheduler's sounds, in a module of its own (korvani_son): Qt Multimedia and
// the sound server's libraries (Windows' media control on Windows) are loaded at the first sound,
// never at the start.
#pragma once
#include <QString>
#include <QtGlobal>

#include <functional>

class QObject;

namespace Fenetres {
enum class EtatLecteur { Arret, Lecture, Pause };

struct LecteurSon
{
    // A player (and its audio output) owned by `parent`; `echec` hears why a sound stopped or could not start.
    QObject *(*Cree)(QObject *parent, std::function<void(const QString &raison)> echec);
    // Loads the file (an absolute path); an empty path stops and unloads. Returns why the file cannot
    // be loaded (nothing is then), empty when it is or when the player only finds out later (`echec`).
    QString (*Charge)(QObject *lecteur, const QString &chemin);
    bool (*Chargee)(const QObject *lecteur);
    EtatLecteur (*Etat)(const QObject *lecteur);
    // Starts playing on the default audio output of the moment; false when there is no audio output.
    bool (*Joue)(QObject *lecteur);
};
}

// The module's one entry.
extern "C" Q_DECL_EXPORT const Fenetres::LecteurSon *korvani_lecteur_son();
