// What the message area of the main window does with the message shown.
#pragma once
#include <QDate>
#include <QString>

class BoiteRiche;
class QLineEdit;

namespace Noyau {
struct MessageRecu;
struct RendezVous;
// Handlers of the main window's message controls.
void lMessage_Click();
void bMessage_Click(int index);
void cArchiver_Click();
QString MessageAffiche(const MessageRecu &recu, QLineEdit *zoneObjet, BoiteRiche *zoneTexte);
// The most of a message a box lays out at once: a megabyte of text without a single break shows
// in about a second; what lies beyond is cut from the view only.
inline constexpr int kAffichageMax = 1 << 20;
void AffichageMaxFixe(int caracteres); // tests: a smaller limit; 0 gives kAffichageMax back
// Shows a message's text (rich text or plain) in a box, within that many characters; a cut text
// is followed by a note that says so, and the box's TextRTFEntier() still gives the whole message.
void MessageTexteMontre(BoiteRiche *boite, const QString &texte);
void ReponsePrepare(bool transfert);
QString FichierEnregistreSous(const QString &titre = QString(), const QString &nom = QString(), const QString &filtre = QString());

// The day the calendar shows (today before the calendar is first drawn).
QDate DateAffichee();
// The path of a file of a mailbox folder whose name is known in capitals: the file as it is really
// named in the folder (names written on Windows keep their case), or the name itself when none matches.
QString FichierDeDossier(const QString &dossier, const QString &nom);
// Reads an appointment file of a message (date, keyword, repeat code when present, detail) into
// DateHeure, MotCle, Repetition and Detail; false with the reason when it cannot be read.
bool RendezVousLit(const QString &chemin, RendezVous &rendezVous, QString *erreur = nullptr);
// The name proposed when an attached file is saved: only the last part of the name the sender gave,
// never a folder; empty when nothing usable is left.
QString NomProposeExtrait(const QString &nom);
}
