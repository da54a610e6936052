// Headers of message files and user directories, as another machine may leave them.
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Messages.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char *>(data), qsizetype(size));

    const Noyau::EnteteMessage e = Noyau::EnteteLit(Noyau::PremiereLigne(octets));
    if (!e.DateEnvoi.isValid())
        __builtin_trap();
    // The list line is built from what was read.
    Noyau::TableMessages = QVector<Noyau::MessageRecu>(2);
    Noyau::TableMessages[1].NomFichier = QString::fromLatin1(octets.left(12)).toUpper();
    Noyau::TableMessages[1].Expediteur = Noyau::ExpediteurDuNom(Noyau::TableMessages[1].NomFichier);
    Noyau::TableMessages[1].DateEnvoi = e.DateEnvoi;
    Noyau::TableMessages[1].Objet = e.Objet;
    (void)Noyau::MessageLigne(1);
    (void)Noyau::EstNomMessage(Noyau::TableMessages[1].NomFichier);

    Noyau::Session.NomUtilisateur = QStringLiteral("alice");
    QBuffer tampon;
    tampon.setData(octets);
    if (tampon.open(QIODevice::ReadOnly))
        Noyau::UtilisateursCharge(&tampon);
    // Every row read is one user in key order, row 0 the administrator's.
    const auto &t = Noyau::TableUtilisateurs;
    if (t.isEmpty())
        __builtin_trap();
    for (qsizetype r = 2; r < t.size(); ++r)
        if (!(t.at(r - 1).Cle < t.at(r).Cle))
            __builtin_trap();

    // Written back and read again, the directory holds the same users, and the same other lines.
    const QVector<Noyau::Abonne> avant = t;
    const QList<QByteArray> gardees = Noyau::UtilisateursIllisibles;
    QBuffer relu;
    relu.setData(Noyau::UtilisateursOctets(QStringLiteral("/boite/")));
    if (relu.open(QIODevice::ReadOnly))
        Noyau::UtilisateursCharge(&relu);
    if (t != avant || Noyau::UtilisateursIllisibles != gardees)
        __builtin_trap();
    return 0;
}
