/*
 * Builds, as bytes or records, the data that tests feed to the engine, and reads the agenda back
 * from its file or table for comparison. It keeps no state of its own.
 */
#include "Fiches.h"
#include "Banc.h"
#include "engine/common/Dates.h"
#include "platform/Texte.h"

QByteArray EnteteOctets(const QByteArray &dateHeure, const QByteArray &objet)
{
    // Nothing is put between the two parts: with a 14-character "dd.mm.yy hh:mm", `objet` starts
    // at offset 50, so any space before it must be in `objet`.
    return QByteArray(36, ' ') + dateHeure + objet + "\r\n";
}

QByteArray AnnuaireOctets(const QString &dossier, const QStringList &lignes, const QString &titre)
{
    QByteArray o = "[ " + titre.toUtf8() + " Messagerie " + dossier.toUtf8() + " ]\r\n";
    // The lines are Latin-1, while the title and folder above are UTF-8.
    for (const QString &l : lignes)
        o += l.toLatin1() + "\r\n";
    return o;
}

QByteArray AgendaOctets(const QStringList &lignes)
{
    QString t;
    for (const QString &l : lignes)
        t += l + Plateforme::CRLF;
    return Plateforme::Encode1252(t);
}

Noyau::RendezVous RendezVousFait(const QDateTime &quand, const QString &code, const QString &motCle, int delai,
                                 const QString &detail, const QTime &duree, qint16 deplacable)
{
    Noyau::RendezVous r;
    r.DateHeure = quand;
    // Narrowed to 16 bits: keep `delai` between -32768 and 32767.
    r.DelaiAlarme = qint16(delai);
    r.Repetition = code;
    r.MotCle = motCle;
    r.Detail = detail;
    r.Duree = duree;
    r.Deplacable = deplacable;
    return r;
}

QString AgendaLu() { return Plateforme::DecodeFichier(Banc::Lit(Noyau::AgendaFichier())); }

QStringList MotsCles()
{
    QStringList r;
    // Element 0 is left out, as in Banc::NomsRecus.
    for (int i = 1; i < Noyau::TableAgenda.size(); ++i)
        r << Noyau::TableAgenda.at(i).MotCle;
    return r;
}

QDateTime M(int a, int mo, int j, int h, int mi, int s) { return QDateTime(QDate(a, mo, j), QTime(h, mi, s)); }
QDateTime D(int h, int mi, int s) { return QDateTime(Noyau::JourZero(), QTime(h, mi, s)); }
