// The Qt boxes behind the Boites door, the window the boxes stand over, and Qt's own texts in French.
#pragma once
#include "platform/Boites.h"

#include <QString>

class QWidget;

namespace Fenetres {
// QMessageBox, QInputDialog and QFileDialog (Qt's own widgets, French buttons and columns); the
// program installs them at its start (BoitesInstalle).
Plateforme::Boites &BoitesQt();
// The window a box stands over: the active one; else the one that asked (Demandeur), shown and
// not minimised; else the start-up splash while it shows (the window manager keeps a box above the
// window it belongs to, centred on it).
QWidget *FenetreDesBoites();
// From now on the boxes know whose work asks them (Demandeur): the window of each click, key and
// timer of the program. Once is enough; every window of ours calls it as it is made.
void DemandeursSuivis();
// Qt's own texts in French (buttons, file dialogs, the menus of text boxes, the sound player's
// errors), and French the default locale (the types of the files in the file dialogs).
void FrancaisInstalle();
// "Description|motif|..." to Qt's "Description (motif);;..."; "*.*" means every file.
QString FiltreQt(const QString &filtre);
}
