// The iCalendar module: the agenda's copy made into text by libical.
#include "IcalTexte.h"

#include <libical/ical.h>

#include <memory>

namespace {
// Deleter for Composant: icalcomponent_free takes the properties and inner components down with
// their owner, so only the outermost component is ever held by a smart pointer.
struct Liberation
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Composant = std::unique_ptr<icalcomponent, Liberation>;

// Starts from a null value so that the unset fields are zero and no zone is attached, which leaves
// the time floating. The null date carries the date-only mark, so a whole day is written without
// hours.
icaltimetype Moment(const Noyau::MomentIcal &m)
{
    icaltimetype t = m.ToutLeJour ? icaltime_null_date() : icaltime_null_time();
    t.year = m.Jour.year();
    t.month = m.Jour.month();
    t.day = m.Jour.day();
    if (!m.ToutLeJour) {
        t.hour = m.Heure.hour();
        t.minute = m.Heure.minute();
    }
    return t;
}

// The component owns the property from here on. A null property, from a value libical refused, is
// passed over.
void Ajoute(icalcomponent *c, icalproperty *p)
{
    if (p)
        icalcomponent_add_property(c, p);
}

Composant ComposantDe(const Noyau::ElementIcal &el, const icaltimetype &horodatage)
{
    Composant c(el.Tache ? icalcomponent_new_vtodo() : icalcomponent_new_vevent());
    icalcomponent *e = c.get();
    Ajoute(e, icalproperty_new_uid(el.Uid.constData()));
    Ajoute(e, icalproperty_new_dtstamp(horodatage));
    Ajoute(e, icalproperty_new_dtstart(Moment(el.Debut)));
    if (!el.Regle.isEmpty())
        Ajoute(e, icalproperty_new_rrule(icalrecurrencetype_from_string(el.Regle.constData())));
    if (el.JourPropre) {
        icaldatetimeperiodtype rdate;
        // An RDATE holds either a time or a period; the null period leaves the time as the one
        // that counts.
        rdate.time = Moment(*el.JourPropre);
        rdate.period = icalperiodtype_null_period();
        Ajoute(e, icalproperty_new_rdate(rdate));
    }
    if (el.Tache)
        Ajoute(e, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    if (el.Duree > 0)
        Ajoute(e, icalproperty_new_duration(icaldurationtype_from_int(el.Duree)));
    Ajoute(e, icalproperty_new_summary(el.Resume.constData()));
    if (!el.Description.isEmpty())
        Ajoute(e, icalproperty_new_description(el.Description.constData()));
    if (el.Alarme) {
        icalcomponent *alarme = icalcomponent_new_valarm();
        Ajoute(alarme, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        Ajoute(alarme, icalproperty_new_description(el.Resume.constData()));
        // Minutes before the start become negative seconds: 15 gives -900, and 0 rings at the
        // start itself.
        Ajoute(alarme, icalproperty_new_trigger(icaltriggertype_from_int(-*el.Alarme * 60)));
        icalcomponent_add_component(e, alarme);
    }
    return c;
}

QByteArray Texte(const Noyau::CalendrierIcal &calendrier)
{
    // A malformed value is a property left out, never the end of the program.
    icalerror_set_errors_are_fatal(0);
    // One UTC stamp is worked out once and shared by every component.
    const icaltimetype stamp =
        icaltime_from_timet_with_zone(calendrier.Horodatage.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());

    Composant cal(icalcomponent_new_vcalendar());
    Ajoute(cal.get(), icalproperty_new_version("2.0"));
    Ajoute(cal.get(), icalproperty_new_prodid(calendrier.Produit.constData()));
    Ajoute(cal.get(), icalproperty_new_calscale("GREGORIAN"));
    Ajoute(cal.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
    if (icalproperty *nom = icalproperty_new_x(calendrier.Nom.constData())) {
        icalproperty_set_x_name(nom, "X-WR-CALNAME");
        icalcomponent_add_property(cal.get(), nom);
    }
    // release() hands the component to the calendar, which frees it with itself; keeping the smart
    // pointer as well would free it twice.
    for (const Noyau::ElementIcal &el : calendrier.Elements)
        icalcomponent_add_component(cal.get(), ComposantDe(el, stamp).release());

    // The _r form returns a buffer that belongs to the caller, so it is copied into the QByteArray
    // before it is freed. A null result becomes an empty text.
    char *texte = icalcomponent_as_ical_string_r(cal.get());
    const QByteArray r(texte ? texte : "");
    icalmemory_free_buffer(texte);
    return r;
}

const Noyau::EcrivainIcal kEcrivain = {Texte};
}

const Noyau::EcrivainIcal *korvani_ical() { return &kEcrivain; }
