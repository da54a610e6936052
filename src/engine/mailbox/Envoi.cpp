#include "Envoi.h"
#include "Archives.h"
#include "engine/agenda/Agenda.h"
#include "engine/common/Rtf.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "Messages.h"
#include "platform/Boites.h"
#include "platform/Fichiers.h"
#include "platform/Horloge.h"
#include "platform/Partage.h"
#include "platform/Texte.h"
#include "Utilisateurs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace Noyau {
namespace {

// Folder listings made by Depose, read through ListagesCompte. A delivery that tries several
// numbers adds one for each folder tried, not one for each number.
int g_listages = 0;

const QString kGarde = QStringLiteral("Je le garde dans la boîte d'envoi : il partira au prochain démarrage "
                                      "ou au retour de la messagerie.");

// Three digits with leading zeros: 7 gives "007". EnvoisVide relies on this width when it cuts the
// number off a name.
QString Numero(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// 64 random bits as exactly 16 hexadecimal digits. They hold no "~", which separates the parts of
// a claim.
QString Aleatoire()
{
    return QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
}

using Noyau::ErreurMontre;

Noyau::Echec ErreurMessage(const QString &destinataire, const QString &raison, const QString &suite = QString())
{
    return {QStringLiteral("Je ne peux pas envoyer le message à ") + destinataire, raison, suite};
}

Noyau::Echec ErreurAnnexe(const QString &annexe, const QString &destinataire, const QString &raison)
{
    return {QStringLiteral("Je ne peux pas envoyer le fichier \"") + annexe + QStringLiteral("\" à ") + destinataire, raison,
            {}};
}

using Plateforme::Renommage;
using Plateforme::RenommeExclusif;

// NumeroLibreDans looks names up in capitals, so the set must hold them that way; names that
// differ only by case then count as the same.
QSet<QString> NomsMajuscules(const QStringList &noms)
{
    QSet<QString> r;
    r.reserve(noms.size());
    for (const QString &n : noms)
        r.insert(n.toUpper());
    return r;
}

// Finds the lowest number from `depuis` on that is free for both the message and its companion, or
// -1 when none is left up to 999. With 000 taken by a message and 001 by a companion, it gives
// 002.
int NumeroLibreDans(const QSet<QString> &pris, const QString &souche, int depuis)
{
    const QString s = souche.toUpper();
    // The companion's name depends on the kind letter and not on the sender, so a companion left
    // by another sender also blocks its number.
    const QString c = CompagnonPrefixe(s.isEmpty() ? QChar() : s.at(0)).toUpper();
    for (int n = qMax(depuis, 0); n <= 999; ++n) {
        const QString num = Numero(n);
        if (pris.contains(s + num))
            continue;
        if (!c.isEmpty() && pris.contains(c + num))
            continue;
        return n;
    }
    return -1;
}

// One part of a delivery: bytes to write, or a file to copy.
struct Piece
{
    QByteArray octets;
    // When filled, this file is copied and `octets` is ignored.
    QString source;
    // Tells a companion with empty contents from no companion at all.
    bool present = false;
};

struct Livraison
{
    QString souche;   // letter + sender's initials + "."
    QString prefixe;  // companion prefix, empty for a text
    Piece message;
    Piece compagnon;
};

// The callers act on the difference: Plein is a folder with no number left, EchecSource a file
// that cannot be read, EchecEcriture a trouble in the target folder. Only the first and last make
// another folder worth trying.
enum class Issue { Fait, Plein, EchecSource, EchecEcriture };

// An inbox that a member replaced by a link leads elsewhere, where its owner never reads (his copy
// does not follow it): nothing is delivered there.
const QString kBoiteLien = QStringLiteral("sa boîte de réception est un lien, que Korvani ne suit pas");
bool BoiteSansLien(const QString &boite) { return Plateforme::SansLien(boite, Session.DossierMessagerie); }

// Writes the piece, complete and on disk, under a fresh "$" name of the folder.
Issue PieceEcrit(const QString &dossier, const QString &souche, const Piece &p, QString *temp, QString *erreur)
{
    // The source is opened before anything is created, so an unreadable file leaves no trace in
    // the target folder.
    QFile source;
    if (!p.source.isEmpty()) {
        source.setFileName(p.source);
        if (!source.open(QIODevice::ReadOnly)) {
            *erreur = source.errorString();
            return Issue::EchecSource;
        }
    }
    QFile f;
    for (int essai = 0;; ++essai) {
        f.setFileName(dossier + QLatin1Char('$') + souche + Aleatoire());
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        // A name already taken gets a new random part, four tries in all. When the open failed and
        // no such file exists, the folder itself refuses and another name would not help.
        if (essai >= 3 || !f.exists()) {
            *erreur = f.errorString();
            return Issue::EchecEcriture;
        }
    }
    *temp = f.fileName();
    // Common way out once the temporary exists: it is closed before its removal, which Windows
    // requires, and its name is emptied so that the caller does not remove it again.
    auto abandonne = [&](Issue i, const QString &e) {
        *erreur = e;
        f.close();
        QFile::remove(*temp);
        temp->clear();
        return i;
    };
    if (p.source.isEmpty()) {
        if (f.write(p.octets) != p.octets.size())
            return abandonne(Issue::EchecEcriture, f.errorString());
    } else {
        QByteArray bloc;
        for (;;) {
            // Copied in blocks of 65536 bytes, so a large attachment is not held whole in memory.
            bloc = source.read(1 << 16);
            // An empty block means either the end of the file or a read error; only a source at
            // its end without error counts as complete.
            if (bloc.isEmpty()) {
                if (source.error() != QFile::NoError || !source.atEnd())
                    return abandonne(Issue::EchecSource, source.errorString());
                break;
            }
            if (f.write(bloc) != bloc.size())
                return abandonne(Issue::EchecEcriture, f.errorString());
        }
    }
    // Data reaches the disk before its name is published, so a crash never leaves an empty message.
    const bool surDisque = Plateforme::FichierSynchronise(f);
    f.close();
    // Closing can still fail to write, so the error is looked at after it.
    if (!surDisque || f.error() != QFile::NoError)
        return abandonne(Issue::EchecEcriture, f.errorString());
    return Issue::Fait;
}

// Puts a message (and its companion) into the folder under the lowest free number. The folder is
// listed once; a name another machine takes meanwhile moves the choice on. The companion gets its
// name first, so a reader that sees the message always finds it complete.
Issue Depose(const QString &dossier, const Livraison &l, QString *erreur)
{
    QString tempC, tempM;
    // Both pieces are complete under temporary names before a number is chosen. What can fail for
    // long, the copying, is then over when the first visible name appears.
    if (l.compagnon.present) {
        const Issue i = PieceEcrit(dossier, l.souche, l.compagnon, &tempC, erreur);
        if (i != Issue::Fait)
            return i;
    }
    const Issue i = PieceEcrit(dossier, l.souche, l.message, &tempM, erreur);
    if (i != Issue::Fait) {
        if (!tempC.isEmpty())
            QFile::remove(tempC);
        return i;
    }
    auto nettoie = [&]() {
        if (!tempC.isEmpty())
            QFile::remove(tempC);
        QFile::remove(tempM);
    };

    ++g_listages;
    // Hidden and system entries and folders are listed too, since they also hold their names.
    QSet<QString> pris;
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        pris.insert(it.fileName().toUpper());
    }
    int n = 0;
    // Each round tries one number for both files. If the listing leaves 002 free but another
    // machine takes it first, the name joins `pris` and the next round, starting again at 2, finds
    // 003.
    for (;;) {
        n = NumeroLibreDans(pris, l.souche, n);
        if (n < 0) {
            nettoie();
            return Issue::Plein;
        }
        const QString num = Numero(n);
        QString compagnon;
        if (l.compagnon.present) {
            compagnon = dossier + l.prefixe + num;
            const Renommage r = RenommeExclusif(tempC, compagnon, erreur);
            // Nothing has to be undone here: the companion still has its temporary name.
            if (r == Renommage::Pris) {
                pris.insert((l.prefixe + num).toUpper());
                continue;
            }
            if (r == Renommage::Echec) {
                nettoie();
                return Issue::EchecEcriture;
            }
        }
        // This rename makes the message visible and completes the delivery.
        const Renommage r = RenommeExclusif(tempM, dossier + l.souche + num, erreur);
        if (r == Renommage::Fait)
            return Issue::Fait;
        if (!compagnon.isEmpty()) {
            // The companion is ours: take it back before trying the next number.
            QString e;
            // Back under its temporary name, the companion can be renamed again with the next
            // number. If that fails, both files are removed, so no companion is left without its
            // message.
            if (RenommeExclusif(compagnon, tempC, &e) != Renommage::Fait) {
                QFile::remove(compagnon);
                QFile::remove(tempM);
                // After Pris the cause is the failed take-back; after Echec `erreur` already holds
                // the reason of the message's own rename.
                if (r == Renommage::Pris)
                    *erreur = e;
                return Issue::EchecEcriture;
            }
        }
        if (r == Renommage::Echec) {
            nettoie();
            return Issue::EchecEcriture;
        }
        pris.insert((l.souche + num).toUpper());
    }
}


// Outbox files being flushed are first renamed "$" + name + "~" + owner + "~" + random: two copies of
// the program sharing the program folder never send one twice, and our own claims left by a run that
// stopped half-way are found again by their owner.
QString Proprietaire()
{
    QString p = Noyau::NomFichierSur(Session.NomUtilisateur.trimmed());
    p.replace(QLatin1Char('~'), QLatin1Char('#'));
    return p.isEmpty() ? kAucun : p;
}

// A claim's parts; an empty origine when `nom` is no claim. The owner and the random part hold no "~".
struct Revendication
{
    QString origine;
    QString proprietaire;
};
// Splits "$N~P~R" into the origin N and the owner P. The search runs from the end because N may
// itself hold a "~", while P and R do not.
Revendication RevendicationLit(const QString &nom)
{
    if (!nom.startsWith(QLatin1Char('$')))
        return {};
    const qsizetype fin = nom.lastIndexOf(QLatin1Char('~'));
    // The test on `fin` matters: a negative start would make lastIndexOf count from the end of the
    // name.
    const qsizetype milieu = fin > 0 ? nom.lastIndexOf(QLatin1Char('~'), fin - 1) : -1;
    // Covers a name with fewer than two "~" as well as one with nothing between "$" and the
    // separator.
    if (milieu <= 1)
        return {};
    const QString origine = nom.mid(1, milieu - 1);
    if (!NomMessage(origine))
        return {};
    return {origine, nom.mid(milieu + 1, fin - milieu - 1)};
}

// Empty both for a name that is no claim and for another owner's claim, so EnvoisVide leaves the
// latter where it is.
QString Revendique(const QString &nom, const QString &proprietaire)
{
    const Revendication r = RevendicationLit(nom);
    return r.proprietaire == proprietaire ? r.origine : QString();
}

// The "$" files of a folder whose names begin with `debut`, last changed before `avant`. A claim
// of the outbox is a message on its way, found again by its owner: it is never removed.
void VieuxTemporairesRetire(const QString &dossier, const QString &debut, const QDateTime &avant)
{
    Plateforme::RestesRetire(dossier, debut, avant, [](const QString &nom) { return !RevendicationLit(nom).origine.isEmpty(); });
}

// Resolves links, and gives an empty string when the path does not exist; DestructionsTraite uses
// that to see that a folder is out of reach.
QString CheminCanonique(const QString &chemin) { return QFileInfo(chemin).canonicalFilePath(); }

// Follows the platform's rule on case in file names. Its callers give it canonical paths, so two
// routes to one folder compare equal.
bool MemeChemin(const QString &a, const QString &b) { return a.compare(b, Plateforme::CasseDesNoms()) == 0; }
}

