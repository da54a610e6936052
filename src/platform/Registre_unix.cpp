// The settings store off Windows: one INI file per root and key, the Run key as an XDG autostart entry.
#include "Registre.h"
#include "Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <map>
#include <optional>

namespace {
using Plateforme::EstCleDemarrage;
using Plateforme::Racine;

// The unnamed value of a key (the user with an empty logon name).
QString NomValeur(const QString &nom) { return nom.isEmpty() ? QStringLiteral("(Défaut)") : nom; }

QString FichierDemarrage(const QString &nom)
{
    return Plateforme::FichierCle(Racine::Utilisateur, Plateforme::CleDemarrage) + QLatin1Char('/') + nom +
           QStringLiteral(".desktop");
}

// Undoes ExecCode: takes off the outer quotes, then each backslash that escapes the character
// after it. A value not wrapped in quotes is returned trimmed, its backslashes untouched.
QString ExecDecode(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
        v = v.mid(1, v.size() - 2);
        QString r;
        for (int i = 0; i < v.size(); ++i) {
            if (v.at(i) == QLatin1Char('\\') && i + 1 < v.size())
                ++i;
            r.append(v.at(i));
        }
        return r;
    }
    return v;
}

// How long a settings write waits for another copy's lock, and the age past which a lock whose
// owner cannot be told is taken for one left by a crash.
constexpr int kAttenteVerrou = 3000;
constexpr int kVerrouPerime = 30000;

// A lock left by a process that is gone (Qt takes such a lock over, unless it cannot make its own
// file beside it, as on a full disk, and then it would wait for ever).
bool VerrouAbandonne(const QLockFile &verrou, const QString &chemin)
{
    qint64 pid = 0;
    QString machine, programme;
    if (verrou.getLockInfo(&pid, &machine, &programme) && machine == QSysInfo::machineHostName() && pid > 0)
        return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    const QFileInfo f(chemin);
    return f.exists() && f.lastModified().msecsTo(QDateTime::currentDateTimeUtc()) > kVerrouPerime;
}

using Valeurs = std::map<QString, QVariant>;
Valeurs ValeursDe(const QString &fichier)
{
    Valeurs v;
    if (!QFileInfo::exists(fichier))
        return v;
    QSettings s(fichier, QSettings::IniFormat);
    for (const QString &k : s.allKeys())
        v[k] = s.value(k);
    return v;
}

bool Refus(QString *erreur, const QString &raison)
{
    *erreur = raison;
    return false;
}

// One value of a settings file set (or removed, with no text) as every whole file is written: under
// Qt's lock, waited for a bounded time; written by Qt into a "$" copy, read back, put on disk and
// renamed over the file, so that a full disk or a file-size limit leaves the old file whole (Qt's
// own save reports success when its last write fails) and the change survives a crash.
bool IniChange(const QString &fichier, const QString &nom, const std::optional<QString> &texte, QString *erreur)
{
    const QFileInfo info(fichier);
    QDir().mkpath(info.absolutePath());
    QLockFile verrou(fichier + QStringLiteral(".lock"));
    verrou.setStaleLockTime(kVerrouPerime);
    if (!verrou.tryLock(kAttenteVerrou)) {
        if (verrou.error() != QLockFile::LockFailedError || !VerrouAbandonne(verrou, fichier + QStringLiteral(".lock")) ||
            !verrou.removeStaleLockFile() || !verrou.tryLock(0))
            return Refus(erreur, QStringLiteral("le fichier des réglages est verrouillé (%1.lock)").arg(fichier));
    }
    Valeurs attendu = ValeursDe(fichier);
    if (texte)
        attendu[nom] = *texte;
    else
        attendu.erase(nom);

    const QString copie = info.absolutePath() + QStringLiteral("/$") + info.fileName() + QLatin1Char('~') +
                          QString::number(QRandomGenerator::system()->generate(), 16);
    struct Menage
    {
        QString chemin;
        ~Menage() { QFile::remove(chemin); }
    } menage{copie};
    {
        QFile f(copie);
        QFile ancien(fichier);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return Refus(erreur, f.errorString());
        if (info.exists()) {
            if (!ancien.open(QIODevice::ReadOnly))
                return Refus(erreur, ancien.errorString());
            const QByteArray octets = ancien.readAll();
            if (f.write(octets) != octets.size() || !f.flush())
                return Refus(erreur, f.errorString());
        }
    }
    {
        QSettings s(copie, QSettings::IniFormat);
        if (texte)
            s.setValue(nom, *texte);
        else
            s.remove(nom);
        s.sync();
        if (s.status() != QSettings::NoError)
            return Refus(erreur, QStringLiteral("écriture refusée"));
    }
    if (ValeursDe(copie) != attendu)
        return Refus(erreur, QStringLiteral("écriture incomplète"));
    QFile f(copie);
    QString raison;
    if (!f.open(QIODevice::ReadOnly) || !Plateforme::FichierSynchronise(f))
        return Refus(erreur, f.errorString());
    f.close();
    if (!Plateforme::RenommeSur(copie, fichier, &raison))
        return Refus(erreur, raison);
    return true;
}

