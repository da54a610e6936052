// Loading the program's modules from the program's folder.
#include "Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>

#include <memory>

namespace Plateforme {
namespace {
QString g_dossier;
QHash<QString, std::shared_ptr<QLibrary>> g_charges;
}

void ModulesDossierFixe(const QString &dossier) { g_dossier = dossier; }

QString ModulesDossier() { return g_dossier.isEmpty() ? QCoreApplication::applicationDirPath() : g_dossier; }

QFunctionPointer ModuleFonction(const QString &nom, const char *fonction, QString *erreur)
{
    // Only the file of that name in that folder: never a library of the same name found on a search path.
    const QString chemin = QDir(ModulesDossier()).filePath(nom);
    std::shared_ptr<QLibrary> &module = g_charges[chemin];
    if (!module)
        module = std::make_shared<QLibrary>(chemin);
    if (!module->isLoaded() && !module->load()) {
        if (erreur)
            *erreur = module->errorString();
        return nullptr;
    }
    const QFunctionPointer f = module->resolve(fonction);
    if (!f && erreur)
        *erreur = module->errorString();
    return f;
}
}
