// The tests' means on Linux: an ordinary user for root, full disks, other mounts, a bounded memory,
// the resident memory.
#include "Outils.h"
#include "platform/Installation.h"
#include "platform/Systeme.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Puts Linux's own mechanisms behind the tests' helpers: accounts and rights, signals, mounts and
// process limits. When root runs a test, CommeUtilisateur takes the account from CompteEssai,
// gives it a home, lets ProcessusUtilisateur arm the child and leaves the run to EnfantVerifie; in
// that child the same call returns true at once and the test's body runs. FichierTenu, DisquePlein
// and AutreMontage tie a condition to an object's life and undo it on destruction. The file-size
// and memory limits hold for the whole process, not for one folder or test.
bool TubesPossibles() { return true; }
bool TubeCree(const QString &chemin) { return ::mkfifo(QFile::encodeName(chemin).constData(), 0600) == 0; }
bool LiensPossibles() { return true; }
bool LienCree(const QString &cible, const QString &lien)
{
    return ::symlink(QFile::encodeName(cible).constData(), QFile::encodeName(lien).constData()) == 0;
}
bool Superutilisateur() { return ::geteuid() == 0; }
bool Freedesktop() { return true; }
bool ModesExecutables() { return true; }
bool FinDeTacheEnvoyee() { return ::raise(SIGTERM) == 0; }
bool CoquillePosix() { return true; }
bool DroitsParMode() { return true; }
bool OuvreATous(const QString &chemin)
{
    // Adds one bit to the rights already there: a 0644 file becomes 0646.
    return QFile::setPermissions(chemin, QFileInfo(chemin).permissions() | QFileDevice::WriteOther);
}
bool CasseDistinguee() { return true; }
bool NomsLibres() { return true; }
QString LecteurAbsent() { return QString(); }
// The slash put after the cleaned folder keeps its neighbours out: /tmp/a takes /tmp/a/x and not
// /tmp/ab/x. The paths are compared as text, so a relative `dossier` does not match the absolute
// paths of the trash.
QStringList Recycles(const QString &dossier)
{
    // The trash's information files say where each file came from.
    const QString dessous = QDir::cleanPath(dossier) + QLatin1Char('/');
    QStringList noms;
    const QString donnees = Plateforme::DonneesUtilisateur();
    if (donnees.isEmpty())
        return noms;
    const QString suffixe = QStringLiteral(".trashinfo");
    const QDir info(donnees + QStringLiteral("/Trash/info"));
    // Without QDir::Hidden, a thrown-away .x, whose information file is .x.trashinfo, would be
    // passed over.
    for (const QString &nom : info.entryList({QLatin1Char('*') + suffixe}, QDir::Files | QDir::Hidden)) {
        QFile f(info.filePath(nom));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The path is percent-encoded bytes, so it is decoded before it becomes a file name:
        // Path=/tmp/a%20b gives /tmp/a b. The name returned is the information file's without its
        // suffix: note.txt.trashinfo gives note.txt.
        for (const QByteArray &ligne : f.readAll().split('\n'))
            if (ligne.startsWith("Path=") &&
                QFile::decodeName(QByteArray::fromPercentEncoding(ligne.mid(5))).startsWith(dessous))
                noms << nom.chopped(suffixe.size());
    }
    noms.sort();
    return noms;
}
std::unique_ptr<QSettings> MagasinOuvre(Plateforme::Racine racine, const QString &cle)
{
    return std::make_unique<QSettings>(Plateforme::FichierCle(racine, cle), QSettings::IniFormat);
}
bool NombreEcrit(Plateforme::Racine racine, const QString &cle, const QString &nom, int valeur)
{
    // A short, which QSettings writes as a serialised QVariant where it writes an int as its digits.
    const auto s = MagasinOuvre(racine, cle);
    // The value must fit in 16 bits: 70000 would be stored as 4464.
    s->setValue(nom, QVariant::fromValue(qint16(valeur)));
    // The file is written here, so status() can tell of a failed write only after this.
    s->sync();
    return s->status() == QSettings::NoError;
}
bool FinDeSessionEnvoyee(QProcess &p, int)
{
    if (p.state() != QProcess::Running)
        return false;
    // Only sends the signal: waiting for the program's end is left to the caller.
    p.terminate();
    return true;
}
bool FinDeSessionRefusable() { return false; }
bool FinDeSessionRefuseeEnvoyee(QProcess &, int) { return false; }
bool DonneAPersonne(const QString &chemin) { return ::chown(QFile::encodeName(chemin).constData(), 65534, 65534) == 0; }
// stat follows a symbolic link, so a link gives its target's number. A file renamed keeps its
// number; a number tells files apart only within one file system.
quint64 IdentiteFichier(const QString &chemin)
{
    struct stat s{};
    return ::stat(QFile::encodeName(chemin).constData(), &s) == 0 ? quint64(s.st_ino) : 0;
}

