// The watch of a folder on Linux: inotify.
#include "Guetteur.h"

#include <QFile>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

Guetteur::Guetteur(const QString &dossier)
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // IN_MOVED_TO also catches a file renamed into the folder. Names already present are not
    // reported.
    if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(dossier).constData(), IN_CREATE | IN_MOVED_TO) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

Guetteur::~Guetteur()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList Guetteur::Attend(int ms)
{
    QStringList noms;
    if (m_fd < 0)
        return noms;
    pollfd p{m_fd, POLLIN, 0};
    // Time run out and an error both give an empty list.
    if (::poll(&p, 1, ms) <= 0)
        return noms;
    alignas(inotify_event) char tampon[64 * 1024];
    const ssize_t n = ::read(m_fd, tampon, sizeof tampon);
    for (ssize_t i = 0; i < n;) {
        const auto *e = reinterpret_cast<const inotify_event *>(tampon + i);
        if (e->len > 0)
            noms << QFile::decodeName(e->name);
        // Records vary in length: the 16-byte header with a `len` of 32 puts the next one 48 bytes
        // on.
        i += ssize_t(sizeof(inotify_event) + e->len);
    }
    return noms;
}
