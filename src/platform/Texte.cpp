#include "Texte.h"
#include "Fichiers.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <array>
#include <cerrno>
#include <optional>

namespace Plateforme {
namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to C1 controls.
constexpr std::array<char16_t, 32> k1252 = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

}

int Octet1252(char16_t u)
{
    // In these two ranges the code page and Unicode agree, so the value is its own byte.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The index in the table is the distance from 0x80: U+20AC stands at 0 and gives 0x80, U+0192
    // at 3 gives 0x83.
    for (int i = 0; i < 32; ++i)
        if (k1252[i] == u && u != 0)
            return 0x80 + i;
    // An unassigned byte goes back to itself, as Car1252 gave it: U+0081 returns 0x81. U+0080
    // returns -1, because byte 0x80 already belongs to U+20AC.
    if (u >= 0x80 && u <= 0x9F && k1252[u - 0x80] == 0)
        return u;
    return -1;
}

char16_t Car1252(unsigned char o)
{
    return o >= 0x80 && o <= 0x9F && k1252[o - 0x80] != 0 ? k1252[o - 0x80] : char16_t(o);
}

bool Representable1252(QChar c) { return Octet1252(c.unicode()) >= 0; }

QByteArray Encode1252(const QString &texte)
{
    QByteArray r;
    r.reserve(texte.size());
    for (int i = 0; i < texte.size(); ++i) {
        const char16_t u = texte.at(i).unicode();
        const int o = Octet1252(u);
        if (o >= 0) {
            r.append(char(o));
        } else {
            // A surrogate pair is one character to the reader, so its second half is skipped and
            // the pair gives a single '?'.
            if (QChar::isHighSurrogate(u) && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate())
                ++i;
            r.append('?');
        }
    }
    return r;
}

QString Decode1252(const QByteArray &octets)
{
    QString r;
    // Every byte gives exactly one UTF-16 unit, so the string is sized once and filled in place.
    r.resize(octets.size());
    QChar *d = r.data();
    for (int i = 0; i < octets.size(); ++i) {
        d[i] = QChar(Car1252(static_cast<unsigned char>(octets.at(i))));
    }
    return r;
}

namespace {
// The text when the bytes are valid UTF-8 (a leading byte-order mark dropped).
std::optional<QString> Utf8(const QByteArray &octets)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(octets);
    if (utf8.hasError())
        return std::nullopt;
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}
}