int ListagesCompte() { return g_listages; }

int NumeroLibre(const QStringList &noms, const QString &souche, int depuis)
{
    return NumeroLibreDans(NomsMajuscules(noms), souche, depuis);
}

namespace {
Remise Refus(const QString &destinataire, const Noyau::Echec &echec) { return {destinataire, EtatRemise::Refusee, echec}; }

// The delivery itself: the outcome, no box.
Remise Remet(const QString &destinataire, const QString &objet, const QString &texte, const QString &annexe, qint16 rendezVous)
{
    MessagerieVerifie();
    const QString utilise = EtatMessagerie.DossierUtilise;
    if (utilise == kAucun)
        return {destinataire, EtatRemise::SansMessagerie, std::nullopt};
    const QString dest = destinataire.trimmed();
    // The initials come from a file every member can write: they must name one folder, no more.
    if (!Noyau::NomSur(dest))
        return Refus(destinataire,
                     ErreurMessage(destinataire, QStringLiteral("Ces initiales ne peuvent pas nommer une boîte de réception.")));
    const GenreMessage genre = !annexe.isEmpty() ? GenreMessage::Fichier
                               : rendezVous >= 0 ? GenreMessage::RendezVous
                                                 : GenreMessage::Texte;
    Livraison l;
    l.souche = LettreDe(genre) + Session.Initiales.trimmed() + QLatin1Char('.');
    if (!Noyau::NomSur(l.souche + QStringLiteral("000")))
        return Refus(destinataire,
                     ErreurMessage(destinataire, QStringLiteral("Vos initiales ne peuvent pas nommer un message.")));
    if (utilise.isEmpty())
        return Refus(destinataire, ErreurMessage(destinataire, QStringLiteral("Aucun dossier où l'écrire.")));
    l.prefixe = CompagnonPrefixe(genre);
    if (genre == GenreMessage::Fichier) {
        l.compagnon.source = annexe;
        l.compagnon.present = true;
    } else if (genre == GenreMessage::RendezVous) {
        if (rendezVous >= TableAgenda.size())
            return Refus(destinataire, ErreurMessage(destinataire, QStringLiteral("Ce rendez-vous n'existe plus.")));
        l.compagnon.octets = Plateforme::EncodeLignes(CompagnonAgendaTexte(TableAgenda.at(rendezVous)));
        l.compagnon.present = true;
    }
    QString contenu = EnteteLigne(Plateforme::Maintenant(), objet) + Plateforme::CRLF;
    if (genre == GenreMessage::Fichier)
        contenu += SansSautDeLigne(objet) + Plateforme::CRLF;
    contenu += texte + Plateforme::CRLF;
    l.message.octets = Plateforme::Encode1252(contenu);
    l.message.present = true;

    const bool direct = utilise == Session.DossierMessagerie;
    const QString cible = (direct ? Session.DossierMessagerie : utilise + kDossierEnvois) + dest + QLatin1Char('/');
    DossierCree(cible);
    QString erreur;
    Issue issue = Issue::EchecEcriture;
    if (!direct || BoiteSansLien(cible))
        issue = Depose(cible, l, &erreur);
    else
        erreur = kBoiteLien;
    if (issue == Issue::Fait)
        return {destinataire, direct ? EtatRemise::Livree : EtatRemise::EnAttente, std::nullopt};
    if (issue == Issue::EchecSource)
        return Refus(destinataire, ErreurAnnexe(annexe, destinataire, erreur));
    if (issue == Issue::Plein)
        erreur = QStringLiteral("La boîte de réception de %1 est pleine : 1000 messages de %2 y attendent déjà.")
                     .arg(dest, Session.Initiales.trimmed());
    if (direct && !Session.DossierProgramme.isEmpty()) {
        // The mailbox went away (or refuses us) since the check: the outbox keeps the message.
        const QString envoi = Session.DossierProgramme + kDossierEnvois + dest + QLatin1Char('/');
        DossierCree(envoi);
        QString e2;
        const Issue i2 = Depose(envoi, l, &e2);
        if (i2 == Issue::Fait)
            return {destinataire, EtatRemise::Gardee, ErreurMessage(destinataire, erreur, kGarde)};
        if (i2 == Issue::EchecSource)
            return Refus(destinataire, ErreurAnnexe(annexe, destinataire, e2));
    }
    return Refus(destinataire, ErreurMessage(destinataire, erreur));
}

// The message's text as each kind of recipient reads it, once the recipients line heads it.
struct Textes
{
    QString riche;
    QString clair;
};
Textes TextesDe(const QTextDocument &texte, const QString &ligne, bool avecLigne)
{
    std::unique_ptr<QTextDocument> d(texte.clone());
    if (avecLigne) {
        // Typed at the head of the text: it takes the format of the first character.
        QTextCursor c(d.get());
        c.insertText(ligne + QStringLiteral(" :\n"), c.charFormat());
        QTextCharFormat souligne;
        souligne.setFontUnderline(true);
        c.setPosition(0);
        c.setPosition(int(ligne.size()), QTextCursor::KeepAnchor);
        c.mergeCharFormat(souligne);
        souligne.setFontUnderline(false);
        c.setPosition(int(ligne.size()));
        c.setPosition(int(ligne.size()) + 2, QTextCursor::KeepAnchor);
        c.mergeCharFormat(souligne);
    }
    QTextCursor tout(d.get());
    tout.select(QTextCursor::Document);
    return {Rtf::Ecrit(*d), Rtf::TexteClair(tout.selectedText())};
}
}

