// The status report of the advanced dialog: its lines from the session and the directory, what they open.
#include "Statut.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Utilisateurs.h"
#include "platform/Systeme.h"

#include <QLocale>

namespace Noyau {
namespace {
// Inconnu, or a value outside the enumeration, falls through to the last line.
QString Mot(StatutMessagerie statut)
{
    switch (statut) {
    case StatutMessagerie::Desactivee: return QStringLiteral("Désactivée");
    case StatutMessagerie::Operationnelle: return QStringLiteral("Opérationnelle");
    case StatutMessagerie::Locale: return QStringLiteral("Local (réseau déconnecté)");
    case StatutMessagerie::Inconnu: break;
    }
    return QStringLiteral("Inconnu");
}

// The C locale is tried first, then the French one, so "3.5" and "3,5" both count as numbers.
// Blank text does not.
bool EstNombre(const QString &t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return false;
    bool ok = false;
    QLocale::c().toDouble(s, &ok);
    if (!ok)
        QLocale(QLocale::French).toDouble(s, &ok);
    return ok;
}
}

QVector<LigneListe> StatutLignes(StatutMessagerie statut)
{
    const QString nom = Plateforme::NomProgramme();
    const QString utilise = MessagerieDossier();
    // The title's fixed part has 27 characters, so the underline for a seven-letter name is 34
    // long. The number beside a line says what it opens, 0 being nothing; the folder in use opens
    // the mailbox or the program folder according to which it equals. One is taken off the user
    // count because row 0 of the table is not a user.
    return {
        {QStringLiteral("STATUT ACTUEL DU PROGRAMME ") + nom, 0},
        {QString(27 + nom.size(), QLatin1Char('=')), 0},
        {QStringLiteral("Statut de la messagerie : ") + Mot(statut), 0},
        {QString(), 0},
        {QStringLiteral("Dossier messagerie      : ") + Session.DossierMessagerie, kOuvreMessagerie},
        {QStringLiteral("Dossier local           : ") + Session.DossierProgramme, kOuvreProgramme},
        {QStringLiteral("Dossier utilisé         : ") + utilise,
         utilise == Session.DossierMessagerie ? kOuvreMessagerie : kOuvreProgramme},
        {QString(), 0},
        {QStringLiteral("Nombre d'utilisateurs   : ") + QString::number(TableUtilisateurs.size() - 1), kListeUtilisateurs},
    };
}

QStringList UtilisateursLignes()
{
    QStringList r;
    // Starts at 1 for the same reason as the count in StatutLignes, so both agree.
    for (int i = 1; i < TableUtilisateurs.size(); ++i) {
        const Abonne &u = TableUtilisateurs.at(i);
        const QString email = u.Email.trimmed();
        r << TexteAligne(u.Initiales, 5) + QString(6, QLatin1Char(' ')) + u.Nom +
                 (email.isEmpty() ? QString() : QStringLiteral(" (") + u.Email + QLatin1Char(')'));
    }
    return r;
}

QString StatutDossier(int nombre)
{
    if (nombre == kOuvreProgramme)
        return Session.DossierProgramme;
    if (nombre != kOuvreMessagerie)
        return QString();
    // The user's own folder of the mailbox; nothing to open without a mailbox.
    const QString m = Session.DossierMessagerie;
    if (!DossierDefini(m) || !InitialesLisibles(Session.Initiales))
        return QString();
    return m + Session.Initiales;
}

// At width 5, "AL" gives "AL   " and "Durand" gives "Duran", while "123456" gives "#####". At -5,
// "AL" gives "   AL".
QString TexteAligne(const QString &texte, qint16 largeur)
{
    if (largeur == 0)
        return texte;
    // The sign is changed as an int, since 32768, the opposite of the lowest qint16, does not fit
    // in a qint16.
    const int n = largeur > 0 ? largeur : -int(largeur);
    QString t = texte;
    // Blanks are dropped only on the side to be padded; those on the other side count in the
    // width.
    if (largeur > 0) {
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
    } else {
        while (t.startsWith(QLatin1Char(' ')))
            t.remove(0, 1);
    }
    // A number cut short would read as a different number, hence the "#"s. Text loses its right
    // end, whichever side is padded.
    if (t.size() > n)
        return EstNombre(t) ? QString(n, QLatin1Char('#')) : t.left(n);
    return largeur > 0 ? t.leftJustified(n) : t.rightJustified(n);
}
}
