// Archives of sent and received messages: their names, their writing, the move of the older ones.
#include "Archives.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "Envoi.h"
#include "platform/Partage.h"
#include "platform/Texte.h"
#include "Utilisateurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Noyau {
using namespace Plateforme;
using namespace Noyau;

namespace {
// The lines of an old archive after its header, each ended by CR LF, bytes kept as they are.
QByteArray SansEntete(const QByteArray &contenu)
{
    const QList<QByteArray> lignes = Plateforme::LignesOctets(contenu);
    QByteArray r;
    for (int i = 1; i < lignes.size(); ++i)
        r += lignes.at(i) + "\r\n";
    return r;
}
}

QString ArchiveDossier(bool recu)
{
    // Initials and names end up in a path: nothing in them may lead out of the archive folder.
    return Session.DossierProgramme + Noyau::NomFichierSur(Session.Initiales) + QLatin1Char('/') +
           (recu ? kDossierRecus : kDossierEnvoyes);
}

QString ArchiveNom(const QString &correspondant, const QDateTime &dateHeure, const QString &objet)
{
    QString nom = dateHeure.toString(QStringLiteral("yyyy.MM.dd hh'h'mm ")) + correspondant;
    if (!objet.trimmed().isEmpty())
        nom += QStringLiteral(" - ") + objet;
    return Noyau::NomFichierSur(nom) + QStringLiteral(".msg");
}

bool ArchiveNouvelle(const QString &dossier, const QString &nom, const QByteArray &contenu, QString *chemin,
                     QString *erreur)
{
    QString c;
    QString raison = QStringLiteral("aucun nom libre");
    bool ecrit = false;
    for (int n = 1; n < 1000; ++n) {
        c = dossier + nom + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + QStringLiteral(".msg");
        // Created, never opened over a file or a link that holds the name.
        QFile f(c);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(c) || QFileInfo(c).isSymLink())
                continue;
            raison = f.errorString();
            break;
        }
        ecrit = f.write(contenu) == contenu.size() && Plateforme::FichierSynchronise(f);
        f.close();
        ecrit = ecrit && f.error() == QFileDevice::NoError;
        if (!ecrit) {
            raison = f.errorString();
            f.remove();
        }
        break;
    }
    if (chemin)
        *chemin = c;
    if (erreur && !ecrit)
        *erreur = raison;
    return ecrit;
}

bool MessageArchive(bool recu, const QString &correspondant, const QDateTime &dateHeure, const QString &objet,
                    const QString &texte)
{
    const QString dossier = ArchiveDossier(recu);
    DossierCree(dossier);
    // A reply and a forward keep the subject: two archives of one minute often share a name.
    QString chemin, erreur;
    const bool ecrit = ArchiveNouvelle(dossier, ArchiveNom(correspondant, dateHeure, objet).chopped(4),
                                       Plateforme::Encode1252(texte + Plateforme::CRLF), &chemin, &erreur);
    if (!ecrit)
        Noyau::FichierErreur(QStringLiteral("Je ne peux pas archiver le message dans le fichier "), chemin, erreur);
    Q_EMIT moteur().ArchiveEcrite(recu);
    return ecrit;
}

QString ArchiveNomRecupere(const QString &ancienNom, bool recu)
{
    QString reste = ancienNom;
    if (recu) {
        const QString date = ChampExtrait(reste, QStringLiteral("-")).trimmed();
        const QString expediteur = ChampExtrait(reste, QStringLiteral("-")).trimmed();
        reste = reste.trimmed();
        return date + QLatin1Char(' ') + expediteur + (reste.isEmpty() ? QString() : QStringLiteral(" - ") + reste);
    }
    const QString date = ChampExtrait(reste, QStringLiteral("-")).trimmed();
    QString objet;
    while (!reste.trimmed().isEmpty() && !reste.trimmed().startsWith(QStringLiteral("à")))
        objet += ChampExtrait(reste, QStringLiteral("-"));
    const QString destinataires = reste.trimmed().mid(2);
    objet = objet.trimmed();
    return date + QLatin1Char(' ') + destinataires + (objet.isEmpty() ? QString() : QStringLiteral(" - ") + objet);
}

void ArchivesAnciennesRecupere()
{
    // Every member can write the mailbox: what lies there may be another's file or a link to one of
    // the user's folders. Only regular files reached without a link are moved, and never over an
    // archive the user has.
    const QString messagerie = Session.DossierMessagerie;
    if (!DossierDefini(messagerie) || !InitialesLisibles(Session.Initiales))
        return;
    for (const bool recu : {true, false}) {
        const QString sous = recu ? kDossierRecus : kDossierEnvoyes;
        const QString ancien = messagerie + Session.Initiales + QLatin1Char('/') + sous;
        const QString nouveau = ArchiveDossier(recu);
        if (!DossierExiste(ancien) || !Plateforme::SansLien(ancien, messagerie))
            continue;
        DossierCree(nouveau);
        const QStringList fichiers =
            QDir(ancien).entryList({QStringLiteral("*.msg")}, QDir::Files | QDir::NoSymLinks);
        for (const QString &nom : fichiers) {
            QByteArray octets;
            if (!Plateforme::FichierLit(ancien + nom, octets, messagerie))
                continue;
            // The new name is made of parts of the old one: it must stay one name in the archive folder.
            const QString cible = NomFichierSur(ArchiveNomRecupere(nom.chopped(4), recu));
            // The old file goes only once its text is safe under a name of its own.
            if (ArchiveNouvelle(nouveau, cible, SansEntete(octets)))
                Plateforme::FichierRetire(ancien + nom, messagerie);
        }
        QDir().rmdir(ancien);
    }
}
}
