// Opening and removing mailbox files on Windows: links and junctions refused on the way down, and
// the names Windows keeps for its devices.
#include "Partage.h"
#include "PartageInterne.h"
#include "ReglesWindows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace Plateforme::Interne {
namespace {
bool Lien(const QFileInfo &fi) { return fi.isSymLink() || fi.isJunction(); }

}

// Windows has no pipe or device among the files of a folder but the reserved names, refused by
// name; links and junctions are refused on the way down.
bool Ouvre(QFile &f, const QString &chemin, const QString &racine, QString *erreur)
{
    QString base;
    QStringList noms;
    if (!Decoupe(chemin, racine, base, noms, erreur))
        return false;
    QString p = base;
    for (qsizetype i = 0; i < noms.size(); ++i) {
        if (NomSysteme(noms.at(i))) {
            Raison(erreur, kPasFichier);
            return false;
        }
        p = AvecBarre(p) + noms.at(i);
        const QFileInfo fi(p);
        if (Lien(fi)) {
            Raison(erreur, kLien);
            return false;
        }
        if (i + 1 < noms.size() ? !fi.isDir() : !fi.isFile()) {
            Raison(erreur, kPasFichier);
            return false;
        }
    }
    f.setFileName(p);
    if (!f.open(QIODevice::ReadOnly)) {
        Raison(erreur, f.errorString());
        return false;
    }
    return true;
}

bool Retire(const QString &chemin, const QString &racine)
{
    const QFileInfo fi(chemin);
    return SansLien(fi.path(), racine) && QFile::remove(chemin);
}

bool NomSysteme(const QString &nom) { return NomSystemeWindows(nom); }
}
