// The sound module on Windows: the system's own media control (MCI, winmm), its "waveaudio" device
// for WAV and its "sequencer" for MIDI, so that the Windows build needs no media framework.
#include "LecteurSon.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>

#include <string>

#include <windows.h>
#include <mmsystem.h>

namespace {
// Windows' own text for an MCI error, in the system's language.
QString TexteMci(MCIERROR e)
{
    wchar_t texte[MAXERRORLENGTH] = {};
    if (!mciGetErrorStringW(e, texte, UINT(std::size(texte))))
        return QStringLiteral("erreur %1").arg(e);
    return QString::fromWCharArray(texte);
}

bool Midi(const QString &chemin)
{
    const QString suffixe = QFileInfo(chemin).suffix().toLower();
    return suffixe == QLatin1String("mid") || suffixe == QLatin1String("midi") || suffixe == QLatin1String("rmi");
}

// One MCI device, opened on the file loaded: the device reads the file at the opening and tells its
// real mode, playing or stopped, until it is closed.
class LecteurWin final : public QObject
{
public:
    LecteurWin(QObject *parent, std::function<void(const QString &)> echec) : QObject(parent), m_echec(std::move(echec)) {}
    ~LecteurWin() override { Ferme(); }

    QString Charge(const QString &chemin)
    {
        Ferme();
        if (chemin.isEmpty())
            return QString();
        m_midi = Midi(chemin);
        // The path is handed over as it is: a command string would have to quote it.
        const std::wstring nom = QDir::toNativeSeparators(chemin).toStdWString();
        MCI_OPEN_PARMSW p = {};
        p.lpstrDeviceType = m_midi ? L"sequencer" : L"waveaudio";
        p.lpstrElementName = nom.c_str();
        const MCIERROR e = mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, DWORD_PTR(&p));
        if (e != 0)
            return QStringLiteral("Windows ne peut pas ouvrir ce son : %1").arg(TexteMci(e));
        m_peripherique = p.wDeviceID;
        return QString();
    }
    bool Chargee() const { return m_peripherique != 0; }

    Fenetres::EtatLecteur Etat() const
    {
        if (!m_peripherique)
            return Fenetres::EtatLecteur::Arret;
        MCI_STATUS_PARMS s = {};
        s.dwItem = MCI_STATUS_MODE;
        if (mciSendCommandW(m_peripherique, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, DWORD_PTR(&s)) != 0)
            return Fenetres::EtatLecteur::Arret;
        switch (s.dwReturn) {
        case MCI_MODE_PLAY:
        case MCI_MODE_SEEK: return Fenetres::EtatLecteur::Lecture;
        case MCI_MODE_PAUSE: return Fenetres::EtatLecteur::Pause;
        default: return Fenetres::EtatLecteur::Arret;
        }
    }

    bool Joue()
    {
        if (!m_peripherique)
            return true;
        if (!m_midi && waveOutGetNumDevs() == 0)
            return false;
        // Wine's sequencer, with no MIDI output to play to, would say it plays for ever.
        if (m_midi && midiOutGetNumDevs() == 0) {
            Signale(QStringLiteral("Aucune sortie MIDI n'est disponible sur cet ordinateur."));
            return true;
        }
        MCI_PLAY_PARMS p = {};
        const MCIERROR e = mciSendCommandW(m_peripherique, MCI_PLAY, MCI_FROM, DWORD_PTR(&p));
        if (e != 0)
            Signale(QStringLiteral("Windows ne peut pas jouer ce son : %1").arg(TexteMci(e)));
        return true;
    }

private:
    // Like Qt Multimedia's, a failure is told from the event loop, after the call that met it; a
    // player destroyed in between tells nothing.
    void Signale(const QString &raison)
    {
        QMetaObject::invokeMethod(this, [this, raison] {
            if (m_echec)
                m_echec(raison);
        }, Qt::QueuedConnection);
    }

    void Ferme()
    {
        if (m_peripherique)
            mciSendCommandW(m_peripherique, MCI_CLOSE, MCI_WAIT, 0);
        m_peripherique = 0;
    }

    std::function<void(const QString &)> m_echec;
    MCIDEVICEID m_peripherique = 0; // 0: nothing open
    bool m_midi = false;
};

LecteurWin *Lecteur(QObject *o) { return static_cast<LecteurWin *>(o); }
const LecteurWin *Lecteur(const QObject *o) { return static_cast<const LecteurWin *>(o); }

QObject *Cree(QObject *parent, std::function<void(const QString &)> echec) { return new LecteurWin(parent, std::move(echec)); }
QString Charge(QObject *lecteur, const QString &chemin) { return Lecteur(lecteur)->Charge(chemin); }
bool Chargee(const QObject *lecteur) { return Lecteur(lecteur)->Chargee(); }
Fenetres::EtatLecteur Etat(const QObject *lecteur) { return Lecteur(lecteur)->Etat(); }
bool Joue(QObject *lecteur) { return Lecteur(lecteur)->Joue(); }

const Fenetres::LecteurSon kLecteur = {Cree, Charge, Chargee, Etat, Joue};
}

const Fenetres::LecteurSon *korvani_lecteur_son() { return &kLecteur; }
