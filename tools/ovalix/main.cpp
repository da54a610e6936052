// Ovalix, the updater: puts the update folder's copy of a program in the place of the one that started it.
// Ovalix <program file> [the program's arguments...]
// It stands in the update folder beside the new version of the program (same file name). It waits until
// the program has ended (the lock file named by KORVANI_VERROU is free; at most OVALIX_ATTENTE seconds,
// 60 unless set), copies the new version beside the program under a temporary name, checks that the copy
// is whole, executable and starts (its --version), renames it over the program, and starts the program
// again with the arguments. On any failure the old program stays and is started with
// KORVANI_MISE_A_JOUR_ECHEC set to the reason, which it shows. Every outcome is also a line of
// Ovalix.log beside the program and of the standard error.
#include "Ovalix.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace {
constexpr int kAttenteDefaut = 60;  // seconds the program has to end
constexpr int kRenommageMs = 30000; // how long a program file still in use may hold the rename back
constexpr int kEssaiMs = 60000;     // how long the new version may take to answer --version

QString g_journal;

void Dit(const QString &texte)
{
    const QString ligne = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss ")) + texte;
    std::fprintf(stderr, "Ovalix : %s\n", texte.toLocal8Bit().constData());
    std::fflush(stderr);
    QFile f(g_journal);
    if (!g_journal.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(ligne.toUtf8() + "\r\n");
}

std::optional<QByteArray> Empreinte(const QString &chemin, qint64 *taille = nullptr)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f) || f.error() != QFileDevice::NoError)
        return std::nullopt;
    if (taille)
        *taille = f.size();
    return h.result();
}

// The environment of the programs Ovalix starts: what it was told is for it alone.
QProcessEnvironment Environnement()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QString::fromLatin1(Plateforme::kOvalixVerrou));
    env.remove(QString::fromLatin1(Plateforme::kOvalixEchec));
    return env;
}

bool Essaie(const QString &programme, QString *raison)
{
    QProcess p;
    p.setProcessEnvironment(Environnement());
    p.setStandardInputFile(QProcess::nullDevice());
    p.setWorkingDirectory(QFileInfo(programme).absolutePath());
    p.start(programme, {QStringLiteral("--version")});
    const QString incomplete = QStringLiteral("la nouvelle version ne démarre pas (elle est sans doute incomplète).");
    if (!p.waitForStarted(kEssaiMs)) {
        *raison = incomplete;
        return false;
    }
    if (!p.waitForFinished(kEssaiMs)) {
        p.kill();
        p.waitForFinished();
        *raison = QStringLiteral("la nouvelle version ne répond pas.");
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *raison = incomplete;
        return false;
    }
    return true;
}

// Renames over the program file at once: the old file is never half-written. A program file still in
// use (Windows) refuses for a while: the rename is tried again.
bool RenommeSur(const QString &de, const QString &vers, QString *raison)
{
    QDeadlineTimer fin(kRenommageMs);
    for (;;) {
        std::error_code e;
        // From UTF-16: the wide path on Windows (any name, not only those of the ANSI code page), UTF-8 elsewhere.
        std::filesystem::rename(std::filesystem::path(de.toStdU16String()), std::filesystem::path(vers.toStdU16String()), e);
        if (!e)
            return true;
        const bool occupe = e == std::errc::permission_denied || e == std::errc::device_or_resource_busy ||
                            e == std::errc::text_file_busy || e == std::errc::resource_unavailable_try_again;
        if (!occupe || fin.hasExpired()) {
            *raison = QStringLiteral("je ne peux pas remplacer \"") + QDir::toNativeSeparators(vers) + QStringLiteral("\" (") +
                      QString::fromLocal8Bit(e.message().c_str()) + QStringLiteral(").");
            return false;
        }
        QThread::msleep(250);
    }
}