Remise MessageEnvoie(const QString &destinataire, const QString &objet, const QString &texte, const QString &annexe,
                     qint16 rendezVous)
{
    Remise r = Remet(destinataire, objet, texte, annexe, rendezVous);
    if (r.Echec)
        ErreurMontre(*r.Echec);
    return r;
}

QString DestinatairesLigne(const QVector<int> &rangees)
{
    QStringList initiales;
    for (int r : rangees)
        if (r >= 1 && r < TableUtilisateurs.size())
            initiales << TableUtilisateurs.at(r).Initiales;
    return initiales.isEmpty() ? QString() : QStringLiteral("à ") + initiales.join(QStringLiteral(", "));
}

QVector<Remise> MessageDiffuse(const QVector<int> &rangees, const QString &objet, const QTextDocument &texte,
                               const QString &annexe, bool archiver)
{
    QVector<int> lignes;
    for (int r : rangees)
        if (r >= 1 && r < TableUtilisateurs.size())
            lignes << r;
    const QString ligne = DestinatairesLigne(lignes);
    // Every recipient sees who else received the message.
    const Textes t = TextesDe(texte, ligne, lignes.size() > 1);
    if (archiver && !lignes.isEmpty())
        MessageArchive(false, ligne.mid(2), Plateforme::Maintenant(), objet, t.riche);

    QVector<Remise> remises;
    remises.reserve(lignes.size());
    for (int r : std::as_const(lignes)) {
        const Abonne &a = TableUtilisateurs.at(r);
        // A copy that does not read rich text gets the plain text and no appointment.
        if (a.Riche != 0)
            remises << Remet(a.Initiales, objet, t.riche, annexe, RendezVousEnvoi);
        else
            remises << Remet(a.Initiales, objet, t.clair, annexe, -1);
    }
    RendezVousEnvoye(ligne);
    return remises;
}

