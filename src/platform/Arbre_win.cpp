// Deleting a folder tree on Windows through Qt: links and junctions are removed as links.
#include "Arbre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Plateforme {
namespace {
bool Lien(const QFileInfo &f) { return f.isSymLink() || f.isJunction(); }

// A link to a folder goes with rmdir, one to a file like a file.
bool LienRetire(const QString &chemin) { return QFile::remove(chemin) || QDir().rmdir(chemin); }

bool FichierRetire(const QString &chemin)
{
    if (QFile::remove(chemin))
        return true;
    QFile f(chemin);
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return QFile::remove(chemin);
}

bool Arbre(const QString &dossier)
{
    bool tout = true;
    QStringList sous;
    const QFileInfoList entrees =
        QDir(dossier).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entrees) {
        if (Lien(e))
            tout = LienRetire(e.absoluteFilePath()) && tout;
        else if (e.isDir())
            sous << e.absoluteFilePath();
        else
            tout = FichierRetire(e.absoluteFilePath()) && tout;
    }
    for (const QString &s : std::as_const(sous))
        tout = Arbre(s) && tout;
    return QDir().rmdir(dossier) && tout;
}
}

bool DossierDetruit(const QString &chemin)
{
    QString c = QDir::cleanPath(chemin);
    if (c.isEmpty())
        return false;
    const QFileInfo f(c);
    if (Lien(f))
        return LienRetire(c);
    if (!f.isDir())
        return false;
    return Arbre(c);
}
}
