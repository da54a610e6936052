// Text files as the office's Windows machines write them: Windows-1252, lines ended by CR LF.
#pragma once
#include "Fichiers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDateTime;
class QFile;

namespace Plateforme {
QByteArray Encode1252(const QString &texte);   // characters outside the code page become '?'
QString Decode1252(const QByteArray &octets);
bool Representable1252(QChar c);
// One byte of the code page as a character, and a character's byte (-1 when the page has none).
char16_t Car1252(unsigned char octet);
int Octet1252(char16_t u);
// A file that is valid UTF-8 holding non-ASCII bytes is read as UTF-8, anything else as 1252.
QString DecodeFichier(const QByteArray &octets);
// Line by line: each line in the code page, unless the page cannot hold it or its bytes would pass
// for UTF-8; that line is then written in UTF-8. Nothing typed becomes "?", and a file the page
// holds whole is the office's own. The line breaks are kept as they stand.
QByteArray EncodeLignes(const QString &texte);
// Reads such a file back: valid UTF-8 as a whole, or else each line by itself (DecodeFichier).
QString DecodeLignes(const QByteArray &octets);
// CR LF and a lone CR become LF, the break QTextCursor::insertText turns into a paragraph.
QString TexteEnLf(const QString &texte);
// Lines of a text; a line ends at LF, a CR before it is dropped.
QStringList LignesDecoupe(const QString &texte);
// Lines of a file another machine wrote: a line ends at CR LF, LF or a CR alone (an old editor's).
QStringList LignesDecoupeCR(const QString &texte);
// The same on bytes, each line kept as it stands, without its break.
QList<QByteArray> LignesOctets(const QByteArray &octets);
// Reads every line (ended by CR LF or LF; by CR alone in a file without any LF); false when it cannot be opened.
bool LignesLit(const QString &chemin, QStringList &lignes, QString *erreur = nullptr);
// Whole-file replacement through Remplacement, the text written by EncodeLignes: false with the
// reason, the old file whole, when any step fails.
bool FichierRemplace(const QString &chemin, const QString &contenu, QString *erreur = nullptr);
bool FichierRemplaceOctets(const QString &chemin, const QByteArray &contenu, QString *erreur = nullptr);
// The file made to hold exactly these bytes: replaced as above only when it does not hold them
// already, so that a copy kept up to date costs no write and keeps its date while nothing changes.
bool FichierAccorde(const QString &chemin, const QByteArray &contenu, QString *erreur = nullptr);
// Appends the text (EncodeLignes) in one write and puts it on disk; on a failure the file is cut
// back to what it held.
bool FichierAjoute(const QString &chemin, const QString &contenu, QString *erreur = nullptr);
inline const QString CRLF = QStringLiteral("\r\n");

// A whole file written beside its target under a "$" name (readers skip those), checked write by
// write, put on disk, then renamed over the target. A full disk, a file-size limit or a crash leave
// the old file whole; a link in the target's place is replaced itself, never the file it points to.
// (QSaveFile is not used: in Qt 6.4 its commit() reports success when the final flush fails, and it
// writes through a link to its target.)
class Remplacement final
{
public:
    explicit Remplacement(const QString &chemin);
    ~Remplacement(); // the new file is removed unless Termine succeeded
    Remplacement(const Remplacement &) = delete;
    Remplacement &operator=(const Remplacement &) = delete;

    bool Ouvre();
    bool Ecrit(const QByteArray &octets);
    bool Termine();
    QString Erreur() const { return m_erreur; }

private:
    bool Echec(const QString &raison);
    QString m_chemin;
    std::unique_ptr<QFile> m_fichier;
    QString m_erreur;
};

// Removes what killed writes left in `dossier`: its plain files (never a link, nor what it leads to)
// whose names begin with `debut` (case ignored) and that were last changed before `avant`, but for
// those `garde` keeps.
void RestesRetire(const QString &dossier, const QString &debut, const QDateTime &avant,
                  const std::function<bool(const QString &nom)> &garde = {});
}
