// The iCalendar copy of the agenda, made with libical.
#include "Ical.h"
#include "Agenda.h"
#include "Calendrier.h"
#include "Horloge.h"
#include "Session.h"
#include "Texte.h"
#include "Utilitaires.h"

#include <QCryptographicHash>
#include <QHash>
#include <QtDebug>

#include <libical/ical.h>

#include <memory>

namespace Noyau {
namespace {
struct Liberation
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Composant = std::unique_ptr<icalcomponent, Liberation>;

QChar Code(const RendezVous &r) { return r.Repetition.isEmpty() ? QLatin1Char('-') : r.Repetition.at(0); }

bool ToutLeJour(const RendezVous &r)
{
    const QTime h = r.DateHeure.time();
    return h.hour() == 0 && h.minute() == 0;
}

icaltimetype Moment(const QDate &d, const QTime &h, bool jour)
{
    icaltimetype t = jour ? icaltime_null_date() : icaltime_null_time();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    if (!jour) {
        t.hour = h.hour();
        t.minute = h.minute();
    }
    return t;
}

icaltimetype MomentDe(const RendezVous &r, const QDate &d) { return Moment(d, r.DateHeure.time(), ToutLeJour(r)); }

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

void Ajoute(icalcomponent *c, icalproperty *p)
{
    if (p)
        icalcomponent_add_property(c, p);
}

Composant ComposantDe(const RendezVous &r, const QDate &jour, const icaltimetype &horodatage, QHash<QByteArray, int> &vus)
{
    const QChar code = Code(r);
    const bool tache = code == QLatin1Char('C');
    Composant c(tache ? icalcomponent_new_vtodo() : icalcomponent_new_vevent());
    icalcomponent *e = c.get();
    Ajoute(e, icalproperty_new_uid(Uid(r, vus).constData()));
    Ajoute(e, icalproperty_new_dtstamp(horodatage));

    const QDate propre = r.DateHeure.date();
    const QByteArray regle = Regle(r);
    if (!regle.isEmpty()) {
        Ajoute(e, icalproperty_new_dtstart(MomentDe(r, PremierJour(r, jour))));
        Ajoute(e, icalproperty_new_rrule(icalrecurrencetype_from_string(regle.constData())));
        // Its own day, when the repeat does not give it (a working-days appointment made for a Saturday).
        if (propre >= jour && !Motif(r, propre)) {
            icaldatetimeperiodtype rdate;
            rdate.time = MomentDe(r, propre);
            rdate.period = icalperiodtype_null_period();
            Ajoute(e, icalproperty_new_rdate(rdate));
        }
    } else {
        Ajoute(e, icalproperty_new_dtstart(MomentDe(r, propre)));
    }
    if (tache)
        Ajoute(e, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));

    if (ToutLeJour(r)) {
        if (!tache)
            Ajoute(e, icalproperty_new_duration(icaldurationtype_from_int(24 * 3600)));
    } else if (r.Duree.isValid() && r.Duree.msecsSinceStartOfDay() > 0) {
        Ajoute(e, icalproperty_new_duration(icaldurationtype_from_int(r.Duree.msecsSinceStartOfDay() / 1000 / 60 * 60)));
    }

    const QByteArray resume = r.MotCle.toUtf8();
    Ajoute(e, icalproperty_new_summary(resume.constData()));
    if (!r.Detail.isEmpty())
        Ajoute(e, icalproperty_new_description(Plateforme::TexteEnLf(r.Detail).toUtf8().constData()));

    if (r.DelaiAlarme >= 0) {
        // As the program rings it: never before the start of the appointment's day.
        const int depuisMinuit = ToutLeJour(r) ? 0 : r.DateHeure.time().msecsSinceStartOfDay() / 60000;
        const int minutes = std::min<int>(r.DelaiAlarme, depuisMinuit);
        icalcomponent *alarme = icalcomponent_new_valarm();
        Ajoute(alarme, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        Ajoute(alarme, icalproperty_new_description(resume.constData()));
        Ajoute(alarme, icalproperty_new_trigger(icaltriggertype_from_int(-minutes * 60)));
        icalcomponent_add_component(e, alarme);
    }
    return c;
}
}

QString AgendaFichierIcal()
{
    return Session.DossierProgramme + Utilitaires::NomFichierSur(Session.NomUtilisateur) + QStringLiteral(".ics");
}

QByteArray AgendaIcal(const QDate &jour, const QDateTime &horodatage)
{
    // A malformed value is a property left out, never the end of the program.
    icalerror_set_errors_are_fatal(0);
    const icaltimetype stamp =
        icaltime_from_timet_with_zone(horodatage.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());

    Composant calendrier(icalcomponent_new_vcalendar());
    icalcomponent *cal = calendrier.get();
    Ajoute(cal, icalproperty_new_version("2.0"));
    Ajoute(cal, icalproperty_new_prodid(("-//TAV Soft//Korvani " + NumeroVersion() + "//FR").toUtf8().constData()));
    Ajoute(cal, icalproperty_new_calscale("GREGORIAN"));
    Ajoute(cal, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    if (icalproperty *nom = icalproperty_new_x(("Agenda de " + Session.NomUtilisateur).toUtf8().constData())) {
        icalproperty_set_x_name(nom, "X-WR-CALNAME");
        icalcomponent_add_property(cal, nom);
    }

    QHash<QByteArray, int> vus;
    for (int i = 1; i < TableAgenda.size(); ++i)
        icalcomponent_add_component(cal, ComposantDe(TableAgenda.at(i), jour, stamp, vus).release());

    char *texte = icalcomponent_as_ical_string_r(cal);
    const QByteArray r(texte ? texte : "");
    icalmemory_free_buffer(texte);
    return r;
}

bool AgendaExporte(QString *erreur)
{
    const QDateTime maintenant = Plateforme::Maintenant();
    QString raison;
    if (Plateforme::FichierRemplaceOctets(AgendaFichierIcal(), AgendaIcal(maintenant.date(), maintenant), &raison))
        return true;
    qWarning("Korvani: the calendar copy %s could not be written (%s)", qPrintable(AgendaFichierIcal()), qPrintable(raison));
    if (erreur)
        *erreur = raison;
    return false;
}
}
