// New messages told by the desktop: one notification per message, or one for a whole batch.
#include "AnnonceMessages.h"
#include "Actions.h"
#include "engine/core/Moteur.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Recus.h"
#include "ui/common/Formes.h"
#include "ui/common/Notification.h"
#include "ui/core/F_Main.h"

#include <QStringList>

using namespace Noyau;
using namespace Plateforme;

namespace Fenetres {
namespace {
// Beyond this many messages in one poll (the return from local mode brings all that came
// meanwhile), one notification tells them all.
constexpr int kUneParMessage = 3;
// The lines of such a notification.
constexpr int kLignesResume = 5;

QString Ligne(const MessageRecu &m) { return ExpediteurNom(m.Expediteur) + QStringLiteral(" : ") + m.Objet; }
}

AnnonceMessages::AnnonceMessages(F_Main *fenetre) : QObject(fenetre), m_fenetre(fenetre)
{
    connect(&moteur(), &Moteur::MessagesAjoutes, this, &AnnonceMessages::MessagesAjoutes);
}

void AnnonceMessages::MessagesAjoutes(int premier)
{
    // Minimized, hidden or behind another window of the user's: he has not seen them.
    if (m_fenetre->isActiveWindow() && !m_fenetre->isMinimized())
        return;
    const int n = int(MessagesTable().size()) - premier;
    if (premier < 1 || n < 1)
        return;
    if (n <= kUneParMessage) {
        for (int i = premier; i < MessagesTable().size(); ++i) {
            const MessageRecu &m = MessagesTable().at(i);
            Fenetres::NotificationMontre(ExpediteurNom(m.Expediteur), m.Objet, [nom = m.NomFichier] { MessageDevant(nom); });
        }
        return;
    }
    QStringList lignes;
    for (int i = premier; i < MessagesTable().size() && lignes.size() < kLignesResume; ++i)
        lignes << Ligne(MessagesTable().at(i));
    if (n > kLignesResume)
        lignes << QStringLiteral("…");
    Fenetres::NotificationMontre(QString::number(n) + QStringLiteral(" nouveaux messages"), lignes.join(QLatin1Char('\n')),
                                   [nom = MessagesTable().last().NomFichier] { MessageDevant(nom); });
}

void MessageDevant(const QString &nomFichier)
{
    if (!FMainChargee())
        return;
    F_Main *f = FMain();
    FenetreAvance(f);
    int element = -1;
    for (int i = 1; i < MessagesTable().size() && element < 0; ++i)
        if (MessagesTable().at(i).NomFichier == nomFichier)
            element = i;
    if (element > 0)
        f->MessageClique(element);
}
}
