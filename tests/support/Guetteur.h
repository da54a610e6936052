// Names as they appear in a folder, the moment they appear: a file published before it is complete
// is read while it is still being written. Linux only (inotify); elsewhere it sees nothing.
#pragma once
#include <QString>
#include <QStringList>

class Guetteur
{
public:
    explicit Guetteur(const QString &dossier);
    ~Guetteur();
    Guetteur(const Guetteur &) = delete;
    Guetteur &operator=(const Guetteur &) = delete;
    bool actif() const { return m_fd >= 0; }
    // Waits at most `ms` for names, returns those that came.
    QStringList Attend(int ms);

private:
    int m_fd = -1;
};
