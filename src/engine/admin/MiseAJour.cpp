// The self-update's decision at each start: the update folder asked and kept, the updater started, a
// newer build published from the maker's machine.
#include "MiseAJour.h"
#include "engine/common/Erreur.h"
#include "engine/common/Reglages.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Envoi.h"
#include "platform/Boites.h"
#include "platform/Installation.h"
#include "platform/Modules.h"
#include "platform/Ouverture.h"
#include "platform/Ovalix.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <optional>

using namespace Plateforme;
using namespace Noyau;
using Plateforme::Icone;

namespace Noyau {
namespace {
const QString kAttention = QStringLiteral("TAV Soft - Attention");
const QString kAttentionForte = QStringLiteral("TAV Soft - Attention !");
const QString kAvertissement = QStringLiteral("TAV Soft - Avertissement");
// The stored value is a folder with its trailing separator, or "-" for a lasting refusal. Empty
// means that no choice was made yet, and the question is asked.
const QString kReglage = QStringLiteral("RépertoireMiseAJour");
const QString kSection = QStringLiteral("TAV Soft");
const QString L1 = Plateforme::CRLF;
const QString L2 = Plateforme::CRLF + Plateforme::CRLF;

// Lets callers append a file name directly: "D:\maj" becomes "D:\maj\" on Windows, while "D:/maj/"
// stays as it is. An empty text would become a lone separator, the root, so callers rule that out
// first.
QString AvecSeparateur(const QString &d)
{
    if (d.endsWith(QLatin1Char('/')) || d.endsWith(QLatin1Char('\\')))
        return d;
    return d + QDir::separator();
}

// The same folder, however it is written: the real folders when both exist.
bool MemeDossier(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QDir::fromNativeSeparators(a))
               .compare(QDir::cleanPath(QDir::fromNativeSeparators(b)), Qt::CaseInsensitive) == 0;
}

QString IntrouvableTexte(const QString &ovalix, const QString &dossier)
{
    return QStringLiteral("Je ne trouve pas le programme \"") + ovalix + QStringLiteral("\" dans le répertoire \"") + dossier +
           QStringLiteral("\" qui me sert à tenir vos programmes à jour !");
}

// The copy published in the update folder: written under a "$" name, renamed once whole, dated as the
// build, so that no machine ever takes a half-written program for the new one.
bool Publie(const QString &source, const QString &cible, QString *erreur)
{
    // Each failure returns false with its reason in `erreur`, which must not be null. Until
    // Termine the new content stays under the temporary name.
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly)) {
        *erreur = f.errorString();
        return false;
    }
    Plateforme::Remplacement r(cible);
    if (!r.Ouvre()) {
        *erreur = r.Erreur();
        return false;
    }
    // Blocks of 1 MiB keep memory use bounded whatever the program's size: a file of 2.5 MiB is
    // read as 1, 1 and 0.5, then an empty block ends the loop.
    for (;;) {
        const QByteArray bloc = f.read(1 << 20);
        if (bloc.isEmpty())
            break;
        if (!r.Ecrit(bloc)) {
            *erreur = r.Erreur();
            return false;
        }
    }
    // An empty block means the end of the file or a read error, and the file's error state alone
    // tells them apart. Without this test a program cut short would be renamed into place.
    if (f.error() != QFileDevice::NoError) {
        *erreur = f.errorString();
        return false;
    }
    if (!r.Termine()) {
        *erreur = r.Erreur();
        return false;
    }
    // The permissions carry over the right to execute. The date matters because other machines
    // compare it with their own program's: a copy dated at the moment of copying would look newer
    // than the identical build it came from. Qt needs the file open to set its time.
    QFile c(cible);
    c.setPermissions(f.permissions());
    if (c.open(QIODevice::ReadWrite))
        c.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

