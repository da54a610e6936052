// Small helpers shared by the tests and the benchmarks: one test's time zone and rights, full disks
// and other mounts, a guarded child, and the home of a benchmark.
#pragma once
#include "platform/Boites.h"
#include "platform/Registre.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

// The local time zone while it lives; an empty name keeps the machine's.
class Fuseau
{
public:
    explicit Fuseau(const QByteArray &tz);
    ~Fuseau();
    Fuseau(const Fuseau &) = delete;
    Fuseau &operator=(const Fuseau &) = delete;

private:
    bool m_change;
    QByteArray m_ancien;
};

// One environment variable while it lives: set to a value, or unset (nullopt).
class Variable
{
public:
    Variable(const char *nom, const std::optional<QString> &valeur);
    ~Variable();
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;

private:
    const char *m_nom;
    bool m_avait;
    QByteArray m_ancienne;
};

// The tests' ordinary user, whom file rights bind where root passes over them: when the tests run as
// root, korvani-essai, a system user made at the first need (once, whichever test comes first).
// Runs the current test function, with its current row, again in a child process as that user, with
// a home and temporary folder of his own, when the tests run as root. Returns true where the caller
// does the work: as an ordinary user already, or in that child; in root's process it checks that the
// child passed, records a failure otherwise, and returns false.
bool CommeUtilisateur(int secondes = 120);
// The same for a test that needs a user other than the one who built the program, without rights on
// its folders: one who runs the tests himself cannot become another, and the test skips.
bool CommeAutreUtilisateur(int secondes = 120);
// The process, when started, runs as the tests' ordinary user if the tests run as root (nothing
// otherwise); false, with a failure recorded, when that user cannot be had.
bool ProcessusUtilisateur(QProcess &p);
// Gives `chemin` and everything below it to the tests' ordinary user when the tests run as root.
bool DonneUtilisateur(const QString &chemin);
// What only some systems have among files, for the tests that build them: named pipes (FIFOs) and
// symbolic links are Unix's; where there are none, the test skips (TUBE_CREE, LIEN_CREE).
bool TubesPossibles();
bool TubeCree(const QString &chemin);
bool LiensPossibles();
bool LienCree(const QString &cible, const QString &lien);
#define TUBE_CREE(chemin)                                                                                          \
    do {                                                                                                           \
        if (!TubesPossibles())                                                                                     \
            QSKIP("no named pipe among the files on this system");                                                \
        QVERIFY(TubeCree(chemin));                                                                                 \
    } while (false)
#define LIEN_CREE(cible, lien)                                                                                     \
    do {                                                                                                           \
        if (!LiensPossibles())                                                                                     \
            QSKIP("no symbolic link a user may make on this system");                                             \
        QVERIFY(LienCree(cible, lien));                                                                            \
    } while (false)
// Where a file name's letters matter: two names that differ only in case are two files on Unix's
// file systems, one on Windows'; and a name there may hold anything but '/', where Windows also
// keeps \ : * ? " < > | out of it.
bool CasseDistinguee();
bool NomsLibres();
// A drive letter that no drive has ("Q:") where places are drive letters (Windows); empty elsewhere,
// where a share that is not mounted leaves a folder missing.
QString LecteurAbsent();
// The names of the files that the user's trash holds and that were thrown away from below
// `dossier`: the trash's own names in the freedesktop trash (the second file of a name numbered),
// the names they had in Windows' recycle bin.
QStringList Recycles(const QString &dossier);
// True where the freedesktop.org conventions hold (XDG folders, the trash in XDG_DATA_HOME, autostart
// entries): Linux; Windows has its own known folders, recycle bin and Run key.
bool Freedesktop();
// True where a file's mode makes it a program (Unix's execute bit); Windows knows a program by its
// name (.exe).
bool ModesExecutables();
// Asks this process to end as the system asks a task from outside: SIGTERM on Unix, Ctrl+C of its
// console on Windows. False where it cannot be asked: the test skips (FIN_DE_TACHE).
bool FinDeTacheEnvoyee();
#define FIN_DE_TACHE()                                                                                             \
    do {                                                                                                           \
        if (!FinDeTacheEnvoyee())                                                                                  \
            QSKIP("no end of the task can be asked of this process here");                                        \
    } while (false)
