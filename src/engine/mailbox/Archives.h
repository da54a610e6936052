// Archives of sent and received messages in the program folder.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Noyau {
// The two archives of a user, in his folder of the program folder.
inline const QString kDossierRecus = QStringLiteral("Reçus/");
inline const QString kDossierEnvoyes = QStringLiteral("Envoyés/");
// False, after the error box, when the archive could not be written (Moteur::ArchiveEcrite either way).
bool MessageArchive(bool recu, const QString &correspondant, const QDateTime &dateHeure, const QString &objet,
                    const QString &texte);
// The folder of one kind of archive: program folder, initials, "/Reçus/" or "/Envoyés/".
QString ArchiveDossier(bool recu);
// Writes a new archive `nom` + ".msg" into `dossier`, never over a file of that name: a name taken
// gets " (2)", " (3)"... before ".msg". False, with the system's reason, when no file could be
// written whole; `chemin` is the file written or the one that failed.
bool ArchiveNouvelle(const QString &dossier, const QString &nom, const QByteArray &contenu, QString *chemin = nullptr,
                     QString *erreur = nullptr);
// "yyyy.MM.dd hh'h'mm <correspondent>[ - <subject>].msg"; what a file name cannot hold becomes "#".
QString ArchiveNom(const QString &correspondant, const QDateTime &dateHeure, const QString &objet);
// The name (without ".msg") under which an archive of the older layout is kept now.
QString ArchiveNomRecupere(const QString &ancienNom, bool recu);
// Moves the archives of the older layout (in the user's inbox folder of the mailbox) into the
// program folder.
void ArchivesAnciennesRecupere();
}
