/*
 * Works out whether a folder can be written, where the user's data go and which path starts the
 * program. The answers build on one another: ProgrammeInstalle tests the program's own folder with
 * DossierInscriptible, and DossierDonnees extends DonneesUtilisateur, passing on its empty result.
 * Nothing is kept between calls here.
 */
#include "Installation.h"
#include "Systeme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#else
#include <QTemporaryFile>
#endif

namespace Plateforme {

bool DossierInscriptible(const QString &dossier)
{
    if (!QFileInfo(dossier).isDir())
        return false;
#ifdef Q_OS_UNIX
    // The effective ids decide, as they do for the writes themselves (access() asks for the real ones).
    return ::faccessat(AT_FDCWD, QFile::encodeName(dossier).constData(), W_OK | X_OK, AT_EACCESS) == 0;
#else
    // Access lists, not the read-only attribute, decide here: try.
    QTemporaryFile essai(QDir(dossier).filePath(QStringLiteral("essai-XXXXXX.tmp")));
    // QTemporaryFile removes the trial file when essai goes out of scope.
    return essai.open();
#endif
}

bool ProgrammeInstalle() { return !DossierInscriptible(QCoreApplication::applicationDirPath()); }

QString DonneesUtilisateur()
{
#ifdef Q_OS_UNIX
    // A relative value is no value (XDG base directories).
    QString donnees = qEnvironmentVariable("XDG_DATA_HOME");
    if (donnees.isEmpty() || !QDir::isAbsolutePath(donnees)) {
        QString maison = qEnvironmentVariable("HOME");
        if (maison.isEmpty() || !QDir::isAbsolutePath(maison)) {
            // HOME may be unset or relative, so the password database is asked, for the effective
            // user.
            const passwd *pw = getpwuid(geteuid());
            maison = pw && pw->pw_dir ? QFile::decodeName(pw->pw_dir) : QString();
        }
        if (maison.isEmpty() || !QDir::isAbsolutePath(maison))
            return QString();
        donnees = maison + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(donnees);
#else
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
}

QString DossierDonnees()
{
    const QString donnees = DonneesUtilisateur();
    // The empty case must stay empty: adding the name to it would give a path at the file system's
    // root.
    return donnees.isEmpty() ? QString() : donnees + QLatin1Char('/') + NomProgramme() + QLatin1Char('/');
}

QString FichierLancement()
{
    const QString programme = FichierProgramme();
    const QString commande = QStandardPaths::findExecutable(NomProgramme().toLower());
    // Canonical paths resolve links, so a command that is a link to the program's file matches; a
    // different program of the same name does not.
    if (!commande.isEmpty() && QFileInfo(commande).canonicalFilePath() == QFileInfo(programme).canonicalFilePath())
        return commande;
    return programme;
}

QString NomExecutable(const QString &nom)
{
#ifdef Q_OS_WIN
    return nom + QStringLiteral(".exe");
#else
    return nom;
#endif
}

QString FiltreProgrammes()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Programmes|*.exe|Lots|*.bat|Son wave|*.wav|Son midi|*.mid");
#else
    return QStringLiteral("Programmes|*|Scripts|*.sh|Son wave|*.wav|Son midi|*.mid");
#endif
}
}
