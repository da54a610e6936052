// What the shared-folder readers of each system use of one another (platform only).
#pragma once
#include <QString>
#include <QStringList>

class QFile;

namespace Plateforme::Interne {
extern const QString kLien;       // the reason given for a link
extern const QString kPasFichier; // for a pipe, a device, a folder

void Raison(QString *erreur, const QString &texte);
QString AvecBarre(QString d);
// The trusted folder and the names below it, the last being the file's. False (kPasFichier the
// reason) when a name is "." or "..", which would walk elsewhere than down.
bool Decoupe(const QString &chemin, const QString &racine, QString &base, QStringList &noms, QString *erreur = nullptr);

// One for each system.
bool Ouvre(QFile &f, const QString &chemin, const QString &racine, QString *erreur);
bool Retire(const QString &chemin, const QString &racine);
bool NomSysteme(const QString &nom);
}
