// The places among the mounts of Linux, read from the text of /proc/self/mountinfo.
#pragma once
#include <QString>
#include <QStringList>

namespace Plateforme {
// "/", `maison` (the home folder), then, sorted, the mount points of network shares and removable
// media, of disks and FUSE shares a user mounted (under /mnt, /media or the home folder) and of a
// tmpfs under /mnt or /media that can be written. Never anything under /proc, /sys, /dev or /run,
// an overlay, a snap nor a bind mount of a folder; a point mounted twice counts once, as its last.
QStringList LieuxMontes(const QString &mountinfo, const QString &maison);
}
