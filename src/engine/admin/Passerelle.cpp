// Orders to the gateway program: the order's line, and its file under the lowest number taken exclusively.
#include "Passerelle.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Envoi.h"
#include "platform/Fichiers.h"
#include "platform/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

namespace Noyau {
namespace {
// Padded to three digits: 7 gives "CMD.007".
QString Numero(int n) { return QStringLiteral("CMD.%1").arg(n, 3, 10, QLatin1Char('0')); }

// The reason is optional: a caller that passes no `erreur` still learns of the failure from the
// result.
void Raison(QString *erreur, const QString &texte)
{
    if (erreur)
        *erreur = texte;
}
}

QString PasserelleDossier()
{
    const QString m = Session.DossierMessagerie;
    if (!DossierDefini(m))
        return QString();
    return m + QStringLiteral("Passerelle") + QDir::separator();
}

QString OrdreLigne(Ordre ordre, const QString &initiales)
{
    switch (ordre) {
    case Ordre::Log: return QStringLiteral("log=") + initiales;
    case Ordre::LogVide: return QStringLiteral("log=") + initiales + QStringLiteral(" clear");
    case Ordre::Statut: return QStringLiteral("?=") + initiales;
    }
    return QString();
}

bool OrdreEnvoie(Ordre ordre, QString *fichier, QString *erreur)
{
    const QString dossier = PasserelleDossier();
    if (dossier.isEmpty()) {
        Raison(erreur, QStringLiteral("il n'y a pas de messagerie"));
        return false;
    }
    DossierCree(dossier);
    // The whole line first, under a "$" name the gateway does not read; then the number.
    QFile f;
    for (int essai = 0;; ++essai) {
        f.setFileName(dossier + QStringLiteral("$CMD~") +
                      QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0')));
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (essai >= 3 || !f.exists()) {
            Raison(erreur, f.errorString());
            return false;
        }
    }
    const QByteArray ligne = Plateforme::Encode1252(OrdreLigne(ordre, Session.Initiales) + Plateforme::CRLF);
    const bool ecrit = f.write(ligne) == ligne.size() && Plateforme::FichierSynchronise(f);
    f.close();
    if (!ecrit || f.error() != QFileDevice::NoError) {
        Raison(erreur, f.errorString());
        QFile::remove(f.fileName());
        return false;
    }
    // A number already there in any case of letters is taken (the gateway runs on Windows); of two
    // copies aiming at one free number, the exclusive rename lets one win.
    QSet<QString> pris;
    for (const QString &nom : QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        pris.insert(nom.toUpper());
    for (int n = 0; n <= 999; ++n) {
        if (pris.contains(Numero(n)))
            continue;
        QString raison;
        switch (Plateforme::RenommeExclusif(f.fileName(), dossier + Numero(n), &raison)) {
        case Plateforme::Renommage::Fait:
            // The order stays there under its number after a crash of this machine.
            Plateforme::DossierSynchronise(dossier);
            if (fichier)
                *fichier = dossier + Numero(n);
            return true;
        case Plateforme::Renommage::Pris: continue;
        case Plateforme::Renommage::Echec:
            Raison(erreur, raison);
            QFile::remove(f.fileName());
            return false;
        }
    }
    QFile::remove(f.fileName());
    Raison(erreur, QStringLiteral("les numéros CMD.000 à CMD.999 sont tous pris"));
    return false;
}
}
