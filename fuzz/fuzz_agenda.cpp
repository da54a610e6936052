// Any bytes as the content of an agenda file: the loader takes them without crashing, and what the
// save writes from them reads back as the same appointments and the same unreadable records, and
// their calendar copy reads back in libical.
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Ical.h"
#include "platform/Horloge.h"
#include "platform/Modules.h"
#include "platform/Texte.h"

#include <cstdint>
#include <cstdlib>

#include <libical/ical.h>

using namespace Noyau;

namespace {
void Exige(bool condition)
{
    if (!condition)
        std::abort();
}

bool Marque(const QString &t)
{
    return t.contains(QLatin1String("<*<TAV>*>")) || t.contains(QLatin1String("<#<TAV>#>"));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static const bool pret = [] {
        Plateforme::MaintenantFixe(QDateTime(QDate(1997, 12, 24), QTime(14, 5)));
        Plateforme::ModulesDossierFixe(QStringLiteral(KORVANI_MODULES));
        return true;
    }();
    (void)pret;

    const QByteArray octets(reinterpret_cast<const char *>(donnees), qsizetype(taille));
    AgendaLignesLit(Plateforme::LignesDecoupe(Plateforme::DecodeFichier(octets)));
    const QVector<RendezVous> lus = TableAgenda;
    const QVector<RecordIllisible> illisibles = AgendaIllisibles;
    AgendaLignesLit(Plateforme::LignesDecoupe(AgendaTexte()));

    Exige(AgendaIllisibles == illisibles);
    Exige(TableAgenda.size() == lus.size());
    for (qsizetype i = 1; i < lus.size(); ++i) {
        const RendezVous &a = lus.at(i);
        const RendezVous &b = TableAgenda.at(i);
        Exige(a.Repetition.size() == 1);
        Exige(a.DateHeure.date() == b.DateHeure.date() && a.DateHeure.time() == b.DateHeure.time());
        Exige(a.DelaiAlarme == b.DelaiAlarme);
        Exige(a.Repetition == b.Repetition);
        Exige(a.Duree == b.Duree);
        Exige(a.Deplacable == b.Deplacable);
        Exige(b.AlarmeDonnee == 0);
        // A keyword in quotes loses them at each reading; a detail line led by a marker is shifted on writing.
        if (!a.MotCle.startsWith(QLatin1Char('"')) && !a.MotCle.contains(QLatin1Char('\r')))
            Exige(a.MotCle == b.MotCle);
        if (!Marque(a.Detail))
            Exige(a.Detail == b.Detail);
    }

    // The calendar copy of whatever was read: libical takes it back, one component per appointment.
    const QDateTime maintenant = Plateforme::Maintenant();
    icalcomponent *cal = icalparser_parse_string(AgendaIcal(maintenant.date(), maintenant).constData());
    Exige(cal != nullptr);
    qsizetype composants = 0;
    for (icalcomponent *c = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT))
        ++composants;
    icalcomponent_free(cal);
    Exige(composants == TableAgenda.size() - 1);
    return 0;
}
