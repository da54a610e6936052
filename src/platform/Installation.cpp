// Where an installed program stands: what every system shares of it.
#include "Installation.h"
#include "Systeme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Plateforme {

bool ProgrammeInstalle() { return !DossierInscriptible(QCoreApplication::applicationDirPath()); }

QString DossierDonnees()
{
    const QString donnees = DonneesUtilisateur();
    return donnees.isEmpty() ? QString() : donnees + QLatin1Char('/') + NomProgramme() + QLatin1Char('/');
}

QString FichierLancement()
{
    const QString programme = FichierProgramme();
    const QString commande = QStandardPaths::findExecutable(NomProgramme().toLower());
    if (!commande.isEmpty() && QFileInfo(commande).canonicalFilePath() == QFileInfo(programme).canonicalFilePath())
        return commande;
    return programme;
}
}
