// Where an installed program stands on Unix: the effective rights, the XDG data folder, the command.
#include "Installation.h"
#include "Systeme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace Plateforme {

namespace {
QString Reel(const QString &dossier)
{
    const QFileInfo info(dossier);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}
}

bool DossierDuSysteme(const QString &dossier)
{
    // The folders the build installs the program into: the package's (/usr/lib/korvani), and the
    // install prefix's when it is another; a link that leads there counts as well.
    const QString reel = Reel(dossier);
    for (const char *installe : {KORVANI_DOSSIER_PAQUET, KORVANI_DOSSIER_PREFIXE})
        if (reel == Reel(QFile::decodeName(installe)))
            return true;
    return false;
}

QString RetraitProgramme()
{
    return QStringLiteral("Korvani lui-même a été installé par le gestionnaire de paquets du système : retirez-le "
                          "avec la commande « apt remove korvani ».");
}

bool DossierInscriptible(const QString &dossier)
{
    if (!QFileInfo(dossier).isDir())
        return false;
    // The effective ids decide, as they do for the writes themselves (access() asks for the real ones).
    return ::faccessat(AT_FDCWD, QFile::encodeName(dossier).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QString DonneesUtilisateur()
{
    // A relative value is no value (XDG base directories).
    QString donnees = qEnvironmentVariable("XDG_DATA_HOME");
    if (donnees.isEmpty() || !QDir::isAbsolutePath(donnees)) {
        QString maison = qEnvironmentVariable("HOME");
        if (maison.isEmpty() || !QDir::isAbsolutePath(maison)) {
            const passwd *pw = getpwuid(geteuid());
            maison = pw && pw->pw_dir ? QFile::decodeName(pw->pw_dir) : QString();
        }
        if (maison.isEmpty() || !QDir::isAbsolutePath(maison))
            return QString();
        donnees = maison + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(donnees);
}

QString CommandeDemarrage()
{
    // The entry must name the program itself to start it (an installed one by its command).
    return FichierLancement();
}

QString NomExecutable(const QString &nom) { return nom; }

QString FiltreProgrammes() { return QStringLiteral("Programmes|*|Scripts|*.sh|Son wave|*.wav|Son midi|*.mid"); }
}