int RendezVousEnvoye(const QString &destinataires)
{
    const int rv = RendezVousEnvoi;
    RendezVousEnvoi = -1;
    if (rv < 0 || rv >= TableAgenda.size())
        return -1;
    TableAgenda[rv].Detail += Noyau::SautsDeLigne(2) + QStringLiteral("Envoyé ") + destinataires;
    AgendaSauve();
    Q_EMIT moteur().RendezVousChange(rv);
    return rv;
}

void RendezVousEnvoiAbandonne() { RendezVousEnvoi = -1; }

void RendezVousEnvoiPrend(int element) { RendezVousEnvoi = qint16(element); }

namespace {
// What one flush of the outbox went through, told in one box at its end.
struct Vidage
{
    QString proprietaire;
    int echecs = 0;      // messages kept in the outbox
    QString premiere;    // the reason of the first of them
    QStringList restees; // messages delivered whose claim stays in the outbox
    QString raisonRestee;
    void Echoue(const QString &e)
    {
        if (echecs++ == 0)
            premiere = e;
    }
};

// Claims delivered whose file could be neither removed, nor set aside, nor emptied: never taken up
// again while the program runs.
QSet<QString> g_remises;

// Our own claims first (a run that stopped half-way), then the messages in the order listed.
QStringList OrdreDeVidage(const QStringList &fichiers, const QString &proprietaire, const QString &source)
{
    QStringList ordre;
    for (const QString &f : fichiers)
        if (!Revendique(f, proprietaire).isEmpty() && !g_remises.contains(source + f))
            ordre << f;
    for (const QString &f : fichiers)
        if (NomMessage(f)) // neither "$", nor a companion: those begin with another letter
            ordre << f;
    return ordre;
}

// A delivered message leaves the outbox, so that no flush sends it again: its claim removed, or else
// renamed to a "$" name that is no claim (gone with the day-old files), or else emptied (a message
// is never empty: the next flushes, after a restart too, only remove it), or else remembered.
void RemiseRetire(const QString &revendication, const QString &origine, Vidage &v)
{
    QString raison;
    if (Noyau::FichierEfface(revendication, &raison))
        return;
    const QFileInfo fi(revendication);
    QString e;
    if (RenommeExclusif(revendication, fi.path() + QStringLiteral("/$") + fi.fileName() + QStringLiteral("~remis"), &e) != Renommage::Fait &&
        !QFile::resize(revendication, 0))
        g_remises.insert(revendication);
    if (v.restees.isEmpty())
        v.raisonRestee = raison;
    v.restees << origine;
}

// Claims one message of the folder `source` (unless it is already ours) and delivers it, its
// companion with it, into `cible`.
void MessageVide(const QString &source, const QString &cible, const QString &boite, const QString &f,
                 const QHash<QString, QString> &compagnons, Vidage &v)
{
    QString origine = Revendique(f, v.proprietaire);
    QString revendique = f;
    QString erreur;
    if (!origine.isEmpty() && QFileInfo(source + f).size() == 0) {
        // Delivered already, by a flush that could not remove it.
        QFile::remove(source + f);
        return;
    }
    if (origine.isEmpty()) {
        origine = f;
        revendique = QLatin1Char('$') + f + QLatin1Char('~') + v.proprietaire + QLatin1Char('~') + Aleatoire();
        const Renommage r = RenommeExclusif(source + f, source + revendique, &erreur);
        if (r == Renommage::Pris)
            return;
        if (r == Renommage::Echec) {
            // Gone meanwhile: another copy sharing the outbox took it.
            if (QFileInfo::exists(source + f))
                v.Echoue(erreur);
            return;
        }
    }
    const QString num = origine.right(3);
    Livraison l;
    l.souche = origine.left(origine.size() - 3);
    l.prefixe = CompagnonPrefixe(origine.at(0));
    l.message.source = source + revendique;
    l.message.present = true;
    QString compagnon;
    if (!l.prefixe.isEmpty()) {
        compagnon = compagnons.value((l.prefixe + num).toUpper());
        l.compagnon.source = source + (compagnon.isEmpty() ? l.prefixe + num : compagnon);
        l.compagnon.present = true;
    }
    const Issue issue = Depose(cible, l, &erreur);
    if (issue == Issue::Fait) {
        // The claim goes first: a companion left behind is never sent twice.
        RemiseRetire(source + revendique, origine, v);
        if (!compagnon.isEmpty() && !QFile::remove(source + compagnon))
            qWarning("Korvani: %s stays in the outbox", qPrintable(source + compagnon));
        return;
    }
    if (issue == Issue::Plein)
        erreur = QStringLiteral("La boîte de réception de %1 est pleine.").arg(boite);
    v.Echoue(erreur);
    // Give the file its name back, so that whoever flushes next finds it.
    QString e;
    RenommeExclusif(source + revendique, source + origine, &e);
}

// Delivers what waits in the outbox folder of one recipient.
void BoiteVide(const QString &envois, const QString &nom, Vidage &v)
{
    const QString source = envois + nom + QLatin1Char('/');
    const QString cible = Session.DossierMessagerie + nom + QLatin1Char('/');
    DossierCree(cible);
    const QStringList fichiers = QDir(source).entryList(QDir::Files, QDir::Name);
    if (!BoiteSansLien(cible)) {
        for (const QString &f : fichiers)
            if (NomMessage(f))
                v.Echoue(kBoiteLien);
        return;
    }
    QHash<QString, QString> compagnons; // name in capitals -> name as written
    for (const QString &f : fichiers)
        if (!f.startsWith(QLatin1Char('$')))
            compagnons.insert(f.toUpper(), f);
    for (const QString &f : OrdreDeVidage(fichiers, v.proprietaire, source))
        MessageVide(source, cible, nom, f, compagnons, v);
    QDir().rmdir(source);
}

void VidageSignale(const Vidage &v)
{
    if (v.echecs > 0) {
        const QString combien = v.echecs == 1 ? QStringLiteral("un message") : QStringLiteral("%1 messages").arg(v.echecs);
        const QString garde = v.echecs == 1
            ? QStringLiteral("Je le garde : il partira au prochain démarrage ou au retour de la messagerie.")
            : QStringLiteral("Je les garde : ils partiront au prochain démarrage ou au retour de la messagerie.");
        ErreurMontre({QStringLiteral("Je ne peux pas envoyer ") + combien + QStringLiteral(" de la boîte d'envoi"),
                      v.premiere, garde});
    }
    if (!v.restees.isEmpty())
        ErreurMontre({QStringLiteral("Je ne peux pas ôter de la boîte d'envoi ce qui a été remis (") +
                          v.restees.join(QStringLiteral(", ")) + QLatin1Char(')'),
                      v.raisonRestee,
                      v.restees.size() == 1 ? QStringLiteral("Il ne partira pas une seconde fois.")
                                            : QStringLiteral("Ils ne partiront pas une seconde fois.")});
}
}

