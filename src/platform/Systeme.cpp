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

InstanceUnique::InstanceUnique(const QString &nomUtilisateur, const QString &dossierProgramme)
{
    // The socket name must be short and safe whatever the logon name holds.
    const QByteArray h = QCryptographicHash::hash((nomUtilisateur + QLatin1Char('|') + dossierProgramme).toUtf8(),
                                                  QCryptographicHash::Sha1)
                             .toHex()
                             .left(16);
    // The name has 24 characters: 8 of prefix and 16 hex digits of the hash. Another user or
    // another folder gives another hash, hence a separate lock and channel.
    m_nom = QStringLiteral("Korvani-") + QString::fromLatin1(h);
}

// Members go in reverse order of declaration, so the channel closes before the lock is released.
// The other way round, a new copy could take the lock and then lose its socket to this one's
// cleanup.
InstanceUnique::~InstanceUnique() = default;

QString InstanceUnique::Verrou() const { return QDir::tempPath() + QLatin1Char('/') + m_nom + QStringLiteral(".lock"); }

bool InstanceUnique::Premiere()
{
    m_verrou = std::make_unique<QLockFile>(Verrou());
    // With 0, age alone never makes the lock stale, however long the first copy runs; QLockFile
    // still recovers a lock whose process has died.
    m_verrou->setStaleLockTime(0);
    if (!m_verrou->tryLock(100)) {
        m_verrou.reset();
        return false;
    }
    // Only the holder of the lock may listen, since Ecoute first removes any channel of that name,
    // which would otherwise cut off a running copy.
    Ecoute();
    return true;
}
}
