#include "Utilisateurs.h"
#include "Boites.h"
#include "Partage.h"
#include "Systeme.h"
#include "Reglages.h"
#include "Session.h"
#include "Texte.h"
#include "Veille.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>

namespace Noyau {
Utilitaires::Table2D TableUtilisateurs = Utilitaires::TableVide(5);

bool UtilisateursEcrit(bool avertir);

namespace {
const QString kFichier = QStringLiteral("Utilisateurs.dat");

// Names the program folder and the mailbox folder give their own files and folders: initials naming
// the inbox and its local copy must never reach them.
const QStringList &NomsDuProgramme()
{
    static const QStringList noms{QStringLiteral("TAV Soft"),         // the machine's settings
                                  QStringLiteral("Envoyer"),          // the outbox
                                  QStringLiteral("Reçus"),            // the archive folders
                                  QStringLiteral("Envoyés"),
                                  kFichier,                           // the directory and its copy
                                  QStringLiteral("Détruire.dat"),     // deletions waiting for the mailbox
                                  QStringLiteral("Automatismes.dat"), // scheduled actions, suggestions
                                  Plateforme::NomProgramme(),         // the program itself
                                  Plateforme::NomProgramme() + QStringLiteral(".exe"),
                                  Plateforme::NomProgramme() + QStringLiteral(".log"),
                                  Plateforme::NomProgramme() + QStringLiteral(".agd")};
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
    return Utilitaires::ChampExtrait(t) == champ;
}

// The kept lines live in row 0, column 1, so that they go wherever the table goes.
QList<QByteArray> LignesGardees() { return TableUtilisateurs.value(0).value(1).value<QList<QByteArray>>(); }

// Reads the lines into the table; the lines that are no user the table can hold are kept as they
// stand, to be written back. Returns true when the current user's row needs its rich-text flag written.
bool LignesInterprete(const QList<QByteArray> &lignes)
{
    bool reecrire = false;
    bool entete = true;
    QList<QByteArray> gardees;
    for (const QByteArray &octets : lignes) {
        // Each line decoded alone: a line kept from another writer may not share the others' code page.
        const QString brute = Plateforme::DecodeFichier(octets);
        if (brute.trimmed().isEmpty())
            continue;
        const bool premiere = entete;
        entete = false;
        // The header is written again with the folder it is written to; any other line stays.
        if (brute.startsWith(QLatin1Char('['))) {
            if (!premiere)
                gardees.append(octets);
            continue;
        }
        const QString marque = brute.left(2).toUpper();
        if (marque != QLatin1String("A=") && marque != QLatin1String("U=")) {
            gardees.append(octets);
            continue;
        }
        QString reste = brute.mid(2);
        const QString initiales = Utilitaires::ChampExtrait(reste);
        const QString nom = Utilitaires::ChampExtrait(reste);
        const QString drapeau = Utilitaires::ChampExtrait(reste);
        const QString email = Utilitaires::ChampExtrait(reste);
        // Initials name a folder: a line that would lead elsewhere is no user here, but it stays in the
        // file; so does one that a rewrite would change when read again.
        if (!InitialesLisibles(initiales) || !Stable(initiales) || !Stable(nom) || !Stable(email)) {
            gardees.append(octets);
            continue;
        }
        const int r = Utilitaires::TableCherche(TableUtilisateurs, initiales.toUpper(), true);
        auto &row = TableUtilisateurs[r];
        row[1] = initiales;
        row[2] = nom;
        row[3] = Utilitaires::EntierTete(drapeau);
        row[4] = email;
        if (marque == QLatin1String("A="))
            TableUtilisateurs[0][0] = row[0];
        if (nom.compare(Session.NomUtilisateur, Qt::CaseInsensitive) == 0) {
            Session.Initiales = initiales;
            Session.Email = email;
            if (row[3].toInt() != -1) {
                row[3] = true;
                reecrire = true;
            }
        }
    }
    if (!gardees.isEmpty())
        TableUtilisateurs[0][1] = QVariant::fromValue(gardees);
    return reecrire;
}

QString Drapeau(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return QString::number(Utilitaires::EntierTete(v.toString()));
}
}

void UtilisateursCharge(QIODevice *fichier)
{
    TableUtilisateurs = Utilitaires::TableVide(5);
    g_illisible.clear();
    if (fichier) {
        // A directory cut at the limit would pass for one without its last users.
        const QByteArray octets = Plateforme::LitAuPlus(*fichier, Plateforme::kTailleLueMax);
        if (octets.size() <= Plateforme::kTailleLueMax)
            LignesInterprete(Plateforme::LignesOctets(octets));
        EtatMessagerie.DateUtilisateurs = QDateTime();
        return;
    }
    const QString dossier = EtatMessagerie.DossierUtilise;
    if (dossier.isEmpty() || dossier == QLatin1String("-"))
        return;
    const QString chemin = dossier + kFichier;
    // One read serves both the table and the local copy; a pipe, a device or a link in the
    // directory's place is not read.
    QByteArray octets;
    QString raison;
    if (!Plateforme::FichierLit(chemin, octets, QString(), &raison)) {
        IllisibleNote(chemin, raison);
        return;
    }
    if (LignesInterprete(Plateforme::LignesOctets(octets)) && UtilisateursEcrit(false))
        octets = UtilisateursOctets(dossier);
    if (dossier == Session.DossierMessagerie) {
        EtatMessagerie.DateUtilisateurs = QFileInfo(chemin).lastModified();
        // The local copy stands in for the directory while the mailbox is away.
        Plateforme::FichierRemplaceOctets(Session.DossierProgramme + kFichier, octets);
    } else {
        EtatMessagerie.DateUtilisateurs = QDateTime();
    }
}

void UtilisateursChargeDe(const QString &dossier)
{
    const QString chemin = dossier + kFichier;
    QByteArray octets;
    QString raison;
    if (!Plateforme::FichierLit(chemin, octets, QString(), &raison)) {
        TableUtilisateurs = Utilitaires::TableVide(5);
        EtatMessagerie.DateUtilisateurs = QDateTime();
        g_illisible.clear();
        IllisibleNote(chemin, raison);
        return;
    }
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    UtilisateursCharge(&tampon);
}

QString UtilisateursTexte(const QString &dossier)
{
    QString t = QStringLiteral("[ ") + TitreVersion() + QStringLiteral(" Messagerie ") + dossier + QStringLiteral(" ]") +
                Plateforme::CRLF;
    const QString admin = TableUtilisateurs.value(0).value(0).toString();
    for (int r = 1; r < TableUtilisateurs.size(); ++r) {
        const auto &row = TableUtilisateurs.at(r);
        t += (row.value(0).toString() == admin && !admin.isEmpty() ? QStringLiteral("A=") : QStringLiteral("U=")) +
             row.value(1).toString() + QLatin1Char('\t') + row.value(2).toString() + QLatin1Char('\t') +
             Drapeau(row.value(3)) + QLatin1Char('\t') + row.value(4).toString() + Plateforme::CRLF;
    }
    return t;
}

QByteArray UtilisateursOctets(const QString &dossier)
{
    QByteArray o;
    // Each line in the code page, unless it would not read back the same (a character the page
    // lacks, from a UTF-8 directory, or bytes that would pass for UTF-8): then in UTF-8, which the
    // reader takes line by line. Either way its user keeps his initials.
    for (const QString &l : Plateforme::LignesDecoupe(UtilisateursTexte(dossier))) {
        const QByteArray page = Plateforme::Encode1252(l);
        o += (Plateforme::DecodeFichier(page) == l ? page : l.toUtf8()) + "\r\n";
    }
    for (const QByteArray &l : LignesGardees())
        o += l + "\r\n";
    return o;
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
    return Utilitaires::NomSur(initiales) && !InitialesReservees(initiales);
}

bool UtilisateursEcrit(bool avertir)
{
    const QString dossier = EtatMessagerie.DossierUtilise;
    if (dossier.isEmpty() || dossier == QLatin1String("-"))
        return false;
    QString erreur;
    const QString chemin = dossier + kFichier;
    if (Chemin(chemin) == g_illisible)
        erreur = QStringLiteral("je n'ai pas pu le lire (") + g_raison +
                 QStringLiteral(") : le remplacer en effacerait les abonnés");
    else if (Plateforme::FichierRemplaceOctets(chemin, UtilisateursOctets(dossier), &erreur))
        return true;
    if (avertir)
        Plateforme::Message(Plateforme::Icone::Exclamation, QStringLiteral("Korvani - Erreur"),
                            QStringLiteral("Je ne peux pas enregistrer l'annuaire \"") + chemin + QStringLiteral("\" !") +
                                Utilitaires::SautsDeLigne(2) + QStringLiteral("(") + erreur + QStringLiteral(")"));
    return false;
}

void UtilisateursSauve() { UtilisateursEcrit(true); }
}
