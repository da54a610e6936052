/*
 * Stores settings as text in the registry and reads numbers back from such text. ParametreLit and
 * ParametreEcrit choose the root and build the key with Cle, and the two Reglage functions call
 * them with the default section of the user's root. A value being written passes through
 * ValeurTexte first. NombreTete takes the number at the head of a text, and EntierTete and
 * Entier16Tete round it and hold it within bounds.
 */
#include "Reglages.h"
#include "platform/Systeme.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace Noyau {

QString SectionNom(const QString &section)
{
    int i = 0;
    while (i < section.size() && (section.at(i) == QLatin1Char('\\') || section.at(i) == QLatin1Char(' ')))
        ++i;
    const QString s = section.mid(i);
    return s.isEmpty() ? Plateforme::NomProgramme() : s;
}

static QString Cle(const QString &section) { return QStringLiteral("Software\\TAV Soft\\") + SectionNom(section); }

QString ParametreLit(const QString &nom, const QString &section, bool machine)
{
    return Plateforme::RegistreLit(machine ? Plateforme::Racine::Machine : Plateforme::Racine::Utilisateur, Cle(section), nom);
}

bool ParametreEcrit(const QString &nom, const QVariant &valeur, const QString &section, bool machine)
{
    return Plateforme::RegistreEcrit(machine ? Plateforme::Racine::Machine : Plateforme::Racine::Utilisateur, Cle(section), nom, ValeurTexte(valeur));
}

QString ReglageLit(const QString &nom) { return ParametreLit(nom); }

// The result of the write is dropped here; a caller that must know of a failure uses
// ParametreEcrit.
void ReglageEcrit(const QString &nom, const QVariant &valeur) { ParametreEcrit(nom, valeur); }

QString ValeurTexte(const QVariant &valeur)
{
    switch (valeur.typeId()) {
    case QMetaType::QString: return valeur.toString();
    case QMetaType::Bool: return valeur.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return QString::number(valeur.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // The system's general number format: no grouping, its own decimal point.
        QString t = QString::number(valeur.toDouble(), 'g', 15);
        t.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
        return t;
    }
    case QMetaType::QDateTime: return valeur.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    // A date is written as the first moment of its day, so it has the same form as a date-time.
    case QMetaType::QDate: return valeur.toDate().startOfDay().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    default: return QString();
    }
}

double NombreTete(const QString &texte)
{
    int i = 0;
    const int n = texte.size();
    while (i < n && (texte.at(i) == QLatin1Char(' ') || texte.at(i) == QLatin1Char('\t')))
        ++i;
    const int debut = i;
    if (i < n && (texte.at(i) == QLatin1Char('-') || texte.at(i) == QLatin1Char('+')))
        ++i;
    const int chiffres = i;
    while (i < n && texte.at(i).isDigit() && texte.at(i).unicode() < 128)
        ++i;
    // A point and a comma both count as the decimal sign, whatever the system's own, since
    // ValeurTexte writes the system's.
    if (i < n && (texte.at(i) == QLatin1Char('.') || texte.at(i) == QLatin1Char(','))) {
        int j = i + 1;
        while (j < n && texte.at(j).isDigit() && texte.at(j).unicode() < 128)
            ++j;
        // Digits on one side of the sign are enough: "12." and ",5" are numbers, a lone "." is not
        // and ends as 0 below.
        if (j > i + 1 || i > chiffres)
            i = j;
    }
    if (i == chiffres)
        return 0;
    QString t = texte.mid(debut, i - debut);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

int EntierTete(const QString &texte)
{
    // The bounds are checked on the double, before the cast, because converting an out-of-range
    // double to int is undefined.
    const double v = std::round(NombreTete(texte)); // a half away from zero, in every file
    if (v > 2147483647.0)
        return 2147483647;
    if (v < -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

// Goes through the int first, so 40000 is held at 32767 and does not wrap.
qint16 Entier16Tete(const QString &texte) { return qint16(std::clamp(EntierTete(texte), -32768, 32767)); }
}