bool OvalixLance(const QString &dossier, const QString &ovalix, const QString &programme, const QStringList &arguments,
                 const QString &verrou)
{
    QProcess p;
    p.setProgram(ovalix);
    // The path and the arguments go as they are, each one argument: nothing in them is read by a shell.
    p.setArguments(QStringList{programme} + arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The folder checked here, from which alone the updater takes the new files.
    env.insert(QString::fromLatin1(Plateforme::kOvalixDossier), dossier);
    if (!verrou.isEmpty())
        env.insert(QString::fromLatin1(Plateforme::kOvalixVerrou), verrou);
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    return p.startDetached();
}

// The update folder, asked for when it is not known (or no longer holds the updater) and kept;
// nullopt when the start goes on with no update to look for.
std::optional<QString> DossierMiseAJour(const QString &ovalix)
{
    QString u = ParametreLit(kReglage, kSection, true);
    QString d = u;
    if (u != kAucun && !u.isEmpty()) {
        u = AvecSeparateur(u);
        // Out of reach today: nothing is said.
        if (!DossierExiste(u))
            return std::nullopt;
        if (!FichierExiste(u + ovalix)) {
            if (Plateforme::Question(kAttention, IntrouvableTexte(ovalix, u) + L1 +
                                                     QStringLiteral("Désirez-vous CONSERVER ce nom de répertoire ?") + L2 +
                                                     QStringLiteral("Répondez OUI S'IL EST TEMPORAIREMENT INATTEIGNABLE.") + L2 +
                                                     QStringLiteral("Répondez NON pour changer de répertoire ou renoncer "
                                                                    "définitivement à ce service.")))
                return std::nullopt;
            u.clear();
        }
    }
    if (u.isEmpty()) {
        const QString invite =
            QStringLiteral("Ce programme est équipé du système de mise à jour automatique TAV-Soft. Ceci lui permet de se "
                           "mettre automatiquement à jour dès qu'une nouvelle version est disponible dans le répertoire de "
                           "mise à jour.") +
            L2 + QStringLiteral("Répertoire de mise à jour :") + L2 +
            QStringLiteral("(Typer un signe moins (-) si votre ordinateur n'est pas en réseau ou si vous ne désirez pas "
                           "bénéficier de la mise à jour automatique") +
            (d.trimmed().isEmpty()
                 ? QStringLiteral(")")
                 : QStringLiteral(", ou cliquez sur \"Annuler\" pour conserver le répertoire actuel et renoncer "
                                  "temporairement à la mise à jour automatique jusqu'à que ce répertoire soit à nouveau "
                                  "accessible)"));
        for (;;) {
            u = Plateforme::boites().Saisie(QStringLiteral("TAV Soft"), invite, d).value_or(QString()).trimmed();
            if (u.isEmpty())
                return std::nullopt; // asked again at the next start
            if (u == kAucun)
                break;
            u = AvecSeparateur(u);
            if (FichierExiste(u + ovalix))
                break;
            Plateforme::Message(Icone::Exclamation, kAttentionForte, IntrouvableTexte(ovalix, u));
            d = u;
        }
        ParametreEcrit(kReglage, u, kSection, true);
    }
    if (u == kAucun)
        return std::nullopt;
    return u;
}

// The maker's machine: a build newer than the update folder's copy goes there whole, its modules
// and the updater first, the program last, each under a "$" name renamed once whole.
void Publication(const QFileInfo &fichier, const QString &p, const QString &u, const QDateTime &t)
{
    const QString copie = u + fichier.fileName();
    const QString programmeNom = Plateforme::NomProgramme();
    const QFileInfo infoCopie(copie);
    if (infoCopie.exists()) {
        if (t <= infoCopie.lastModified())
            return;
        Plateforme::Bip();
        QFile ancienne(copie);
        if (!ancienne.remove()) {
            ErreurMontre({QStringLiteral("Je ne parviens pas à détruire l'ancienne version du programme \"") + programmeNom +
                              QStringLiteral("\" dans le répertoire réseau \"") + u + QStringLiteral("\" pour la mettre à jour"),
                          ancienne.errorString(),
                          {}},
                         kAvertissement);
            return;
        }
    }
    QString erreur;
    std::optional<QString> raison;
    bool fait = true;
    for (const QString &f : Plateforme::ModulesFichiers() + QStringList{Plateforme::OvalixFichier()})
        if (!Publie(p + f, u + f, &erreur)) {
            raison = QLatin1Char('"') + f + QStringLiteral("\" : ") + erreur;
            fait = false;
            break;
        }
    if (fait && Publie(fichier.filePath(), copie, &erreur))
        return;
    ErreurMontre({QStringLiteral("Je ne parviens pas à copier la nouvelle version du programme \"") + programmeNom +
                      QStringLiteral("\" dans le répertoire réseau \"") + u +
                      QStringLiteral("\" à partir de celle se trouvant dans le répertoire \"") + p + QLatin1Char('"'),
                  raison, QStringLiteral("CE PROGRAMME N'EXISTE DONC PLUS SUR LE RÉSEAU !")},
                 kAvertissement);
}

// A user's machine: a newer copy in the update folder starts the updater, which takes over (false),
// once the copy and the updater are known to be regular files there that only their owner, in a
// folder that only its owner, can change; nothing else from there is looked at.
bool MiseAJourLance(const QFileInfo &fichier, const QString &p, const QString &u, const QDateTime &t,
                    const QStringList &arguments, const QString &verrou)
{
    const QString ovalix = Plateforme::NomExecutable(QStringLiteral("Ovalix"));
    const QString nom = fichier.fileName();
    const QFileInfo infoCopie(u + nom);
    if (!infoCopie.exists() || infoCopie.lastModified() <= t)
        return true;
    QString raison;
    if (!Plateforme::FichierDeConfiance(u, nom, &raison) || !Plateforme::FichierDeConfiance(u, ovalix, &raison)) {
        Plateforme::Message(Icone::Exclamation, kAvertissement,
                            QStringLiteral("Le répertoire de mise à jour \"") + u +
                                QStringLiteral("\" ne me permet pas de mettre le programme à jour : ") + raison +
                                QStringLiteral(".") + L2 + QStringLiteral("Le programme démarre dans sa version actuelle."));
        return true;
    }
    if (OvalixLance(u, u + ovalix, p + nom, arguments, verrou))
        return false;
    return Plateforme::Question(kAttention, QStringLiteral("Le programme \"") + Plateforme::NomProgramme() +
                                                QStringLiteral("\" doit être mis à jour mais je ne peux pas lancer le programme "
                                                               "de mise à jour (") +
                                                ovalix + QStringLiteral(") !") + L2);
}
}

