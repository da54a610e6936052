// Files of folders that other people can write (the shared mailbox): read only when they are regular
// files reached without a link, never opened in a way that waits, and never read beyond a size limit.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;
class QIODevice;

namespace Plateforme {
// The most a file read whole from the mailbox may hold: a message, an appointment, the directory,
// an old archive. Far above any text a person writes, far below what would exhaust the memory.
inline constexpr qint64 kTailleLueMax = 16 * 1024 * 1024;

// Opens `chemin` for reading when it is a regular file. No link is followed below `racine` (a folder
// the user chose, such as the mailbox folder): every folder from there down must be a real folder.
// When `chemin` does not lie under `racine` (or `racine` is empty), the file itself only must not
// be a link. Pipes, devices and sockets are refused without waiting on them; the type checked is
// that of what was opened, so a name swapped after it was listed changes nothing.
bool FichierOuvre(QFile &f, const QString &chemin, const QString &racine = QString(), QString *erreur = nullptr);
// What a device holds from where it stands, but never more than `max` + 1 bytes: more than `max`
// means too much. Memory follows what is read, not the limit.
QByteArray LitAuPlus(QIODevice &d, qint64 max);
// Reads such a file whole; false as well when it holds more than `max` bytes.
bool FichierLit(const QString &chemin, QByteArray &octets, const QString &racine = QString(),
                QString *erreur = nullptr, qint64 max = kTailleLueMax);
// Reads such a file into lines (ended by CR LF, LF or CR alone), decoded as the office's files are.
bool LignesLitPartage(const QString &chemin, const QString &racine, QStringList &lignes, QString *erreur = nullptr);
// True when no folder from `racine` down to `dossier` is a link (a folder that does not exist is no link).
bool SansLien(const QString &dossier, const QString &racine);
// Removes the file `chemin` through real folders from `racine`; a link there is removed itself,
// never what it points at.
bool FichierRetire(const QString &chemin, const QString &racine);

// A name the system gives a meaning of its own, so that it cannot name a folder of a user: on
// Windows a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with or without extension), a
// name ending with a dot or a space (Windows drops them and reaches another folder) or holding one
// of < > " | ? *. Elsewhere no name is.
bool NomSysteme(const QString &nom);
// A device name of Windows, whatever the system running: what new initials must avoid, since the
// office's Windows machines have to hold them too.
bool NomPeripheriqueWindows(const QString &nom);
}
