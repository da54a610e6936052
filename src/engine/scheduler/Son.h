// The media control the scheduler plays its sounds on, as the engine sees it: the commands "Open",
// "Play" and "Close", a mode, and an error code with its French text for each command. The file is
// checked here; the windows give the player that loads and plays it (Qt Multimedia, or Windows' own
// media control).
#pragma once
#include <QString>
#include <functional>

namespace Noyau {
class ControleSon
{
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

    ControleSon() = default;
    virtual ~ControleSon() = default;
    ControleSon(const ControleSon &) = delete;
    ControleSon &operator=(const ControleSon &) = delete;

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
    virtual int Mode() const = 0;

    // Who hears of a sound that was playing and could not go on (the pass, which logs it).
    void setEchecLecture(std::function<void(const QString &texte, const QString &fichier)> echec)
    {
        m_echecLecture = std::move(echec);
    }

protected:
    // The player's part: unload (and stop), load the file checked (its absolute path), whether a
    // file is loaded, and start playing it, setting the error (Echec) when it cannot.
    virtual void Decharge() = 0;
    virtual void Charge(const QString &chemin) = 0;
    virtual bool Chargee() const = 0;
    virtual void Lance() = 0;
    void Echec(int code, const QString &texte);
    // The player says that the sound it was playing failed, with the reason it was given.
    void LectureEchoue(const QString &raison);

private:
    void Ouvre();

    QString m_type;
    QString m_fichier;
    int m_erreur = Aucune;
    QString m_texte;
    std::function<void(const QString &, const QString &)> m_echecLecture;
};

// The control the scheduler plays its sounds on: the main window's, made when first asked for.
// Son() is nullptr while no window gives one.
void SonFournisseur(std::function<ControleSon *()> fournisseur);
ControleSon *Son();
}
