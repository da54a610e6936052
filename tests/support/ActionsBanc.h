// The scheduler's actions as the tests build them, and the log that its passes write.
#pragma once
#include "engine/scheduler/Automatismes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

// An action of the fields given, the others as a new action holds them.
Noyau::Automatisme Action(const QString &programme, const QString &code, bool actif, const QDateTime &echeance,
                          const QDateTime &fait = QDateTime(), const QTime &max = QTime(0, 0), qint16 fenetre = 1,
                          const QString &parametres = QString());
// A suggestion of these fields.
Noyau::Suggestion SuggestionFaite(const QString &description, const QString &programme, const QString &parametres,
                                  const QString &code, qint16 fenetre, const QTime &demarrage, const QTime &max);
// Appends `a` to TableAutomatismes; its row.
int ActionAjoute(const Noyau::Automatisme &a);
// A one-off action of `fichier`, due now, appended to TableAutomatismes.
void ActionDue(const QString &fichier);
// The lines of the scheduler's log.
QStringList Journal();
