/*
 * Turns the kind, date, correspondent and subject of a message into an archive path and writes the
 * file there. MessageArchive creates the folder, writes, reports a failure and then refreshes an
 * open archives window. ArchiveNouvelle takes a ready folder and a name without extension, and
 * numbers the name until a free one is found.
 */
#include "Archives.h"
#include "Envoi.h"
#include "F_Archives.h"
#include "Formes.h"
#include "Session.h"
#include "Texte.h"
#include "Utilitaires.h"

#include <QFile>
#include <QFileInfo>

namespace Noyau {

QString ArchiveDossier(bool recu)
{
    // Initials and names end up in a path: nothing in them may lead out of the archive folder.
    return Session.DossierProgramme + Utilitaires::NomFichierSur(Session.Initiales) +
           (recu ? QStringLiteral("/Reçus/") : QStringLiteral("/Envoyés/"));
}

QString ArchiveNom(const QString &correspondant, const QDateTime &dateHeure, const QString &objet)
{
    // 5 March 2024 at 9:07, "AB" and "Devis" give "2024.03.05 09h07 AB - Devis"; a subject of
    // spaces adds no dash.
    QString nom = dateHeure.toString(QStringLiteral("yyyy.MM.dd hh'h'mm ")) + correspondant;
    if (!objet.trimmed().isEmpty())
        nom += QStringLiteral(" - ") + objet;
    return Utilitaires::NomFichierSur(nom) + QStringLiteral(".msg");
}

bool ArchiveNouvelle(const QString &dossier, const QString &nom, const QByteArray &contenu)
{
    // Tries "x.msg", then "x (2).msg", up to "x (999).msg".
    for (int n = 1; n < 1000; ++n) {
        const QString chemin = dossier + nom + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) +
                               QStringLiteral(".msg");
        // Created, never opened over a file or a link that holds the name.
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A taken name moves on to the next number, a dangling link included, which exists()
            // alone would miss; another failure would repeat for each name, so it ends the search.
            if (QFileInfo::exists(chemin) || QFileInfo(chemin).isSymLink())
                continue;
            return false;
        }
        const bool ecrit = f.write(contenu) == contenu.size() && Plateforme::FichierSynchronise(f);
        f.close();
        if (ecrit && f.error() == QFileDevice::NoError)
            return true;
        // A partly written file must not remain as if it were an archived message.
        f.remove();
        return false;
    }
    return false;
}

bool MessageArchive(bool recu, const QString &correspondant, const QDateTime &dateHeure, const QString &objet,
                    const QString &texte)
{
    const QString dossier = ArchiveDossier(recu);
    DossierCree(dossier);
    const QString chemin = dossier + ArchiveNom(correspondant, dateHeure, objet);
    QString erreur;
    const bool ecrit = Plateforme::FichierRemplace(chemin, texte + Plateforme::CRLF, &erreur);
    if (!ecrit)
        Utilitaires::FichierErreur(QStringLiteral("Je ne peux pas archiver le message dans le fichier "), chemin, erreur);
    if (Utilitaires::FormEstOuverte(QStringLiteral("F_Archives")))
        ArchivesRafraichit(recu);
    return ecrit;
}
}
