/*
 * Gives a test its own world: temporary folders, environment variables that point into them, a
 * fixed clock and logon name, and engine globals put back to their start. The constructor sets the
 * folders and variables first, then resets the engine, then fills Session and writes a setting.
 * The static helpers write raw bytes to disk or read them back, and the agenda and mailbox helpers
 * build on them so that the engine meets real files. The mailbox stays unset until MessagerieCree
 * is called.
 */
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "Fiches.h"
#include "Outils.h"
#include "platform/Horloge.h"
#include "platform/Modules.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

Banc::Banc() : m_dir(std::make_unique<QTemporaryDir>()), m_prive(std::make_unique<QTemporaryDir>())
{
    QDir d(m_dir->path());
    d.mkpath(QStringLiteral("programme"));
    d.mkpath(QStringLiteral("messagerie"));
    d.mkpath(QStringLiteral("config"));
    d.mkpath(QStringLiteral("donnees"));
    // The user's own folder of the lock: the test's, closed to others as the system's is (a
    // temporary folder is), apart from the folders that tests list.
    qputenv("XDG_RUNTIME_DIR", prive().toUtf8());
    qputenv("XDG_CONFIG_HOME", config().toUtf8());
    qputenv("XDG_DATA_HOME", (m_dir->path() + QStringLiteral("/donnees")).toUtf8());
    Plateforme::DossierProgrammeFixe(programme());
    Plateforme::ModulesDossierFixe(ModulesDuBanc());
    Plateforme::NomLogonFixe(QStringLiteral("alice"));
    Plateforme::MaintenantFixe(QDateTime(QDate(1997, 12, 24), QTime(14, 5)));
    // Session is filled after the reset, so that these values stand whatever the reset clears.
    Noyau::EtatReinitialise();
    Noyau::Session.NomUtilisateur = QStringLiteral("alice");
    Noyau::Session.DossierProgramme = programme();
    Noyau::Session.DelaiVeille = 10;
    Noyau::Session.FacteurImpression = 150;
    // No update folder: the start-up asks nothing about it unless a test wants it to.
    Noyau::ParametreEcrit(QStringLiteral("RépertoireMiseAJour"), QStringLiteral("-"), QStringLiteral("TAV Soft"), true);
}

// The members go after this body, in reverse order of declaration: the state is reset while the
// temporary folders still exist and the scripted boxes are still installed.
Banc::~Banc()
{
    Plateforme::MaintenantLibre();
    Plateforme::DossierProgrammeFixe(QString());
    Plateforme::NomLogonFixe(std::nullopt);
    Noyau::EtatReinitialise();
}

QString Banc::racine() const { return m_dir->path(); }
// The final '/' lets callers append a file name directly; config() and racine() have none, so they
// need one added.
QString Banc::programme() const { return m_dir->path() + QStringLiteral("/programme/"); }
QString Banc::messagerie() const { return m_dir->path() + QStringLiteral("/messagerie/"); }
QString Banc::config() const { return m_dir->path() + QStringLiteral("/config"); }
QString Banc::prive() const { return m_prive->path(); }

// Writes the directory file but does not load it: a test that needs the users in memory calls
// UtilisateursCharge afterwards, as AliceAuBureau does.
void Banc::MessagerieCree(const QStringList &lignesAnnuaire)
{
    Noyau::Session.DossierMessagerie = messagerie();
    Noyau::EtatMessagerie.DossierUtilise = messagerie();
    Ecrit(messagerie() + QStringLiteral("Utilisateurs.dat"), AnnuaireOctets(messagerie(), lignesAnnuaire));
}

// For a separate process, which does not see the clock, names and folders fixed in this one's
// memory; what it must know goes through variables.
QProcessEnvironment Banc::Environnement(const QString &tmp) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("USER"), QStringLiteral("alice"));
    env.insert(QStringLiteral("USERNAME"), QStringLiteral("alice")); // Windows' logon name
    env.insert(QStringLiteral("KORVANI_DOSSIER_PROGRAMME"), programme());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), prive());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->path() + QStringLiteral("/donnees"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Without `tmp`, the child keeps the TMPDIR it inherits, if there is one.
    if (!tmp.isEmpty())
        env.insert(QStringLiteral("TMPDIR"), tmp);
    return env;
}

void Banc::Ecrit(const QString &chemin, const QByteArray &octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    // A short write counts as a failure too. qFail marks the test as failed but does not leave it:
    // control returns to the caller.
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
        QTest::qFail("écriture du banc impossible", __FILE__, __LINE__);
}

QByteArray Banc::Lit(const QString &chemin)
{
    QFile f(chemin);
    // A file that cannot be opened reads the same as an empty one, so a test that must tell them
    // apart checks that the file exists.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QByteArray Banc::Message(const QByteArray &dateHeure, const QByteArray &objet, const QByteArray &texte)
{
    return EnteteOctets(dateHeure, objet) + texte + "\r\n";
}

void Banc::AgendaDemarre(const QStringList &lignes)
{
    // The file must be in place before the load, which reads it from disk.
    Ecrit(Noyau::AgendaFichier(), AgendaOctets(lignes));
    Noyau::AgendaCharge();
}

QStringList Banc::NomsRecus()
{
    QStringList r;
    // Element 0 is skipped, so a table that holds only that element gives an empty list.
    for (int i = 1; i < Noyau::TableMessages.size(); ++i)
        r << Noyau::TableMessages.at(i).NomFichier;
    return r;
}
