// Settings of the program's own branch, "Software\TAV Soft\<section>", in either root.
#pragma once
#include "Registre.h"

#include <QVariant>

namespace Utilitaires {
// The section's leading backslashes and spaces are stripped; empty, missing or not text gives "Korvani".
QString SectionNom(const QVariant &section = QVariant());
QString ParametreLit(const QString &nom, const QVariant &section = QVariant(), bool machine = false);
// False when the value could not be written.
bool ParametreEcrit(const QString &nom, const QVariant &valeur, const QVariant &section = QVariant(), bool machine = false);
QString ReglageLit(const QString &nom);
void ReglageEcrit(const QString &nom, const QVariant &valeur);
bool EstTexte(const QVariant &valeur);
// How a value is turned into the text of a setting.
QString ValeurTexte(const QVariant &valeur);
// The leading number of a text ("12abc" gives 12, "abc" gives 0), blanks before it ignored.
double NombreTete(const QString &texte);
int EntierTete(const QString &texte);
}
