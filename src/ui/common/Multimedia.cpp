// The scheduler's sounds played by the sound module on the system's default audio output of the moment.
#include "Multimedia.h"
#include "LecteurSon.h"
#include "platform/Modules.h"

using namespace Noyau;
using namespace Plateforme;

ControleMultimedia::ControleMultimedia(QObject *parent) : QObject(parent)
{
    // The module is reached through a C entry point that returns its table of functions; when the
    // lookup fails, m_sansModule is handed over to receive the reason that Charge reports later.
    if (auto entree = reinterpret_cast<const Fenetres::LecteurSon *(*)()>(
            Plateforme::ModuleFonction(QStringLiteral("korvani_son"), "korvani_lecteur_son", &m_sansModule)))
        m_module = entree();
    if (!m_module)
        return;
    m_lecteur = m_module->Cree(this, [this](const QString &raison) {
        // Failures count only while a Play is pending. The flag drops before LectureEchoue, so a
        // second report for the same sound is ignored.
        if (!m_joue)
            return;
        m_joue = false;
        LectureEchoue(raison);
    });
}

int ControleMultimedia::Mode() const
{
    if (!Chargee())
        return ModeFerme;
    switch (m_module->Etat(m_lecteur)) {
    case Fenetres::EtatLecteur::Lecture: return ModeLecture;
    case Fenetres::EtatLecteur::Pause: return ModePause;
    default: return ModeArret;
    }
}

void ControleMultimedia::FermeSiFini()
{
    // A paused sound stays loaded, since ModePause differs from ModeArret.
    if (Mode() == ModeArret)
        Decharge();
}

void ControleMultimedia::Decharge()
{
    // Cleared before unloading, so that a failure reported meanwhile is not taken for one of a
    // sound being played.
    m_joue = false;
    if (m_lecteur)
        m_module->Charge(m_lecteur, QString());
}

void ControleMultimedia::Charge(const QString &chemin)
{
    if (!m_lecteur) {
        Echec(LectureImpossible, QStringLiteral("Le module qui joue les sons ne peut pas être chargé (%1).").arg(m_sansModule));
        return;
    }
    const QString refus = m_module->Charge(m_lecteur, chemin);
    if (!refus.isEmpty())
        Echec(FichierIllisible, refus);
}

bool ControleMultimedia::Chargee() const { return m_lecteur && m_module->Chargee(m_lecteur); }

void ControleMultimedia::Lance()
{
    // Set before Joue, because the constructor's callback drops any failure that arrives while it
    // is false.
    m_joue = true;
    if (m_module->Joue(m_lecteur))
        return;
    m_joue = false;
    Echec(SortieAbsente, QStringLiteral("Aucune sortie audio n'est disponible sur cet ordinateur."));
    m_module->Charge(m_lecteur, QString());
}
