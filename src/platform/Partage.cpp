// Reading the files of a shared folder: what every system shares of it.
#include "Partage.h"
#include "Fichiers.h"
#include "PartageInterne.h"
#include "Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace Plateforme {
namespace Interne {
// Reads files of a shared folder under a size limit and splits their paths into a base and the
// names below it. LignesLitPartage rests on FichierLit, which opens through FichierOuvre and reads
// through LitAuPlus. SansLien uses Decoupe to look for links name by name. Failures come back as
// false, and Raison stores the text only when the caller gave a place for it.
const QString kLien = QStringLiteral("c'est un lien, que Korvani ne suit pas");
const QString kPasFichier = QStringLiteral("ce n'est pas un fichier ordinaire");

void Raison(QString *erreur, const QString &texte)
{
    if (erreur)
        *erreur = texte;
}

// An empty path stays empty, so that no root is not turned into "/".
QString AvecBarre(QString d)
{
    d = QDir::fromNativeSeparators(d);
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

// With root "/srv/p", "/srv/p/a/b.txt" gives base "/srv/p/" and names "a", "b.txt". Outside the
// root, the base is the parent folder and only the last name is kept; a bare "b.txt" gets base
// ".".
bool Decoupe(const QString &chemin, const QString &racine, QString &base, QStringList &noms, QString *erreur)
{
    const QString c = QDir::fromNativeSeparators(chemin);
    const QString r = AvecBarre(racine);
    // The closing slash in r keeps "/srv/p2/x" from passing for a path below "/srv/p".
    if (!r.isEmpty() && c.startsWith(r, CasseDesNoms()) && c.size() > r.size()) {
        base = r;
        noms = c.mid(r.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    } else {
        const qsizetype barre = c.lastIndexOf(QLatin1Char('/'));
        base = barre < 0 ? QStringLiteral(".") : c.left(barre + 1);
        noms = QStringList{c.mid(barre + 1)};
    }
    const auto refuse = [&] {
        Raison(erreur, kPasFichier);
        return false;
    };
    if (noms.isEmpty())
        return refuse();
    // Refusing ".." keeps the names from climbing out of the base. An empty name comes from a path
    // that is empty or ends with a slash.
    for (const QString &n : std::as_const(noms))
        if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
            return refuse();
    return true;
}
}
using namespace Interne;

bool FichierOuvre(QFile &f, const QString &chemin, const QString &racine, QString *erreur)
{
    if (f.isOpen())
        f.close();
    return Ouvre(f, chemin, racine, erreur);
}

// Reads up to max + 1 bytes, the extra one telling the caller that the limit was passed: with max
// 10 and 25 bytes available, it returns 11. A read error ends the loop just as the end of the data
// does, so the caller must check the device's error.
QByteArray LitAuPlus(QIODevice &d, qint64 max)
{
    QByteArray octets;
    while (octets.size() <= max) {
        const QByteArray bloc = d.read(std::min<qint64>(max + 1 - octets.size(), 1 << 16));
        if (bloc.isEmpty())
            break;
        octets += bloc;
    }
    return octets;
}

bool FichierLit(const QString &chemin, QByteArray &octets, const QString &racine, QString *erreur, qint64 max)
{
    octets.clear();
    QFile f;
    if (!FichierOuvre(f, chemin, racine, erreur))
        return false;
    const QString tropGrand = QStringLiteral("fichier de plus de %1 octets").arg(max);
    if (f.size() > max) {
        Raison(erreur, tropGrand);
        return false;
    }
    // The size may grow while it is read.
    octets = LitAuPlus(f, max);
    if (f.error() != QFileDevice::NoError) {
        Raison(erreur, f.errorString());
        octets.clear();
        return false;
    }
    if (octets.size() > max) {
        Raison(erreur, tropGrand);
        octets.clear();
        return false;
    }
    return true;
}

bool LignesLitPartage(const QString &chemin, const QString &racine, QStringList &lignes, QString *erreur)
{
    lignes.clear();
    QByteArray octets;
    // No limit is passed, so the declared default of FichierLit applies.
    if (!FichierLit(chemin, octets, racine, erreur))
        return false;
    lignes = LignesDecoupeCR(DecodeLignes(octets));
    return true;
}

// Checks each name below the base, but not the base itself. A missing name ends the walk with
// true, as nothing can stand below it.
bool SansLien(const QString &dossier, const QString &racine)
{
    QString base;
    QStringList noms;
    if (!Decoupe(dossier, racine, base, noms))
        return false;
    QString p = base;
    for (const QString &n : std::as_const(noms)) {
        p = AvecBarre(p) + n;
        const QFileInfo fi(p);
        // Tested before exists(), which is false for a broken link and would let it through.
        if (fi.isSymLink() || fi.isJunction())
            return false;
        if (!fi.exists())
            return true;
    }
    return true;
}

bool FichierRetire(const QString &chemin, const QString &racine) { return Retire(chemin, racine); }

// Only the part before the first dot counts, trimmed and in capitals: "con.txt" and "Com1.log" are
// device names, "COM0" and "COM10" are not.
bool NomPeripheriqueWindows(const QString &nom)
{
    const QString base = nom.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList noms{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (noms.contains(base))
        return true;
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))) &&
           base.at(3) >= QLatin1Char('1') && base.at(3) <= QLatin1Char('9');
}

// Qualified to reach the function in Interne, not this one of the same name.
bool NomSysteme(const QString &nom) { return Interne::NomSysteme(nom); }
}
