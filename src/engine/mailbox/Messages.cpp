// The message files of an inbox: names, the header line and the appointment companion, each read
// beside the way it is written.
#include "Messages.h"
#include "engine/agenda/Agenda.h"
#include "engine/common/Dates.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "platform/Texte.h"

#include <QStringList>

namespace Noyau {
namespace {
// Only the ASCII digits count; QChar::isDigit would also accept the digits of other scripts.
bool Chiffre(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

using Noyau::Chiffres;

// Day, month, year in that order. Empty parts are skipped, so a blank that EnteteLit turned into
// "." does no harm: " 5.03.24" arrives as ".5.03.24" and still gives three parts.
QDate DateLue(const QString &t)
{
    const QStringList p = t.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (p.size() != 3)
        return QDate();
    const int j = Chiffres(p[0], 1, 2), m = Chiffres(p[1], 1, 2);
    int a = p[2].size() == 4 ? Chiffres(p[2], 4, 4) : Chiffres(p[2], 1, 2);
    if (j < 0 || m < 0 || a < 0)
        return QDate();
    // Only a short year gets its century; one of four characters stays as written, so "0024" is
    // the year 24, not 2024.
    if (p[2].size() <= 2)
        a = AnneeComplete(a);
    return QDate(a, m, j); // invalid when the day does not exist
}

QTime HeureLue(const QString &t)
{
    const QStringList p = t.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (p.size() != 2)
        return QTime();
    const int h = Chiffres(p[0], 1, 2), m = Chiffres(p[1], 1, 2);
    if (h < 0 || m < 0)
        return QTime();
    return QTime(h, m); // invalid beyond 23:59
}

// "." and three digits at the end, after at least one character.
bool FinitParNumero(const QString &nom)
{
    // Five is one character, "." and three digits: "I.001" passes, ".001" does not. Callers rely
    // on this length when they read the first character.
    if (nom.size() < 5 || nom.at(nom.size() - 4) != QLatin1Char('.'))
        return false;
    for (qsizetype i = nom.size() - 3; i < nom.size(); ++i)
        if (!Chiffre(nom.at(i)))
            return false;
    return true;
}
}

QString SansSautDeLigne(QString s)
{
    // One character for one: CR LF becomes two spaces and the length never changes.
    for (QChar &c : s)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return s;
}

bool EstNomMessage(const QString &nom)
{
    if (nom.isEmpty() || nom.startsWith(QLatin1Char('$')) || nom.startsWith(QLatin1Char('.')))
        return false;
    const QString m = nom.toUpper();
    return !m.startsWith(QLatin1String("FICHIER.")) && !m.startsWith(QLatin1String("AGENDA."));
}

QString ExpediteurDuNom(const QString &nom)
{
    // The first "." ends the initials: "IABC.001" gives "ABC", "I.001" gives nothing.
    const qsizetype p = nom.indexOf(QLatin1Char('.'));
    if (p < 0)
        return nom.mid(1);
    return p <= 1 ? QString() : nom.mid(1, p - 1);
}

QChar LettreDe(GenreMessage genre)
{
    switch (genre) {
    case GenreMessage::Fichier: return QLatin1Char('W');
    case GenreMessage::RendezVous: return QLatin1Char('Z');
    case GenreMessage::Texte: break;
    }
    return QLatin1Char('I');
}

GenreMessage GenreDe(const QString &nom)
{
    // An empty name gives a null character, which matches no letter and so reads as a text.
    const QChar l = nom.isEmpty() ? QChar() : nom.at(0).toUpper();
    if (l == LettreDe(GenreMessage::Fichier))
        return GenreMessage::Fichier;
    if (l == LettreDe(GenreMessage::RendezVous))
        return GenreMessage::RendezVous;
    return GenreMessage::Texte;
}

bool NomMessage(const QString &nom)
{
    if (!FinitParNumero(nom))
        return false;
    const QChar l = nom.at(0).toUpper();
    for (GenreMessage g : {GenreMessage::Texte, GenreMessage::Fichier, GenreMessage::RendezVous})
        if (l == LettreDe(g))
            return true;
    return false;
}

bool NomDeBoite(const QString &nom)
{
    if (nom.startsWith(QLatin1Char('$')))
        return true;
    if (!FinitParNumero(nom))
        return false;
    const QString souche = nom.left(nom.size() - 4).toUpper();
    // Any first letter will do, so "BAB.123" counts here though NomMessage refuses it.
    // CopieLocaleAligne deletes local files on this answer: whatever is added here becomes
    // deletable.
    return souche == QLatin1String("FICHIER") || souche == QLatin1String("AGENDA") || nom.at(0).isLetter();
}

QString CompagnonPrefixe(QChar lettre)
{
    // The caller adds the message's three digits: "ZAB.007" leads to "Agenda.007".
    switch (lettre.toUpper().unicode()) {
    case 'W': return QStringLiteral("Fichier.");
    case 'Z': return QStringLiteral("Agenda.");
    default: return QString();
    }
}

int AnneeComplete(int annee)
{
    if (annee < 0 || annee > 99)
        return annee;
    // The pivot is 30: 29 gives 2029, 30 gives 1930.
    return annee < 30 ? 2000 + annee : 1900 + annee;
}

QString PremiereLigne(const QByteArray &octets)
{
    qsizetype fin = 0;
    // The cut comes before the decoding, so bytes after the first line cannot affect it. Without a
    // line break everything is taken.
    while (fin < octets.size() && octets.at(fin) != '\n' && octets.at(fin) != '\r')
        ++fin;
    return Plateforme::DecodeFichier(octets.left(fin));
}

QString EnteteLigne(const QDateTime &moment, const QString &objet)
{
    // 36 spaces and 14 characters of date and time put the subject at index 50, where EnteteLit
    // takes it. `moment` must be valid: an invalid one formats to nothing and would shift the
    // subject. Trimming comes last, to drop the spaces made from line breaks at the ends.
    return QString(36, QLatin1Char(' ')) + moment.toString(QStringLiteral("dd.MM.yy hh:mm")) + SansSautDeLigne(objet).trimmed();
}

EnteteMessage EnteteLit(const QString &ligne)
{
    // Any other separator than "." and ":" reads the same (another clock format).
    QString t = ligne;
    // Indexes 36 to 43 hold the date, 45 to 49 the time: "05/03/24 14h30" becomes "05.03.24
    // 14:30". The bounds on the size let a short line through, which then falls back to the
    // defaults below.
    for (qsizetype i = 36; i < 44 && i < t.size(); ++i)
        if (!Chiffre(t.at(i)))
            t[i] = QLatin1Char('.');
    for (qsizetype i = 45; i < 50 && i < t.size(); ++i)
        if (!Chiffre(t.at(i)))
            t[i] = QLatin1Char(':');
    QDate jour = DateLue(t.mid(36, 8));
    QTime heure = HeureLue(t.mid(45, 5));
    // Date and time fall back separately: an unreadable time keeps its day.
    if (!jour.isValid())
        jour = Noyau::JourZero();
    if (!heure.isValid())
        heure = QTime(0, 0);
    EnteteMessage e;
    e.DateEnvoi = QDateTime(jour, heure);
    // A time that the clock skipped when it went forward.
    if (!e.DateEnvoi.isValid())
        e.DateEnvoi = jour.startOfDay().addSecs(QTime(0, 0).secsTo(heure));
    e.Objet = ligne.mid(50);
    return e;
}

QString CompagnonAgendaTexte(const RendezVous &rdv)
{
    QString motCle = SansSautDeLigne(rdv.MotCle);
    // A tab inside the keyword would end the field early and push its remainder into the code and
    // the detail.
    motCle.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QString repetition = rdv.Repetition.left(1);
    if (repetition.isEmpty() || repetition == QLatin1String("\t") || repetition == QLatin1String("\r") ||
        repetition == QLatin1String("\n"))
        repetition = kAucun;
    QString detail = rdv.Detail;
    // The order matters: all line ends are first brought to LF, then LF to CR LF. Replacing CR
    // while CR LF pairs remain would double each line break.
    detail.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    detail.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    detail.replace(QLatin1Char('\n'), Plateforme::CRLF);
    // The detail comes last and may keep its tabs, since the reader takes all that follows the
    // code.
    return DateHeureTexte(rdv.DateHeure) + QLatin1Char('\t') + motCle + QLatin1Char('\t') + repetition + QLatin1Char('\t') +
           detail + Plateforme::CRLF;
}

bool CompagnonAgendaLit(const QStringList &lignes, RendezVous &rendezVous)
{
    QString ligne = lignes.value(0);
    QDate jour;
    QTime heure;
    // The agenda's own reader: an hour the clocks skip keeps its day and time.
    if (!DateHeureLit(Noyau::ChampExtrait(ligne), jour, heure))
        return false;
    rendezVous.DateHeure = QDateTime(jour, heure);
    rendezVous.MotCle = Noyau::ChampExtrait(ligne);
    // A file written without a repeat code goes straight on with the detail.
    rendezVous.Repetition = kAucun;
    // A code is one character followed by a tab: "J", tab, detail. In "Dentiste" the second
    // character is no tab, so the whole is detail.
    if (ligne.mid(1, 1) == QLatin1String("\t")) {
        const QString code = Noyau::ChampExtrait(ligne);
        // An unknown code is taken off the line all the same, and the repeat stays kAucun. The
        // size test matters: contains() is true for an empty string.
        if (code.size() == 1 && QStringLiteral("-JOSMC").contains(code))
            rendezVous.Repetition = code;
    }
    QString detail = ligne;
    for (int i = 1; i < lignes.size(); ++i)
        detail += Plateforme::CRLF + lignes.at(i);
    rendezVous.Detail = detail;
    return true;
}
}
