// Loading the program's modules from the program's folder.
#include "Modules.h"
#include "Construction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

QString Construction() { return QStringLiteral(KORVANI_CONSTRUCTION); }

QStringList ModulesFichiers()
{
    QStringList r;
    for (const char *nom : {KORVANI_MODULES_FICHIERS})
        r << QString::fromUtf8(nom);
    return r;
}

QString OvalixFichier() { return QStringLiteral(KORVANI_OVALIX_FICHIER); }

QFunctionPointer ModuleFonction(const QString &nom, const char *fonction, QString *erreur)
{
    // Only the file of that name in that folder: never a library of the same name found on a search path.
    const QString chemin = QDir(ModulesDossier()).filePath(nom);
    std::shared_ptr<QLibrary> &module = g_charges[chemin];
    if (!module)
        module = std::make_shared<QLibrary>(chemin);
    if (!module->isLoaded()) {
        if (!module->load()) {
            if (erreur)
                *erreur = module->errorString();
            return nullptr;
        }
        // One of another build may not match this program: refused as a missing one, and let go.
        using Question = const char *(*)();
        const auto construction = reinterpret_cast<Question>(module->resolve("korvani_construction"));
        if (!construction || QLatin1String(construction()) != QLatin1String(KORVANI_CONSTRUCTION)) {
            const QString fichier = QFileInfo(module->fileName()).fileName();
            module->unload();
            module.reset();
            if (erreur)
                *erreur = QStringLiteral("le module \"%1\" n'est pas celui de cette version du programme ; "
                                         "réinstallez le programme ou attendez sa mise à jour")
                              .arg(fichier);
            return nullptr;
        }
    }
    const QFunctionPointer f = module->resolve(fonction);
    if (!f && erreur)
        *erreur = module->errorString();
    return f;
}
}
