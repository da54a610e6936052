// What the message area of the main window does with the message shown.
#pragma once
#include <QString>

class BoiteRiche;
class QLineEdit;

namespace Noyau {
struct MessageRecu;
// Handlers of the main window's message controls.
void lMessage_Click();
void bMessage_Click(int index);
void cArchiver_Click();
QString MessageAffiche(const MessageRecu &recu, QLineEdit *zoneObjet, BoiteRiche *zoneTexte);
void ReponsePrepare(bool transfert);
QString FichierEnregistreSous(const QString &titre = QString(), const QString &nom = QString(), const QString &filtre = QString());
}
