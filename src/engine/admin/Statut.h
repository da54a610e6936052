// The status report of the advanced dialog: its lines, what each opens, the list of users.
#pragma once
#include "engine/core/Veille.h"

#include <QString>
#include <QVector>

namespace Noyau {
// One line of a list and the number it carries (its item data).
struct LigneListe
{
    QString Texte;
    int Nombre = 0;
    bool operator==(const LigneListe &) const = default;
};

// What a line of the report opens when double-clicked.
inline constexpr int kOuvreMessagerie = -1;
inline constexpr int kOuvreProgramme = -2;
inline constexpr int kListeUtilisateurs = -3;

// The report for the mailbox status `statut`, from Session, the folder in use and the user directory.
QVector<LigneListe> StatutLignes(StatutMessagerie statut);
// One line per user of the directory: initials on 5 columns, six spaces, the name, the address in brackets.
QStringList UtilisateursLignes();
// The folder a line of that number opens, empty when none (no mailbox, or not a folder line).
QString StatutDossier(int nombre);
// The text set to `largeur` columns: padded on the right (on the left when negative) once the
// blanks on that side are dropped; a longer text is cut, a longer number becomes "#"s. 0 keeps it.
QString TexteAligne(const QString &texte, qint16 largeur);
}
