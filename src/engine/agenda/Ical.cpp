// The iCalendar copy of the agenda: what each appointment becomes, written by the iCalendar module.
#include "Ical.h"
#include "Agenda.h"
#include "Calendrier.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "IcalTexte.h"
#include "platform/Horloge.h"
#include "platform/Modules.h"
#include "platform/Texte.h"

#include <QCryptographicHash>
#include <QHash>
#include <QtDebug>

#include <algorithm>

namespace Noyau {
namespace {
QChar Code(const RendezVous &r) { return r.Repetition.isEmpty() ? QLatin1Char('-') : r.Repetition.at(0); }

bool ToutLeJour(const RendezVous &r)
{
    const QTime h = r.DateHeure.time();
    return h.hour() == 0 && h.minute() == 0;
}

MomentIcal MomentDe(const RendezVous &r, const QDate &d) { return {d, r.DateHeure.time(), ToutLeJour(r)}; }

// A TEXT value holds no control character but the tab: a line break stays where libical writes it
// as "\n" (`sautsGardes`), else it is a space; a CR LF or a CR alone is one break.
QByteArray TexteIcal(const QString &texte, bool sautsGardes)
{
    QString t = Plateforme::TexteEnLf(texte);
    if (!sautsGardes)
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\n');
    });
    return t.toUtf8();
}

// The repeat as an RRULE; empty for the codes that do not repeat.
QByteArray Regle(const RendezVous &r)
{
    static const char *const kJours[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    const QDate propre = r.DateHeure.date();
    switch (Code(r).unicode()) {
    case 'J':
        return "FREQ=DAILY";
    case 'O':
        return "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR";
    case 'S':
        return QByteArray("FREQ=WEEKLY;BYDAY=") + kJours[propre.dayOfWeek() - 1];
    case 'M': {
        // The day of the month, or the last day of a month too short: the last of 28..d that exists.
        const int d = propre.day();
        if (d <= 28)
            return "FREQ=MONTHLY;BYMONTHDAY=" + QByteArray::number(d);
        QByteArray jours;
        for (int j = 28; j <= d; ++j)
            jours += (j > 28 ? "," : "") + QByteArray::number(j);
        return "FREQ=MONTHLY;BYMONTHDAY=" + jours + ";BYSETPOS=-1";
    }
    default:
        return QByteArray();
    }
}

// Whether the repeat itself gives the day (the own day counted only when it does): the own day of a
// working-days appointment made for a Saturday is no day of its RRULE.
bool Motif(const RendezVous &r, const QDate &d)
{
    if (d == r.DateHeure.date() && Code(r) == QLatin1Char('O'))
        return d.dayOfWeek() <= 5;
    return JourRegle(d, QDate()).Survient(r);
}

// The first day from `jour` on that the repeat gives: the start that keeps the RRULE in step with DTSTART.
QDate PremierJour(const RendezVous &r, const QDate &jour)
{
    for (QDate d = jour; d < jour.addDays(62); d = d.addDays(1))
        if (Motif(r, d))
            return d;
    return jour;
}

QByteArray Uid(const RendezVous &r, QHash<QByteArray, int> &vus)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(Session.NomUtilisateur.toUtf8());
    for (const QString &champ : {DateHeureTexte(r.DateHeure), r.Repetition, r.MotCle}) {
        h.addData(QByteArrayView("\t"));
        h.addData(champ.toUtf8());
    }
    const QByteArray empreinte = h.result().toHex();
    // Two appointments alike in all of these still get two names.
    const int rang = ++vus[empreinte];
    return empreinte + '-' + QByteArray::number(rang) + "@korvani";
}

ElementIcal ElementDe(const RendezVous &r, const QDate &jour, QHash<QByteArray, int> &vus)
{
    ElementIcal e;
    e.Tache = Code(r) == QLatin1Char('C');
    e.Uid = Uid(r, vus);
    const QDate propre = r.DateHeure.date();
    e.Regle = Regle(r);
    if (!e.Regle.isEmpty()) {
        e.Debut = MomentDe(r, PremierJour(r, jour));
        // Its own day, when the repeat does not give it (a working-days appointment made for a Saturday).
        if (propre >= jour && !Motif(r, propre))
            e.JourPropre = MomentDe(r, propre);
    } else {
        e.Debut = MomentDe(r, propre);
    }
    if (ToutLeJour(r)) {
        if (!e.Tache)
            e.Duree = 24 * 3600;
    } else if (r.Duree.isValid() && r.Duree.msecsSinceStartOfDay() > 0) {
        e.Duree = r.Duree.msecsSinceStartOfDay() / 1000 / 60 * 60;
    }
    e.Resume = TexteIcal(r.MotCle, false);
    if (!r.Detail.isEmpty())
        e.Description = TexteIcal(r.Detail, true);
    if (r.DelaiAlarme >= 0) {
        // As the program rings it: never before the start of the appointment's day.
        const int depuisMinuit = ToutLeJour(r) ? 0 : r.DateHeure.time().msecsSinceStartOfDay() / 60000;
        e.Alarme = std::min<int>(r.DelaiAlarme, depuisMinuit);
    }
    return e;
}
}

QString AgendaFichierIcal()
{
    return Session.DossierProgramme + Noyau::NomFichierSur(Session.NomUtilisateur) + kExtensionIcal;
}

QByteArray AgendaIcal(const QDate &jour, const QDateTime &horodatage, QString *erreur)
{
    QString raison;
    const auto entree = reinterpret_cast<const EcrivainIcal *(*)()>(
        Plateforme::ModuleFonction(QStringLiteral("korvani_ical"), "korvani_ical", &raison));
    if (!entree) {
        if (erreur)
            *erreur = QStringLiteral("le module qui écrit l'iCalendar ne peut pas être chargé : ") + raison;
        return QByteArray();
    }
    CalendrierIcal cal;
    cal.Produit = ("-//TAV Soft//Korvani " + NumeroVersion() + "//FR").toUtf8();
    cal.Nom = TexteIcal(QStringLiteral("Agenda de ") + Session.NomUtilisateur, false);
    cal.Horodatage = horodatage;
    QHash<QByteArray, int> vus;
    for (int i = 1; i < TableAgenda.size(); ++i)
        cal.Elements.append(ElementDe(TableAgenda.at(i), jour, vus));
    return entree()->Texte(cal);
}

bool AgendaExporte(QString *erreur)
{
    const QDateTime maintenant = Plateforme::Maintenant();
    QString raison;
    // Without its writer, the copy stays as it was.
    const QByteArray texte = AgendaIcal(maintenant.date(), maintenant, &raison);
    if (!texte.isEmpty() && Plateforme::FichierRemplaceOctets(AgendaFichierIcal(), texte, &raison))
        return true;
    qWarning("Korvani: the calendar copy %s could not be written (%s)", qPrintable(AgendaFichierIcal()), qPrintable(raison));
    if (erreur)
        *erreur = raison;
    return false;
}
}
