// The records and files the tests build, as the office's machines write them: message headers, the
// directory file, agenda lines and appointments, and the moments the tables hold.
#pragma once
#include "engine/agenda/Agenda.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// A message file's first line: 36 spaces, "dd.mm.yy hh:mm", the subject, CR LF; the bytes as given.
QByteArray EnteteOctets(const QByteArray &dateHeure, const QByteArray &objet);
// A directory file: its title line for `dossier`, then `lignes`, each ended by CR LF.
QByteArray AnnuaireOctets(const QString &dossier, const QStringList &lignes = {},
                          const QString &titre = QStringLiteral("(Korvani v1.0.0)"));
// An agenda file of these lines, each ended by CR LF, in the office's code page.
QByteArray AgendaOctets(const QStringList &lignes);
// An appointment of the fields given, the others as a new one holds them.
Noyau::RendezVous RendezVousFait(const QDateTime &quand, const QString &code, const QString &motCle, int delai = -1,
                                 const QString &detail = QString(), const QTime &duree = QTime(0, 0), qint16 deplacable = 0);
// The user's agenda file as text, and the keywords of TableAgenda, element 1 on: what the tests read back.
QString AgendaLu();
QStringList MotsCles();

// A moment, seconds optional; and an hour of the day zero, as the tables keep delays.
QDateTime M(int a, int mo, int j, int h, int mi, int s = 0);
QDateTime D(int h, int mi, int s);
