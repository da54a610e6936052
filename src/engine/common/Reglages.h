// Settings of the program's own branch, "Software\TAV Soft\<section>", in either root.
#pragma once
#include "platform/Registre.h"

#include <QVariant>

namespace Noyau {
// The section's leading backslashes and spaces are stripped; empty or missing gives "Korvani".
QString SectionNom(const QString &section = QString());
QString ParametreLit(const QString &nom, const QString &section = QString(), bool machine = false);
// False when the value could not be written.
bool ParametreEcrit(const QString &nom, const QVariant &valeur, const QString &section = QString(), bool machine = false);
QString ReglageLit(const QString &nom);
void ReglageEcrit(const QString &nom, const QVariant &valeur);
// How a value is turned into the text of a setting: a text as it stands, a Boolean "-1" or "0", a
// number in the system's format, a date "dd.mm.yyyy hh:mm", anything else nothing.
QString ValeurTexte(const QVariant &valeur);
// The leading number of a text ("12abc" gives 12, "abc" gives 0), blanks before it ignored.
double NombreTete(const QString &texte);
// The one rounding of the numbers the files store: the leading number to the nearest whole, a half
// away from zero ("2.5" is 3, "-2.5" is -3), held within the type's bounds.
int EntierTete(const QString &texte);
qint16 Entier16Tete(const QString &texte);
}
