// The leftovers of killed writes and updates, removed at start.
#include "Restes.h"
#include "Envoi.h"
#include "Horloge.h"
#include "Modules.h"
#include "Ovalix.h"
#include "Registre.h"
#include "Systeme.h"
#include "Texte.h"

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
