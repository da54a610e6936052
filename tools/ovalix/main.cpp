// Ovalix, the updater: puts the update folder's version of a program, its modules and Ovalix itself in
// the place of the ones that started it.
// Ovalix <program file> [the program's arguments...]
// The program names the update folder it checked (KORVANI_MISE_A_JOUR_DOSSIER): the new files are
// taken from there alone, each a regular file opened without following a link, that only its owner
// can change, in a folder that only its owner can change. Ovalix waits until the program has ended
// (the lock file named by KORVANI_VERROU is free; at most OVALIX_ATTENTE seconds, 60 unless set),
// copies every file beside its target under a "$" name, checks that each copy is whole and that the
// new program starts (its --version), then renames the modules, itself and the program last over the
// old ones, and starts the program again with the arguments. Every wait is bounded: the lock, the
// opens (which never wait on a pipe), the copy (OVALIX_DELAI_COPIE seconds, 600 unless set). On any
// failure the lock is given back and the old program is started with KORVANI_MISE_A_JOUR_ECHEC set to
// the reason, which it shows. Every outcome is also a line of Ovalix.log beside the program and of
// the standard error.
#include "Construction.h"
#include "platform/Ouverture.h"
#include "platform/Ovalix.h"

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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {
constexpr int kAttenteDefaut = 60;  // seconds the program has to end
constexpr int kRenommageMs = 30000; // how long a program file still in use may hold the rename back
constexpr int kEssaiMs = 60000;     // how long the new version may take to answer --version
constexpr int kCopieDefaut = 600;   // seconds the copies and the trial may take together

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

// The copy's bytes read back: it stands in the program's folder, which is the user's.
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
    for (const char *v : {Plateforme::kOvalixVerrou, Plateforme::kOvalixEchec, Plateforme::kOvalixDossier})
        env.remove(QString::fromLatin1(v));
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
        const QString debut = c.absolutePath() + QStringLiteral("/$") + c.fileName() + QLatin1String(Plateforme::kOvalixCopie);
        // The target's own ending last: Windows knows a program by it (".exe"), to run it or say it can be run.
        const QString fin = c.suffix().isEmpty() ? QString() : QLatin1Char('.') + c.suffix();
        for (int essai = 0; essai < 4; ++essai) {
            m_fichier.setFileName(
                debut + QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0')) + fin);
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

// One file of the whole program: its name in the update folder, its target beside the program.
struct Piece
{
    QString nom;
    QString cible;
    bool executable = false;
    std::unique_ptr<Copie> copie;
};

QString Texte(const QString &debut, const QString &detail) { return debut + QStringLiteral(" (") + detail + QStringLiteral(")."); }

// Copies one file from what was opened (never by its name again), then checks the copy: the same
// size and the same bytes.
bool Copier(const QString &dossier, Piece &p, QString *raison)
{
    QFile f;
    if (!Plateforme::OuvreDeConfiance(f, dossier, p.nom, raison)) {
        *raison += QLatin1Char('.');
        return false;
    }
    p.copie = std::make_unique<Copie>(p.cible);
    QFile &t = p.copie->Fichier();
    if (!t.isOpen()) {
        *raison = Texte(QStringLiteral("je ne peux pas écrire à côté de \"") + QDir::toNativeSeparators(p.cible) + QLatin1Char('"'),
                        t.errorString());
        return false;
    }
    const qint64 taille = f.size();
    QCryptographicHash h(QCryptographicHash::Sha256);
    qint64 lus = 0;
    for (;;) {
        const QByteArray bloc = f.read(1 << 20);
        if (bloc.isEmpty())
            break;
        lus += bloc.size();
        h.addData(bloc);
        if (t.write(bloc) != bloc.size()) {
            *raison = Texte(QStringLiteral("la copie de la nouvelle version a échoué"), t.errorString());
            return false;
        }
    }
    const bool lue = f.error() == QFileDevice::NoError;
    t.close();
    if (!lue || t.error() != QFileDevice::NoError) {
        *raison = Texte(QStringLiteral("la copie de la nouvelle version a échoué"), lue ? t.errorString() : f.errorString());
        return false;
    }
    qint64 tailleCopie = -1;
    const auto ec = Empreinte(t.fileName(), &tailleCopie);
    if (lus != taille || !ec || tailleCopie != taille || *ec != h.result()) {
        *raison = QStringLiteral("la copie de la nouvelle version est incomplète (%1 octets sur %2).")
                      .arg(tailleCopie < 0 ? 0 : tailleCopie)
                      .arg(taille);
        return false;
    }
    // The rights of the file it replaces; the owner may run a program.
    QFileDevice::Permissions droits = QFileInfo::exists(p.cible) ? QFileInfo(p.cible).permissions() : f.permissions();
    droits |= QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser;
    if (p.executable)
        droits |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    t.setPermissions(droits);
    if (p.executable && !QFileInfo(t.fileName()).isExecutable()) {
        *raison = QStringLiteral("la copie de la nouvelle version ne peut pas être exécutée.");
        return false;
    }
    // Dated as the new version: the program then finds nothing newer in the update folder.
    const QDateTime date = f.fileTime(QFileDevice::FileModificationTime);
    if (date.isValid() && t.open(QIODevice::ReadWrite)) {
        t.setFileTime(date, QFileDevice::FileModificationTime);
        t.close();
    }
    return true;
}

// The whole program copied beside the old one and the new program tried; nothing replaced yet.
bool Prepare(const QString &dossier, std::vector<Piece> &pieces, QString *raison)
{
    for (Piece &p : pieces)
        if (!Copier(dossier, p, raison))
            return false;
    return Essaie(pieces.back().copie->Fichier().fileName(), raison);
}

// Prepare within `delai` seconds. The copy may wait on a file server that no longer answers: then
// nullopt, the work left hanging in its thread (the process ends without it) and its files left to
// the program's next start.
std::optional<bool> PrepareBorne(const QString &dossier, std::vector<Piece> &pieces, int delai, QString *raison)
{
    auto tache = std::make_shared<std::packaged_task<std::pair<bool, QString>()>>([dossier, &pieces] {
        QString r;
        const bool ok = Prepare(dossier, pieces, &r);
        return std::make_pair(ok, r);
    });
    std::future<std::pair<bool, QString>> resultat = tache->get_future();
    std::thread travail([tache] { (*tache)(); });
    if (resultat.wait_for(std::chrono::seconds(delai)) != std::future_status::ready) {
        travail.detach();
        return std::nullopt;
    }
    travail.join();
    const auto [pret, r] = resultat.get();
    *raison = r;
    return pret;
}

// The modules and Ovalix first, the program last: a program is never newer than what it loads.
bool Installe(std::vector<Piece> &pieces, QString *raison)
{
    for (Piece &p : pieces) {
        if (!RenommeSur(p.copie->Fichier().fileName(), p.cible, raison))
            return false;
        p.copie->Garde();
    }
    return true;
}

std::vector<Piece> Pieces(const QString &cible)
{
    const QString ici = QFileInfo(cible).absolutePath() + QLatin1Char('/');
    std::vector<Piece> pieces;
    for (const char *module : {KORVANI_MODULES_FICHIERS})
        pieces.push_back({QString::fromUtf8(module), ici + QString::fromUtf8(module), false, nullptr});
    pieces.push_back({QStringLiteral(KORVANI_OVALIX_FICHIER), ici + QStringLiteral(KORVANI_OVALIX_FICHIER), true, nullptr});
    pieces.push_back({QFileInfo(cible).fileName(), cible, true, nullptr});
    return pieces;
}

int Delai(const char *variable, int defaut)
{
    bool lu = false;
    const int v = qEnvironmentVariableIntValue(variable, &lu);
    return lu && v >= 0 ? v : defaut;
}

QString Secondes(int n) { return n <= 1 ? QStringLiteral("%1 seconde").arg(n) : QStringLiteral("%1 secondes").arg(n); }

// Starts the program, the new or the old one; false when it cannot be started.
bool Relance(const QString &cible, const QStringList &arguments, bool fait, const QString &raison)
{
    QProcess p;
    p.setProgram(cible);
    p.setArguments(arguments);
    QProcessEnvironment env = Environnement();
    if (!fait)
        env.insert(QString::fromLatin1(Plateforme::kOvalixEchec), raison);
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    if (p.startDetached())
        return true;
    Dit(QStringLiteral("je ne peux pas relancer \"%1\" (%2).").arg(QDir::toNativeSeparators(cible), p.errorString()));
    return false;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // An option is no program to update (Ovalix --version, --help).
    if (a.size() < 2 || a.at(1).isEmpty() || a.at(1).startsWith(QLatin1Char('-'))) {
        std::fputs("Utilisation : Ovalix <programme> [arguments du programme...]\n"
                   "Remplace le programme, ses modules et Ovalix par ceux du répertoire de mise à jour\n"
                   "(KORVANI_MISE_A_JOUR_DOSSIER), puis relance le programme.\n",
                   stderr);
        return 2;
    }
    const QString cible = QFileInfo(a.at(1)).absoluteFilePath();
    const QStringList arguments = a.mid(2);
    const QString nom = QFileInfo(cible).completeBaseName();
    const QString dossier = qEnvironmentVariable(Plateforme::kOvalixDossier);
    g_journal = QFileInfo(cible).absolutePath() + QStringLiteral("/Ovalix.log");

    QString raison;
    bool fait = false;
    {
        std::unique_ptr<QLockFile> verrou;
        const QString chemin = qEnvironmentVariable(Plateforme::kOvalixVerrou);
        if (!chemin.isEmpty()) {
            const int attente = Delai("OVALIX_ATTENTE", kAttenteDefaut);
            verrou = std::make_unique<QLockFile>(chemin);
            verrou->setStaleLockTime(0);
            // Held while the files change: a copy started meanwhile waits, rather than run half a program.
            if (!verrou->tryLock(attente * 1000)) {
                Dit(QStringLiteral("le programme \"%1\" ne s'est pas terminé en %2 : je renonce à le mettre à jour.")
                        .arg(nom, Secondes(attente)));
                return 1;
            }
        }
        if (dossier.isEmpty() || !QDir::isAbsolutePath(dossier)) {
            raison = QStringLiteral("le programme ne m'a pas indiqué son répertoire de mise à jour.");
        } else if (QFileInfo(QDir(dossier).filePath(QFileInfo(cible).fileName())).canonicalFilePath() ==
                   QFileInfo(cible).canonicalFilePath()) {
            raison = QStringLiteral("la nouvelle version \"") + QDir::toNativeSeparators(QDir(dossier).filePath(QFileInfo(cible).fileName())) +
                     QStringLiteral("\" est le programme lui-même.");
        } else {
            std::vector<Piece> pieces = Pieces(cible);
            const int delai = Delai("OVALIX_DELAI_COPIE", kCopieDefaut);
            const std::optional<bool> pret = PrepareBorne(dossier, pieces, delai, &raison);
            if (!pret) {
                raison = QStringLiteral("la copie de la nouvelle version n'a pas fini en %1.").arg(Secondes(delai));
                Dit(QStringLiteral("\"%1\" n'a pas été mis à jour : %2").arg(QDir::toNativeSeparators(cible), raison));
                verrou.reset();
                const bool relance = Relance(cible, arguments, false, raison);
                std::fflush(nullptr);
                // The copy still hangs in its thread: the process ends without waiting for it.
                std::_Exit(relance ? 1 : 3);
            }
            fait = *pret && Installe(pieces, &raison);
        }
    }

    if (fait)
        Dit(QStringLiteral("\"%1\" remplacé par \"%2\".")
                .arg(QDir::toNativeSeparators(cible), QDir::toNativeSeparators(QDir(dossier).filePath(QFileInfo(cible).fileName()))));
    else
        Dit(QStringLiteral("\"%1\" n'a pas été mis à jour : %2").arg(QDir::toNativeSeparators(cible), raison));
    if (!Relance(cible, arguments, fait, raison))
        return 3;
    return fait ? 0 : 1;
}
