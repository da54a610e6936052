// Alarms told by the desktop: the time and keyword, the detail, and a click that shows the appointment.
#include "AnnonceAlarmes.h"
#include "engine/agenda/Agenda.h"
#include "engine/agenda/Alarmes.h"
#include "engine/core/Moteur.h"
#include "platform/Horloge.h"
#include "platform/Texte.h"
#include "ui/common/Formes.h"
#include "ui/common/Notification.h"
#include "ui/core/F_Main.h"

using namespace Noyau;
using namespace Plateforme;


namespace Fenetres {
namespace {
// Recognises an appointment by its content, since its index can change between the alarm and the
// click. Duration and alarm delay are not compared, and of two identical entries the first one
// found is taken.
bool Meme(const RendezVous &a, const RendezVous &b)
{
    return a.DateHeure == b.DateHeure && a.Repetition == b.Repetition && a.MotCle == b.MotCle && a.Detail == b.Detail;
}
}

AnnonceAlarmes::AnnonceAlarmes(F_Main *fenetre) : QObject(fenetre)
{
    // The connection ends by itself when this object is destroyed along with its main window.
    connect(&moteur(), &Moteur::AlarmeSonne, this, &AnnonceAlarmes::AlarmeSonne);
}

void AnnonceAlarmes::AlarmeSonne(int element)
{
    // Usable rows run from 1 to size - 1; row 0 holds no appointment.
    if (element < 1 || element >= AgendaTable().size())
        return;
    // A copy, not a reference: the lambda keeps it until the click, when the table may have
    // changed.
    const RendezVous r = AgendaTable().at(element);
    QString detail = r.Detail;
    detail.replace(Plateforme::CRLF, QStringLiteral("\n"));
    Fenetres::NotificationMontre(AlarmeTitre(r), detail, [r] { RendezVousDevant(r); });
}

void RendezVousDevant(const RendezVous &r)
{
    if (!FMainChargee())
        return;
    F_Main *f = FMain();
    FenetreAvance(f);
    // Stays at -1 when the appointment is no longer in the table, and RendezVousClique receives
    // that value.
    int element = -1;
    for (int i = 1; i < AgendaTable().size() && element < 0; ++i)
        if (Meme(AgendaTable().at(i), r))
            element = i;
    f->RendezVousClique(element);
}
}
