// What is done with a received message: its file read, its attached file or appointment taken, its
// appointment passed on, and its deletion, noted for later while the mailbox is away.
#include "Recus.h"
#include "Archives.h"
#include "engine/agenda/Agenda.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "Envoi.h"
#include "Messages.h"
#include "platform/Partage.h"
#include "platform/Texte.h"
#include "Reception.h"
#include "Utilisateurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Noyau {
using namespace Plateforme;
using namespace Noyau;

namespace {
// A copy that replaces the target only once it is complete and on disk.
bool FichierCopie(const QString &source, const QString &cible, QString *erreur)
{
    // The attached file of the inbox: never a link to another of the user's files, never a pipe.
    QFile entree;
    if (!Plateforme::FichierOuvre(entree, source, EtatMessagerie.DossierUtilise, erreur))
        return false;
    Plateforme::Remplacement sortie(cible);
    if (!sortie.Ouvre()) {
        *erreur = sortie.Erreur();
        return false;
    }
    while (!entree.atEnd()) {
        const QByteArray bloc = entree.read(1 << 16);
        if (bloc.isEmpty() && entree.error() != QFileDevice::NoError) {
            *erreur = entree.errorString();
            return false;
        }
        if (!sortie.Ecrit(bloc)) {
            *erreur = sortie.Erreur();
            return false;
        }
    }
    if (!sortie.Termine()) {
        *erreur = sortie.Erreur();
        return false;
    }
    return true;
}

// Deletes the files of message m, each destination written before its source goes; false, after
// the error box, when the message must stay in the list. A file of the mailbox is deleted outright
// (no trash of a share is the user's); the local copy goes to the user's trash.
bool MessageFichiersEfface(const MessageRecu &m)
{
    const bool local = EtatMessagerie.DossierUtilise == Session.DossierProgramme;
    const QString utilisee = BoiteReception();
    // Only single names of the user's own inbox: nothing else is ever deleted or listed.
    if (utilisee.isEmpty() || !NomSur(m.NomFichier))
        return true;
    const QString copie = Session.DossierProgramme + Session.Initiales + QLatin1Char('/');
    const QString messagerie = Session.DossierMessagerie;
    const bool messagerieConnue = DossierDefini(messagerie);
    // The message first, then its companion: a reader never finds a message without it.
    QStringList reels;
    for (const QString &nom : {m.NomFichier, Compagnon(m)})
        if (!nom.isEmpty())
            reels << FichierDeDossier(utilisee, nom).mid(utilisee.size());

    QString erreur;
    if (local) {
        // Noted first: a deletion that cannot be noted would come back with the mailbox.
        QString aDetruire;
        for (const QString &reel : std::as_const(reels))
            aDetruire += messagerie + Session.Initiales + QLatin1Char('/') + reel + Plateforme::CRLF;
        const QString liste = Session.DossierProgramme + kFichierDestructions;
        if (messagerieConnue && !Plateforme::FichierAjoute(liste, aDetruire, &erreur)) {
            FichierErreur(QStringLiteral("Je ne peux pas noter l'effacement du message dans le fichier "), liste, erreur);
            return false;
        }
        for (const QString &reel : std::as_const(reels))
            if (!FichierRecycle(utilisee + reel, &erreur)) {
                FichierErreur(QStringLiteral("Je ne peux pas effacer le fichier "), utilisee + reel, erreur);
                return false;
            }
        return true;
    }
    for (const QString &reel : std::as_const(reels))
        if (!FichierEfface(utilisee + reel, &erreur)) {
            FichierErreur(QStringLiteral("Je ne peux pas effacer le fichier "), utilisee + reel, erreur);
            return false;
        }
    // Gone from the mailbox, the message is deleted; a copy left behind goes at the next alignment.
    for (const QString &reel : std::as_const(reels))
        FichierRecycle(FichierDeDossier(copie, reel));
    return true;
}
}

QString Compagnon(const MessageRecu &m)
{
    const QString prefixe = m.NomFichier.isEmpty() ? QString() : CompagnonPrefixe(m.NomFichier.at(0));
    return prefixe.isEmpty() ? QString() : prefixe + m.NomFichier.right(3);
}

QString ExpediteurNom(const QString &expediteur)
{
    const int r = TableCherche(TableUtilisateurs, expediteur.toUpper(), false);
    if (r > 0 && r < TableUtilisateurs.size())
        return TableUtilisateurs.at(r).Nom;
    return expediteur;
}