void EnvoisVide()
{
    if (Session.DossierProgramme.isEmpty() || !DossierDefini(Session.DossierMessagerie))
        return;
    const QString envois = Session.DossierProgramme + kDossierEnvois;
    if (!DossierExiste(envois))
        return;
    Vidage v;
    v.proprietaire = Proprietaire();
    const QStringList dossiers = QDir(envois).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &nom : dossiers)
        if (!nom.startsWith(QLatin1Char('.')) && Noyau::NomSur(nom))
            BoiteVide(envois, nom, v);
    QDir().rmdir(envois);
    VidageSignale(v);
}

void TemporairesLocauxNettoie()
{
    if (Session.DossierProgramme.isEmpty())
        return;
    const QDateTime avant = Plateforme::Maintenant().addDays(-1);
    const QString dollar = QStringLiteral("$");
    const QString programme = Session.DossierProgramme;
    VieuxTemporairesRetire(programme, dollar, avant);
    const QString envois = programme + kDossierEnvois;
    VieuxTemporairesRetire(envois, dollar, avant);
    const QStringList destinataires = QDir(envois).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &d : destinataires)
        if (Noyau::NomSur(d))
            VieuxTemporairesRetire(envois + d + QLatin1Char('/'), dollar, avant);
    const QString initiales = Session.Initiales.trimmed();
    if (initiales == kAucun || !Noyau::NomSur(initiales))
        return;
    const QString copie = programme + initiales + QLatin1Char('/');
    for (const QString &sous : {QString(), kDossierRecus, kDossierEnvoyes})
        VieuxTemporairesRetire(copie + sous, dollar, avant);
}