// The end of the session as the system brings it to a program the test started: SIGTERM on Unix; on
// Windows WM_QUERYENDSESSION, then WM_ENDSESSION, sent to each of its windows as at a log-off, once it
// has one (it waits for it, at most `secondes`). False when it could not be brought.
bool FinDeSessionEnvoyee(QProcess &p, int secondes = 30);
// True where a program is asked first whether the session may end, and the end may yet not come
// (another program refused it): Windows. SIGTERM is never taken back.
bool FinDeSessionRefusable();
// Asks, as above, then tells each window that the session goes on (WM_ENDSESSION, FALSE).
bool FinDeSessionRefuseeEnvoyee(QProcess &p, int secondes = 30);
// A number where the program keeps texts, as another program might leave it: a DWORD in the registry
// on Windows, a serialised number in the INI file elsewhere. False when it was not written.
bool NombreEcrit(Plateforme::Racine racine, const QString &cle, const QString &nom, int valeur);
// The settings store's own place for a key, read and written past the program's code: its INI file
// (Plateforme::FichierCle) off Windows, the registry key itself on Windows.
std::unique_ptr<QSettings> MagasinOuvre(Plateforme::Racine racine, const QString &cle);
// True for the superuser (root), whom file permissions do not hold.
bool Superutilisateur();
// Gives the file to nobody (uid and gid 65534), which only the superuser may do.
bool DonneAPersonne(const QString &chemin);
// The file's identity on disk (its inode, its file index on Windows); 0 when it cannot be read.
quint64 IdentiteFichier(const QString &chemin);

// A settings store of its own while this lives: on Windows a key of the bench's own under
// HKEY_CURRENT_USER stands for both roots (KORVANI_REGISTRE, which the copies of the program a test
// starts inherit), below which the code keeps the registry's own paths (Software\TAV Soft, the Run
// key), so that tests running at once never meet; elsewhere the settings roots are the bench's
// folders (XDG_CONFIG_HOME) and this does nothing.
class RegistreIsole
{
public:
    RegistreIsole();
    ~RegistreIsole();
    RegistreIsole(const RegistreIsole &) = delete;
    RegistreIsole &operator=(const RegistreIsole &) = delete;

private:
    QString m_cle;
};

// A file that no one else can open while this lives, as its writer on another machine holds it: its
// rights taken away (Unix), or held open without sharing (Windows). Not possible() for root on Unix.
class FichierTenu
{
public:
    explicit FichierTenu(const QString &chemin);
    ~FichierTenu();
    FichierTenu(const FichierTenu &) = delete;
    FichierTenu &operator=(const FichierTenu &) = delete;
    bool possible() const { return m_possible; }

private:
    QString m_chemin;
    void *m_poignee = nullptr;
    bool m_possible = false;
};

// A folder where no file can grow: under a file-size limit (SIGXFSZ ignored as the program ignores
// it, Plateforme::LimiteTailleSansSignal, so writes fail), or on
// a small tmpfs mounted over it (root only) and filled to its last byte. The folder is usable from
// the start; the condition holds from Active() to Desactive(); the tmpfs goes with this object.
class DisquePlein
{
public:
    enum class Genre { Limite, Tmpfs };
    DisquePlein(Genre genre, const QString &dossier);
    ~DisquePlein();
    DisquePlein(const DisquePlein &) = delete;
    DisquePlein &operator=(const DisquePlein &) = delete;
    // False when the tmpfs cannot be mounted here: the test should skip.
    bool possible() const { return m_possible; }
    void Active();
    void Desactive();

private:
    Genre m_genre;
    QString m_dossier;
    bool m_possible = true;
    bool m_monte = false;
    bool m_actif = false;
};

