/*
 * Runs a dbus-daemon for one test, with its configuration and socket in a temporary folder, and
 * keeps the address it prints for clients to connect to.
 */
#include "BusPrive.h"
#include "Banc.h"

BusPrive::BusPrive(bool demarre)
{
    if (!demarre) {
        // Nothing creates this socket, so a connection to it fails.
        m_adresse = QStringLiteral("unix:path=") + m_dossier.path() + QStringLiteral("/aucun-bus");
        return;
    }
    const QString config = m_dossier.path() + QStringLiteral("/bus.conf");
    Banc::Ecrit(config, "<busconfig><type>session</type><listen>unix:dir=" + m_dossier.path().toUtf8() +
                            "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                            "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
    m_demon.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!m_demon.waitForStarted(10000))
        return;
    // Waits for a whole line, since the address may come in pieces; it gives up when 10 seconds
    // pass without output or the daemon ends.
    while (!m_demon.canReadLine() && m_demon.waitForReadyRead(10000)) {
    }
    m_adresse = QString::fromUtf8(m_demon.readLine()).trimmed();
}

BusPrive::~BusPrive()
{
    m_demon.kill();
    m_demon.waitForFinished();
}
