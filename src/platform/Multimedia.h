// The media control that plays the scheduler's sounds, WAV and MIDI, through Qt Multimedia: commands
// "Open", "Play" and "Close", a mode, and an error code with its text in French for each command.
#pragma once
#include <QMediaPlayer>
#include <functional>

namespace Plateforme {
class ControleMultimedia final : public QMediaPlayer
{
    Q_OBJECT
public:
    // The modes the control reports.
    static constexpr int ModeFerme = 524, ModeArret = 525, ModeLecture = 526, ModePause = 529;
    // The error codes of a command; 0 when it succeeded.
    enum Code : int {
        Aucune = 0,
        PeripheriqueInconnu = 263,
        CommandeInconnue = 274,
        FichierIntrouvable = 275,
        FichierIllisible = 276,
        FormatInconnu = 296,
        LectureImpossible = 297,
        SortieAbsente = 326,
    };

    explicit ControleMultimedia(QObject *parent = nullptr);

    // "WaveAudio" for a wave file, "Sequencer" for a MIDI file.
    QString TypePeripherique() const { return m_type; }
    void setTypePeripherique(const QString &type) { m_type = type; }
    QString NomFichier() const { return m_fichier; }
    void setNomFichier(const QString &chemin) { m_fichier = chemin; }

    // "Open" checks the file (it must be a readable file of the device's format) and loads it;
    // "Play" starts playing what is open and returns at once (nothing is open: nothing to do);
    // "Close" stops and unloads. Each sets the error code and text.
    void Commande(const QString &commande);
    int Erreur() const { return m_erreur; }
    QString TexteErreur() const { return m_texte; }
    void ErreurEfface();
    int Mode() const;

Q_SIGNALS:
    // A sound that was playing could not go on (its content cannot be decoded, the device failed).
    void LectureEchouee(const QString &texte, const QString &fichier);

private:
    void Echec(int code, const QString &texte);
    void Ouvre();
    void Joue();

    QString m_type;
    QString m_fichier;
    int m_erreur = Aucune;
    QString m_texte;
    bool m_joue = false; // a Play was asked for what is open
};

// The control the scheduler plays its sounds on: the main window's, made when first asked for.
// Son() is nullptr while no window gives one.
void SonFournisseur(std::function<ControleMultimedia *()> fournisseur);
ControleMultimedia *Son();
}
