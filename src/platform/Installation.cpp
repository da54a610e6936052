// Where an installed program stands: what every system shares of it.
#include "Installation.h"
#include "Systeme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Plateforme {

bool ProgrammeInstalle() { return ProgrammeInstalle(QCoreApplication::applicationDirPath()); }

bool ProgrammeInstalle(const QString &dossierProgramme)
{
    // Either test is enough: a folder of the system counts even when this account can write there.
    return DossierDuSysteme(dossierProgramme) || !DossierInscriptible(dossierProgramme);
}

bool DossierDans(const QString &dossier, const QString &parent, Qt::CaseSensitivity casse)
{
    // An empty parent would become "/" below and hold every absolute Unix path.
    if (dossier.isEmpty() || parent.isEmpty())
        return false;
    const QString d = QDir::cleanPath(QDir::fromNativeSeparators(dossier));
    QString p = QDir::cleanPath(QDir::fromNativeSeparators(parent));
    if (d.compare(p, casse) == 0)
        return true;
    // The slash keeps "/opt/appli2" from passing as inside "/opt/appli"; a root such as "/"
    // already ends with one.
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return d.startsWith(p, casse);
}

QString DossierDonnees()
{
    const QString donnees = DonneesUtilisateur();
    // Without a data folder the result stays empty, rather than a path starting at the root.
    return donnees.isEmpty() ? QString() : donnees + QLatin1Char('/') + NomProgramme() + QLatin1Char('/');
}

QString FichierLancement()
{
    const QString programme = FichierProgramme();
    const QString commande = QStandardPaths::findExecutable(NomProgramme().toLower());
    // Links are resolved on both sides: a command linking to this program is returned under its
    // own path, another program of the same name is not.
    if (!commande.isEmpty() && QFileInfo(commande).canonicalFilePath() == QFileInfo(programme).canonicalFilePath())
        return commande;
    return programme;
}
}
