// Sends a run of gateway orders into a shared mailbox, as one administrator's copy of the program would.
// passeur <messagerie/> <initiales> <nombre> <départ>
// Waits (bounded) until the file <départ> exists, so that several copies start together.
// Exit code: 0 when every order was written.
#include "engine/admin/Passerelle.h"
#include "engine/core/Session.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QTextStream err(stderr);
    if (a.size() != 5) {
        err << "usage: passeur messagerie initiales nombre depart\n";
        return 2;
    }
    Noyau::EtatReinitialise();
    Noyau::Session.DossierMessagerie = a.at(1);
    Noyau::Session.Initiales = a.at(2);
    const int nombre = a.at(3).toInt();
    for (int i = 0; i < 2000 && !QFileInfo::exists(a.at(4)); ++i)
        QThread::msleep(5);
    if (!QFileInfo::exists(a.at(4))) {
        err << "départ jamais donné\n";
        return 3;
    }
    for (int i = 0; i < nombre; ++i) {
        QString erreur;
        if (!Noyau::OrdreEnvoie(Noyau::Ordre::Statut, nullptr, &erreur)) {
            err << "ordre " << i << " : " << erreur << "\n";
            return 1;
        }
    }
    return 0;
}
