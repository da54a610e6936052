#include "Agenda.h"
#include "engine/common/Dates.h"
#include "engine/common/Reglages.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "Ical.h"
#include "platform/Horloge.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"

#include <algorithm>

namespace Noyau {
// Starts with one element because index 0 is scratch space: appointments have indexes from 1, and
// size() - 1 is their number.
QVector<RendezVous> TableAgenda(1);
qint16 RendezVousEnvoi = -1;
QVector<RecordIllisible> AgendaIllisibles;

const QVector<RendezVous> &AgendaTable() { return TableAgenda; }

namespace {
// Both markers must keep the same length (nine characters), since the reader cuts kComplet.size()
// characters whichever one it meets.
const QString kComplet = QStringLiteral("<*<TAV>*>");
const QString kCourt = QStringLiteral("<#<TAV>#>");
// Searched as a set of letters. Callers test for a length of one first, because contains() would
// also accept an empty string or a run such as "JS".
const QString kCodes = QStringLiteral("-JSOCM");

// "hh:mm" (one or two digits each); false when it is not a time of day.
bool HeureLit(QStringView t, QTime &heure)
{
    const qsizetype deuxPoints = t.indexOf(QLatin1Char(':'));
    if (deuxPoints < 0)
        return false;
    const int h = Noyau::Chiffres(t.left(deuxPoints), 1, 2);
    const int m = Noyau::Chiffres(t.mid(deuxPoints + 1), 1, 2);
    if (h < 0 || m < 0 || !QTime::isValid(h, m, 0))
        return false;
    heure = QTime(h, m);
    return true;
}

bool Blanc(const QString &t)
{
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

// Reads one record line (marker removed) into r; false when its date cannot be read.
bool RendezVousLit(QString reste, bool complet, RendezVous &r)
{
    r = RendezVous();
    QDate date;
    QTime heure;
    if (!DateHeureLit(Noyau::ChampExtrait(reste), date, heure))
        return false;
    r.DateHeure = QDateTime(date, heure);
    r.DelaiAlarme = Noyau::Entier16Tete(Noyau::ChampExtrait(reste));
    const QString troisieme = Noyau::ChampExtrait(reste);
    if (troisieme.isEmpty() || (troisieme.size() == 1 && kCodes.contains(troisieme))) {
        r.Repetition = troisieme.isEmpty() ? kAucun : troisieme;
        r.MotCle = Noyau::ChampExtrait(reste);
    } else {
        r.Repetition = kAucun;
        r.MotCle = troisieme;
    }
    if (complet) {
        QTime duree(0, 0);
        if (!HeureLit(Noyau::ChampExtrait(reste).trimmed(), duree))
            duree = QTime(0, 0);
        r.Duree = duree;
        r.Deplacable = Noyau::Entier16Tete(Noyau::ChampExtrait(reste));
    }
    r.Detail = reste;
    r.AlarmeDonnee = 0;
    return true;
}

// Day and time are always taken apart: an hour that the clocks skip (a daylight-saving change)
// makes an invalid QDateTime that still holds both.
bool Garde(const RendezVous &r)
{
    return r.Repetition != kAucun || r.DateHeure.date() >= Plateforme::Maintenant().date();
}

QString CodeTexte(const QString &code)
{
    return code.size() == 1 && kCodes.contains(code) ? code : kAucun;
}

// The keyword is one field of one line.
QString MotCleTexte(QString motCle)
{
    for (QChar &c : motCle)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return motCle;
}

// A detail line that began with a marker would be read back as a record of its own.
QString DetailTexte(const QString &detail)
{
    // A marker anywhere leads to the line-by-line pass, but only a line that starts with one gets
    // a space in front. Splitting on the line feed leaves each carriage return at the end of its
    // line, so the line ends survive the rejoining.
    if (!detail.contains(kComplet) && !detail.contains(kCourt))
        return detail;
    QString r;
    r.reserve(detail.size() + 8);
    const QStringList lignes = detail.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        if (i > 0)
            r += QLatin1Char('\n');
        if (lignes.at(i).startsWith(kComplet) || lignes.at(i).startsWith(kCourt))
            r += QLatin1Char(' ');
        r += lignes.at(i);
    }
    return r;
}
}

bool DateHeureLit(const QString &champ, QDate &date, QTime &heure)
{
    const QString t = champ.trimmed();
    const qsizetype espace = t.indexOf(QLatin1Char(' '));
    const QStringView jour = espace < 0 ? QStringView(t) : QStringView(t).left(espace);
    const QStringView temps = espace < 0 ? QStringView() : QStringView(t).mid(espace + 1).trimmed();
    const qsizetype p1 = jour.indexOf(QLatin1Char('.'));
    const qsizetype p2 = p1 < 0 ? -1 : jour.indexOf(QLatin1Char('.'), p1 + 1);
    if (p2 < 0)
        return false;
    const int j = Noyau::Chiffres(jour.left(p1), 1, 2);
    const int m = Noyau::Chiffres(jour.mid(p1 + 1, p2 - p1 - 1), 1, 2);
    const int a = Noyau::Chiffres(jour.mid(p2 + 1), 4, 4);
    if (j < 0 || m < 0 || a < 0 || !QDate::isValid(a, m, j))
        return false;
    date = QDate(a, m, j);
    heure = QTime(0, 0);
    return temps.isEmpty() || HeureLit(temps, heure);
}

QString DateHeureTexte(const QDateTime &moment)
{
    return moment.date().toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') +
           moment.time().toString(QStringLiteral("hh:mm"));
}

QString AgendaFichier()
{
    return Session.DossierProgramme + Noyau::NomFichierSur(Session.NomUtilisateur) + kExtensionAgenda;
}

QString AgendaFichierAncien() { return Session.DossierProgramme + Plateforme::NomProgramme() + kExtensionAgenda; }

void AgendaLignesLit(const QStringList &lignes)
{
    TableAgenda = QVector<RendezVous>(1);
    AgendaIllisibles.clear();
    bool garde = false;      // the detail lines that follow belong to the last element
    bool rempli = false;     // its detail holds more than spaces
    bool illisible = false;  // they belong to the last unreadable record
    for (const QString &ligne : lignes) {
        const QStringView marque = QStringView(ligne).left(kComplet.size());
        const bool complet = marque == kComplet;
        if (complet || marque == kCourt) {
            const bool lu = RendezVousLit(ligne.mid(kComplet.size()), complet, TableAgenda[0]);
            illisible = !lu;
            // Apres is the number of appointments kept so far: with element 0 and two appointments
            // in the table it is 2.
            if (illisible)
                AgendaIllisibles.append({int(TableAgenda.size() - 1), {ligne}});
            garde = lu && Garde(TableAgenda[0]);
            if (garde) {
                TableAgenda.append(TableAgenda[0]);
                rempli = !Blanc(TableAgenda.last().Detail);
            }
            continue;
        }
        if (illisible) {
            AgendaIllisibles.last().Lignes.append(ligne);
            continue;
        }
        if (!garde)
            continue;
        QString &detail = TableAgenda.last().Detail;
        // While the detail is blank, the next line replaces it, so blank lines at the top
        // disappear. From the first line with text on, lines are joined with CR LF, blank ones
        // included.
        if (rempli) {
            detail += Plateforme::CRLF;
            detail += ligne;
        } else {
            detail = ligne;
            rempli = !Blanc(ligne);
        }
    }
}

QString RendezVousTexte(const RendezVous &r)
{
    const QString tab = Noyau::Tabulations();
    return kComplet + DateHeureTexte(r.DateHeure) + tab + QString::number(r.DelaiAlarme) + tab +
           CodeTexte(r.Repetition) + tab + MotCleTexte(r.MotCle) + tab + r.Duree.toString(QStringLiteral("hh:mm")) + tab +
           QString::number(r.Deplacable) + Plateforme::CRLF + DetailTexte(r.Detail) + Plateforme::CRLF;
}

QString AgendaTexte()
{
    QString t;
    // k only moves forward, which relies on the records standing in ascending Apres, the order in
    // which they were read. A record with Apres 0 goes out before appointment 1; the last call
    // writes all that remain.
    qsizetype k = 0; // the next unreadable record to write
    auto illisibles = [&](qsizetype avant, bool tous) {
        for (; k < AgendaIllisibles.size() && (tous || AgendaIllisibles.at(k).Apres <= avant); ++k)
            for (const QString &l : AgendaIllisibles.at(k).Lignes)
                t += l + Plateforme::CRLF;
    };
    for (qsizetype i = 1; i < TableAgenda.size(); ++i) {
        illisibles(i - 1, false);
        t += RendezVousTexte(TableAgenda.at(i));
    }
    illisibles(TableAgenda.size() - 1, true);
    return t;
}

void AgendaCharge()
{
    QStringList lignes;
    // The older name is only a source: AgendaSauve writes to the user's own file.
    if (!Plateforme::LignesLit(AgendaFichier(), lignes))
        Plateforme::LignesLit(AgendaFichierAncien(), lignes);
    AgendaLignesLit(lignes);
}

bool AgendaSauve()
{
    const QString chemin = AgendaFichier();
    QString erreur;
    if (Plateforme::FichierRemplace(chemin, AgendaTexte(), &erreur)) {
        // The calendar copy follows; its failure never undoes nor holds up the agenda's own save.
        AgendaExporte();
        return true;
    }
    Noyau::FichierErreur(QStringLiteral("Je ne peux pas enregistrer l'agenda "), chemin, erreur);
    return false;
}

}
