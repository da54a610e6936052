// The drives of the mailbox dialog on Unix: places, not every mount of the machine.
#include "Disques.h"
#include "Montages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace Plateforme {
namespace {
const QSet<QString> kReseau{QStringLiteral("cifs"),  QStringLiteral("smb3"), QStringLiteral("smbfs"),
                            QStringLiteral("nfs"),   QStringLiteral("nfs4"), QStringLiteral("afs"),
                            QStringLiteral("ceph"),  QStringLiteral("9p"),   QStringLiteral("davfs"),
                            QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.smbnetfs"), QStringLiteral("fuse.rclone")};
const QSet<QString> kAmovibles{QStringLiteral("vfat"),    QStringLiteral("msdos"), QStringLiteral("exfat"),
                               QStringLiteral("ntfs"),    QStringLiteral("ntfs3"), QStringLiteral("fuseblk"),
                               QStringLiteral("udf"),     QStringLiteral("iso9660"), QStringLiteral("hfsplus")};
const QSet<QString> kDisques{QStringLiteral("ext2"), QStringLiteral("ext3"), QStringLiteral("ext4"), QStringLiteral("btrfs"),
                             QStringLiteral("xfs"),  QStringLiteral("f2fs"), QStringLiteral("jfs"),  QStringLiteral("zfs")};

bool Sous(const QString &chemin, const QString &dossier)
{
    return chemin == dossier || chemin.startsWith(dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/'));
}
bool SousUn(const QString &chemin, std::initializer_list<const char *> dossiers)
{
    return std::any_of(dossiers.begin(), dossiers.end(), [&](const char *d) { return Sous(chemin, QString::fromLatin1(d)); });
}

// The kernel writes a space, a tab, a new line and a backslash of a path as \040, \011, \012, \134.
QString Chemin(const QString &champ)
{
    const QByteArray octets = champ.toUtf8();
    QByteArray r;
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (qsizetype i = 0; i < octets.size(); ++i) {
        if (octets[i] == '\\' && i + 3 < octets.size() && octal(octets[i + 1]) && octal(octets[i + 2]) && octal(octets[i + 3])) {
            r += char((octets[i + 1] - '0') * 64 + (octets[i + 2] - '0') * 8 + (octets[i + 3] - '0'));
            i += 3;
        } else {
            r += octets[i];
        }
    }
    return QString::fromUtf8(r);
}

bool Lieu(const QString &point, const QString &racine, const QString &type, bool lectureSeule, const QString &maison)
{
    // The system's trees; the removable media a desktop mounts under /run/media are reached from "/".
    if (SousUn(point, {"/proc", "/sys", "/dev", "/run"}))
        return false;
    if (kReseau.contains(type))
        return true;
    // A folder of a filesystem mounted again elsewhere is no place of its own.
    if (racine != QLatin1String("/"))
        return false;
    const bool monteParUnUtilisateur = SousUn(point, {"/mnt", "/media"}) || (!maison.isEmpty() && Sous(point, maison));
    if (kAmovibles.contains(type))
        return !SousUn(point, {"/boot", "/efi"}); // the firmware's partition
    // A tmpfs mounted read-only holds nothing anyone put there.
    if (type == QLatin1String("tmpfs"))
        return !lectureSeule && SousUn(point, {"/mnt", "/media"});
    if (kDisques.contains(type))
        return monteParUnUtilisateur;
    return type.startsWith(QLatin1String("fuse.")) && monteParUnUtilisateur;
}
}

QStringList LieuxMontes(const QString &mountinfo, const QString &maison)
{
    // One line per mount: id, parent, device, root, mount point, options, optional fields, "-",
    // type, source, options. A later mount on the same point hides the earlier one.
    QHash<QString, bool> points;
    QStringList ordre;
    for (const QString &ligne : mountinfo.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList champs = ligne.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const qsizetype tiret = champs.indexOf(QStringLiteral("-"), 6);
        if (champs.size() < 5 || tiret < 0 || tiret + 1 >= champs.size())
            continue;
        const QString point = QDir::cleanPath(Chemin(champs[4]));
        if (!points.contains(point))
            ordre << point;
        const bool lectureSeule = champs[5].split(QLatin1Char(',')).contains(QStringLiteral("ro"));
        points.insert(point, Lieu(point, Chemin(champs[3]), champs[tiret + 1], lectureSeule, maison));
    }
    QStringList montes;
    for (const QString &p : ordre)
        if (points.value(p) && p != QLatin1String("/") && p != maison)
            montes << p;
    std::sort(montes.begin(), montes.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList r{QStringLiteral("/")};
    if (!maison.isEmpty() && maison != QLatin1String("/"))
        r << maison;
    return r + montes;
}

QStringList Lieux()
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    const QString texte = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    // The mount points are there by their mounting; a share that does not answer is not asked.
    const QString maison = QDir::cleanPath(QDir::homePath());
    return LieuxMontes(texte, QFileInfo(maison).isDir() ? maison : QStringLiteral("/"));
}

QString LieuDe(const QString &dossier)
{
    const QString d = QDir::cleanPath(QDir::fromNativeSeparators(dossier));
    QString meilleur = QStringLiteral("/");
    for (const QString &l : Lieux())
        if (Sous(d, l) && l.size() > meilleur.size())
            meilleur = l;
    return meilleur;
}

bool DossierJoignable(const QString &dossier)
{
    const QStorageInfo s(dossier);
    // The folder must itself be a directory and its volume must be valid and ready; one check
    // without the other is not enough.
    return QFileInfo(dossier).isDir() && s.isValid() && s.isReady();
}

QString DisqueNom(const QString &dossier)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(dossier)));
}

QString DisqueTexte(const QString &racine) { return racine; }
}
