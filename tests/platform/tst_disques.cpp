// The places of the mailbox dialog's drive list on Linux: read from the mounts of a desktop machine
// (a fixture of /proc/self/mountinfo), and from this machine's own.
#include "Banc.h"
#include "Outils.h"
#include "platform/Disques.h"
#include "platform/Montages.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Plateforme;

namespace {
// The places in the system's own trees.
QStringList Systeme(const QStringList &lieux)
{
    // The offending places are returned rather than a bool, so that a failed comparison with an
    // empty list can show one of them.
    QStringList r;
    // A place matches as the tree itself or below its slash: "/run/media/bob" is kept, "/running"
    // is not.
    for (const QString &l : lieux)
        for (const char *s : {"/dev", "/proc", "/sys", "/run"})
            if (l == QLatin1String(s) || l.startsWith(QLatin1String(s) + QLatin1Char('/')))
                r << l;
    return r;
}
}

// The first tests give `LieuxMontes` fixed text and a fixed home folder, so their results do not
// depend on who runs them or where. Only `cetteMachine` reads real mounts, and it skips its last
// part where it cannot mount.
class TestDisques : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A desktop with shares, keys, a DVD, containers and snaps: the places, in their order.
    void bureau()
    {
        const QString texte = QString::fromUtf8(Banc::Lit(QStringLiteral(KORVANI_FIXTURES "/montages/mountinfo")));
        // Stops on an empty text, so that a failure below concerns the places and not the reading
        // of the fixture.
        QVERIFY(!texte.isEmpty());
        const QStringList lieux = LieuxMontes(texte, QStringLiteral("/home/bob"));
        QCOMPARE(lieux, (QStringList{"/", "/home/bob", "/home/bob/distant", "/home/bob/mnt/partage", "/media/bob/CLE USB",
                                     "/media/bob/DVD", "/media/bob/ntfs", "/mnt/deux", "/mnt/disque", "/mnt/ram",
                                     "/mnt/serveur", "/srv/nfs"}));
        QCOMPARE(Systeme(lieux), QStringList());
    }

    void regles_data()
    {
        QTest::addColumn<QString>("lignes");
        QTest::addColumn<QStringList>("montes"); // after "/" and the home folder
        // Builds one mount line; the root comes before the mount point in it, the reverse of the
        // parameters. `l("/mnt/x", "nfs")` gives "40 22 0:50 / /mnt/x rw,relatime shared:9 - nfs
        // source rw".
        const auto l = [](const char *point, const char *type, const char *racine = "/") {
            return QStringLiteral("40 22 0:50 %1 %2 rw,relatime shared:9 - %3 source rw\n")
                .arg(QLatin1String(racine), QLatin1String(point), QLatin1String(type));
        };
        QTest::newRow("rien") << QString() << QStringList();
        // No line here has a type after a separator, so none may give a place.
        QTest::newRow("lignes tronquées") << QStringLiteral("40 22 0:50 / /mnt/a\n\n-\n41 22 0:51 / /mnt/b rw - \n")
                                          << QStringList();
        QTest::newRow("sans champ facultatif") << QStringLiteral("40 22 0:50 / /mnt/cle rw - vfat /dev/sdb1 rw\n")
                                               << QStringList{"/mnt/cle"};
        // The type has no fixed position: it is the 8th field in the row above and the 11th here,
        // so it must be found from the lone "-".
        QTest::newRow("plusieurs champs facultatifs")
            << QStringLiteral("40 22 0:50 / /mnt/cle rw shared:9 master:2 propagate_from:1 - vfat /dev/sdb1 rw\n")
            << QStringList{"/mnt/cle"};
        // The last mount on a point hides the earlier ones: nfs then proc leaves nothing, and the
        // next row, in the other order, keeps the place.
        QTest::newRow("monté puis caché") << l("/mnt/x", "nfs") + l("/mnt/x", "proc") << QStringList();
        QTest::newRow("caché puis monté") << l("/mnt/x", "sysfs") + l("/mnt/x", "smb3") << QStringList{"/mnt/x"};
        QTest::newRow("tmpfs sous /media") << l("/media/ram", "tmpfs") << QStringList{"/media/ram"};
        // Being read-only excludes a tmpfs but not a key, as the next row shows.
        QTest::newRow("tmpfs en lecture seule")
            << QStringLiteral("40 22 0:50 / /mnt/vide ro,nosuid,nodev,relatime - tmpfs vide ro,size=4k\n") << QStringList();
        QTest::newRow("clé en lecture seule")
            << QStringLiteral("40 22 0:50 / /media/cle ro,relatime - vfat /dev/sdb1 ro\n") << QStringList{"/media/cle"};
        QTest::newRow("tmpfs ailleurs") << l("/var/tmp", "tmpfs") + l("/home/bob/tmp", "tmpfs") << QStringList();
        // A root other than "/" excludes this tmpfs, while the network share of the next row
        // stays.
        QTest::newRow("tmpfs sous /mnt, lié") << l("/mnt/lien", "tmpfs", "/sous") << QStringList();
        QTest::newRow("partage réseau d'un sous-dossier") << l("/srv/partage", "nfs4", "/export/sous") << QStringList{"/srv/partage"};
        QTest::newRow("disque hors de /mnt") << l("/data", "ext4") << QStringList();
        QTest::newRow("FUSE du système") << l("/var/lib/lxcfs", "fuse.lxcfs") << QStringList();
        QTest::newRow("FUSE dans le dossier personnel") << l("/home/bob/nuage", "fuse.rclone") << QStringList{"/home/bob/nuage"};
        QTest::newRow("partition du micrologiciel") << l("/efi", "vfat") << QStringList();
        // Types accepted elsewhere do not count in the system's trees.
        QTest::newRow("sous /dev") << l("/dev/cle", "vfat") + l("/dev/ram", "tmpfs") << QStringList();
        QTest::newRow("sous /run") << l("/run/media/bob/USB", "exfat") + l("/run/user/1000/gvfs", "fuse.gvfsd-fuse")
                                   << QStringList();
        // The kernel writes such characters in octal: \134 is a backslash and \011 a tab.
        QTest::newRow("barres inverses et tabulation") << l("/mnt/a\\134b\\011c", "cifs") << QStringList{"/mnt/a\\b\tc"};
        // Already in the list as the home folder, it must not appear twice.
        QTest::newRow("le dossier personnel monté") << l("/home/bob", "nfs") << QStringList();
        QTest::newRow("la racine montée") << l("/", "overlay") << QStringList();
    }
    void regles()
    {
        QFETCH(QString, lignes);
        QFETCH(QStringList, montes);
        QCOMPARE(LieuxMontes(lignes, QStringLiteral("/home/bob")), QStringList({"/", "/home/bob"}) + montes);
    }

    // With no home folder of its own, "/" stands once.
    void sansDossierPersonnel() { QCOMPARE(LieuxMontes(QString(), QStringLiteral("/")), QStringList{"/"}); }

    // This machine's places; as root, a tmpfs mounted under /mnt is one, and holds its folders.
    void cetteMachine()
    {
        // The mounts vary from one machine to another, so only what holds everywhere is checked.
        const QStringList lieux = Lieux();
        QCOMPARE(lieux.value(0), QStringLiteral("/"));
        QVERIFY(lieux.contains(QDir::cleanPath(QDir::homePath())) || QDir::cleanPath(QDir::homePath()) == QLatin1String("/"));
        QCOMPARE(Systeme(lieux), QStringList());
        // The mount of /proc is not a place, so the answer falls back to the root.
        QCOMPARE(LieuDe(QStringLiteral("/proc/self")), QStringLiteral("/"));

        QTemporaryDir mnt(QStringLiteral("/mnt/korvani-essai-XXXXXX"));
        if (!mnt.isValid())
            QSKIP("no folder can be made under /mnt (root only)");
        // Declared after `mnt`, hence destroyed before it.
        AutreMontage tmpfs(mnt.path());
        if (!tmpfs.possible())
            QSKIP("no tmpfs can be mounted here (root only)");
        // The list is asked for again, since the one above was taken before the mount.
        QVERIFY(Lieux().contains(mnt.path()));
        QVERIFY(QDir().mkpath(mnt.path() + QStringLiteral("/boite/AL")));
        // The nearest place above the folder is expected, without the final slash.
        QCOMPARE(LieuDe(mnt.path() + QStringLiteral("/boite/AL/")), mnt.path());
        QCOMPARE(LieuDe(mnt.path()), mnt.path());
        // A folder whose name only begins like it is elsewhere.
        QCOMPARE(LieuDe(mnt.path() + QStringLiteral("x")), QStringLiteral("/"));
    }
};

QTEST_GUILESS_MAIN(TestDisques)
#include "tst_disques.moc"
