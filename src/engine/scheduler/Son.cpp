// The scheduler's media control: its commands, and the checks a file passes before it is played.
#include "Son.h"

#include <QFile>
#include <QFileInfo>

namespace Noyau {
namespace {
std::function<ControleSon *()> g_fournisseur;

const QString kWave = QStringLiteral("WaveAudio");
const QString kSequenceur = QStringLiteral("Sequencer");

// The first bytes tell the format: a RIFF file of type WAVE; a standard MIDI file, or one wrapped
// in RIFF (RMID).
bool EnTeteReconnu(const QByteArray &debut, bool midi)
{
    const bool riff = debut.startsWith("RIFF") && debut.size() >= 12;
    if (!midi)
        return riff && debut.mid(8, 4) == "WAVE";
    return debut.startsWith("MThd") || (riff && debut.mid(8, 4) == "RMID");
}
}

void ControleSon::Echec(int code, const QString &texte)
{
    m_erreur = code;
    m_texte = texte;
}

void ControleSon::ErreurEfface()
{
    m_erreur = Aucune;
    m_texte.clear();
}

void ControleSon::LectureEchoue(const QString &raison)
{
    Echec(LectureImpossible, QStringLiteral("La lecture du son a échoué : %1").arg(raison));
    if (m_echecLecture)
        m_echecLecture(m_texte, m_fichier);
}

void ControleSon::Commande(const QString &commande)
{
    ErreurEfface();
    if (commande.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0) {
        Decharge();
    } else if (commande.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0) {
        Ouvre();
    } else if (commande.compare(QLatin1String("Play"), Qt::CaseInsensitive) == 0) {
        // Nothing open: the failed opening has said why.
        if (Chargee())
            Lance();
    } else {
        Echec(CommandeInconnue, QStringLiteral("La commande « %1 » est inconnue du contrôle multimédia.").arg(commande));
    }
}

void ControleSon::Ouvre()
{
    Decharge();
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
    Charge(info.absoluteFilePath());
}

void SonFournisseur(std::function<ControleSon *()> fournisseur) { g_fournisseur = std::move(fournisseur); }

ControleSon *Son() { return g_fournisseur ? g_fournisseur() : nullptr; }
}
