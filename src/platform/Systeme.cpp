// What the system gives the program, the same on every system.
#include "Systeme.h"
#include "Installation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QUrl>

namespace Plateforme {
namespace {
QString g_dossierProgramme;
int g_bips = 0;
void (*g_son)() = nullptr;
// Empty optional: ask the system. An optional holding an empty string is still an answer, and
// NomLogon returns it.
std::optional<QString> g_logon;

QString AvecSeparateur(QString d)
{
    // Gives one form whatever comes in: "/srv/app" and "/srv/app/" both become "/srv/app/", so
    // callers can append a file name directly.
    d = QDir::fromNativeSeparators(d);
    if (!d.endsWith(QLatin1Char('/')))
        d.append(QLatin1Char('/'));
    return d;
}
}

QString DossierProgrammeSysteme()
{
    // The order is the precedence: the folder set by DossierProgrammeFixe, then the environment
    // variable, then the user's data folder, then the executable's own. An empty data folder falls
    // through to the last.
    if (!g_dossierProgramme.isEmpty())
        return g_dossierProgramme;
    const QString env = qEnvironmentVariable("KORVANI_DOSSIER_PROGRAMME");
    if (!env.isEmpty())
        return AvecSeparateur(QFileInfo(env).absoluteFilePath());
    // An installed program keeps each user's files in his own data folder.
    if (ProgrammeInstalle())
        if (const QString donnees = DossierDonnees(); !donnees.isEmpty())
            return donnees;
    return AvecSeparateur(QCoreApplication::applicationDirPath());
}

void DossierProgrammeFixe(const QString &dossier) { g_dossierProgramme = dossier.isEmpty() ? QString() : AvecSeparateur(dossier); }

void NomLogonFixe(const std::optional<QString> &nom) { g_logon = nom; }

QString NomLogon()
{
    if (g_logon)
        return *g_logon;
    return NomLogonSysteme();
}

QString NomProgramme() { return QStringLiteral("Korvani"); }

QString FichierProgramme() { return QCoreApplication::applicationFilePath(); }

void Bip()
{
    ++g_bips;
    if (g_son)
        g_son();
}

void BipSonInstalle(void (*son)()) { g_son = son; }

int BipsEntendus() { return g_bips; }

void DossierExplore(const QString &dossier) { QDesktopServices::openUrl(QUrl::fromLocalFile(dossier)); }

InstanceUnique::InstanceUnique(const QString &dossierProgramme)
{
    // The same folder however it is written; the name short and plain whatever the folder holds.
    const QString reel = QFileInfo(dossierProgramme).canonicalFilePath();
    const QString dossier = reel.isEmpty() ? QDir::cleanPath(QFileInfo(dossierProgramme).absoluteFilePath()) : reel;
    const QByteArray h =
        QCryptographicHash::hash((IdentiteSession() + QLatin1Char('|') + dossier).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    m_nom = QStringLiteral("Korvani-") + QString::fromLatin1(h);
    m_dossier = DossierPrive(&m_raison);
}

InstanceUnique::~InstanceUnique()
{
    if (m_reponse.isEmpty())
        return;
    // The first copy leaves nothing: its channel, its secret, its lock, and the folder of its own
    // that it made for them (never the system's runtime folder).
    m_canal.reset();
    QFile::remove(Jeton());
    m_verrou.reset();
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (xdg.isEmpty() || QDir::cleanPath(xdg) != QDir::cleanPath(m_dossier))
        QDir().rmdir(m_dossier);
}

QString InstanceUnique::Verrou() const
{
    return m_dossier.isEmpty() ? QString() : m_dossier + m_nom + QStringLiteral(".lock");
}

InstanceUnique::Issue InstanceUnique::Prend()
{
    if (m_verrou && m_verrou->isLocked())
        return Issue::Premiere;
    // A copy that ended since this one began removes the folder once it holds nothing: made again.
    if (!m_dossier.isEmpty() && !QFileInfo(m_dossier).isDir())
        m_dossier = DossierPrive(&m_raison);
    if (m_dossier.isEmpty())
        return Issue::Impossible;
    m_verrou = std::make_unique<QLockFile>(Verrou());
    // A lock whose process is gone is taken over at once.
    m_verrou->setStaleLockTime(0);
    if (!m_verrou->tryLock(100) && !(m_verrou->error() == QLockFile::LockFailedError && AncienVerrouRepris())) {
        const bool tenu = m_verrou->error() == QLockFile::LockFailedError;
        m_verrou.reset();
        if (tenu)
            return Issue::Occupee;
        m_raison = QStringLiteral("je ne peux pas écrire le verrou \"%1\"").arg(QDir::toNativeSeparators(Verrou()));
        return Issue::Impossible;
    }
    // The secret of this run, readable by the user alone, written before anyone may ask.
    m_reponse = NomProgramme().toUtf8() + ' ' +
                QByteArray::number(QRandomGenerator::system()->generate64(), 16) + '\n';
    QFile jeton(Jeton());
    if (jeton.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        jeton.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        jeton.write(m_reponse);
        jeton.close();
    }
    Ecoute();
    return Issue::Premiere;
}

// A lock left by a run that had this process's number: numbers are given again after a restart, and
// a lock says which start it was on Linux only, so Qt takes it for this copy's own. No process
// holds it, which a lock of this very process would be: it is taken over.
bool InstanceUnique::AncienVerrouRepris()
{
    qint64 pid = 0;
    QString machine, programme;
    if (!m_verrou->getLockInfo(&pid, &machine, &programme) || pid != QCoreApplication::applicationPid() ||
        !VerrouSansDetenteur(Verrou()))
        return false;
    return m_verrou->removeStaleLockFile() && m_verrou->tryLock(100);
}

QString InstanceUnique::Jeton() const { return m_dossier + m_nom + QStringLiteral(".jeton"); }

QByteArray InstanceUnique::Reponse() const
{
    if (!m_reponse.isEmpty())
        return m_reponse;
    QFile f(Jeton());
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray r = f.read(256);
    return r.endsWith('\n') ? r : QByteArray();
}

QString InstanceUnique::Detenteur() const
{
    qint64 pid = 0;
    QString machine, programme;
    QLockFile verrou(Verrou());
    if (!verrou.getLockInfo(&pid, &machine, &programme) || pid <= 0)
        return QString();
    return programme.isEmpty() ? QStringLiteral("processus %1").arg(pid)
                               : QStringLiteral("processus %1, « %2 »").arg(QString::number(pid), programme);
}
}