void TemporairesNettoie(const QString &passerelle)
{
    const QString initiales = Session.Initiales.trimmed();
    const QString messagerie = Session.DossierMessagerie;
    if (!DossierDefini(messagerie))
        return;
    const QDateTime avant = Plateforme::Maintenant().addDays(-1);
    if (initiales != kAucun && Noyau::NomSur(initiales))
        VieuxTemporairesRetire(messagerie + initiales + QLatin1Char('/'), QStringLiteral("$"), avant);
    // What a rewrite of the directory left there, and an order to the gateway never finished.
    VieuxTemporairesRetire(messagerie, QLatin1Char('$') + kFichierUtilisateurs + QLatin1Char('~'), avant);
    if (!passerelle.isEmpty())
        VieuxTemporairesRetire(passerelle, QStringLiteral("$CMD~"), avant);
}

void DossierCree(const QString &chemin)
{
    QString p = QDir::fromNativeSeparators(chemin.trimmed());
    if (p.isEmpty())
        return;
    if (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p.isEmpty() || DossierExiste(p))
        return;
    const int i = p.lastIndexOf(QLatin1Char('/'));
    if (i >= 0)
        DossierCree(p.left(i));
    if (p.size() == 2 && p.at(1) == QLatin1Char(':'))
        return;
    if (QDir().mkdir(p))
        Plateforme::DossierOuvertCommeParent(p);
}

