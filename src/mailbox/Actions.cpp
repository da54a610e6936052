// What the message area of the main window does with the message shown: show, answer, forward,
// print, take the attached file or the appointment, delete (archiving first when asked).
#include "Actions.h"
#include "Agenda.h"
#include "Archives.h"
#include "BoiteRiche.h"
#include "Boites.h"
#include "Calendrier.h"
#include "Envoi.h"
#include "F_Envoyer.h"
#include "F_Main.h"
#include "Formes.h"
#include "Horloge.h"
#include "Impression.h"
#include "Partage.h"
#include "Reception.h"
#include "Reglages.h"
#include "Session.h"
#include "Texte.h"
#include "Utilisateurs.h"
#include "Utilitaires.h"
#include "Veille.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

namespace Noyau {
using namespace Utilitaires;

namespace {
const QString kEffacer = QStringLiteral("Effacer     ");
const QString kArchiver = QStringLiteral("Archiver     ");
// This caption and the two below also carry state: lMessage_Click puts one of the three on
// bMessage(2) according to the kind of message, and bMessage_Click compares it to choose the
// action. A caption that is neither PRENDRE nor AGENDER prints.
const QString kPrendre = QStringLiteral("PRENDRE");
const QString kAgender = QStringLiteral("AGENDER");
const QString kImprimer = QStringLiteral("Imprimer");
const QString kTitreErreur = QStringLiteral("Korvani - Erreur");

// While a line is taken out of the list, the selection changes it causes are not clicks.
bool g_retrait = false;
// The length handed to setTextRTFLimite when a message is shown; AffichageMaxFixe changes it.
int g_affichageMax = kAffichageMax;

// Goes by the selection and not by the current item, because Qt keeps a current item after
// clearSelection. The result is nullptr when nothing is selected.
QListWidgetItem *LigneChoisie(QListWidget *liste)
{
    const QList<QListWidgetItem *> choisies = liste->selectedItems();
    return choisies.isEmpty() ? nullptr : choisies.constFirst();
}

// The element of TableMessages of the selected line; 0 when no message is selected.
int ElementChoisi()
{
    const QListWidgetItem *ligne = LigneChoisie(FMain()->lMessage());
    if (!ligne)
        return 0;
    const int n = ligne->data(Qt::UserRole).toInt();
    // Row 0 is no message and the outage line carries -1, so both come back as 0, as does a number
    // past the end of the table. Callers need only test for a value above 0.
    return n > 0 && n < TableMessages.size() ? n : 0;
}

void BoutonsActive(bool actif)
{
    // The four buttons are answer (0), forward (1), take, note or print (2) and delete (3).
    for (int i = 0; i < 4; ++i)
        FMain()->bMessage(i)->setEnabled(actif);
}

// The companion of a message: "Fichier." or "Agenda." and the message's number; empty for "I".
QString Compagnon(const MessageRecu &m)
{
    const QString prefixe = m.NomFichier.isEmpty() ? QString() : CompagnonPrefixe(m.NomFichier.at(0));
    // The last three characters of the message's own name tie the two files together: a name
    // ending in 012 with the prefix "Fichier." gives "Fichier.012".
    return prefixe.isEmpty() ? QString() : prefixe + m.NomFichier.right(3);
}

// The sender's name in the directory, or the initials when the sender is not in it.
QString ExpediteurNom(const QString &expediteur)
{
    // The initials are put in upper case for the search. A result of 0 or less counts as not
    // found, so row 0 of the directory never supplies a name.
    const int r = TableCherche(TableUtilisateurs, expediteur.toUpper(), false);
    if (r > 0 && r < TableUtilisateurs.size())
        return TableUtilisateurs.at(r).value(2).toString();
    return expediteur;
}

void BanniereEcrit(BoiteRiche *boite)
{
    QTextCursor c(boite->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f = c.charFormat();
    f.setFontWeight(QFont::Bold);
    f.setForeground(QColor(153, 0, 0));
    c.insertText(QStringLiteral("La messagerie est en panne, probablement parce que le réseau ne fonctionne plus.") +
                     QStringLiteral("\n\n") +
                     QStringLiteral("Vous pouvez cependant toujours envoyer des messages à d'autres destinataires. "
                                    "Ils seront stockés et envoyés automatiquement dès la liaison rétablie."),
                 f);
    // A fresh cursor stands at position 0, so the box shows the beginning of the text and not its
    // end, where the insertion took place.
    boite->setTextCursor(QTextCursor(boite->document()));
}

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
    // Copied in blocks of 65536 bytes, so that a large attachment is never held whole in memory.
    while (!entree.atEnd()) {
        const QByteArray bloc = entree.read(1 << 16);
        // An empty block alone is not taken as a failure; the file's error state decides.
        if (bloc.isEmpty() && entree.error() != QFileDevice::NoError) {
            *erreur = entree.errorString();
            return false;
        }
        if (!sortie.Ecrit(bloc)) {
            *erreur = sortie.Erreur();
            return false;
        }
    }
    // Each earlier return leaves before Termine, the step that puts the finished copy in place of
    // the target.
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
    F_Main *f = FMain();
    Sablier sablier;
    // Archiving takes the text from the message box, not from the file, so m must be the message
    // on display. It comes before any deletion: if it fails, no file has been touched.
    if (f->cArchiver()->isChecked() &&
        !MessageArchive(true, m.Expediteur, m.DateEnvoi, m.Objet, f->tTexte()->TextRTFEntier()))
        return false;

    // True when the inbox in use is the copy under the program folder and not the mailbox itself;
    // the two cases delete differently below.
    const bool local = EtatMessagerie.DossierUtilise == Session.DossierProgramme;
    const QString utilisee = BoiteReception();
    // Only single names of the user's own inbox: nothing else is ever deleted or listed.
    if (utilisee.isEmpty() || !NomSur(m.NomFichier))
        return true;
    const QString copie = Session.DossierProgramme + Session.Initiales + QLatin1Char('/');
    const QString messagerie = Session.DossierMessagerie;
    const bool messagerieConnue = !messagerie.isEmpty() && messagerie != QLatin1String("-");
    // The message first, then its companion: a reader never finds a message without it.
    QStringList reels;
    // FichierDeDossier finds each name as it is really spelled on disk, and mid() takes the folder
    // off again. If "Fichier.012" is stored as "FICHIER.012", the latter is kept and serves for
    // the mailbox, the note and the local copy alike.
    for (const QString &nom : {m.NomFichier, Compagnon(m)})
        if (!nom.isEmpty())
            reels << FichierDeDossier(utilisee, nom).mid(utilisee.size());

    QString erreur;
    if (local) {
        // Noted first: a deletion that cannot be noted would come back with the mailbox.
        QString aDetruire;
        // One full mailbox path per line, built from the mailbox folder and not from the local
        // one, since it is there that the files remain to be deleted.
        for (const QString &reel : std::as_const(reels))
            aDetruire += messagerie + Session.Initiales + QLatin1Char('/') + reel + Plateforme::CRLF;
        const QString liste = Session.DossierProgramme + QStringLiteral("Détruire.dat");
        // Without a known mailbox there is nothing to delete later, so nothing is noted and only
        // the local files go.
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

// The deletion (bMessage(3)): archive when asked, delete the files, take the line out, show the next.
void MessageEfface()
{
    F_Main *f = FMain();
    QListWidget *liste = f->lMessage();
    QListWidgetItem *ligne = LigneChoisie(liste);
    const int n = ElementChoisi();
    if (!ligne || n <= 0)
        return;
    // Table and list change only after this succeeds, so a message whose files could not be
    // deleted keeps its line.
    if (!MessageFichiersEfface(TableMessages.at(n)))
        return;

    const int rang = liste->row(ligne);
    // From here until the flag is lowered, lMessage_Click returns at once. Otherwise it could read
    // the table while the line numbers no longer match it.
    g_retrait = true;
    TableMessages.removeAt(n);
    for (int i = 0; i < liste->count(); ++i) {
        QListWidgetItem *l = liste->item(i);
        const int numero = l->data(Qt::UserRole).toInt();
        // Each line holds its row in TableMessages, so the rows after the removed one move down by
        // one. With n = 3, lines holding 4 and 5 become 3 and 4; the outage line's -1 is not above
        // n and stays.
        if (numero > n)
            l->setData(Qt::UserRole, numero - 1);
    }
    // takeItem hands the item over to the caller, who must delete it.
    delete liste->takeItem(rang);
    liste->clearSelection();
    BoutonsActive(false);
    f->tObjet()->clear();
    TexteEfface(f->tTexte());
    g_retrait = false;

    // Done once the flag is lowered, so that this selection does show its message. The line that
    // followed now has the same position; when the last of five lines goes (rang 4), four remain
    // and min(4, 3) selects the new last one.
    if (liste->count() > 0)
        liste->setCurrentRow(std::min(rang, liste->count() - 1), QItemSelectionModel::ClearAndSelect);
}

// Asks where to save, copies the companion file there, then deletes the message. A cancelled box
// or a failed copy leaves the message in place.
void FichierPrend(const MessageRecu &m)
{
    F_Main *f = FMain();
    QString dossier = ReglageLit(QStringLiteral("DestinationFichiers"));
    if (dossier.trimmed().isEmpty())
        dossier = QDir::homePath() + QLatin1Char('/');
    // FichierEnregistreSous opens its box in the current directory, so this must come before it.
    // The change holds for the whole process.
    QDir::setCurrent(dossier);
    // MessageAffiche put "Fichier " before the name, which is 8 characters: "Fichier plan.doc"
    // gives "plan.doc". The name comes from the sender, hence the passage through
    // NomProposeExtrait.
    const QString chemin = FichierEnregistreSous(QStringLiteral("Enregistrer sous ..."),
                                                 NomProposeExtrait(f->tObjet()->text().mid(8)), QString());
    if (chemin.isEmpty())
        return;
    // Remembered as soon as a place is chosen, even if the copy then fails.
    ReglageEcrit(QStringLiteral("DestinationFichiers"), DossierExtrait(chemin));

    const QString boite = BoiteReception();
    const QString source = FichierDeDossier(boite, Compagnon(m));
    QString erreur;
    bool copie = false;
    {
        // The inner block ends the Sablier before any message box is shown.
        Sablier sablier;
        copie = !boite.isEmpty() && FichierCopie(source, chemin, &erreur);
    }
    if (!copie) {
        Plateforme::Message(Plateforme::Icone::Exclamation, kTitreErreur,
                            QStringLiteral("Je ne peux pas copier le fichier \"") + source + QStringLiteral("\" vers \"") +
                                chemin + QStringLiteral("\" !") + SautsDeLigne(2) + QLatin1Char('(') + erreur +
                                QLatin1Char(')'));
        return;
    }
    Plateforme::Message(Plateforme::Icone::Information, QStringLiteral("Korvani - Ok"),
                        QStringLiteral("Le fichier a été enregistré sous \"") + chemin + QStringLiteral("\"."));
    // The ordinary deletion, which archives first if the box is ticked. It works on the selected
    // line, which must still be the one m was taken from.
    bMessage_Click(3);
}

// Reads the appointment from the companion file, adds it to the agenda and saves, and only then
// deletes the message.
void RendezVousPrend(const MessageRecu &m)
{
    F_Main *f = FMain();
    const QString boite = BoiteReception();
    const QString chemin = FichierDeDossier(boite, Compagnon(m));
    RendezVous r;
    QString erreur;
    bool lu = false;
    {
        Sablier sablier;
        lu = !boite.isEmpty() && RendezVousLit(chemin, r, &erreur);
    }
    if (!lu) {
        // The message stays, so that nothing received is lost.
        Plateforme::Message(Plateforme::Icone::Exclamation, kTitreErreur,
                            QStringLiteral("Je ne peux pas lire le rendez-vous du fichier \"") + chemin +
                                QStringLiteral("\" !") + SautsDeLigne(2) + QLatin1Char('(') + erreur + QLatin1Char(')'));
        return;
    }
    // RendezVousLit fills only the date, keyword, repeat code and detail; the alarm, duration and
    // movable fields are set here, and the sender's name is added to the detail.
    r.DelaiAlarme = 0;
    r.Detail += SautsDeLigne(2) + QStringLiteral("Reçu de ") + ExpediteurNom(m.Expediteur);
    r.AlarmeDonnee = 0;
    r.Duree = QTime(0, 0);
    r.Deplacable = 0;
    TableAgenda.append(r);
    // Not written, not taken: the message stays for another try and the table matches the file.
    if (!AgendaSauve()) {
        TableAgenda.removeLast();
        return;
    }

    // The day's list is touched only if it shows the appointment's own day. The line carries the
    // row just appended: with 8 rows in the table, that is 7.
    if (QListWidget *jour = f->lAgenda(); jour && r.DateHeure.date() == DateAffichee()) {
        auto *l = new QListWidgetItem(LigneJour(r, false));
        l->setData(Qt::UserRole, int(TableAgenda.size() - 1));
        jour->addItem(l);
    }

    // The box is unticked for the time of the deletion, so that MessageFichiersEfface does not
    // archive the message, then given back the state the user had chosen.
    QCheckBox *archiver = f->cArchiver();
    const bool coche = archiver->isChecked();
    archiver->setChecked(false);
    MessageEfface();
    QCoreApplication::processEvents();
    archiver->setChecked(coche);
}

void MessageImprimeRecu(const MessageRecu &m)
{
    F_Main *f = FMain();
    const QListWidgetItem *ligne = LigneChoisie(f->lMessage());
    const QString entete = QStringLiteral("Message de ") + ExpediteurNom(m.Expediteur) + QStringLiteral(" à ") +
                           Session.NomUtilisateur + QStringLiteral(", imprimé le ") +
                           Plateforme::Maintenant().toString(QStringLiteral("d.M.yy"));
    // The selected line's text goes with the header, or an empty text if no line is selected. The
    // header's date has no leading zeros: 5 March 2024 is written 5.3.24.
    Sablier sablier;
    MessageImprime(f->tTexte(), ligne ? ligne->text() : QString(), entete);
}
}

// The day chosen in the calendar, or today while the calendar holds no valid date.
QDate DateAffichee()
{
    const QDate d = CurseurCalendrier.DateAffichee;
    return d.isValid() ? d : Plateforme::Maintenant().date();
}

// Tries the exact name first, then looks for one differing only in case. When none is found the
// requested path comes back, so that opening it fails under a name the user can be told. The
// folder must end with its separator, as the two are simply joined.
QString FichierDeDossier(const QString &dossier, const QString &nom)
{
    // An empty folder stops here: QDir would take it for the current directory and list that.
    if (dossier.isEmpty() || QFileInfo::exists(dossier + nom))
        return dossier + nom;
    const QStringList fichiers = QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : fichiers)
        if (f.compare(nom, Qt::CaseInsensitive) == 0)
            return dossier + f;
    return dossier + nom;
}

// On failure rendezVous is left untouched, because its first field is set only after the file and
// the date have been read. On success the fields not found in the file keep their values.
bool RendezVousLit(const QString &chemin, RendezVous &rendezVous, QString *erreur)
{
    QStringList lignes;
    QString raison;
    if (!Plateforme::LignesLitPartage(chemin, EtatMessagerie.DossierUtilise, lignes, &raison)) {
        if (erreur)
            *erreur = raison;
        return false;
    }
    // Each ChampExtrait takes the next field off the front of ligne, so the calls must follow the
    // file's order: date, keyword, optional code, detail. An empty file gives an empty line here,
    // not an access outside the list.
    QString ligne = lignes.value(0);
    QDate jour;
    QTime heure;
    // The agenda's own reader: an hour the clocks skip keeps its day and time.
    if (!DateHeureLit(ChampExtrait(ligne), jour, heure)) {
        if (erreur)
            *erreur = QStringLiteral("date illisible");
        return false;
    }
    rendezVous.DateHeure = QDateTime(jour, heure);
    rendezVous.MotCle = ChampExtrait(ligne);
    // A file written without a repeat code goes straight on with the detail.
    rendezVous.Repetition = QStringLiteral("-");
    // One character followed by a tab is taken as the code: "J", tab, "Réunion" gives J and the
    // detail "Réunion". A single character outside the known set is still removed, and the repeat
    // stays "-".
    if (ligne.mid(1, 1) == QLatin1String("\t")) {
        const QString code = ChampExtrait(ligne);
        if (code.size() == 1 && QStringLiteral("-JOSMC").contains(code))
            rendezVous.Repetition = code;
    }
    // What remains of the first line begins the detail, and the following lines are joined to it
    // with their line breaks.
    QString detail = ligne;
    for (int i = 1; i < lignes.size(); ++i)
        detail += Plateforme::CRLF + lignes.at(i);
    rendezVous.Detail = detail;
    return true;
}

QString NomProposeExtrait(const QString &nom)
{
    // Both separators count, whatever the platform the sender used: "C:\Docs\plan.doc" gives
    // "plan.doc". With no separator the position is -1 and the whole name is kept.
    const qsizetype coupure = std::max(nom.lastIndexOf(QLatin1Char('/')), nom.lastIndexOf(QLatin1Char('\\')));
    const QString dernier = nom.mid(coupure + 1).trimmed();
    if (dernier == QLatin1String(".") || dernier == QLatin1String(".."))
        return QString();
    const QString n = NomFichierSur(dernier);
    // An empty result only means that the save box opens with no name proposed.
    return NomSur(n) ? n : QString();
}

void lMessage_Click()
{
    if (g_retrait)
        return;
    F_Main *f = FMain();
    TexteEfface(f->tTexte());
    f->tObjet()->clear();
    const QListWidgetItem *ligne = LigneChoisie(f->lMessage());
    const int numero = ligne ? ligne->data(Qt::UserRole).toInt() : 0;
    // Catches no selection, a line without a number and a row past the end; the -1 of the outage
    // line passes on to the next test.
    if (numero == 0 || numero >= TableMessages.size()) {
        BoutonsActive(false);
        return;
    }
    if (numero == -1) {
        BoutonsActive(false);
        f->tObjet()->setText(QStringLiteral("Panne de la messagerie"));
        BanniereEcrit(f->tTexte());
        return;
    }
    if (QListWidget *jour = f->lAgenda())
        jour->clearSelection();
    if (numero < 0)
        return;

    const QString genre = MessageAffiche(TableMessages.at(numero), f->tObjet(), f->tTexte());
    if (genre == QLatin1String("!")) {
        bMessage_Click(3);
        return;
    }
    if (genre == QLatin1String("W"))
        f->bMessage(2)->setText(kPrendre);
    else if (genre == QLatin1String("Z"))
        f->bMessage(2)->setText(kAgender);
    else
        f->bMessage(2)->setText(kImprimer);
    BoutonsActive(true);
}

void bMessage_Click(int index)
{
    const int n = ElementChoisi();
    if (n <= 0)
        return;
    // A copy, not a reference: taking a file or an appointment ends by removing this very row from
    // TableMessages while m is still in scope.
    const MessageRecu m = TableMessages.at(n);
    switch (index) {
    case 0:
    case 1: {
        Sablier sablier;
        ReponsePrepare(index == 1);
        break;
    }
    case 2: {
        const QString legende = FMain()->bMessage(2)->text();
        if (legende == kPrendre)
            FichierPrend(m);
        else if (legende == kAgender)
            RendezVousPrend(m);
        else
            MessageImprimeRecu(m);
        break;
    }
    case 3: MessageEfface(); break;
    default: break;
    }
}

void cArchiver_Click()
{
    F_Main *f = FMain();
    const bool coche = f->cArchiver()->isChecked();
    f->bMessage(3)->setText(coche ? kArchiver : kEffacer);
    ReglageEcrit(QStringLiteral("ArchiverReçus"), coche ? 1 : 0);
}

// Shows a message in the given boxes and returns its kind, the first letter of its file name in
// upper case, or "!" when it could not be read.
QString MessageAffiche(const MessageRecu &recu, QLineEdit *zoneObjet, BoiteRiche *zoneTexte)
{
    TexteEfface(zoneTexte);
    const QString genre = recu.NomFichier.left(1).toUpper();
    const QString boite = BoiteReception();
    QStringList lignes;
    // The name is checked before it is joined to the folder, so a name that NomSur refuses is
    // never looked up on disk.
    if (boite.isEmpty() || !NomSur(recu.NomFichier) ||
        !Plateforme::LignesLitPartage(FichierDeDossier(boite, recu.NomFichier), EtatMessagerie.DossierUtilise, lignes) ||
        lignes.isEmpty()) {
        TexteEfface(zoneTexte);
        zoneObjet->setText(QStringLiteral("Impossible d'ouvrir ce fichier !"));
        return QStringLiteral("!");
    }
    // The first line of the file is not part of the text. For kind W the second line is the
    // attached file's name, so the text begins with the third.
    int debut = 1;
    if (genre == QLatin1String("W")) {
        zoneObjet->setText(QStringLiteral("Fichier ") + lignes.value(1));
        debut = 2;
    } else {
        zoneObjet->setText(recu.Objet);
    }
    MessageTexteMontre(zoneTexte, lignes.mid(debut).join(Plateforme::CRLF));
    return genre;
}

// Zero or a negative number brings back the default limit.
void AffichageMaxFixe(int caracteres) { g_affichageMax = caracteres > 0 ? caracteres : kAffichageMax; }

void MessageTexteMontre(BoiteRiche *boite, const QString &texte)
{
    // A true result means the text was cut, and only then is the note added below it.
    if (!boite->setTextRTFLimite(texte, g_affichageMax))
        return;
    QTextCursor c(boite->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setFontItalic(true);
    f.setForeground(QColor(153, 0, 0));
    c.insertText(QStringLiteral("\n\n(Message trop long pour être affiché en entier : seul son début est affiché. "
                                "Répondre, Transférer, Imprimer et Archiver prennent le message entier.)"),
                 f);
    boite->setTextCursor(QTextCursor(boite->document()));
}

// Fills the sending window from the message shown: recipient or attached appointment, subject,
// then the quoted text under the user's name. It stops without changing anything if no message is
// selected or the window cannot be had.
void ReponsePrepare(bool transfert)
{
    F_Main *f = FMain();
    const int n = ElementChoisi();
    if (n <= 0)
        return;
    const MessageRecu m = TableMessages.at(n);
    F_Envoyer *e = EnvoyerMontre();
    if (!e)
        return;
    // The recipients and appointment of an earlier preparation are cleared first, or they would go
    // out with this message.
    e->DestinatairesLibere();
    RendezVousEnvoi = -1;

    if (transfert && m.NomFichier.left(1).toUpper() == QLatin1String("Z")) {
        RendezVous r;
        const QString boite = BoiteReception();
        // Without a readable appointment the message goes alone.
        if (!boite.isEmpty() &&
            RendezVousLit(FichierDeDossier(boite, Compagnon(m)), r)) {
            // Row 0 of the agenda serves as the working row for the appointment to send, and
            // RendezVousEnvoi = 0 points to it. The table must therefore already have that row.
            RendezVous &travail = TableAgenda[0];
            travail.DateHeure = r.DateHeure;
            travail.MotCle = r.MotCle;
            travail.Repetition = r.Repetition;
            travail.Detail = r.Detail;
            RendezVousEnvoi = 0;
        }
    }
    if (!transfert) {
        const int rangee = TableCherche(TableUtilisateurs, m.Expediteur.toUpper(), false);
        // A sender who is not in the directory leaves the recipients empty, for the user to
        // choose.
        if (rangee > 0)
            e->DestinataireChoisit(rangee);
    }

    const QString objet = f->tObjet()->text();
    e->tObjet()->setText(!objet.trimmed().isEmpty() ? objet
                                                    : transfert ? QStringLiteral("Message transmis")
                                                                : QStringLiteral("Réponse"));

    BoiteRiche *t = e->tTexte();
    TexteEfface(t);
    // These line breaks leave room above the name, where the user writes; the cursor is brought
    // back there at the end.
    t->setSelText(SautsDeLigne(2));
    t->setSelAlignment(1);
    t->setSelText(Session.NomUtilisateur + SautsDeLigne(2));
    t->setSelAlignment(0);
    t->setSelItalic(true);
    t->setSelUnderline(true);
    t->setSelText((transfert ? QStringLiteral("(Message suivant transmis :") : QStringLiteral("(Réponse au message suivant :")) +
                  SautsDeLigne(2));
    t->setSelUnderline(false);
    // The bounds of the quotation are noted around the insertion, because the inserted RTF brings
    // its own formatting and must be put in italics afterwards. With p = 120 and fin = 500, the
    // 380 characters between them are selected.
    const int p = t->SelStart();
    t->setSelRTF(f->tTexte()->TextRTFEntier());
    const int fin = t->SelStart();
    t->setSelItalic(true);
    // Closes the parenthesis opened before the quotation. It must come after fin is read and
    // before the selection is moved.
    t->setSelText(QStringLiteral(")"));
    t->setSelStart(p);
    t->setSelLength(fin - p);
    t->setSelItalic(true);
    t->setSelStart(0);
    e->EnvoiVerifie();
    t->setFocus();
}

QString FichierEnregistreSous(const QString &titre, const QString &nom, const QString &filtre)
{
    // A filter is a label and a pattern separated by "|"; an empty one offers every file.
    const QString f = filtre.isEmpty() ? QStringLiteral("Tous les fichiers|*.*") : filtre;
    return Plateforme::boites().FichierEnregistrer(titre, QDir::currentPath(), nom, f);
}
}