FichierTenu::FichierTenu(const QString &chemin) : m_chemin(chemin)
{
    // No permission at all is mode 0000. For root the first test stops the line before the file is
    // touched, and the destructor then leaves it alone too.
    m_possible = !Superutilisateur() && QFile::setPermissions(chemin, QFileDevice::Permissions());
}
FichierTenu::~FichierTenu()
{
    // The mode becomes 0600, whatever it was before.
    if (m_possible)
        QFile::setPermissions(m_chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

RegistreIsole::RegistreIsole() = default;
RegistreIsole::~RegistreIsole() = default;


namespace {
const char kEssai[] = "korvani-essai";

// The two numbers are copied out of getpwnam's record, which a later lookup may overwrite.
struct Compte
{
    uid_t uid;
    gid_t gid;
};

// korvani-essai, made when missing; useradd holds the lock of the user files, so that test programs
// started together make him once: the one that finds the lock taken looks again.
std::optional<Compte> CompteEssai()
{
    // The lookup, not useradd's exit code, decides: an account made by another process in the
    // meantime serves as well. The pauses add up to 10 s at most (40 times 250 ms).
    for (int essai = 0; essai < 40; ++essai) {
        if (const passwd *pw = ::getpwnam(kEssai))
            return Compte{pw->pw_uid, pw->pw_gid};
        QProcess::execute(QStringLiteral("useradd"),
                          {QStringLiteral("--system"), QStringLiteral("--user-group"), QStringLiteral("--no-create-home"),
                           QStringLiteral("--home-dir"), QStringLiteral("/nonexistent"), QStringLiteral("--shell"),
                           QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(kEssai)});
        if (::getpwnam(kEssai) == nullptr)
            QThread::msleep(250);
    }
    QTest::qFail("l'utilisateur korvani-essai ne peut pas être créé (useradd)", __FILE__, __LINE__);
    return std::nullopt;
}

// Whether a user of no group of the file's may run it: every folder above it entered, the file read
// and run (a build under /root is closed to him).
bool OuvertAuxAutres(const QString &fichier)
{
    struct stat s = {};
    const QByteArray f = QFile::encodeName(fichier);
    // Both bits are needed: 0755 passes, 0750 and 0711 do not.
    if (::stat(f.constData(), &s) != 0 || (s.st_mode & (S_IROTH | S_IXOTH)) != (S_IROTH | S_IXOTH))
        return false;
    // Climbs from the file's folder to the root, which is tested too before the answer is true. A
    // single folder at 0700 on the way is enough to refuse.
    for (QDir d = QFileInfo(fichier).absoluteDir();;) {
        if (::stat(QFile::encodeName(d.absolutePath()).constData(), &s) != 0 || !(s.st_mode & S_IXOTH))
            return false;
        if (d.isRoot() || !d.cdUp())
            return true;
    }
}
}

bool ProcessusUtilisateur(QProcess &p)
{
    if (::geteuid() != 0)
        return true;
    const std::optional<Compte> c = CompteEssai();
    if (!c)
        return false;
    // Runs in the child between fork and exec, which is why the account is looked up beforehand
    // and captured by value. The user id goes last: once it is given up, the process may no longer
    // change its groups. On failure _exit leaves without running the exit handlers copied from the
    // parent, and the program is never started as root.
    p.setChildProcessModifier([c] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(c->gid) != 0 || ::setuid(c->uid) != 0)
            ::_exit(126);
    });
    return true;
}

