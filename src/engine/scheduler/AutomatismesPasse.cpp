// The scheduler's pass: which actions are due, running their targets, moving them on, the file written.
#include "AutomatismesPasse.h"
#include "Automatismes.h"
#include "AutomatismesFichiers.h"
#include "engine/common/Dates.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Envoi.h"
#include "platform/Horloge.h"
#include "platform/Processus.h"
#include "Son.h"

using Noyau::Secondes;

namespace Noyau {
namespace {
constexpr qint64 kJour = 86400;
// A write of the pass that failed has been told; told again only after one has succeeded.
bool g_echecDit = false;

bool FinDeSemaine(const QDate &jour) { return jour.dayOfWeek() >= Qt::Saturday; }

bool Due(const Automatisme &a, qint64 maintenant, bool finDeSemaine)
{
    if (!a.Actif)
        return false;
    const QString &code = a.Repetition;
    if (code == QLatin1String("L")) {
        const qint64 demarrage = Secondes(Session.Demarrage);
        return maintenant - demarrage > Secondes(a.Echeance) ||
               demarrage + Secondes(Noyau::HeureDe(a.Echeance)) <= maintenant;
    }
    if (code == QLatin1String("U") || code == QLatin1String("J") || code == QLatin1String("S"))
        return Secondes(a.Echeance) <= maintenant;
    if (code == QLatin1String("O"))
        return !finDeSemaine && Secondes(a.Echeance) <= maintenant;
    // "A" runs when the session ends, "l" has run since the start; a code of no known kind never runs.
    return false;
}

// One period on, however far in the past the due time stays: each missed period is a pass of its own.
void Avance(Automatisme &a)
{
    const QString &code = a.Repetition;
    const qint64 e = Secondes(a.Echeance);
    if (code == QLatin1String("U")) {
        a.Programme.clear();
    } else if (code == QLatin1String("J")) {
        a.Echeance = Noyau::Moment(e + kJour);
    } else if (code == QLatin1String("O")) {
        qint64 s = e + kJour;
        while (FinDeSemaine(Noyau::Moment(s).date()))
            s += kJour;
        a.Echeance = Noyau::Moment(s);
    } else if (code == QLatin1String("S")) {
        a.Echeance = Noyau::Moment(e + 7 * kJour);
    } else if (code == QLatin1String("L")) {
        a.Repetition = QStringLiteral("l");
    }
}

QString Phrase(const QString &verbe, const QString &fichier)
{
    return QStringLiteral("Le contrôle multimédia ne peut pas %1 le fichier \"%2\".").arg(verbe, fichier);
}

void RappelEnvoie(const QString &programme)
{
    if (!DossierDefini(Session.DossierMessagerie)) {
        // Without a mailbox the reminder has nowhere to go: it would be lost without a word.
        JournalEcrit(QStringLiteral("Aucune messagerie : le message programmé ne peut pas être remis"), programme);
        return;
    }
    MessageEnvoie(Session.Initiales, QStringLiteral("Message programmé"), programme.mid(1), QString(), -1);
}

void SonJoue(const QString &fichier)
{
    ControleSon *son = Son();
    if (!son) {
        JournalEcrit(QStringLiteral("Aucun contrôle multimédia n'est disponible."), QString());
        JournalEcrit(Phrase(QStringLiteral("ouvrir"), fichier), QString());
        return;
    }
    // A sound that fails while it plays is logged as one that cannot be played.
    son->setEchecLecture([](const QString &texte, const QString &nom) {
        JournalEcrit(texte, QString());
        JournalEcrit(Phrase(QStringLiteral("jouer"), nom), QString());
    });
    // Every step goes on whatever the one before met.
    son->Commande(QStringLiteral("Close"));
    son->ErreurEfface();
    son->setTypePeripherique(fichier.right(4).toUpper() == QLatin1String(".WAV") ? QStringLiteral("WaveAudio")
                                                                                 : QStringLiteral("Sequencer"));
    son->setNomFichier(fichier);
    son->Commande(QStringLiteral("Open"));
    if (son->Erreur() != 0) {
        JournalEcrit(son->TexteErreur(), QString());
        JournalEcrit(Phrase(QStringLiteral("ouvrir"), fichier), QString());
    }
    son->Commande(QStringLiteral("Play"));
    if (son->Erreur() != 0) {
        JournalEcrit(son->TexteErreur(), QString());
        JournalEcrit(Phrase(QStringLiteral("jouer"), fichier), QString());
    }
}

void ProgrammeLance(const Automatisme &a)
{
    if (Session.MessageExecution)
        MessageEnvoie(Session.Initiales, QStringLiteral("Exécution automatique"), a.Programme, QString(), -1);
    const Plateforme::Lancement l = Plateforme::ProgrammeDemarre(a.Programme + QLatin1Char(' ') + a.Parametres, a.Fenetre);
    if (!l.Reussi)
        JournalEcrit(l.Erreur, QStringLiteral("Shell (\"") + a.Programme + QStringLiteral("\", ") + QString::number(a.Fenetre) +
                                   QLatin1Char(')'));
}
}

void CibleExecute(int rangee)
{
    if (rangee < 1 || rangee >= TableAutomatismes.size())
        return;
    const Automatisme a = TableAutomatismes.at(rangee);
    switch (CibleGenre(a.Programme)) {
    case GenreCible::Message: RappelEnvoie(a.Programme); break;
    case GenreCible::Son: SonJoue(a.Programme); break;
    case GenreCible::Programme: ProgrammeLance(a); break;
    }
}

void AutomatismesExecute()
{
    const QDateTime maintenant = Plateforme::Maintenant();
    const qint64 m = Secondes(maintenant);
    const bool finDeSemaine = FinDeSemaine(maintenant.date());
    Moteur &avis = moteur();
    bool modifie = false;
    int i = 1;
    while (i < TableAutomatismes.size()) {
        if (Due(TableAutomatismes.at(i), m, finDeSemaine)) {
            modifie = true;
            const Automatisme &a = TableAutomatismes.at(i);
            const qint64 delai = Secondes(a.DelaiMaximum);
            const bool lance = a.Repetition == QLatin1String("L") || delai == 0 || m < Secondes(a.Echeance) + delai;
            if (lance) {
                CibleExecute(i);
                TableAutomatismes[i].DerniereExecution = maintenant;
            }
            Avance(TableAutomatismes[i]);
            if (TableAutomatismes.at(i).Programme.isEmpty())
                Q_EMIT avis.AutomatismeFini(i);
            else
                Q_EMIT avis.AutomatismeChange(i);
        }
        // Done with, or deleted in the scheduler window since the last pass.
        if (TableAutomatismes.at(i).Programme.isEmpty()) {
            TableAutomatismes.removeAt(i);
            Q_EMIT avis.AutomatismeRetire(i);
        } else {
            ++i;
        }
    }
    if (!modifie)
        return;
    QString erreur;
    if (AutomatismesEcrit(&erreur)) {
        g_echecDit = false;
    } else if (!g_echecDit) {
        // Told once: the next passes would say it every ten seconds. The table keeps everything.
        g_echecDit = true;
        Noyau::FichierErreur(QStringLiteral("Je ne peux pas enregistrer les automatismes "), AutomatismesFichier(), erreur);
    }
    Q_EMIT avis.AutomatismesPasses();
}
}
