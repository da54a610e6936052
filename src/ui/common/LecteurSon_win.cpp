// The sound module on Windows: the system's own media control (winmm), PlaySoundW for WAV and the
// MCI sequencer for MIDI, so that the Windows build needs no media framework.
#include "LecteurSon.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>

#include <windows.h>
#include <mmsystem.h>

namespace {
const wchar_t kAlias[] = L"korvani_son";

class LecteurWin final : public QObject
{
public:
    LecteurWin(QObject *parent, std::function<void(const QString &)> echec) : QObject(parent), m_echec(std::move(echec)) {}
    ~LecteurWin() override { Arrete(); }

    void Charge(const QString &chemin)
    {
        Arrete();
        m_chemin = chemin;
    }
    bool Chargee() const { return !m_chemin.isEmpty(); }

    Fenetres::EtatLecteur Etat() const
    {
        if (!m_joue)
            return Fenetres::EtatLecteur::Arret;
        if (!m_midi)
            return m_debut.elapsed() < m_duree ? Fenetres::EtatLecteur::Lecture : Fenetres::EtatLecteur::Arret;
        wchar_t mode[32] = {};
        mciSendStringW((QStringLiteral("status ") + QString::fromWCharArray(kAlias) + QStringLiteral(" mode")).toStdWString().c_str(),
                       mode, DWORD(std::size(mode)), nullptr);
        const QString m = QString::fromWCharArray(mode);
        if (m == QLatin1String("playing"))
            return Fenetres::EtatLecteur::Lecture;
        if (m == QLatin1String("paused"))
            return Fenetres::EtatLecteur::Pause;
        return Fenetres::EtatLecteur::Arret;
    }

    bool Joue()
    {
        Arrete();
        const QString natif = QDir::toNativeSeparators(m_chemin);
        const QString suffixe = QFileInfo(m_chemin).suffix().toLower();
        m_midi = suffixe == QLatin1String("mid") || suffixe == QLatin1String("midi") || suffixe == QLatin1String("rmi");
        if ((m_midi ? midiOutGetNumDevs() : waveOutGetNumDevs()) == 0)
            return false;
        if (m_midi) {
            const QString ouvre = QStringLiteral("open \"%1\" type sequencer alias %2").arg(natif, QString::fromWCharArray(kAlias));
            MCIERROR e = mciSendStringW(ouvre.toStdWString().c_str(), nullptr, 0, nullptr);
            if (!e)
                e = mciSendStringW((QStringLiteral("play ") + QString::fromWCharArray(kAlias)).toStdWString().c_str(), nullptr, 0, nullptr);
            if (e) {
                wchar_t texte[256] = {};
                mciGetErrorStringW(e, texte, UINT(std::size(texte)));
                Signale(QString::fromWCharArray(texte));
                return true;
            }
            m_ouvert = true;
        } else {
            const qint64 duree = DureeWav(m_chemin);
            if (duree < 0) {
                Signale(QStringLiteral("Ce fichier n'est pas un son WAV lisible."));
                return true;
            }
            if (!PlaySoundW(reinterpret_cast<LPCWSTR>(natif.utf16()), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) {
                Signale(QStringLiteral("Le système n'a pas pu jouer ce son."));
                return true;
            }
            m_duree = duree;
            m_debut.start();
        }
        m_joue = true;
        return true;
    }

private:
    // Like Qt Multimedia's, a failure is told from the event loop, after the call that met it.
    void Signale(const QString &raison)
    {
        QMetaObject::invokeMethod(this, [this, raison] {
            if (m_echec)
                m_echec(raison);
        }, Qt::QueuedConnection);
    }

    void Arrete()
    {
        if (m_joue && !m_midi)
            PlaySoundW(nullptr, nullptr, 0);
        if (m_ouvert)
            mciSendStringW((QStringLiteral("close ") + QString::fromWCharArray(kAlias)).toStdWString().c_str(), nullptr, 0, nullptr);
        m_ouvert = false;
        m_joue = false;
    }

    // The length of a RIFF WAVE file in milliseconds, from its "fmt " and "data" chunks; -1 when the
    // file is not one.
    static qint64 DureeWav(const QString &chemin)
    {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        QDataStream in(&f);
        in.setByteOrder(QDataStream::LittleEndian);
        char riff[4], wave[4];
        quint32 taille = 0;
        if (in.readRawData(riff, 4) != 4 || qstrncmp(riff, "RIFF", 4) != 0)
            return -1;
        in >> taille;
        if (in.readRawData(wave, 4) != 4 || qstrncmp(wave, "WAVE", 4) != 0)
            return -1;
        quint32 octetsParSeconde = 0;
        for (;;) {
            char id[4];
            quint32 n = 0;
            if (in.readRawData(id, 4) != 4)
                return -1;
            in >> n;
            if (in.status() != QDataStream::Ok)
                return -1;
            if (qstrncmp(id, "fmt ", 4) == 0 && n >= 16) {
                quint16 format, canaux;
                quint32 frequence;
                in >> format >> canaux >> frequence >> octetsParSeconde;
                in.skipRawData(int(n - 12));
            } else if (qstrncmp(id, "data", 4) == 0) {
                return octetsParSeconde ? qint64(n) * 1000 / octetsParSeconde : -1;
            } else if (in.skipRawData(int(n + (n & 1))) < 0) {
                return -1;
            }
        }
    }

    std::function<void(const QString &)> m_echec;
    QString m_chemin;
    bool m_midi = false;
    bool m_joue = false;
    bool m_ouvert = false;
    QElapsedTimer m_debut;
    qint64 m_duree = 0;
};

LecteurWin *Lecteur(QObject *o) { return static_cast<LecteurWin *>(o); }
const LecteurWin *Lecteur(const QObject *o) { return static_cast<const LecteurWin *>(o); }

QObject *Cree(QObject *parent, std::function<void(const QString &)> echec) { return new LecteurWin(parent, std::move(echec)); }
void Charge(QObject *lecteur, const QString &chemin) { Lecteur(lecteur)->Charge(chemin); }
bool Chargee(const QObject *lecteur) { return Lecteur(lecteur)->Chargee(); }
Fenetres::EtatLecteur Etat(const QObject *lecteur) { return Lecteur(lecteur)->Etat(); }
bool Joue(QObject *lecteur) { return Lecteur(lecteur)->Joue(); }

const Fenetres::LecteurSon kLecteur = {Cree, Charge, Chargee, Etat, Joue};
}

const Fenetres::LecteurSon *korvani_lecteur_son() { return &kLecteur; }
