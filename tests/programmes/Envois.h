// What the sender tool sends and what a message must hold, byte for byte, to be complete.
// Shared by tests/programmes/envoyeur.cpp and tests/engine/mailbox/tst_concurrence.cpp.
#pragma once
#include "engine/agenda/Agenda.h"
#include "platform/Texte.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Envois {

inline QDateTime Moment() { return QDateTime(QDate(1999, 2, 3), QTime(9, 5)); }

inline QString Cle(const QString &marque, int i)
{
    return marque + QLatin1Char('-') + QString::number(i).rightJustified(4, QLatin1Char('0'));
}

inline QString Objet(const QString &cle) { return QStringLiteral("  Essai ") + cle + QStringLiteral("  "); }

// Long enough that a half-written file would be caught half-way.
inline QString Texte(const QString &cle)
{
    QString t = QStringLiteral("début ") + cle;
    for (int i = 0; i < 300; ++i)
        t += Plateforme::CRLF + QStringLiteral("ligne %1 de %2, été comme hiver, 0123456789").arg(i).arg(cle);
    return t + Plateforme::CRLF + QStringLiteral("fin ") + cle;
}

inline QByteArray Annexe(const QString &cle)
{
    QByteArray o = cle.toUtf8();
    for (int i = 0; i < 20000; ++i)
        o.append(char((i * 7 + cle.size()) & 0xFF));
    return o + cle.toUtf8();
}

inline Noyau::RendezVous RendezVousDe(const QString &cle)
{
    Noyau::RendezVous r;
    r.DateHeure = QDateTime(QDate(1999, 3, 5), QTime(14, 30));
    r.MotCle = cle;
    r.Repetition = QStringLiteral("S");
    r.Detail = QStringLiteral("détail\n") + cle;
    return r;
}

// The key a message file names in its subject, empty when the header is not ours.
inline QString CleDe(const QByteArray &message)
{
    const int fin = message.indexOf("\r\n");
    if (fin < 0)
        return QString();
    const QString entete = Plateforme::Decode1252(message.left(fin));
    const QString prefixe = QString(36, QLatin1Char(' ')) + QStringLiteral("03.02.99 09:05Essai ");
    return entete.startsWith(prefixe) ? entete.mid(prefixe.size()) : QString();
}

inline QByteArray MessageAttendu(QChar lettre, const QString &cle)
{
    QString t = QString(36, QLatin1Char(' ')) + QStringLiteral("03.02.99 09:05Essai ") + cle + Plateforme::CRLF;
    if (lettre == QLatin1Char('W'))
        t += Objet(cle) + Plateforme::CRLF;
    return Plateforme::Encode1252(t + Texte(cle) + Plateforme::CRLF);
}

inline QByteArray CompagnonAttendu(QChar lettre, const QString &cle)
{
    if (lettre == QLatin1Char('W'))
        return Annexe(cle);
    return Plateforme::Encode1252(QStringLiteral("05.03.1999 14:30\t") + cle + QStringLiteral("\tS\tdétail\r\n") + cle
                                  + Plateforme::CRLF);
}

// The kind the sender tool gives message i.
inline QChar Lettre(int i) { return i % 3 == 0 ? QLatin1Char('I') : i % 3 == 1 ? QLatin1Char('W') : QLatin1Char('Z'); }
}