QString FichierDeDossier(const QString &dossier, const QString &nom)
{
    if (dossier.isEmpty() || QFileInfo::exists(dossier + nom))
        return dossier + nom;
    const QStringList fichiers = QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : fichiers)
        if (f.compare(nom, Qt::CaseInsensitive) == 0)
            return dossier + f;
    return dossier + nom;
}

bool RendezVousLit(const QString &chemin, RendezVous &rendezVous, QString *erreur)
{
    QStringList lignes;
    QString raison;
    if (!Plateforme::LignesLitPartage(chemin, EtatMessagerie.DossierUtilise, lignes, &raison)) {
        if (erreur)
            *erreur = raison;
        return false;
    }
    if (!CompagnonAgendaLit(lignes, rendezVous)) {
        if (erreur)
            *erreur = QStringLiteral("date illisible");
        return false;
    }
    return true;
}

QString NomProposeExtrait(const QString &nom)
{
    const qsizetype coupure = std::max(nom.lastIndexOf(QLatin1Char('/')), nom.lastIndexOf(QLatin1Char('\\')));
    const QString dernier = nom.mid(coupure + 1).trimmed();
    if (dernier == QLatin1String(".") || dernier == QLatin1String(".."))
        return QString();
    const QString n = NomFichierSur(dernier);
    return NomSur(n) ? n : QString();
}

std::optional<MessageLu> MessageContenu(const MessageRecu &recu)
{
    const QString boite = BoiteReception();
    QStringList lignes;
    if (boite.isEmpty() || !NomSur(recu.NomFichier) ||
        !Plateforme::LignesLitPartage(FichierDeDossier(boite, recu.NomFichier), EtatMessagerie.DossierUtilise, lignes) ||
        lignes.isEmpty())
        return std::nullopt;
    MessageLu lu;
    int debut = 1;
    if (GenreDe(recu.NomFichier) == GenreMessage::Fichier) {
        lu.Objet = QStringLiteral("Fichier ") + lignes.value(1);
        debut = 2;
    } else {
        lu.Objet = recu.Objet;
    }
    lu.Texte = lignes.mid(debut).join(Plateforme::CRLF);
    return lu;
}

bool FichierJointCopie(const MessageRecu &m, const QString &chemin, QString *source, QString *erreur)
{
    const QString boite = BoiteReception();
    *source = FichierDeDossier(boite, Compagnon(m));
    return !boite.isEmpty() && FichierCopie(*source, chemin, erreur);
}

bool RendezVousRecuLit(const MessageRecu &m, RendezVous &r, QString *chemin, QString *erreur)
{
    const QString boite = BoiteReception();
    *chemin = FichierDeDossier(boite, Compagnon(m));
    return !boite.isEmpty() && RendezVousLit(*chemin, r, erreur);
}

int RendezVousAjoute(RendezVous r, const QString &expediteur)
{
    r.DelaiAlarme = 0;
    r.Detail += SautsDeLigne(2) + QStringLiteral("Reçu de ") + ExpediteurNom(expediteur);
    r.AlarmeDonnee = 0;
    r.Duree = QTime(0, 0);
    r.Deplacable = 0;
    TableAgenda.append(r);
    // Not written, not taken: the table matches the file.
    if (!AgendaSauve()) {
        TableAgenda.removeLast();
        return -1;
    }
    return int(TableAgenda.size() - 1);
}

bool RendezVousTransmet(const MessageRecu &m)
{
    RendezVous r;
    const QString boite = BoiteReception();
    if (boite.isEmpty() || !RendezVousLit(FichierDeDossier(boite, Compagnon(m)), r))
        return false;
    RendezVous &travail = TableAgenda[0];
    travail.DateHeure = r.DateHeure;
    travail.MotCle = r.MotCle;
    travail.Repetition = r.Repetition;
    travail.Detail = r.Detail;
    RendezVousEnvoi = 0;
    return true;
}

bool MessageEfface(int n, bool archiver, const QString &texte)
{
    if (n <= 0 || n >= TableMessages.size())
        return false;
    const MessageRecu m = TableMessages.at(n);
    if (archiver && !MessageArchive(true, m.Expediteur, m.DateEnvoi, m.Objet, texte))
        return false;
    if (!MessageFichiersEfface(m))
        return false;
    TableMessages.removeAt(n);
    Q_EMIT moteur().MessageRetire(n);
    return true;
}
}