bool DonneUtilisateur(const QString &chemin)
{
    if (::geteuid() != 0)
        return true;
    const std::optional<Compte> c = CompteEssai();
    if (!c)
        return false;
    // lchown changes a symbolic link itself, never the file it points to, which may lie outside
    // the folder.
    bool ok = ::lchown(QFile::encodeName(chemin).constData(), c->uid, c->gid) == 0;
    // QDir::System brings in pipes and broken links, which the listing would otherwise leave out.
    QDirIterator it(chemin, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // `ok` stands last so that the remaining entries are still given after one has failed.
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), c->uid, c->gid) == 0 && ok;
    return ok;
}

bool CommeUtilisateur(int secondes)
{
    // Ends the recursion: the child started below comes through here again, no longer as root.
    if (::geteuid() != 0)
        return true;
    QString programme = QCoreApplication::applicationFilePath();
    // A build closed to others (under /root, say): he runs a copy of the test and of the modules.
    QTemporaryDir copie(QDir::tempPath() + QStringLiteral("/korvani-essai-XXXXXX"));
    QString modules;
    if (!OuvertAuxAutres(programme)) {
        const QString dossier = copie.path() + QLatin1Char('/');
        // A QTemporaryDir is open to its owner alone; others need to read and enter this one to
        // run the copy.
        bool ok = copie.isValid() && QFile::setPermissions(copie.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                                          | QFileDevice::ExeOther)
                  && QFile::copy(programme, dossier + QFileInfo(programme).fileName());
        const QDir source(ModulesDuBanc());
        for (const QString &m : source.entryList({QStringLiteral("libkorvani_*")}, QDir::Files))
            ok = QFile::copy(source.filePath(m), dossier + m) && ok;
        programme = dossier + QFileInfo(programme).fileName();
        modules = copie.path();
        // Tested again on the copy, since a folder above the temporary one may be closed as well.
        if (!ok || !OuvertAuxAutres(programme)) {
            QTest::qFail(qPrintable(QStringLiteral("korvani-essai ne peut pas lancer %1").arg(programme)), __FILE__, __LINE__);
            return false;
        }
    }
    QProcess enfant;
    if (!ProcessusUtilisateur(enfant))
        return false;
    // His own home and temporary files: root's are closed to him.
    QTemporaryDir maison;
    if (!DonneUtilisateur(maison.path())) {
        QTest::qFail("le dossier de korvani-essai ne peut pas lui être donné", __FILE__, __LINE__);
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *nom : {"USER", "LOGNAME"})
        env.insert(QString::fromLatin1(nom), QString::fromLatin1(kEssai));
    for (const char *nom : {"HOME", "TMPDIR"})
        env.insert(QString::fromLatin1(nom), maison.path());
    // That folder belongs to root's session and is closed to other users.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!modules.isEmpty())
        env.insert(QStringLiteral("KORVANI_ESSAI_MODULES"), modules);
    enfant.setProcessEnvironment(env);
    enfant.setWorkingDirectory(maison.path());
    // `copie` and `maison` are deleted on return, so the child's run has to be over by then.
    return EnfantVerifie(enfant, secondes, programme);
}

bool CommeAutreUtilisateur(int secondes)
{
    if (::geteuid() == 0)
        return CommeUtilisateur(secondes);
    // True in the child that CommeUtilisateur started, which must do the work and not skip.
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && qstrcmp(pw->pw_name, kEssai) == 0)
        return true;
    QTest::qSkip("only root can become a user without rights on the build folder", __FILE__, __LINE__);
    return false;
}

namespace {
bool TmpfsMonte(const QString &dossier, const char *options)
{
    return geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(dossier).constData(), "tmpfs", 0, options) == 0;
}

// MNT_DETACH takes the mount away at once even if a file in it is still open, where a plain
// unmount would fail as busy.
void TmpfsDemonte(const QString &dossier) { ::umount2(QFile::encodeName(dossier).constData(), MNT_DETACH); }

