// Sends a run of messages into a shared mailbox, as one copy of the program on one machine would.
// envoyeur <messagerie/> <programme/> <initiales> <logon> <destinataire> <nombre> <marque> <départ>
// Waits (bounded) until the file <départ> exists, so that several copies start together.
// Message i is "I", "W" or "Z" by i % 3; its text, attachment and appointment carry "<marque> <i>".
// Exit code: 0 when every message went without a box.
#include "BoitesScriptees.h"
#include "engine/agenda/Agenda.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Envoi.h"
#include "platform/Horloge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include "Envois.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QTextStream err(stderr);
    if (a.size() != 9) {
        err << "usage: envoyeur messagerie programme initiales logon destinataire nombre marque depart\n";
        return 2;
    }
    const QString messagerie = a.at(1), programme = a.at(2), depart = a.at(8);
    const QString destinataire = a.at(5), marque = a.at(7);
    const int nombre = a.at(6).toInt();

    BoitesScriptees boites;
    Noyau::EtatReinitialise();
    Noyau::Session.NomUtilisateur = a.at(4);
    Noyau::Session.Initiales = a.at(3);
    Noyau::Session.DossierMessagerie = messagerie;
    Noyau::Session.DossierProgramme = programme;
    Noyau::Session.DelaiVeille = 10;
    Noyau::EtatMessagerie.Statut = Noyau::StatutMessagerie::Operationnelle;
    Noyau::EtatMessagerie.DossierUtilise = messagerie;
    Noyau::EtatMessagerie.DateUtilisateurs = QFileInfo(messagerie + QStringLiteral("Utilisateurs.dat")).lastModified();
    Plateforme::MaintenantFixe(Envois::Moment());
    Noyau::TableAgenda.resize(2);

    // Everything that can be made before the start is made before it.
    QDir().mkpath(programme);
    const QString annexe = programme + QStringLiteral("annexe.bin");
    for (int i = 0; i < 2000 && !QFileInfo::exists(depart); ++i)
        QThread::msleep(5);
    if (!QFileInfo::exists(depart)) {
        err << "départ jamais donné\n";
        return 3;
    }

    for (int i = 0; i < nombre; ++i) {
        const QString cle = Envois::Cle(marque, i);
        switch (i % 3) {
        case 0:
            Noyau::MessageEnvoie(destinataire, Envois::Objet(cle), Envois::Texte(cle), QString(), -1);
            break;
        case 1: {
            QFile f(annexe);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Envois::Annexe(cle)) < 0) {
                err << "annexe impossible\n";
                return 4;
            }
            f.close();
            Noyau::MessageEnvoie(destinataire, Envois::Objet(cle), Envois::Texte(cle), annexe, -1);
            break;
        }
        default:
            Noyau::TableAgenda[1] = Envois::RendezVousDe(cle);
            Noyau::MessageEnvoie(destinataire, Envois::Objet(cle), Envois::Texte(cle), QString(), 1);
            break;
        }
    }
    for (const BoiteVue &v : boites.vues)
        err << "boîte : " << v.titre << " : " << v.texte << "\n";
    return boites.vues.isEmpty() ? 0 : 1;
}