class Copie
{
public:
    explicit Copie(const QString &cible)
    {
        const QFileInfo c(cible);
        const QString debut = c.absolutePath() + QStringLiteral("/$") + c.fileName() + QStringLiteral("~ovalix~");
        for (int essai = 0; essai < 4; ++essai) {
            m_fichier.setFileName(
                debut + QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0')));
            if (m_fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return;
        }
    }
    ~Copie()
    {
        if (!m_garde) {
            m_fichier.close();
            QFile::remove(m_fichier.fileName());
        }
    }
    Copie(const Copie &) = delete;
    Copie &operator=(const Copie &) = delete;
    QFile &Fichier() { return m_fichier; }
    void Garde() { m_garde = true; }

private:
    QFile m_fichier;
    bool m_garde = false;
};

bool Remplace(const QString &source, const QString &cible, QString *raison)
{
    const QString s = QDir::toNativeSeparators(source);
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(cible).canonicalFilePath()) {
        *raison = QStringLiteral("la nouvelle version \"") + s + QStringLiteral("\" est le programme lui-même.");
        return false;
    }
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly)) {
        *raison = QStringLiteral("je ne peux pas lire la nouvelle version \"") + s + QStringLiteral("\" (") + f.errorString() +
                  QStringLiteral(").");
        return false;
    }
    Copie copie(cible);
    QFile &t = copie.Fichier();
    if (!t.isOpen()) {
        *raison = QStringLiteral("je ne peux pas écrire à côté de \"") + QDir::toNativeSeparators(cible) +
                  QStringLiteral("\" (") + t.errorString() + QStringLiteral(").");
        return false;
    }
    for (;;) {
        const QByteArray bloc = f.read(1 << 20);
        if (bloc.isEmpty())
            break;
        if (t.write(bloc) != bloc.size()) {
            *raison = QStringLiteral("la copie de la nouvelle version a échoué (") + t.errorString() + QStringLiteral(").");
            return false;
        }
    }
    const bool lue = f.error() == QFileDevice::NoError;
    t.close();
    if (!lue || t.error() != QFileDevice::NoError) {
        *raison = QStringLiteral("la copie de la nouvelle version a échoué (") + (lue ? t.errorString() : f.errorString()) +
                  QStringLiteral(").");
        return false;
    }

    // Whole: the same bytes as the new version, read again from both.
    qint64 tailleSource = -1, tailleCopie = -2;
    const auto es = Empreinte(source, &tailleSource);
    const auto ec = Empreinte(t.fileName(), &tailleCopie);
    if (!es || !ec || tailleSource != tailleCopie || *es != *ec) {
        *raison = QStringLiteral("la copie de la nouvelle version est incomplète (%1 octets sur %2).")
                      .arg(tailleCopie < 0 ? 0 : tailleCopie)
                      .arg(tailleSource < 0 ? QFileInfo(source).size() : tailleSource);
        return false;
    }
    // The rights of the program it replaces, and the owner may run it.
    QFileDevice::Permissions droits = QFileInfo::exists(cible) ? QFileInfo(cible).permissions() : f.permissions();
    droits |=
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::ExeUser;
    t.setPermissions(droits);
    if (!QFileInfo(t.fileName()).isExecutable()) {
        *raison = QStringLiteral("la copie de la nouvelle version ne peut pas être exécutée.");
        return false;
    }
    if (!Essaie(t.fileName(), raison))
        return false;
    // Dated as the new version: the program then finds nothing newer in the update folder.
    if (t.open(QIODevice::ReadWrite)) {
        t.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
        t.close();
    }
    if (!RenommeSur(t.fileName(), cible, raison))
        return false;
    copie.Garde();
    return true;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // An option is no program to update (Ovalix --version, --help).
    if (a.size() < 2 || a.at(1).isEmpty() || a.at(1).startsWith(QLatin1Char('-'))) {
        std::fputs("Utilisation : Ovalix <programme> [arguments du programme...]\n"
                   "Remplace le programme par sa nouvelle version, qui se trouve à côté d'Ovalix, puis le relance.\n",
                   stderr);
        return 2;
    }
    const QString cible = QFileInfo(a.at(1)).absoluteFilePath();
    const QStringList arguments = a.mid(2);
    const QString nom = QFileInfo(cible).completeBaseName();
    const QString source = QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(cible).fileName());
    g_journal = QFileInfo(cible).absolutePath() + QStringLiteral("/Ovalix.log");

    QString raison;
    bool fait = false;
    {
        std::unique_ptr<QLockFile> verrou;
        const QString chemin = qEnvironmentVariable(Plateforme::kOvalixVerrou);
        if (!chemin.isEmpty()) {
            bool lu = false;
            int attente = qEnvironmentVariableIntValue("OVALIX_ATTENTE", &lu);
            if (!lu || attente < 0)
                attente = kAttenteDefaut;
            verrou = std::make_unique<QLockFile>(chemin);
            verrou->setStaleLockTime(0);
            // Held while the file changes: a copy started meanwhile waits, rather than run half a program.
            if (!verrou->tryLock(attente * 1000)) {
                Dit(QStringLiteral("le programme \"%1\" ne s'est pas terminé en %2 : je renonce à le mettre à jour.")
                        .arg(nom, attente == 1 ? QStringLiteral("1 seconde") : QStringLiteral("%1 secondes").arg(attente)));
                return 1;
            }
        }
        fait = Remplace(source, cible, &raison);
    }

    QProcess p;
    p.setProgram(cible);
    p.setArguments(arguments);
    QProcessEnvironment env = Environnement();
    if (fait)
        Dit(QStringLiteral("\"%1\" remplacé par \"%2\".").arg(QDir::toNativeSeparators(cible), QDir::toNativeSeparators(source)));
    else {
        Dit(QStringLiteral("\"%1\" n'a pas été mis à jour : %2").arg(QDir::toNativeSeparators(cible), raison));
        env.insert(QString::fromLatin1(Plateforme::kOvalixEchec), raison);
    }
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    if (!p.startDetached()) {
        Dit(QStringLiteral("je ne peux pas relancer \"%1\" (%2).").arg(QDir::toNativeSeparators(cible), p.errorString()));
        return 3;
    }
    return fait ? 0 : 1;
}
