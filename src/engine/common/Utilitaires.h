// Text, file and table helpers that every part of the program leans on.
#pragma once
#include "Erreur.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <functional>


namespace Noyau {

// That many line breaks (CR LF): at least one, at most a hundred, the count rounded half to even.
QString SautsDeLigne(double nombre = 1);
// That many tabs, at least one.
QString Tabulations(double nombre = 1);
// Takes the first field off the line (shortened in place) and returns it: the text up to the
// separator, or up to the second one when it comes first (empty: none); a field wholly in double
// quotes loses them.
QString ChampExtrait(QString &ligne, const QString &separateur = QStringLiteral("\t"), const QString &separateur2 = QString());
void ChampSaute(QString &ligne, const QString &separateur = QStringLiteral("\t"), const QString &separateur2 = QString());
bool FichierExiste(const QString &chemin);
// A file of the user's own disk to the user's trash, deleted outright when no trash takes it; true
// when it is no longer there (also when it was not there).
bool FichierRecycle(const QString &chemin, QString *erreur = nullptr);
// Deletes a file outright (a link itself, never its target); true when it is no longer there.
bool FichierEfface(const QString &chemin, QString *erreur = nullptr);

// Tables whose rows 1.. are kept in ascending order of their key, row 0 holding no entry: the
// two-dimensional tables of variant cells keyed by column 0, and the tables of records whose type
// gives CleDe and LigneNouvelle (the user directory's).
using Table2D = QVector<QVector<QVariant>>;
Table2D TableVide(int colonnes); // row 0 alone
inline QString CleDe(const QVector<QVariant> &ligne) { return ligne.value(0).toString(); }
// A row of as many cells as row 0, `cle` in column 0.
QVector<QVariant> LigneNouvelle(const Table2D &table, const QString &cle);
// Where `c` stands or would go among the keys of rows 1 to n (cleDe(r)): the first row whose key
// is not smaller, or n + 1. The range is halved down to ten rows, then scanned.
int TablePlace(int n, const std::function<QString(int)> &cleDe, const QString &c);

// The row that holds `cle`; when it is absent, -1, or with `ajouter` the row inserted at its place.
template <typename Ligne>
int TableCherche(QVector<Ligne> &table, const QString &cle, bool ajouter)
{
    if (table.isEmpty())
        table.append(Ligne());
    const int n = int(table.size()) - 1;
    const int p = TablePlace(n, [&table](int r) { return CleDe(table.at(r)); }, cle);
    if (p <= n && CleDe(table.at(p)) == cle)
        return p;
    if (!ajouter)
        return -1;
    table.insert(p, LigneNouvelle(table, cle));
    return p;
}

// The row that holds `cle` in a table only read; -1 when it is absent.
template <typename Ligne>
int TableTrouve(const QVector<Ligne> &table, const QString &cle)
{
    const int n = int(table.size()) - 1;
    const int p = TablePlace(std::max(n, 0), [&table](int r) { return CleDe(table.at(r)); }, cle);
    return p <= n && CleDe(table.at(p)) == cle ? p : -1;
}

template <typename Ligne>
void TableRetire(QVector<Ligne> &table, const QString &cle)
{
    const int r = TableCherche(table, cle, false);
    if (r > 0)
        table.removeAt(r);
}

// Name of a folder or file that comes from someone else: true when it stays a single name inside
// its parent and names no device: not empty, not "." or "..", no separator (either slash), no
// drive colon, no control character, and none of the names the system keeps for itself
// (Plateforme::NomSysteme: on Windows its devices). A trailing dot is a plain name off Windows.
bool NomSur(const QString &nom);
// Replaces what a file name cannot hold by "#", so the name stays inside its folder.
QString NomFichierSur(const QString &nom);
}
