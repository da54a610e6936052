// What the system gives the program: its folder, the logon name, the beep, the trash, one copy per user.
#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;

namespace Plateforme {
// The folder of the program's file, with a trailing separator; for an installed program, whose
// folder the user cannot write, his data folder (Installation.h). KORVANI_DOSSIER_PROGRAMME
// replaces it, so that two users can try the program side by side on one machine.
QString DossierProgrammeSysteme();
void DossierProgrammeFixe(const QString &dossier); // tests
// The logon name: $USER, else the passwd entry of the process (the user name on Windows).
QString NomLogon();
void NomLogonFixe(const std::optional<QString> &nom); // tests: nullopt gives the real one back
QString NomLogonSysteme();                            // the system's answer, whatever tests set
// Where --version and --help write: standard output, and on Windows, where the program has no console
// of its own (a GUI program), the console of the command prompt that started it.
void ConsoleRejoint();
// The program's file name without extension.
QString NomProgramme();
QString FichierProgramme(); // full path of the executable

void Bip();
int BipsEntendus(); // tests count the beeps
// What the beep sounds like: the windows' (QApplication::beep), installed at start; silent without.
void BipSonInstalle(void (*son)());

// Sends one file (a link itself, never its target) to the user's trash, its folders made first
// when missing; false with the reason when no trash takes it. The current folder is never written.
bool Corbeille(const QString &chemin, QString *erreur = nullptr);
void DossierExplore(const QString &dossier);

// The task ended from outside (SIGTERM where there is one): `quand` runs on the event loop, at
// the first request; a second request ends the program at once. Installed once; later calls
// only replace `quand`.
void FinDeSessionEcoute(std::function<void()> quand);
bool FinDeSessionDemandee();

// One copy of the program per user and program folder.
class InstanceUnique final : public QObject
{
    Q_OBJECT
public:
    InstanceUnique(const QString &nomUtilisateur, const QString &dossierProgramme);
    ~InstanceUnique() override;
    // True when this copy is the first: it then listens for later copies.
    bool Premiere();
    // Asks the running copy to come forward.
    bool DemandeAuPremier();
    QString Nom() const { return m_nom; }
    // The lock file this copy holds while it runs (the updater waits until it is free).
    QString Verrou() const;
Q_SIGNALS:
    void AuPremierPlan();

private:
    // The channel through which later copies ask: a local socket, one file per system.
    struct Canal;
    struct CanalFin
    {
        void operator()(Canal *c) const;
    };
    void Ecoute();

    QString m_nom;
    std::unique_ptr<QLockFile> m_verrou;
    std::unique_ptr<Canal, CanalFin> m_canal;
};
}