Q_DECLARE_METATYPE(DisquePlein::Genre)
// The two rows, one per kind of full disk, of a test that uses DISQUE_PLEIN.
void DisquePleinLignes();
// The row's full disk, `nom`, over `dossier`; the row is skipped where a tmpfs cannot be mounted.
#define DISQUE_PLEIN(nom, dossier)                                                                                 \
    QFETCH(DisquePlein::Genre, genre_);                                                                            \
    DisquePlein nom(genre_, dossier);                                                                              \
    if (!nom.possible())                                                                                           \
    QSKIP("no tmpfs can be mounted here (root only)")

// A tmpfs mounted over a folder while this lives (root only): another file system than the rest.
class AutreMontage
{
public:
    explicit AutreMontage(const QString &dossier);
    ~AutreMontage();
    AutreMontage(const AutreMontage &) = delete;
    AutreMontage &operator=(const AutreMontage &) = delete;
    bool possible() const { return m_monte; }

private:
    QString m_dossier;
    bool m_monte = false;
};
// Runs the current test function, with its current row, again in a child process, and waits for it
// at most `secondes`: a regression that blocks (on a pipe, an endless file) fails the test instead of
// holding ctest, and one that reads without end runs out of its memory bound (Linux) instead of the
// machine's. Returns true in the child, which then does the work; in the parent it checks that the
// child passed, records a failure otherwise, and returns false.
bool EnfantGarde(int secondes = 60);
// What the program says where the system names itself: Windows' words on Windows, `ailleurs` on the
// other systems.
QString MotsDuSysteme(const QString &windows, const QString &ailleurs);
// Starts `enfant`, made ready by the caller, on the current test function and row, and waits for it
// at most `secondes`: records its failures, or says its skip; returns false, the parent's answer.
bool EnfantVerifie(QProcess &enfant, int secondes, const QString &programme = QString());
// The folder of the program's modules the benches load: the build's, or the copy a child runs with.
QString ModulesDuBanc();
// The address space a child may still take: enough for any test, far below a read without end
// (Linux only; nothing elsewhere).
void MemoireBornee();
// The memory the process holds now (its resident set), in bytes; -1 where the system does not say.
qint64 MemoireResidente();

// Boxes that are only counted: in a benchmark any box means the measured work failed, and none may wait for a click.
class BoitesComptees final : public Plateforme::Boites
{
public:
    int vues = 0;
    Plateforme::Reponse Message(Plateforme::Icone, const QString &, const QString &, Plateforme::Boutons) override;
    std::optional<QString> Saisie(const QString &, const QString &, const QString &) override;
    QString FichierOuvrir(const QString &, const QString &, const QString &, const QString &) override;
    QString FichierEnregistrer(const QString &, const QString &, const QString &, const QString &) override;
};

// The home of a benchmark while it lives: settings, trash and program folder of its own, the boxes counted,
// the clock fixed at 03.02.1999 09:05, every global in its first shape.
class BancMesure
{
public:
    BancMesure();
    ~BancMesure();
    BancMesure(const BancMesure &) = delete;
    BancMesure &operator=(const BancMesure &) = delete;

    BoitesComptees boites;

private:
    RegistreIsole m_registre;
    QTemporaryDir m_maison;
};

// The tests' stand-in program (programmes/temoin.cpp), as a file's bytes: it answers --version with
// `version`, ending with `codeVersion`, and otherwise writes how it was started into the files that
// start with KORVANI_TEMOIN; `remplissage` bytes more make it longer, and change nothing.
QByteArray Temoin(const QByteArray &version, int codeVersion = 0, qint64 remplissage = 0);
// The stand-in written as `chemin`, which its owner may run.
void TemoinEcrit(const QString &chemin, const QByteArray &version = "v1");
// True where a file's mode says who may change it (Unix); Windows keeps that in access lists.
bool DroitsParMode();
// Lets every user of the machine change the file or folder: its mode off Windows, its access list
// (Everyone, all rights) on Windows. False when the system would not.
bool OuvreATous(const QString &chemin);
// True where a POSIX shell (/bin/sh) can run a command before a program (Unix).
bool CoquillePosix();

// The middle of a benchmark's measures, which one slow round does not move.
qint64 Mediane(QList<qint64> mesures);
