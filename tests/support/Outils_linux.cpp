// The tests' means on Linux: rights dropped for root, full disks, other mounts, a bounded memory,
// the resident memory.
#include "Outils.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

bool TubesPossibles() { return true; }
bool TubeCree(const QString &chemin) { return ::mkfifo(QFile::encodeName(chemin).constData(), 0600) == 0; }
bool LiensPossibles() { return true; }
bool LienCree(const QString &cible, const QString &lien)
{
    return ::symlink(QFile::encodeName(cible).constData(), QFile::encodeName(lien).constData()) == 0;
}
bool Superutilisateur() { return ::geteuid() == 0; }
bool Freedesktop() { return true; }
std::unique_ptr<QSettings> MagasinOuvre(Utilitaires::Racine racine, const QString &cle)
{
    return std::make_unique<QSettings>(Plateforme::FichierCle(racine, cle), QSettings::IniFormat);
}
bool DonneAPersonne(const QString &chemin) { return ::chown(QFile::encodeName(chemin).constData(), 65534, 65534) == 0; }
quint64 IdentiteFichier(const QString &chemin)
{
    struct stat s{};
    return ::stat(QFile::encodeName(chemin).constData(), &s) == 0 ? quint64(s.st_ino) : 0;
}

FichierTenu::FichierTenu(const QString &chemin) : m_chemin(chemin)
{
    m_possible = !Superutilisateur() && QFile::setPermissions(chemin, QFileDevice::Permissions());
}
FichierTenu::~FichierTenu()
{
    if (m_possible)
        QFile::setPermissions(m_chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

RegistreIsole::RegistreIsole() = default;
RegistreIsole::~RegistreIsole() = default;

SansDroits::SansDroits()
{
    if (geteuid() == 0) {
        setfsuid(65534);
        // setfsuid reports the previous uid whether or not it changed it: ask again.
        m_actif = setfsuid(uid_t(-1)) == 65534;
    }
}

SansDroits::~SansDroits()
{
    if (m_actif)
        setfsuid(0);
}

bool SansDroits::possible() const { return geteuid() != 0 || m_actif; }

namespace {
bool TmpfsMonte(const QString &dossier, const char *options)
{
    return geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(dossier).constData(), "tmpfs", 0, options) == 0;
}

void TmpfsDemonte(const QString &dossier) { ::umount2(QFile::encodeName(dossier).constData(), MNT_DETACH); }

QString Remplissage(const QString &dossier) { return dossier + QStringLiteral("/.remplissage"); }
}

DisquePlein::DisquePlein(Genre genre, const QString &dossier) : m_genre(genre), m_dossier(dossier)
{
    if (m_genre == Genre::Tmpfs) {
        QDir().mkpath(dossier);
        m_monte = TmpfsMonte(dossier, "size=64k");
        m_possible = m_monte;
    }
}

DisquePlein::~DisquePlein()
{
    Desactive();
    if (m_monte)
        TmpfsDemonte(m_dossier);
}

void DisquePlein::Active()
{
    if (m_actif || !m_possible)
        return;
    m_actif = true;
    if (m_genre == Genre::Limite) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit r;
        ::getrlimit(RLIMIT_FSIZE, &r);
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
        r.rlim_cur = r.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::signal(SIGXFSZ, SIG_DFL);
        return;
    }
    QFile::remove(Remplissage(m_dossier));
}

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
            const rlim_t ko = l.mid(7).trimmed().split(' ').value(0).toULongLong();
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
    const qint64 pages = champs.value(1).toLongLong(&ok);
    return ok ? pages * ::sysconf(_SC_PAGESIZE) : -1;
}