// Sorts out the starts that look for no update, then hands this process's own file and arguments
// to the other overload.
bool MiseAJourVerifie(const QString &verrou)
{
    if (Plateforme::ProgrammeInstalle())
        return true;
    if (qEnvironmentVariableIsSet(Plateforme::kOvalixEchec)) {
        // The reason has to be read before the variable is removed. Removing it also keeps
        // programs started later from inheriting it.
        const QString echec = qEnvironmentVariable(Plateforme::kOvalixEchec);
        // Started again by the updater after a failure: said once, and not tried again in this run.
        qunsetenv(Plateforme::kOvalixEchec);
        Plateforme::Message(Icone::Exclamation, kAvertissement,
                            QStringLiteral("Je n'ai pas pu mettre à jour le programme \"") + Plateforme::NomProgramme() +
                                QStringLiteral("\" :") + L2 + echec + L2 +
                                QStringLiteral("La version actuelle démarre ; la mise à jour sera tentée de nouveau au "
                                               "prochain lancement."));
        return true;
    }
    // The first argument is the program's name, dropped here because the updater receives the full
    // path separately.
    return MiseAJourVerifie(Plateforme::FichierProgramme(), QCoreApplication::arguments().mid(1), verrou);
}

bool MiseAJourVerifie(const QString &programme, const QStringList &arguments, const QString &verrou)
{
    const std::optional<QString> u = DossierMiseAJour(Plateforme::NomExecutable(QStringLiteral("Ovalix")));
    if (!u)
        return true;
    const QFileInfo fichier(programme);
    const QString p = AvecSeparateur(QDir::toNativeSeparators(fichier.absolutePath()));
    if (MemeDossier(*u, p)) {
        Plateforme::Message(Icone::Exclamation, kAttention,
                            QStringLiteral("Il n'est pas permis d'exécuter ce programme depuis son répertoire de mise à jour !") +
                                L2 +
                                QStringLiteral("Vous pouvez cependant en faire une copie sur votre disque dur et exécuter "
                                               "cette dernière !"));
        return false;
    }
    const QDateTime t = fichier.exists() ? fichier.lastModified() : QDateTime();
    if (!t.isValid()) {
        ErreurMontre({QStringLiteral("Je ne peux pas obtenir la date du fichier \"") + p + fichier.fileName() + QLatin1Char('"'),
                      std::nullopt, {}},
                     kAvertissement);
        return true;
    }
    if (FichierExiste(p + fichier.completeBaseName() + kMarqueDeveloppement)) {
        Publication(fichier, p, *u, t);
        return true;
    }
    return MiseAJourLance(fichier, p, *u, t, arguments, verrou);
}
}
