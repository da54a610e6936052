// The leftovers of killed writes and updates, removed at start.
#include "Restes.h"
#include "engine/mailbox/Envoi.h"
#include "platform/Horloge.h"
#include "platform/Modules.h"
#include "platform/Ovalix.h"
#include "platform/Registre.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"

#include <QDateTime>
#include <QFileInfo>

namespace Noyau {

void RestesRetire()
{
    TemporairesLocauxNettoie();
    const QDateTime avant = Plateforme::Maintenant().addDays(-1);
    Plateforme::RegistreRestesRetire(avant);
    // The updater copies each file of the program beside it as "$" + name + its mark + random.
    const QFileInfo programme(Plateforme::FichierProgramme());
    const QString ici = programme.absolutePath();
    const QDateTime quelQueSoitLAge = QDateTime::currentDateTimeUtc().addYears(100);
    for (const QString &f : Plateforme::ModulesFichiers() + QStringList{Plateforme::OvalixFichier(), programme.fileName()})
        Plateforme::RestesRetire(ici, QLatin1Char('$') + f + QLatin1String(Plateforme::kOvalixCopie), quelQueSoitLAge);
}
}