QString DecodeFichier(const QByteArray &octets)
{
    bool nonAscii = false;
    for (char c : octets)
        if (static_cast<unsigned char>(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    if (!nonAscii)
        return QString::fromLatin1(octets);
    if (std::optional<QString> s = Utf8(octets))
        return *s;
    return Decode1252(octets);
}

QByteArray EncodeLignes(const QString &texte)
{
    QByteArray r;
    r.reserve(texte.size());
    qsizetype debut = 0;
    for (;;) {
        const qsizetype fin = texte.indexOf(QLatin1Char('\n'), debut);
        const QString ligne = texte.mid(debut, fin < 0 ? -1 : fin - debut);
        const QByteArray page = Encode1252(ligne);
        r += DecodeFichier(page) == ligne ? page : ligne.toUtf8();
        if (fin < 0)
            return r;
        r += '\n';
        debut = fin + 1;
    }
}

QString DecodeLignes(const QByteArray &octets)
{
    if (std::optional<QString> entier = Utf8(octets))
        return *entier;
    QString r;
    r.reserve(octets.size());
    qsizetype debut = 0;
    for (;;) {
        const qsizetype fin = octets.indexOf('\n', debut);
        r += DecodeFichier(octets.mid(debut, fin < 0 ? -1 : fin - debut));
        if (fin < 0)
            return r;
        r += QLatin1Char('\n');
        debut = fin + 1;
    }
}

QString TexteEnLf(const QString &texte)
{
    QString s = texte;
    // CR LF must go first; replacing lone CRs first would turn each pair into two line breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QStringList LignesDecoupe(const QString &texte)
{
    // "a\r\nb\r\n" splits into "a\r", "b\r" and ""; the loop drops the CRs and the last empty
    // piece is removed, leaving "a" and "b".
    QStringList lignes = texte.split(QLatin1Char('\n'));
    for (QString &l : lignes)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A final line break does not start another line.
    if (!lignes.isEmpty() && lignes.last().isEmpty() && texte.endsWith(QLatin1Char('\n')))
        lignes.removeLast();
    // split gives one empty piece for an empty text, which here has no lines at all.
    if (texte.isEmpty())
        lignes.clear();
    return lignes;
}

namespace {
// Cuts at CR LF, LF and CR alone; a final break starts no other line.
template <typename Texte, typename Car>
QList<Texte> Coupe(const Texte &texte, Car cr, Car lf)
{
    QList<Texte> lignes;
    qsizetype debut = 0;
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = texte.at(i);
        if (c != lf && c != cr)
            continue;
        lignes.append(texte.mid(debut, i - debut));
        // The LF of a CR LF is stepped over, so the pair ends one line: in "a\r\nb", i moves from
        // 1 to 2 and the next line starts at 3. Two CRs in a row do give an empty line between
        // them.
        if (c == cr && i + 1 < n && texte.at(i + 1) == lf)
            ++i;
        debut = i + 1;
    }
    // Text left after the last break is a line of its own. After a final break debut equals n and
    // nothing is added; an empty text gives an empty list.
    if (debut < n)
        lignes.append(texte.mid(debut));
    return lignes;
}
}

QStringList LignesDecoupeCR(const QString &texte) { return Coupe(texte, QChar(u'\r'), QChar(u'\n')); }

QList<QByteArray> LignesOctets(const QByteArray &octets) { return Coupe(octets, '\r', '\n'); }

bool LignesLit(const QString &chemin, QStringList &lignes, QString *erreur)
{
    lignes.clear();
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erreur)
            *erreur = f.errorString();
        return false;
    }
    const QString texte = DecodeLignes(f.readAll());
    // A file of an old editor ends its lines with CR alone; elsewhere a lone CR is part of its line.
    lignes = texte.contains(QLatin1Char('\n')) ? LignesDecoupe(texte) : LignesDecoupeCR(texte);
    return true;
}

namespace {
// Writes every byte, going on after a short write so that the system says why it stopped.
bool ToutEcrit(QFile &f, const QByteArray &octets)
{
    qint64 fait = 0;
    while (fait < octets.size()) {
        const qint64 n = f.write(octets.constData() + fait, octets.size() - fait);
        // Zero counts as a failure too, or the loop would never end.
        if (n <= 0)
            return false;
        fait += n;
    }
    return true;
}

QString Aleatoire()
{
    // 32 random bits as exactly 8 hex digits: 0x1a2b gives "00001a2b".
    return QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
}
}

Remplacement::Remplacement(const QString &chemin) : m_chemin(chemin) {}

Remplacement::~Remplacement()
{
    // m_fichier is set from a successful Ouvre until Termine or Echec clears it, so here it means
    // an abandoned replacement.
    if (m_fichier) {
        m_fichier->close();
        QFile::remove(m_fichier->fileName());
    }
}

bool Remplacement::Echec(const QString &raison)
{
    // Failures in the steps end here: the reason is kept, the temporary file removed, and false
    // returned for the caller to pass on. The target has not been touched.
    m_erreur = raison.isEmpty() ? QStringLiteral("Erreur inconnue") : raison;
    if (m_fichier) {
        m_fichier->close();
        QFile::remove(m_fichier->fileName());
        m_fichier.reset();
    }
    return false;
}

