// The user directory: its file read beside the way it is written, its load and its rewrite.
#include "Utilisateurs.h"
#include "Archives.h"
#include "engine/agenda/Agenda.h"
#include "engine/common/Reglages.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/scheduler/Automatismes.h"
#include "engine/scheduler/AutomatismesFichiers.h"
#include "Envoi.h"
#include "platform/Boites.h"
#include "platform/Partage.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>

namespace Noyau {
QVector<Abonne> TableUtilisateurs(1);
QList<QByteArray> UtilisateursIllisibles;
const QVector<Abonne> &UtilisateursTable() { return TableUtilisateurs; }

namespace {
// Names the program folder and the mailbox folder give their own files and folders: initials naming
// the inbox and its local copy must never reach them.
const QStringList &NomsDuProgramme()
{
    static const QStringList noms{QStringLiteral("TAV Soft"), // the machine's settings
                                  kDossierEnvois.chopped(1),  // the outbox
                                  kDossierRecus.chopped(1),   // the archive folders
                                  kDossierEnvoyes.chopped(1),
                                  kFichierUtilisateurs,       // the directory and its copy
                                  kFichierDestructions,       // deletions waiting for the mailbox
                                  kFichierAutomatismes,       // scheduled actions, suggestions
                                  Plateforme::NomProgramme(), // the program itself
                                  Plateforme::NomProgramme() + QStringLiteral(".exe"),
                                  Plateforme::NomProgramme() + kExtensionJournal,
                                  Plateforme::NomProgramme() + kExtensionAgenda};
    return noms;
}

// A directory that is there but could not be read at the last load, and why: it holds users the table
// lacks, so it is never replaced from the table.
QString g_illisible, g_raison;

QString Chemin(const QString &chemin) { return QDir::cleanPath(QDir::fromNativeSeparators(chemin)); }

void IllisibleNote(const QString &chemin, const QString &raison)
{
    const QFileInfo fi(chemin);
    if (fi.exists() || fi.isSymLink()) {
        g_illisible = Chemin(chemin);
        g_raison = raison;
    }
}

// A field read back from the file as it is written: one wholly in double quotes would lose them.
bool Stable(const QString &champ)
{
    QString t = champ;
    return Noyau::ChampExtrait(t) == champ;
}

// Applies a directory read to the tables, and to the session when it holds the user.
bool Applique(Annuaire lu)
{
    TableUtilisateurs = std::move(lu.Table);
    UtilisateursIllisibles = std::move(lu.Illisibles);
    if (lu.Moi) {
        Session.Initiales = lu.Moi->Initiales;
        Session.Email = lu.Moi->Email;
    }
    return lu.Reecrire;
}
}

void AnnuaireVide()
{
    TableUtilisateurs = QVector<Abonne>(1);
    UtilisateursIllisibles.clear();
}

Annuaire AnnuaireLit(const QByteArray &octets, const QString &nomUtilisateur)
{
    Annuaire lu;
    bool entete = true;
    for (const QByteArray &ligne : Plateforme::LignesOctets(octets)) {
        // Each line decoded alone: a line kept from another writer may not share the others' code page.
        const QString brute = Plateforme::DecodeFichier(ligne);
        if (brute.trimmed().isEmpty())
            continue;
        const bool premiere = entete;
        entete = false;
        // The header is written again with the folder it is written to; any other line stays.
        if (brute.startsWith(QLatin1Char('['))) {
            if (!premiere)
                lu.Illisibles.append(ligne);
            continue;
        }
        const QString marque = brute.left(2).toUpper();
        if (marque != QLatin1String("A=") && marque != QLatin1String("U=")) {
            lu.Illisibles.append(ligne);
            continue;
        }
        QString reste = brute.mid(2);
        const QString initiales = Noyau::ChampExtrait(reste);
        const QString nom = Noyau::ChampExtrait(reste);
        const QString drapeau = Noyau::ChampExtrait(reste);
        const QString email = Noyau::ChampExtrait(reste);
        // Initials name a folder: a line that would lead elsewhere is no user here, but it stays in the
        // file; so does one that a rewrite would change when read again.
        if (!InitialesLisibles(initiales) || !Stable(initiales) || !Stable(nom) || !Stable(email)) {
            lu.Illisibles.append(ligne);
            continue;
        }
        const int r = Noyau::TableCherche(lu.Table, initiales.toUpper(), true);
        Abonne &a = lu.Table[r];
        a.Initiales = initiales;
        a.Nom = nom;
        a.Riche = Noyau::EntierTete(drapeau);
        a.Email = email;
        if (marque == QLatin1String("A="))
            lu.Table[0].Cle = a.Cle;
        if (nom.compare(nomUtilisateur, Qt::CaseInsensitive) == 0) {
            if (a.Riche != -1) {
                a.Riche = -1;
                lu.Reecrire = true;
            }
            lu.Moi = a;
        }
    }
    return lu;
}

QByteArray AnnuaireOctets(const QVector<Abonne> &table, const QList<QByteArray> &illisibles, const QString &dossier)
{
    QString t = QStringLiteral("[ ") + TitreVersion() + QStringLiteral(" Messagerie ") + dossier + QStringLiteral(" ]") +
                Plateforme::CRLF;
    const QString admin = table.value(0).Cle;
    for (int r = 1; r < table.size(); ++r) {
        const Abonne &a = table.at(r);
        t += (a.Cle == admin && !admin.isEmpty() ? QStringLiteral("A=") : QStringLiteral("U=")) + a.Initiales +
             QLatin1Char('\t') + a.Nom + QLatin1Char('\t') + QString::number(a.Riche) + QLatin1Char('\t') + a.Email +
             Plateforme::CRLF;
    }
    // Each line in the code page, unless it would not read back the same (a character the page
    // lacks, from a UTF-8 directory, or bytes that would pass for UTF-8): then in UTF-8, which the
    // reader takes line by line. Either way its user keeps his initials.
    QByteArray o = Plateforme::EncodeLignes(t);
    for (const QByteArray &l : illisibles)
        o += l + "\r\n";
    return o;
}

void UtilisateursCharge(QIODevice *fichier)
{
    AnnuaireVide();
    g_illisible.clear();
    if (fichier) {
        // A directory cut at the limit would pass for one without its last users.
        const QByteArray octets = Plateforme::LitAuPlus(*fichier, Plateforme::kTailleLueMax);
        if (octets.size() <= Plateforme::kTailleLueMax)
            Applique(AnnuaireLit(octets, Session.NomUtilisateur));
        EtatMessagerie.DateUtilisateurs = QDateTime();
        return;
    }
    const QString dossier = EtatMessagerie.DossierUtilise;
    if (!DossierDefini(dossier))
        return;
    const QString chemin = dossier + kFichierUtilisateurs;
    // One read serves both the table and the local copy; a pipe, a device or a link in the
    // directory's place is not read.
    QByteArray octets;
    QString raison;
    if (!Plateforme::FichierLit(chemin, octets, QString(), &raison)) {
        IllisibleNote(chemin, raison);
        return;
    }
    if (Applique(AnnuaireLit(octets, Session.NomUtilisateur)) && UtilisateursEcrit(false))
        octets = UtilisateursOctets(dossier);
    if (dossier == Session.DossierMessagerie) {
        EtatMessagerie.DateUtilisateurs = QFileInfo(chemin).lastModified();
        // The local copy stands in for the directory while the mailbox is away; written only when
        // the directory has changed since. Nothing waits on it: a failure is only logged.
        QString erreur;
        if (!Plateforme::FichierAccorde(Session.DossierProgramme + kFichierUtilisateurs, octets, &erreur))
            qWarning("Korvani: the local copy of the directory %s could not be written (%s)",
                     qPrintable(Session.DossierProgramme + kFichierUtilisateurs), qPrintable(erreur));
    } else {
        EtatMessagerie.DateUtilisateurs = QDateTime();
    }
}

bool UtilisateursIllisible() { return !g_illisible.isEmpty(); }

void UtilisateursChargeDe(const QString &dossier)
{
    const QString chemin = dossier + kFichierUtilisateurs;
    QByteArray octets;
    QString raison;
    if (!Plateforme::FichierLit(chemin, octets, QString(), &raison)) {
        AnnuaireVide();
        EtatMessagerie.DateUtilisateurs = QDateTime();
        g_illisible.clear();
        IllisibleNote(chemin, raison);
        return;
    }
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    UtilisateursCharge(&tampon);
}

QByteArray UtilisateursOctets(const QString &dossier)
{
    return AnnuaireOctets(TableUtilisateurs, UtilisateursIllisibles, dossier);
}

bool InitialesReservees(const QString &initiales)
{
    // As the file system would match them: without case, nor the dots and blanks Windows drops.
    QString t = initiales.trimmed();
    while (t.endsWith(QLatin1Char('.')) || t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    for (const QString &n : NomsDuProgramme())
        if (t.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool InitialesLisibles(const QString &initiales)
{
    return Noyau::NomSur(initiales) && !InitialesReservees(initiales);
}

void UtilisateursErreur(const QString &chemin, const QString &raison)
{
    Noyau::FichierErreur(QStringLiteral("Je ne peux pas enregistrer l'annuaire "), chemin, raison);
}

bool AnnuaireEcrit(const QString &dossier, const QVector<Abonne> &table, const QList<QByteArray> &illisibles,
                   bool avertir)
{
    QString erreur;
    const QString chemin = dossier + kFichierUtilisateurs;
    if (Chemin(chemin) == g_illisible)
        erreur = QStringLiteral("je n'ai pas pu le lire (") + g_raison +
                 QStringLiteral(") : le remplacer en effacerait les abonnés");
    else if (Plateforme::FichierRemplaceOctets(chemin, AnnuaireOctets(table, illisibles, dossier), &erreur))
        return true;
    if (avertir)
        UtilisateursErreur(chemin, erreur);
    return false;
}

bool UtilisateursEcrit(bool avertir)
{
    const QString dossier = EtatMessagerie.DossierUtilise;
    if (!DossierDefini(dossier))
        return false;
    return AnnuaireEcrit(dossier, TableUtilisateurs, UtilisateursIllisibles, avertir);
}

void UtilisateursSauve() { UtilisateursEcrit(true); }
}
