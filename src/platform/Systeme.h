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

// A write past the process's file-size limit (ulimit -f) fails as on a full disk, with its reason,
// instead of ending the program (SIGXFSZ ignored). Called first thing in main.
void LimiteTailleSansSignal();

// The task ended from outside (SIGTERM where there is one): `quand` runs on the event loop, at
// the first request; a second request ends the program at once. Installed once; later calls
// only replace `quand`.
void FinDeSessionEcoute(std::function<void()> quand);
bool FinDeSessionDemandee();

// The folder only this user may enter, where the single-copy lock and its channel live, whatever
// TMPDIR says: $XDG_RUNTIME_DIR when it is the user's own and closed to others, else a 0700 folder
// of his own in his home (one per machine, for a home shared over the network). Ends with a
// separator; empty, with the reason, when neither can be had. One file per system.
QString DossierPrive(QString *erreur = nullptr);
// True when no process holds the lock file open as its lock (its native lock, or Windows' sharing),
// as a file left by a process that is gone. One file per system.
bool VerrouSansDetenteur(const QString &chemin);
// Who runs the program, as the system knows him (not as the environment says): the user id on
// Unix; the account and the session on Windows.
QString IdentiteSession();

// One copy of the program per user and program folder.
class InstanceUnique final : public QObject
{
    Q_OBJECT
public:
    explicit InstanceUnique(const QString &dossierProgramme);
    ~InstanceUnique() override;
    enum class Issue {
        Premiere,   // this copy is the first: it listens for later copies
        Occupee,    // the lock is held
        Impossible  // no folder of the user's own, or no lock can be written there (Raison() says why)
    };
    Issue Prend();
    bool Premiere() { return Prend() == Issue::Premiere; }
    // Asks the running copy to come forward: true once a copy of the program answered.
    bool DemandeAuPremier();
    QString Nom() const { return m_nom; }
    QString Dossier() const { return m_dossier; }
    QString Raison() const { return m_raison; }
    // The lock file this copy holds while it runs (the updater waits until it is free).
    QString Verrou() const;
    // Who holds the lock, as the lock says: "process 123, Ovalix"; empty when it says nothing.
    QString Detenteur() const;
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
    // What the first copy answers a later one: the program's name and a secret of this run, kept in
    // the user's own folder, so that nothing else listening under the channel's name passes for it.
    QByteArray Reponse() const;
    QString Jeton() const;
    bool AncienVerrouRepris();

    QString m_nom;
    QByteArray m_reponse;
    QString m_dossier;
    QString m_raison;
    std::unique_ptr<QLockFile> m_verrou;
    std::unique_ptr<Canal, CanalFin> m_canal;
};
}
