// A session bus of the test's own: its own dbus-daemon, with no service it could start by itself.
#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class BusPrive
{
public:
    // `demarre` false: an address where no bus listens.
    explicit BusPrive(bool demarre = true);
    ~BusPrive();
    BusPrive(const BusPrive &) = delete;
    BusPrive &operator=(const BusPrive &) = delete;
    // Empty when the daemon could not start.
    QString adresse() const { return m_adresse; }
    QString erreur() const { return m_demon.errorString(); }

private:
    QTemporaryDir m_dossier;
    QProcess m_demon;
    QString m_adresse;
};