// A file of that name gives false. The final slash is dropped, except when it is the whole path.
bool DossierExiste(const QString &chemin)
{
    QString p = QDir::fromNativeSeparators(chemin);
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p.isEmpty())
        return false;
    return QFileInfo(p).isDir();
}

void DestructionsTraite()
{
    if (Session.DossierProgramme.isEmpty())
        return;
    const QString liste = Session.DossierProgramme + kFichierDestructions;
    if (!Noyau::FichierExiste(liste))
        return;
    const QString messagerie = SansMessagerie() ? QString()
                                                                                : CheminCanonique(Session.DossierMessagerie);
    // Mailbox out of reach: the deletions wait for the next return.
    if (messagerie.isEmpty())
        return;
    QStringList lignes;
    if (!Plateforme::LignesLit(liste, lignes))
        return;
    const QString initiales = Session.Initiales.trimmed();
    const QString boite = Noyau::NomSur(initiales) ? CheminCanonique(Session.DossierMessagerie + initiales) : QString();

    QStringList gardees;
    QStringList fichiers; // what is deleted now
    for (const QString &ligne : lignes) {
        const QString chemin = QDir::fromNativeSeparators(ligne.trimmed());
        if (chemin.isEmpty())
            continue;
        const QFileInfo fi(chemin);
        const QString nom = fi.fileName();
        const QString dossier = CheminCanonique(fi.absolutePath());
        if (dossier.isEmpty() || !Noyau::NomSur(nom))
            continue;
        if (!boite.isEmpty() && MemeChemin(dossier, boite)) {
            // Only a file of the user's own inbox; the name was written in capitals, the file may not be.
            const QString exact = dossier + QLatin1Char('/') + nom;
            if (QFileInfo(exact).isFile() || QFileInfo(exact).isSymLink()) {
                fichiers << exact;
                continue;
            }
            QStringList semblables;
            const QStringList presents = QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QString &p : presents)
                if (p.compare(nom, Qt::CaseInsensitive) == 0)
                    semblables << p;
            if (semblables.size() == 1)
                fichiers << dossier + QLatin1Char('/') + semblables.first();
            continue;
        }
        // Another user of this program folder recorded it: it stays for that user.
        if (MemeChemin(CheminCanonique(QFileInfo(dossier).absolutePath()), messagerie) && !MemeChemin(dossier, messagerie))
            gardees << ligne;
    }
    // The list is rewritten before anything is deleted: a deletion carried out stays out of it, so
    // that it is never repeated on a message that took the same name since.
    QString erreur;
    const bool reecrite = gardees.isEmpty()
        ? Noyau::FichierEfface(liste, &erreur)
        : Plateforme::FichierRemplace(liste, gardees.join(Plateforme::CRLF) + Plateforme::CRLF, &erreur);
    if (!reecrite) {
        Noyau::FichierErreur(QStringLiteral("Je ne peux pas mettre à jour la liste des effacements "), liste, erreur);
        return;
    }
    // One that fails goes back on the list, for the next return of the mailbox.
    QString remises;
    for (const QString &f : std::as_const(fichiers))
        if (!Noyau::FichierEfface(f, &erreur))
            remises += QDir::toNativeSeparators(f) + Plateforme::CRLF;
    if (!remises.isEmpty() && !Plateforme::FichierAjoute(liste, remises, &erreur))
        Noyau::FichierErreur(QStringLiteral("Je ne peux pas noter l'effacement du message dans le fichier "), liste, erreur);
}
}
