// Orders to the office's gateway program: files "CMD." + three digits in the gateway folder of the mailbox.
#pragma once
#include <QString>

namespace Noyau {
enum class Ordre { Log, LogVide, Statut };

// The gateway folder: "Passerelle" in the mailbox folder, with a trailing separator; empty without a mailbox.
QString PasserelleDossier();
// "log=AL", "log=AL clear", "?=AL".
QString OrdreLigne(Ordre ordre, const QString &initiales);
// Writes the order under the lowest free number, taken exclusively: two administrators sending at
// the same moment make two files, never one over the other. The folder is made when missing. False
// with the reason when there is no mailbox, no number left or the file cannot be written; `fichier`
// receives the path written.
bool OrdreEnvoie(Ordre ordre, QString *fichier = nullptr, QString *erreur = nullptr);
}
