// The two "Automatismes.dat" files read and written, the scheduler list's line, the kind of a target.
#include "AutomatismesFichiers.h"
#include "engine/common/Dates.h"
#include "engine/common/Reglages.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "platform/Partage.h"
#include "platform/Texte.h"

#include <algorithm>

using namespace Plateforme;
using namespace Noyau;

namespace Noyau {
namespace {
const QString kJour = QStringLiteral("dd.MM.yyyy");
const QString kHeure = QStringLiteral("hh:mm");
const QString kHeureSecondes = QStringLiteral("hh:mm:ss");

// A stored 0 is one value whatever wrote it: no moment at all.
QDateTime Zero(const QDateTime &moment) { return Secondes(moment) == 0 ? QDateTime() : moment; }

// A text field as it goes into a line. The reader takes a field that begins and ends with a double
// quote for a quoted one; such a text goes out quoted, its quotes doubled, so that it comes back as
// it was (a reminder "Penser au café" stays a reminder). A tab or a line break would cut the line
// into other fields and other actions: each becomes a space.
QString Champ(QString texte)
{
    for (QChar &c : texte)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    if (texte.size() >= 2 && texte.startsWith(QLatin1Char('"')) && texte.endsWith(QLatin1Char('"')))
        return QLatin1Char('"') + texte.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return texte;
}

bool Blanc(const QString &t)
{
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}
}

QString AutomatismesFichier() { return Session.DossierProgramme + kFichierAutomatismes; }
QString SuggestionsFichier() { return Session.DossierMessagerie + kFichierAutomatismes; }

QString AutomatismeLigne(const Automatisme &a)
{
    const QString code = a.Repetition.toUpper();
    QString jour, heure;
    if (a.Actif && code != QLatin1String("L")) {
        jour = JourDe(a.Echeance).toString(kJour);
        heure = HeureDe(a.Echeance).toString(kHeure);
    } else if (a.Actif) {
        heure = HeureDe(a.Echeance).toString(kHeureSecondes);
    }
    const QTime delai = a.DelaiMaximum.isValid() ? a.DelaiMaximum : QTime(0, 0);
    const QStringList champs = {Champ(a.Programme),
                                Champ(a.Parametres),
                                QString::number(a.Fenetre),
                                code,
                                a.Actif ? QStringLiteral("-1") : QStringLiteral("0"),
                                jour,
                                heure,
                                JourDe(a.DerniereExecution).toString(kJour),
                                HeureDe(a.DerniereExecution).toString(kHeure),
                                delai.toString(kHeure)};
    return champs.join(Tabulations());
}

Automatisme AutomatismeLit(QString ligne)
{
    Automatisme a;
    a.Programme = ChampExtrait(ligne);
    a.Parametres = ChampExtrait(ligne);
    a.Fenetre = Entier16Tete(ChampExtrait(ligne));
    a.Repetition = ChampExtrait(ligne).toUpper();
    a.Actif = NombreTete(ChampExtrait(ligne)) != 0;
    // Fields 6 and 7 are taken in every case; an inactive action has no due time.
    const QString jour = ChampExtrait(ligne);
    const QString heure = ChampExtrait(ligne);
    if (a.Actif) {
        QDate d;
        QTime t;
        if (a.Repetition == QLatin1String("L")) {
            if (HeureLit(heure, t))
                a.Echeance = Zero(QDateTime(JourZero(), t));
            else
                a.Actif = false;
        } else if (DateLit(jour, d) && HeureLit(heure, t)) {
            a.Echeance = Zero(QDateTime(d, t));
        } else if (a.Repetition != QLatin1String("A")) {
            // An action of the shutdown needs no due time; any other would run on a guess.
            a.Actif = false;
        }
    }
    QDate d;
    QTime t(0, 0);
    const QString jourFait = ChampExtrait(ligne);
    const QString heureFait = ChampExtrait(ligne);
    if (DateLit(jourFait, d)) {
        if (!HeureLit(heureFait, t))
            t = QTime(0, 0);
        a.DerniereExecution = Zero(QDateTime(d, t));
    }
    a.DelaiMaximum = QTime(0, 0);
    if (!ligne.trimmed().isEmpty()) {
        QTime m;
        if (HeureLit(ChampExtrait(ligne), m))
            a.DelaiMaximum = m;
    }
    return a;
}

QString AutomatismesTexte()
{
    QString texte;
    for (int i = 1; i < TableAutomatismes.size(); ++i)
        if (!TableAutomatismes.at(i).Programme.trimmed().isEmpty())
            texte += AutomatismeLigne(TableAutomatismes.at(i)) + Plateforme::CRLF;
    return texte;
}

void AutomatismesLignesLit(const QStringList &lignes)
{
    TableAutomatismes = QVector<Automatisme>(1);
    for (const QString &ligne : lignes) {
        if (Blanc(ligne) || ligne.startsWith(QLatin1Char('[')))
            continue;
        TableAutomatismes.append(AutomatismeLit(ligne));
    }
}

bool AutomatismesEcrit(QString *erreur)
{
    return Plateforme::FichierRemplace(AutomatismesFichier(), AutomatismesTexte(), erreur);
}

void AutomatismesCharge()
{
    TableAutomatismes = QVector<Automatisme>(1);
    const QString chemin = AutomatismesFichier();
    if (!FichierExiste(chemin))
        return;
    QStringList lignes;
    QString erreur;
    if (!Plateforme::LignesLit(chemin, lignes, &erreur)) {
        // The start goes on without them; the user knows why his actions are missing.
        FichierErreur(QStringLiteral("Je ne peux pas lire les automatismes "), chemin, erreur);
        return;
    }
    AutomatismesLignesLit(lignes);
}

QString SuggestionLigne(const Suggestion &s)
{
    auto temps = [](const QTime &t) { return (t.isValid() ? t : QTime(0, 0)).toString(kHeureSecondes); };
    const QStringList champs = {Champ(s.Description),       Champ(s.Programme),    Champ(s.Parametres),    Champ(s.Repetition),
                                QString::number(s.Fenetre), temps(s.DelaiMaximum), temps(s.DelaiDemarrage)};
    return champs.join(Tabulations());
}

Suggestion SuggestionLit(QString ligne)
{
    Suggestion s;
    s.Description = ChampExtrait(ligne);
    s.Programme = ChampExtrait(ligne);
    s.Parametres = ChampExtrait(ligne);
    s.Repetition = ChampExtrait(ligne);
    s.Fenetre = Entier16Tete(ChampExtrait(ligne));
    QTime t;
    s.DelaiMaximum = HeureLit(ChampExtrait(ligne), t) ? t : QTime(0, 0);
    s.DelaiDemarrage = HeureLit(ChampExtrait(ligne), t) ? t : QTime(0, 0);
    return s;
}

QString SuggestionsTexte()
{
    QString texte;
    for (int i = 1; i < TableSuggestions.size(); ++i)
        texte += SuggestionLigne(TableSuggestions.at(i)) + Plateforme::CRLF;
    return texte;
}

void SuggestionsLignesLit(const QStringList &lignes)
{
    TableSuggestions = QVector<Suggestion>(1);
    for (const QString &ligne : lignes)
        TableSuggestions.append(SuggestionLit(ligne));
}

void SuggestionsCharge()
{
    TableSuggestions = QVector<Suggestion>(1);
    if (!DossierDefini(Session.DossierMessagerie))
        return;
    const QString chemin = SuggestionsFichier();
    if (!FichierExiste(chemin))
        return;
    // Anyone of the office can write this file: it is read only when it is a plain file within
    // the mailbox, no bigger than any such file can be; else there are no suggestions.
    QStringList lignes;
    if (Plateforme::LignesLitPartage(chemin, Session.DossierMessagerie, lignes))
        SuggestionsLignesLit(lignes);
}

bool SuggestionsEcrit(QString *erreur) { return Plateforme::FichierRemplace(SuggestionsFichier(), SuggestionsTexte(), erreur); }

bool AutosEnregistrer()
{
    QString erreur;
    if (SuggestionsEcrit(&erreur))
        return true;
    FichierErreur(QStringLiteral("Je ne peux pas enregistrer les fonctions automatiques suggérées "), SuggestionsFichier(),
                  erreur);
    return false;
}

QString AutomatismeDecrit(qint16 rangee)
{
    if (rangee < 1 || rangee >= TableAutomatismes.size())
        return QString();
    const Automatisme &a = TableAutomatismes.at(rangee);
    QString statut;
    if (!a.Actif)
        statut = QStringLiteral("(inactivé)    ");
    else if (a.Repetition == QLatin1String("A"))
        statut = QStringLiteral("(avant arrêt) ");
    else if (a.Repetition == QLatin1String("L") || a.Repetition == QLatin1String("l"))
        statut = QStringLiteral("Déb.+") + HeureDe(a.Echeance).toString(kHeureSecondes);
    else
        statut =
            JourDe(a.Echeance).toString(QStringLiteral("dd.MM.yy")) + QLatin1Char(' ') + HeureDe(a.Echeance).toString(kHeure);
    QString ligne = statut + QLatin1Char(' ') + a.Programme;
    // 0 and 30.12.1999 at midnight both mean that it never ran.
    const qint64 fait = Secondes(a.DerniereExecution);
    if (fait != 0 && fait != 36524LL * 86400)
        ligne += QStringLiteral(" (") + JourDe(a.DerniereExecution).toString(QStringLiteral("d.M.yy")) + QLatin1Char(' ') +
                 HeureDe(a.DerniereExecution).toString(QStringLiteral("H:mm")) + QLatin1Char(')');
    return ligne;
}

GenreCible CibleGenre(const QString &programme)
{
    if (programme.startsWith(QLatin1Char('"')))
        return GenreCible::Message;
    const QString fin = programme.right(4).toUpper();
    if (fin == QLatin1String(".WAV") || fin == QLatin1String(".MID"))
        return GenreCible::Son;
    return GenreCible::Programme;
}
}
