// The alarm check of each tick: the appointments whose alarm is due now.
#include "Alarmes.h"
#include "Calendrier.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Moteur.h"
#include "platform/Horloge.h"
#include "platform/Systeme.h"

namespace Noyau {
QVector<int> AlarmesDues(const QDateTime &maintenant)
{
    // The moment is taken apart once: today, and the time of day in milliseconds.
    const QDate aujourdhui = maintenant.date();
    const qint64 heure = maintenant.time().msecsSinceStartOfDay();
    const JourRegle regle(aujourdhui, aujourdhui);
    QVector<int> dues;
    for (int i = 1; i < TableAgenda.size(); ++i) {
        const RendezVous &r = TableAgenda.at(i);
        if (r.DelaiAlarme < 0 || r.AlarmeDonnee)
            continue;
        // On times of day only: a delay longer than the time since midnight rings from midnight.
        if (heure < qint64(r.DateHeure.time().msecsSinceStartOfDay()) - qint64(r.DelaiAlarme) * 60000)
            continue;
        if (regle.Survient(r))
            dues.append(i);
    }
    return dues;
}

void AgendaSurveille()
{
    for (int i : AlarmesDues(Plateforme::Maintenant())) {
        TableAgenda[i].AlarmeDonnee = -1;
        Q_EMIT moteur().AlarmeSonne(i);
        Plateforme::Bip();
    }
}

QString AlarmeTitre(const RendezVous &r)
{
    return r.DateHeure.time().toString(QStringLiteral("H:mm")) + QStringLiteral(" : ") + r.MotCle;
}

QString AlarmeTexte(const RendezVous &r) { return AlarmeTitre(r) + Noyau::SautsDeLigne(2) + r.Detail; }
}
