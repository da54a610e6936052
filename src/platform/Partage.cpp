#include "Partage.h"
#include "Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Plateforme {
namespace {
const QString kLien = QStringLiteral("c'est un lien, que Korvani ne suit pas");
const QString kPasFichier = QStringLiteral("ce n'est pas un fichier ordinaire");

void Raison(QString *erreur, const QString &texte)
{
    if (erreur)
        *erreur = texte;
}

QString AvecBarre(QString d)
{
    d = QDir::fromNativeSeparators(d);
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

bool MemeDebut(const QString &chemin, const QString &debut)
{
#ifdef Q_OS_WIN
    return chemin.startsWith(debut, Qt::CaseInsensitive);
#else
    return chemin.startsWith(debut);
#endif
}

// The trusted folder and the names below it, the last being the file's. False when a name is "."
// or "..", which would walk elsewhere than down.
bool Decoupe(const QString &chemin, const QString &racine, QString &base, QStringList &noms)
{
    const QString c = QDir::fromNativeSeparators(chemin);
    const QString r = AvecBarre(racine);
    if (!r.isEmpty() && MemeDebut(c, r) && c.size() > r.size()) {
        base = r;
        noms = c.mid(r.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    } else {
        const qsizetype barre = c.lastIndexOf(QLatin1Char('/'));
        base = barre < 0 ? QStringLiteral(".") : c.left(barre + 1);
        noms = QStringList{c.mid(barre + 1)};
    }
    if (noms.isEmpty())
        return false;
    for (const QString &n : std::as_const(noms))
        if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
            return false;
    return true;
}

#ifndef Q_OS_WIN
#ifdef O_PATH
constexpr int kChemin = O_PATH; // a folder to walk through needs no right to list it
#else
constexpr int kChemin = O_RDONLY;
#endif

// The descriptor of the folder holding the file: `base` as the user gave it, then each folder of
// `noms` but the last without following a link. -1 when one is missing, a link or no folder.
int DossierOuvre(const QString &base, const QStringList &noms, QString *erreur)
{
    int fd = ::open(QFile::encodeName(base).constData(), kChemin | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Raison(erreur, qt_error_string(errno));
        return -1;
    }
    for (qsizetype i = 0; i + 1 < noms.size(); ++i) {
        const int suivant = ::openat(fd, QFile::encodeName(noms.at(i)).constData(),
                                     kChemin | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int e = errno;
        ::close(fd);
        if (suivant < 0) {
            Raison(erreur, e == ELOOP || e == ENOTDIR ? kLien : qt_error_string(e));
            return -1;
        }
        fd = suivant;
    }
    return fd;
}

bool Ouvre(QFile &f, const QString &chemin, const QString &racine, QString *erreur)
{
    QString base;
    QStringList noms;
    if (!Decoupe(chemin, racine, base, noms)) {
        Raison(erreur, kPasFichier);
        return false;
    }
    const int dossier = DossierOuvre(base, noms, erreur);
    if (dossier < 0)
        return false;
    const QByteArray nom = QFile::encodeName(noms.constLast());
    // Checked before opening, so that a pipe or a device is never opened at all...
    struct stat st;
    if (::fstatat(dossier, nom.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        Raison(erreur, qt_error_string(errno));
        ::close(dossier);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        Raison(erreur, S_ISLNK(st.st_mode) ? kLien : kPasFichier);
        ::close(dossier);
        return false;
    }
    const int fd = ::openat(dossier, nom.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    const int e = errno;
    ::close(dossier);
    if (fd < 0) {
        Raison(erreur, e == ELOOP ? kLien : qt_error_string(e));
        return false;
    }
    // ... and checked again on what was opened, in case the name was swapped in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Raison(erreur, kPasFichier);
        ::close(fd);
        return false;
    }
    const int drapeaux = ::fcntl(fd, F_GETFL);
    if (drapeaux >= 0)
        ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK);
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        Raison(erreur, f.errorString());
        ::close(fd);
        return false;
    }
    return true;
}

bool Retire(const QString &chemin, const QString &racine)
{
    QString base;
    QStringList noms;
    if (!Decoupe(chemin, racine, base, noms))
        return false;
    const int dossier = DossierOuvre(base, noms, nullptr);
    if (dossier < 0)
        return false;
    const bool fait = ::unlinkat(dossier, QFile::encodeName(noms.constLast()).constData(), 0) == 0;
    ::close(dossier);
    return fait;
}
#else
bool Lien(const QFileInfo &fi) { return fi.isSymLink() || fi.isJunction(); }

// Windows has no pipe or device among the files of a folder but the reserved names, refused by
// name; links and junctions are refused on the way down.
bool Ouvre(QFile &f, const QString &chemin, const QString &racine, QString *erreur)
{
    QString base;
    QStringList noms;
    if (!Decoupe(chemin, racine, base, noms)) {
        Raison(erreur, kPasFichier);
        return false;
    }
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
#endif
}

bool FichierOuvre(QFile &f, const QString &chemin, const QString &racine, QString *erreur)
{
    if (f.isOpen())
        f.close();
    return Ouvre(f, chemin, racine, erreur);
}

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
    if (!FichierLit(chemin, octets, racine, erreur))
        return false;
    lignes = LignesDecoupeCR(DecodeFichier(octets));
    return true;
}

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
        if (fi.isSymLink() || fi.isJunction())
            return false;
        if (!fi.exists())
            return true;
    }
    return true;
}

bool FichierRetire(const QString &chemin, const QString &racine) { return Retire(chemin, racine); }

bool NomPeripheriqueWindows(const QString &nom)
{
    const QString base = nom.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList noms{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (noms.contains(base))
        return true;
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))) &&
           base.at(3) >= QLatin1Char('1') && base.at(3) <= QLatin1Char('9');
}

bool NomSysteme(const QString &nom)
{
#ifdef Q_OS_WIN
    if (nom.endsWith(QLatin1Char('.')) || nom.endsWith(QLatin1Char(' ')))
        return true;
    for (QChar c : nom)
        if (QStringLiteral("<>\"|?*").contains(c))
            return true;
    return NomPeripheriqueWindows(nom);
#else
    Q_UNUSED(nom);
    return false;
#endif
}
}
