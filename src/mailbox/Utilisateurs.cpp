/*
 * Keeps the user directory in TableUtilisateurs, read from and written to tab-separated text.
 * UtilisateursCharge empties the table, parses the lines, and rewrites the file when the current
 * user's flag had to change; for the session's own mailbox it then refreshes the copy in the
 * program folder. Parsing also sets Session.Initiales and Session.Email, so Session.NomUtilisateur
 * must be known before a load. UtilisateursTexte and UtilisateursEcrit do the reverse, and both
 * directions must keep the same field order.
 */
#include "Utilisateurs.h"
#include "Boites.h"
#include "Reglages.h"
#include "Session.h"
#include "Texte.h"
#include "Veille.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace Noyau {
Utilitaires::Table2D TableUtilisateurs = Utilitaires::TableVide(5);

bool UtilisateursEcrit(bool avertir);

namespace {
const QString kFichier = QStringLiteral("Utilisateurs.dat");

// Returns true when the current user's row needs its rich-text flag written.
bool LignesInterprete(const QStringList &lignes)
{
    bool reecrire = false;
    for (const QString &brute : lignes) {
        const QString t = brute.trimmed();
        // The header line starts with "[" and holds no user.
        if (t.isEmpty() || brute.startsWith(QLatin1Char('[')))
            continue;
        const QString marque = brute.left(2).toUpper();
        if (marque != QLatin1String("A=") && marque != QLatin1String("U="))
            continue;
        // Each call takes the next field off the front of `reste`, so these four lines must stay
        // in the column order that UtilisateursTexte writes.
        QString reste = brute.mid(2);
        const QString initiales = Utilitaires::ChampExtrait(reste);
        const QString nom = Utilitaires::ChampExtrait(reste);
        const QString drapeau = Utilitaires::ChampExtrait(reste);
        const QString email = Utilitaires::ChampExtrait(reste);
        // Initials name a folder: a line that would lead outside the mailbox is not a user.
        if (!Utilitaires::NomSur(initiales))
            continue;
        const int r = Utilitaires::TableCherche(TableUtilisateurs, initiales.toUpper(), true);
        auto &row = TableUtilisateurs[r];
        row[1] = initiales;
        row[2] = nom;
        row[3] = Utilitaires::EntierTete(drapeau);
        row[4] = email;
        // Row 0 keeps one key only: with several "A=" lines the last one names the administrator.
        if (marque == QLatin1String("A="))
            TableUtilisateurs[0][0] = row[0];
        if (nom.compare(Session.NomUtilisateur, Qt::CaseInsensitive) == 0) {
            Session.Initiales = initiales;
            Session.Email = email;
            // -1 is the file's form of true. Any other value is set to true here, and the caller
            // is told to write the file again.
            if (row[3].toInt() != -1) {
                row[3] = true;
                reecrire = true;
            }
        }
    }
    return reecrire;
}

// Flags are held as a bool when set by the program and as a number when read: true gives "-1",
// false "0", and a number read as -1 gives "-1" again.
QString Drapeau(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return QString::number(Utilitaires::EntierTete(v.toString()));
}
}

void UtilisateursCharge(QIODevice *fichier)
{
    // Emptied before any check, so a missing folder or unreadable file leaves no users from an
    // earlier mailbox.
    TableUtilisateurs = Utilitaires::TableVide(5);
    if (fichier) {
        const QByteArray octets = fichier->readAll();
        // The result is dropped: a file given by the caller never causes a write, though a
        // matching logon name still updates the session.
        LignesInterprete(Plateforme::LignesDecoupe(Plateforme::DecodeFichier(octets)));
        EtatMessagerie.DateUtilisateurs = QDateTime();
        return;
    }
    const QString dossier = EtatMessagerie.DossierUtilise;
    if (dossier.isEmpty() || dossier == QLatin1String("-"))
        return;
    const QString chemin = dossier + kFichier;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // One read serves both the table and the local copy.
    QByteArray octets = f.readAll();
    f.close();
    // After a successful rewrite the bytes read are out of date, so the local copy takes the new
    // text; if the write fails, it keeps what was read.
    if (LignesInterprete(Plateforme::LignesDecoupe(Plateforme::DecodeFichier(octets))) && UtilisateursEcrit(false))
        octets = Plateforme::Encode1252(UtilisateursTexte(dossier));
    if (dossier == Session.DossierMessagerie) {
        // Taken after the possible rewrite, so that the date includes the program's own change.
        EtatMessagerie.DateUtilisateurs = QFileInfo(chemin).lastModified();
        // The local copy stands in for the directory while the mailbox is away.
        Plateforme::FichierRemplaceOctets(Session.DossierProgramme + kFichier, octets);
    } else {
        EtatMessagerie.DateUtilisateurs = QDateTime();
    }
}

QString UtilisateursTexte(const QString &dossier)
{
    QString t = QStringLiteral("[ ") + TitreVersion() + QStringLiteral(" Messagerie ") + dossier + QStringLiteral(" ]") +
                Plateforme::CRLF;
    // Row 0 holds only this key, so users start at row 1. With no administrator known, the empty
    // test keeps a row with an empty key from being marked "A=".
    const QString admin = TableUtilisateurs.value(0).value(0).toString();
    for (int r = 1; r < TableUtilisateurs.size(); ++r) {
        const auto &row = TableUtilisateurs.at(r);
        t += (row.value(0).toString() == admin && !admin.isEmpty() ? QStringLiteral("A=") : QStringLiteral("U=")) +
             row.value(1).toString() + QLatin1Char('\t') + row.value(2).toString() + QLatin1Char('\t') +
             Drapeau(row.value(3)) + QLatin1Char('\t') + row.value(4).toString() + Plateforme::CRLF;
    }
    return t;
}

bool UtilisateursEcrit(bool avertir)
{
    const QString dossier = EtatMessagerie.DossierUtilise;
    // Neither an empty folder nor "-" has a directory to write; this returns false without a box,
    // even when `avertir` is set.
    if (dossier.isEmpty() || dossier == QLatin1String("-"))
        return false;
    QString erreur;
    const QString chemin = dossier + kFichier;
    if (Plateforme::FichierRemplace(chemin, UtilisateursTexte(dossier), &erreur))
        return true;
    if (avertir)
        Plateforme::Message(Plateforme::Icone::Exclamation, QStringLiteral("Korvani - Erreur"),
                            QStringLiteral("Je ne peux pas enregistrer l'annuaire \"") + chemin + QStringLiteral("\" !") +
                                Utilitaires::SautsDeLigne(2) + QStringLiteral("(") + erreur + QStringLiteral(")"));
    return false;
}

void UtilisateursSauve() { UtilisateursEcrit(true); }
}
