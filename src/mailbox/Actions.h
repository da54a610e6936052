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
void ReponsePrepare(bool transfert);
QString FichierEnregistreSous(const QString &titre = QString(), const QString &nom = QString(), const QString &filtre = QString());

// The day the calendar shows; today until the calendar keeps a day of its own.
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