bool Remplacement::Ouvre()
{
    // The new file lies in the target's own folder, so that the final rename stays within one file
    // system. "notes.dat" becomes "$notes.dat~" plus 8 hex digits, at most 210 characters.
    const QFileInfo cible(m_chemin);
    // A name that stays within the longest file name of the usual file systems.
    const QString debut = cible.absolutePath() + QStringLiteral("/$") + cible.fileName().left(200) + QLatin1Char('~');
    auto f = std::make_unique<QFile>();
    for (int essai = 0;; ++essai) {
        f->setFileName(debut + Aleatoire());
        // NewOnly never opens what is already there, a link included.
        if (f->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        // Another random name helps only when the first was taken. If no such file exists, the
        // folder or the rights are at fault and it gives up at once; otherwise it stops after four
        // names.
        if (essai >= 3 || !f->exists())
            return Echec(f->errorString());
    }
    // The new file keeps the rights of the one it replaces (a shared directory stays writable by all).
    if (cible.isFile() && !cible.isSymLink())
        f->setPermissions(cible.permissions());
    m_fichier = std::move(f);
    return true;
}

bool Remplacement::Ecrit(const QByteArray &octets)
{
    // After a failed step m_erreur is passed back in, so the first reason survives further calls.
    if (!m_fichier)
        return Echec(m_erreur);
    if (!ToutEcrit(*m_fichier, octets))
        return Echec(m_fichier->errorString());
    return true;
}

bool Remplacement::Termine()
{
    if (!m_fichier)
        return Echec(m_erreur);
    // The bytes must be on disk before the name points to them, or a crash after the rename could
    // leave an incomplete file under the target's name. errno is read before close can change it.
    if (!FichierSynchronise(*m_fichier))
        return Echec(qt_error_string(errno));
    m_fichier->close();
    if (m_fichier->error() != QFileDevice::NoError)
        return Echec(m_fichier->errorString());
    QString raison;
    if (!RenommeSur(m_fichier->fileName(), m_chemin, &raison))
        return Echec(raison);
    // Marks the work as done: the destructor has nothing left to remove, and a further Ecrit or
    // Termine fails.
    m_fichier.reset();
    return true;
}

bool FichierRemplaceOctets(const QString &chemin, const QByteArray &contenu, QString *erreur)
{
    Remplacement r(chemin);
    if (r.Ouvre() && r.Ecrit(contenu) && r.Termine())
        return true;
    if (erreur)
        *erreur = r.Erreur();
    return false;
}

bool FichierAccorde(const QString &chemin, const QByteArray &contenu, QString *erreur)
{
    // A link in the target's place is replaced itself, as by every rewrite.
    const QFileInfo info(chemin);
    // Comparing sizes first spares reading a file that cannot be equal. One that cannot be opened
    // counts as different and is replaced.
    if (info.isFile() && !info.isSymLink() && info.size() == contenu.size()) {
        QFile f(chemin);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == contenu)
            return true;
    }
    return FichierRemplaceOctets(chemin, contenu, erreur);
}

bool FichierRemplace(const QString &chemin, const QString &contenu, QString *erreur)
{
    return FichierRemplaceOctets(chemin, EncodeLignes(contenu), erreur);
}

bool FichierAjoute(const QString &chemin, const QString &contenu, QString *erreur)
{
    QFile f(chemin);
    const QByteArray o = EncodeLignes(contenu);
    const bool existait = QFileInfo::exists(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (erreur)
            *erreur = f.errorString();
        return false;
    }
    const qint64 avant = f.size();
    // One write of the whole text: what a crash leaves is all of it or none of it, never the head
    // of a line the next entry would run on from.
    QString raison;
    if (EcritEnUneFois(f, o, &raison) && FichierSynchronise(f))
        return true;
    if (erreur)
        *erreur = !raison.isEmpty() ? raison : qt_error_string(errno);
    // Half a line would run into the next one; a file made for nothing goes.
    if (existait)
        f.resize(avant);
    else
        f.remove();
    return false;
}

void RestesRetire(const QString &dossier, const QString &debut, const QDateTime &avant,
                  const std::function<bool(const QString &nom)> &garde)
{
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        return;
    // The beginning compared here rather than by a name filter, which Qt turns into a regular
    // expression compiled at each call, at every start.
    for (QDirIterator it(dossier, QDir::Files | QDir::Hidden | QDir::System); it.hasNext();) {
        it.next();
        const QString nom = it.fileName();
        if (!nom.startsWith(debut, Qt::CaseInsensitive) || (garde && garde(nom)))
            continue;
        const QFileInfo fi(QDir(dossier).filePath(nom));
        if (!fi.isSymLink() && fi.isFile() && fi.lastModified() < avant)
            QFile::remove(fi.filePath());
    }
}
}
