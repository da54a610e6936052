// What the message area of the main window does with the message shown.
#pragma once
#include "Messages.h"

#include <QDate>
#include <QString>
#include <optional>

class BoiteRiche;
class QLineEdit;

namespace Noyau {
struct MessageRecu;
// Handlers of the main window's message controls.
void lMessage_Click();
void bMessage_Click(int index);
void cArchiver_Click();
// Shows the message in the boxes: its kind, or nothing when its file cannot be read.
std::optional<GenreMessage> MessageAffiche(const MessageRecu &recu, QLineEdit *zoneObjet, BoiteRiche *zoneTexte);
// The most of a message a box lays out at once: a megabyte of text without a single break shows
// in about a second; what lies beyond is cut from the view only.
inline constexpr int kAffichageMax = 1 << 20;
void AffichageMaxFixe(int caracteres); // tests: a smaller limit; 0 gives kAffichageMax back
// Shows a message's text (rich text or plain) in a box, within that many characters; a cut text
// is followed by a note that says so, and the box's TextRTFEntier() still gives the whole message.
void MessageTexteMontre(BoiteRiche *boite, const QString &texte);
void ReponsePrepare(bool transfert);
// The save dialog, in `dossier`; the chosen path, or empty when the user cancels.
QString FichierEnregistreSous(const QString &titre, const QString &dossier, const QString &nom = QString(),
                              const QString &filtre = QStringLiteral("Tous les fichiers|*.*"));

// The day the calendar shows (today before the calendar is first drawn).
QDate DateAffichee();
}
