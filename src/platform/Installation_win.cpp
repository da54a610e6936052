// Where an installed program stands on Windows: access lists, the local application data, the Run key's value.
#include "Installation.h"
#include "Systeme.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace Plateforme {

bool DossierDuSysteme(const QString &dossier)
{
    // Machine-wide programs stand under the programs' folder, which an administrator manages; the
    // per-user install (%LOCALAPPDATA%\Programs\Korvani) is the user's own and updates itself.
    for (const char *variable : {"ProgramFiles", "ProgramW6432", "ProgramFiles(x86)"})
        if (DossierDans(dossier, qEnvironmentVariable(variable), Qt::CaseInsensitive))
            return true;
    return false;
}

QString RetraitProgramme()
{
    return QStringLiteral("Korvani lui-même a été installé sur cet ordinateur par son administrateur : il se retire depuis "
                          "« Applications et fonctionnalités » dans les paramètres de Windows.");
}

bool DossierInscriptible(const QString &dossier)
{
    if (!QFileInfo(dossier).isDir())
        return false;
    // Access lists, not the read-only attribute, decide here: try.
    QTemporaryFile essai(QDir(dossier).filePath(QStringLiteral("essai-XXXXXX.tmp")));
    return essai.open();
}

QString DonneesUtilisateur() { return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)); }

QString CommandeDemarrage()
{
    // The program file itself: an installed copy's program folder is its data folder, which holds no
    // program. Quoted, as the Run key's value is a command line and the usual folders hold spaces.
    return QLatin1Char('"') + QDir::toNativeSeparators(FichierProgramme()) + QLatin1Char('"');
}

QString NomExecutable(const QString &nom) { return nom + QStringLiteral(".exe"); }

QString FiltreProgrammes() { return QStringLiteral("Programmes|*.exe|Lots|*.bat|Son wave|*.wav|Son midi|*.mid"); }
}
