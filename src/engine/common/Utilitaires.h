// Text, list and file helpers that every part of the program leans on.
#pragma once
#include <QString>
#include <QVariant>
#include <QVector>


namespace Utilitaires {

QString SautsDeLigne(const QVariant &nombre = QVariant());
QString Tabulations(const QVariant &nombre = QVariant());
// Takes the first field off the line (shortened in place) and returns it.
QString ChampExtrait(QString &ligne, const QVariant &separateur = QVariant(), const QVariant &separateur2 = QVariant());
void ChampSaute(QString &ligne, const QVariant &separateur = QVariant(), const QVariant &separateur2 = QVariant());
bool FichierExiste(const QString &chemin);
// A file of the user's own disk to the user's trash, deleted outright when no trash takes it; true
// when it is no longer there (also when it was not there).
bool FichierRecycle(const QString &chemin, QString *erreur = nullptr);
// Deletes a file outright (a link itself, never its target); true when it is no longer there.
bool FichierEfface(const QString &chemin, QString *erreur = nullptr);
// The error box of a file operation, "Korvani - Erreur": debut, the path in double quotes, " !",
// then the system's reason in brackets ("Je ne peux pas enregistrer l'agenda " ...).
void FichierErreur(const QString &debut, const QString &chemin, const QString &raison);

// Two-dimensional tables of variant cells, rows 1.. kept in ascending order of column 0.
using Table2D = QVector<QVector<QVariant>>;
Table2D TableVide(int colonnes); // row 0 alone
int TableCherche(Table2D &table, const QVariant &cle, bool ajouter);
void TableRetire(Table2D &table, const QVariant &cle);

// Name of a folder or file that comes from someone else: true when it stays a single name inside
// its parent and names no device: not empty, not "." or "..", no separator (either slash), no
// drive colon, no control character, and none of the names the system keeps for itself
// (Plateforme::NomSysteme: on Windows its devices). A trailing dot is a plain name off Windows.
bool NomSur(const QString &nom);
// Replaces what a file name cannot hold by "#", so the name stays inside its folder.
QString NomFichierSur(const QString &nom);
}
