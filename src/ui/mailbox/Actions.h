// What the main window's message area does with the message shown, apart from its controls.
#pragma once
#include "engine/mailbox/Messages.h"
#include "engine/mailbox/Reception.h"

#include <QDate>
#include <QString>
#include <optional>

class BoiteRiche;
class QLineEdit;

namespace Fenetres {
// The mailbox's breakdown written into the box, in place of a message.
void BanniereEcrit(BoiteRiche *boite);
// Shows the message in the boxes: its kind, or nothing when its file cannot be read.
std::optional<Noyau::GenreMessage> MessageAffiche(const Noyau::MessageRecu &recu, QLineEdit *zoneObjet, BoiteRiche *zoneTexte);
// The most of a message a box lays out at once: a megabyte of text without a single break shows
// in about a second; what lies beyond is cut from the view only.
inline constexpr int kAffichageMax = 1 << 20;
void AffichageMaxFixe(int caracteres); // tests: a smaller limit; 0 gives kAffichageMax back
// Shows a message's text (rich text or plain) in a box, within that many characters; a cut text
// is followed by a note that says so, and the box's TextRTFEntier() still gives the whole message.
void MessageTexteMontre(BoiteRiche *boite, const QString &texte);
// The compose window prepared as a reply to (or a forward of) the received message `m`, shown with
// the subject `objet` and the rich text `texte`.
void ReponsePrepare(bool transfert, const Noyau::MessageRecu &m, const QString &objet, const QString &texte);
// The save dialog for the attached file of `m` (whose subject shown is `objet`), then the copy; true
// once the file is saved and said so.
bool FichierJointEnregistre(const Noyau::MessageRecu &m, const QString &objet);
// The appointment of `m` read and taken into the agenda: its element, or -1 after the box that says why.
int RendezVousRecuPrend(const Noyau::MessageRecu &m);
// Prints the message `m` shown in `texte`, under its list line `ligne`.
void MessageRecuImprime(const Noyau::MessageRecu &m, BoiteRiche *texte, const QString &ligne);
// The save dialog, in `dossier`; the chosen path, or empty when the user cancels.
QString FichierEnregistreSous(const QString &titre, const QString &dossier, const QString &nom = QString(),
                              const QString &filtre = QStringLiteral("Tous les fichiers|*.*"));

// The day the calendar shows (today before the calendar is first drawn).
QDate DateAffichee();
}
