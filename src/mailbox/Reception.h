// Received messages: the inbox index, the message list of the main window and the local copy.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

class QWidget;

namespace Noyau {

struct MessageRecu
{
    QString NomFichier; // in capitals
    QString Expediteur;
    QDateTime DateEnvoi;
    QString Objet;
    qint16 Present = 0;
};
// Element 0 holds no message.
extern QVector<MessageRecu> TableMessages;

void MessagesCharge();
void MessagesRecoit();
QString MessageLigne(int ligne);
void FenetreDessus(QWidget *feuille, bool dessus);
// The inbox in the folder in use (ended by "/"); empty when there is none, or when the initials
// cannot name one.
QString BoiteReception();

// What the first line of a message file says.
struct EnteteMessage
{
    QDateTime DateEnvoi; // 30.12.1899 for a date that cannot be read, 00:00 for such a time
    QString Objet;
};
// Reads the header line: date in columns 37 to 44, time in 46 to 50, subject from 51.
EnteteMessage EnteteLit(const QString &ligne);
// The first line of a file's bytes (ended by LF or CR LF), decoded as the office's files are.
QString PremiereLigne(const QByteArray &octets);
// Years written on two digits: 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
int AnneeComplete(int annee);
// True for the name of a file that can be a message: neither a companion, nor "$", nor hidden.
bool EstNomMessage(const QString &nom);
// The sender's initials that a message file's name carries.
QString ExpediteurDuNom(const QString &nom);
// The order in which the exchange sort of the inbox (for each element, for each later one, swap
// when the first is later) leaves these keys: the positions of `cles`, from first to last.
QVector<int> OrdreDuTri(const QVector<qint64> &cles);
}
