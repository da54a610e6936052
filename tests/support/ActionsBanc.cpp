// The scheduler's actions as the tests build them, and the log that its passes write.
#include "ActionsBanc.h"

#include "platform/Horloge.h"
#include "platform/Texte.h"

using namespace Noyau;

// Fills a default-built Automatisme. `code` goes to Repetition and `fait` to DerniereExecution, so
// a call that leaves `fait` out gives an action with a null last run.
Automatisme Action(const QString &programme, const QString &code, bool actif, const QDateTime &echeance, const QDateTime &fait,
                   const QTime &max, qint16 fenetre, const QString &parametres)
{
    Automatisme a;
    a.Programme = programme;
    a.Parametres = parametres;
    a.Fenetre = fenetre;
    a.Repetition = code;
    a.Actif = actif;
    a.Echeance = echeance;
    a.DerniereExecution = fait;
    a.DelaiMaximum = max;
    return a;
}

Noyau::Suggestion SuggestionFaite(const QString &description, const QString &programme, const QString &parametres,
                                  const QString &code, qint16 fenetre, const QTime &demarrage, const QTime &max)
{
    Noyau::Suggestion s;
    s.Description = description;
    s.Programme = programme;
    s.Parametres = parametres;
    s.Repetition = code;
    s.Fenetre = fenetre;
    s.DelaiDemarrage = demarrage;
    s.DelaiMaximum = max;
    return s;
}

// The row is the size after the append, less one: with three actions already there, the new one
// gets row 3.
int ActionAjoute(const Automatisme &a)
{
    TableAutomatismes.append(a);
    return int(TableAutomatismes.size()) - 1;
}

// The due time is the platform clock at the moment of the call, so under Banc's fixed clock it is
// 24.12.1997 14:05; set another time before calling, not after.
void ActionDue(const QString &fichier) { ActionAjoute(Action(fichier, QStringLiteral("U"), true, Plateforme::Maintenant())); }

QStringList Journal()
{
    QStringList lignes;
    Plateforme::LignesLit(JournalFichier(), lignes);
    return lignes;
}