QString Remplissage(const QString &dossier) { return dossier + QStringLiteral("/.remplissage"); }
}

DisquePlein::DisquePlein(Genre genre, const QString &dossier) : m_genre(genre), m_dossier(dossier)
{
    // The mount hides what the folder held, so a test puts its files there after this object is
    // made. A limit needs no preparation.
    if (m_genre == Genre::Tmpfs) {
        QDir().mkpath(dossier);
        m_monte = TmpfsMonte(dossier, "size=64k");
        m_possible = m_monte;
    }
}

DisquePlein::~DisquePlein()
{
    // Lifts the file-size limit if it still holds; it would otherwise last for the rest of the
    // process.
    Desactive();
    if (m_monte)
        TmpfsDemonte(m_dossier);
}

void DisquePlein::Active()
{
    if (m_actif || !m_possible)
        return;
    m_actif = true;
    // The signal is ignored before the limit is set: in the other order, a write in between could
    // end the process.
    if (m_genre == Genre::Limite) {
        // The program's own way: a test whose writes are not made to fail by it ends on SIGXFSZ.
        Plateforme::LimiteTailleSansSignal();
        rlimit r;
        ::getrlimit(RLIMIT_FSIZE, &r);
        // Only the soft limit goes down, since an ordinary user could not raise the hard one
        // again. No file can be written past its 16th byte: a first write of 20 bytes stores 16,
        // the next one fails.
        r.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &r);
        return;
    }
    // Whole pages first, then byte by byte: the last page is full too.
    const int fd = ::open(QFile::encodeName(Remplissage(m_dossier)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    const QByteArray page(4096, 'x');
    while (::write(fd, page.constData(), size_t(page.size())) == page.size()) {
    }
    while (::write(fd, "x", 1) == 1) {
    }
    ::close(fd);
}

void DisquePlein::Desactive()
{
    if (!m_actif)
        return;
    m_actif = false;
    if (m_genre == Genre::Limite) {
        rlimit r;
        ::getrlimit(RLIMIT_FSIZE, &r);
        // The limit rises to the hard one before SIGXFSZ gets its default action back, so that no
        // write meets both.
        r.rlim_cur = r.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::signal(SIGXFSZ, SIG_DFL);
        return;
    }
    // Frees the space, but the tmpfs and the test's files stay until the destructor.
    QFile::remove(Remplissage(m_dossier));
}

// A rename or a hard link between this folder and the rest fails with EXDEV, as between two disks.
AutreMontage::AutreMontage(const QString &dossier) : m_dossier(dossier)
{
    QDir().mkpath(dossier);
    m_monte = TmpfsMonte(dossier, "size=4m");
}

AutreMontage::~AutreMontage()
{
    if (m_monte)
        TmpfsDemonte(m_dossier);
}

void MemoireBornee()
{
    QFile etat(QStringLiteral("/proc/self/status"));
    if (!etat.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &l : etat.readAll().split('\n'))
        if (l.startsWith("VmSize:")) {
            // The line reads like "VmSize:   500000 kB": the label's 7 characters go, then the
            // first word is the number.
            const rlim_t ko = l.mid(7).trimmed().split(' ').value(0).toULongLong();
            // Two GiB above the present size, counted in kB and then turned into bytes: 500000 kB
            // gives (500000 + 2097152) * 1024 = 2659483648. The hard limit is set as well, so an
            // ordinary user's process cannot raise it again.
            const rlimit borne{(ko + 2 * 1024 * 1024) * 1024, (ko + 2 * 1024 * 1024) * 1024};
            setrlimit(RLIMIT_AS, &borne);
        }
}

qint64 MemoireResidente()
{
    // statm: the sizes in pages, the resident set second.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> champs = f.readAll().split(' ');
    bool ok = false;
    // A missing second field gives an empty text, which fails to convert and ends as -1. With
    // pages of 4096 bytes, a field of 1200 gives 4915200.
    const qint64 pages = champs.value(1).toLongLong(&ok);
    return ok ? pages * ::sysconf(_SC_PAGESIZE) : -1;
}