// Quotes the whole command line as one string, so that ExecDecode gives back the same text: a "b"
// is stored as "a \"b\"".
QString ExecCode(const QString &v)
{
    QString r = QStringLiteral("\"");
    for (QChar c : v) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            r.append(QLatin1Char('\\'));
        r.append(c);
    }
    return r + QLatin1Char('"');
}
}

namespace Plateforme {

QString RegistreLit(Racine racine, const QString &cle, const QString &nom)
{
    if (EstCleDemarrage(cle)) {
        QFile f(FichierDemarrage(nom));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        // The first Exec line wins; an entry without one reads as a null string, like a missing
        // file.
        for (const QByteArray &l : f.readAll().split('\n'))
            if (l.startsWith("Exec="))
                return ExecDecode(QString::fromUtf8(l.mid(5)));
        return QString();
    }
    const QString f = Plateforme::FichierCle(racine, cle);
    if (!QFileInfo::exists(f))
        return QString();
    QSettings s(f, QSettings::IniFormat);
    return Plateforme::ValeurLue(s.value(NomValeur(nom)));
}

bool RegistreEcrit(Racine racine, const QString &cle, const QString &nom, const QString &texte)
{
    if (EstCleDemarrage(cle)) {
        const QString f = FichierDemarrage(nom);
        QDir().mkpath(QFileInfo(f).absolutePath());
        const QByteArray entree = "[Desktop Entry]\nType=Application\nName=" + nom.toUtf8() +
                                  "\nExec=" + ExecCode(texte).toUtf8() + "\nX-GNOME-Autostart-enabled=true\n";
        return Plateforme::FichierRemplaceOctets(f, entree);
    }
    QString erreur;
    if (IniChange(Plateforme::FichierCle(racine, cle), NomValeur(nom), texte, &erreur))
        return true;
    qWarning("Korvani: the setting %s of %s could not be written (%s)", qPrintable(nom), qPrintable(cle), qPrintable(erreur));
    return false;
}

void RegistreDetruit(Racine racine, const QString &cle, const QString &nom)
{
    if (EstCleDemarrage(cle)) {
        QFile::remove(FichierDemarrage(nom));
        return;
    }
    const QString f = Plateforme::FichierCle(racine, cle);
    QString erreur;
    if (QFileInfo::exists(f) && !IniChange(f, NomValeur(nom), std::nullopt, &erreur))
        qWarning("Korvani: the setting %s of %s could not be removed (%s)", qPrintable(nom), qPrintable(cle), qPrintable(erreur));
    // The sub-key of that name, with whatever lies below it.
    const QString sousCle = Plateforme::FichierCle(racine, cle + QLatin1Char('\\') + nom);
    if (nom.isEmpty())
        return;
    QFile::remove(sousCle);
    QDir(sousCle.left(sousCle.size() - 4)).removeRecursively();
}
}

namespace Plateforme {
void RegistreRestesRetire(const QDateTime &avant)
{
    // An entry is rewritten through Remplacement: "$" + its name + "~" + random; other programs' files
    // of that folder are not the program's to remove.
    RestesRetire(FichierCle(Racine::Utilisateur, Plateforme::CleDemarrage), QStringLiteral("$"), avant,
                 [](const QString &nom) { return !nom.contains(QStringLiteral(".desktop~")); });
}
}
