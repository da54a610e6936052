/*
 * Saves the two tables as tab-separated text, keeps a log, and runs a command to its end. Each
 * save builds its whole text in memory before FichierRemplace swaps the file, so a failure leaves
 * the old one; the user-facing report goes through FichierErreur and the caller gets false. The
 * log is appended to instead, one entry at a time. ProgrammeAttend reports its failures by
 * exception, so its callers must be ready to catch.
 */
#include "Automatismes.h"
#include "Horloge.h"
#include "Session.h"
#include "Systeme.h"
#include "Texte.h"
#include "Utilitaires.h"

#include <QProcess>
#include <stdexcept>

namespace Noyau {
// Both tables start with one unused entry, so real entries count from 1 and the save loops skip
// index 0. A table of size 1 is empty and saves as an empty file.
QVector<Automatisme> TableAutomatismes(1);
QVector<Suggestion> TableSuggestions(1);

void AutomatismesCharge() {}
void SuggestionsCharge() {}
void AutomatismesExecute() {}

bool AutomatismesSauve()
{
    // An invalid date still fills its columns, with this day and 00:00.
    const QString jourZero = QStringLiteral("30.12.1899");
    auto date = [&](const QDateTime &d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : jourZero; };
    auto heure = [](const QDateTime &d) { return d.isValid() ? d.toString(QStringLiteral("hh:mm")) : QStringLiteral("00:00"); };
    QString contenu;
    for (int i = 1; i < TableAutomatismes.size(); ++i) {
        const Automatisme &a = TableAutomatismes.at(i);
        const QString code = a.Repetition.toUpper();
        QString echeanceDate, echeanceHeure;
        // The due columns take three forms. An active entry due at 14:30:20 gives its date and
        // "14:30"; with code L it gives an empty date and "14:30:20"; an inactive entry leaves
        // both empty.
        if (a.Actif && code != QLatin1String("L")) {
            echeanceDate = date(a.Echeance);
            echeanceHeure = heure(a.Echeance);
        } else if (a.Actif) {
            echeanceHeure = a.Echeance.isValid() ? a.Echeance.time().toString(QStringLiteral("hh:mm:ss")) : QStringLiteral("00:00:00");
        }
        // The position of a field is its only label, so the order is the file format. The active
        // flag is written as -1 or 0.
        const QStringList champs = {a.Programme,
                                    a.Parametres,
                                    QString::number(a.Fenetre),
                                    code,
                                    a.Actif ? QStringLiteral("-1") : QStringLiteral("0"),
                                    echeanceDate,
                                    echeanceHeure,
                                    date(a.DerniereExecution),
                                    heure(a.DerniereExecution),
                                    a.DelaiMaximum.toString(QStringLiteral("hh:mm"))};
        contenu += champs.join(QLatin1Char('\t')) + Plateforme::CRLF;
    }
    const QString chemin = Session.DossierProgramme + QStringLiteral("Automatismes.dat");
    QString erreur;
    if (Plateforme::FichierRemplace(chemin, contenu, &erreur))
        return true;
    Utilitaires::FichierErreur(QStringLiteral("Je ne peux pas enregistrer les automatismes "), chemin, erreur);
    return false;
}

bool AutosEnregistrer()
{
    // An invalid time is written as 00:00:00, so the column is never empty.
    auto temps = [](const QTime &t) { return (t.isValid() ? t : QTime(0, 0)).toString(QStringLiteral("hh:mm:ss")); };
    QString contenu;
    for (int i = 1; i < TableSuggestions.size(); ++i) {
        const Suggestion &s = TableSuggestions.at(i);
        contenu += QStringList{s.Description, s.Programme, s.Parametres, s.Repetition, QString::number(s.Fenetre),
                               temps(s.DelaiMaximum), temps(s.DelaiDemarrage)}
                       .join(QLatin1Char('\t')) +
                   Plateforme::CRLF;
    }
    // Same file name as in AutomatismesSauve but under DossierMessagerie; the two have different
    // columns and are told apart by folder alone.
    const QString chemin = Session.DossierMessagerie + QStringLiteral("Automatismes.dat");
    QString erreur;
    if (Plateforme::FichierRemplace(chemin, contenu, &erreur))
        return true;
    Utilitaires::FichierErreur(QStringLiteral("Je ne peux pas enregistrer les fonctions automatiques suggérées "), chemin,
                               erreur);
    return false;
}

QString JournalFichier() { return Session.DossierProgramme + Plateforme::NomProgramme() + QStringLiteral(".log"); }

void JournalEcrit(const QString &texte, const QString &commande)
{
    QString entree = Plateforme::Maintenant().toString(QStringLiteral("dd.MM.yy hh:mm")) + QLatin1Char(' ') + texte;
    if (!commande.isEmpty())
        entree += QStringLiteral(" : ") + commande;
    // The result is dropped: an entry that cannot be written is lost silently and does not stop
    // the caller.
    Plateforme::FichierAjoute(JournalFichier(), entree + Plateforme::CRLF);
}

qint64 ProgrammeAttend(const QString &commande, qint16 fenetre)
{
    Q_UNUSED(fenetre); // window styles only mean something on Windows
    // Splits on spaces, with double quotes holding a part together: "my tool" -x gives two parts.
    // No shell is involved, so wildcards and pipes are not interpreted. An empty or blank command
    // gives no part and throws below.
    QStringList args = QProcess::splitCommand(commande);
    if (args.isEmpty())
        throw std::runtime_error("Le fichier spécifié est introuvable.");
    const QString programme = args.takeFirst();
    QProcess p;
    p.setProgram(programme);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted(-1))
        throw std::runtime_error(p.errorString().toStdString());
    // Read while QProcess still knows the process; once it has finished, processId returns 0.
    const qint64 pid = p.processId();
    // -1 sets no time limit: the calling thread is blocked until the program ends.
    p.waitForFinished(-1);
    return pid;
}
}
