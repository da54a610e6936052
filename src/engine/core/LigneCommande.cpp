#include "LigneCommande.h"
#include "platform/Systeme.h"
#include "Session.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace Noyau {

std::optional<QString> LigneCommandeReponse(const QStringList &arguments)
{
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Affiche la version de Korvani et termine."));
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide et termine."));
    QCommandLineParser lecteur;
    // Qt's own one-dash options (-platform, -reverse, ...) are words, not groups of letters.
    lecteur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    lecteur.addOption(version);
    lecteur.addOption(aide);
    // Unknown options are not an error here: they belong to Qt or to whoever started the program.
    lecteur.parse(arguments);

    const QString nom = Plateforme::NomProgramme();
    if (lecteur.isSet(aide)) {
        // The usage names the command as it was typed (korvani once installed).
        QString commande = QFileInfo(arguments.value(0)).fileName();
        if (commande.isEmpty())
            commande = nom;
        QString texte = QStringLiteral("Utilisation : %1 [options]\n\n"
                                       "%2 %3 : messagerie partagée, agenda et programmateur d'un petit bureau.\n\n"
                                       "Options :\n")
                            .arg(commande, nom, NumeroVersion());
        for (const QCommandLineOption &o : {aide, version})
            texte += QStringLiteral("  -%1, --%2").arg(o.names().at(0), o.names().at(1)).leftJustified(17) +
                     o.description() + QLatin1Char('\n');
        return texte;
    }
    if (lecteur.isSet(version))
        return nom + QLatin1Char(' ') + NumeroVersion() + QLatin1Char('\n');
    return std::nullopt;
}
}
