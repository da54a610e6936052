// The appointment editor's rules: field checks, the appointment made from them, and the table's changes.
#include "Edition.h"
#include "engine/common/Dates.h"
#include "engine/common/Reglages.h"
#include "engine/core/Session.h"

#include <QStringView>
#include <algorithm>

namespace Noyau {
namespace {
// Blank and unreadable text both end as midnight, without an error; telling them apart is the work
// of SaisieControle, to be run beforehand.
QTime HeureOuMinuit(const QString &texte)
{
    QTime h(0, 0);
    if (!texte.trimmed().isEmpty() && !HeureSaisieLit(texte, h))
        h = QTime(0, 0);
    return h;
}
}

bool HeureSaisieLit(const QString &texte, QTime &heure)
{
    const QString t = texte.trimmed();
    const qsizetype deuxPoints = t.indexOf(QLatin1Char(':'));
    const QStringView heures = deuxPoints < 0 ? QStringView(t) : QStringView(t).left(deuxPoints);
    const QStringView minutes = deuxPoints < 0 ? QStringView() : QStringView(t).mid(deuxPoints + 1);
    const int h = Noyau::Chiffres(heures, 1, 2);
    // Nothing after the colon means minute 0, so "9:" and "9" both give 9:00.
    const int m = minutes.isEmpty() ? 0 : Noyau::Chiffres(minutes, 2, 2);
    if (h < 0 || h > 23 || m < 0 || m > 59)
        return false;
    // Written only on success: callers keep their own default when the text is refused.
    heure = QTime(h, m);
    return true;
}

QString HeureSeparateurs(QString texte)
{
    texte.replace(QLatin1Char('h'), QLatin1Char(':'));
    texte.replace(QLatin1Char('H'), QLatin1Char(':'));
    return texte;
}

int DelaiSaisieLit(const QString &texte) { return Noyau::EntierTete(texte); }

bool MotCleInterdit(QChar c) { return QStringView(u":\\/|<>*?\"").contains(c); }

// Valide with a non-empty Message is a warning, not a refusal, so callers must look at both
// fields.
ControleSaisie SaisieControle(const SaisieAgenda &s)
{
    if (s.Cle.trimmed().isEmpty())
        return {false, QStringLiteral("Mot clé obligatoire !")};
    QTime heure(0, 0), duree(0, 0);
    if (!s.Heure.trimmed().isEmpty() && !HeureSaisieLit(s.Heure, heure))
        return {false, QStringLiteral("Heure incorrecte !")};
    if (!s.Duree.trimmed().isEmpty() && !HeureSaisieLit(s.Duree, duree))
        return {false, QStringLiteral("Durée incorrecte !")};
    int delai = 0;
    if (!s.Delai.trimmed().isEmpty()) {
        delai = DelaiSaisieLit(s.Delai);
        if (delai < 0 || delai > 180)
            return {false, QStringLiteral("Délai incorrect !")};
    }
    // Midnight stands for "no time given", typed or blank: a delay of 15 with no time passes with
    // the warning. A delay of 0 never warns.
    if (delai != 0 && heure == QTime(0, 0))
        return {true, QStringLiteral("Donnez une heure si vous désirez être averti !")};
    return {true, QString()};
}

QString CodeDesOptions(int option, bool sauf)
{
    switch (option) {
    // `sauf` counts for the daily option only; the others ignore it.
    case 1: return sauf ? QStringLiteral("O") : QStringLiteral("J");
    case 2: return QStringLiteral("S");
    case 3: return QStringLiteral("C");
    case 4: return QStringLiteral("M");
    default: return kAucun;
    }
}

// Compares the whole code, unlike the calendar, which looks at its first character. Both outputs
// are always set, and an unknown code reads as one-off.
void OptionsDuCode(const QString &code, int &option, bool &sauf)
{
    sauf = code == QLatin1String("O");
    if (code == QLatin1String("J") || sauf)
        option = 1;
    else if (code == QLatin1String("S"))
        option = 2;
    else if (code == QLatin1String("C"))
        option = 3;
    else if (code == QLatin1String("M"))
        option = 4;
    else
        option = 0;
}

RendezVous RendezVousDeSaisie(const SaisieAgenda &s, const QDate &jour)
{
    RendezVous r;
    r.DateHeure = QDateTime(jour, HeureOuMinuit(s.Heure));
    // A blank delay means no alarm (-1), whereas a typed 0 rings at the time itself. The clamp
    // precedes the narrowing to qint16: 40000 becomes 32767 instead of wrapping, and -5 becomes
    // -1.
    r.DelaiAlarme = s.Delai.trimmed().isEmpty() ? qint16(-1) : qint16(std::clamp(DelaiSaisieLit(s.Delai), -1, 32767));
    r.Duree = HeureOuMinuit(s.Duree);
    r.Repetition = CodeDesOptions(s.Option, s.Sauf);
    r.Deplacable = s.Deplacable ? 1 : 0;
    r.MotCle = s.Cle.trimmed();
    r.Detail = s.Texte.trimmed();
    // An edited appointment replaces the old one whole, so its alarm can ring again.
    r.AlarmeDonnee = 0;
    return r;
}

// The table changes first because AgendaSauve writes from it; a failed write is undone by hand.
// Any index outside the table, not just 0, appends.
int RendezVousEnregistre(int index, const RendezVous &r)
{
    if (index >= 1 && index < TableAgenda.size()) {
        const RendezVous ancien = TableAgenda.at(index);
        TableAgenda[index] = r;
        if (AgendaSauve())
            return index;
        TableAgenda[index] = ancien;
        return -1;
    }
    TableAgenda.append(r);
    if (AgendaSauve())
        return int(TableAgenda.size() - 1);
    TableAgenda.removeLast();
    return -1;
}

bool RendezVousEfface(int index)
{
    if (index < 1 || index >= TableAgenda.size())
        return false;
    // Table, unreadable records and send index refer to each other by position, so all three are
    // kept and, on failure, restored together.
    const QVector<RendezVous> table = TableAgenda;
    const QVector<RecordIllisible> illisibles = AgendaIllisibles;
    const qint16 envoi = RendezVousEnvoi;

    const RendezVous efface = TableAgenda.at(index);
    // From here positions shift: when 3 is deleted, an Apres of 3 becomes 2 while 2 stays.
    TableAgenda.remove(index);
    // An unreadable record stays after the appointments it followed in the file.
    for (RecordIllisible &i : AgendaIllisibles)
        if (i.Apres >= index)
            --i.Apres;
    if (RendezVousEnvoi == index) {
        // Element 0 is not part of the saved text, so the copy kept for sending does not bring the
        // appointment back into the file.
        TableAgenda[0] = efface;
        RendezVousEnvoi = 0;
    } else if (RendezVousEnvoi > index) {
        --RendezVousEnvoi;
    }
    if (AgendaSauve())
        return true;
    TableAgenda = table;
    AgendaIllisibles = illisibles;
    RendezVousEnvoi = envoi;
    return false;
}

// With 3 deleted, a pending 5 becomes 4, 2 stays 2, and 3 gives 0.
int DeplacementApresEffacement(int enAttente, int efface)
{
    if (enAttente <= 0 || enAttente == efface)
        return 0;
    return enAttente > efface ? enAttente - 1 : enAttente;
}

bool RendezVousDeplace(int index, const QDate &jour)
{
    if (index < 1 || index >= TableAgenda.size())
        return false;
    RendezVous &r = TableAgenda[index];
    if (r.DateHeure.date() == jour)
        return true;
    // The time is taken from the old moment, which still holds it even when the clocks skip that
    // hour; the whole value is kept for the undo.
    const QDateTime ancien = r.DateHeure;
    r.DateHeure = QDateTime(jour, ancien.time());
    if (AgendaSauve())
        return true;
    TableAgenda[index].DateHeure = ancien;
    return false;
}
}
