#include "Utilitaires.h"
#include "platform/Boites.h"
#include "platform/Partage.h"
#include "platform/Systeme.h"
#include "Reglages.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace Noyau {

QString SautsDeLigne(double nombre)
{
    double n = std::isfinite(nombre) ? nombre : 1;
    if (n <= 0)
        n = 1;
    if (n > 100)
        n = 100;
    // Rounded after the bounds: a count below one half gives no line break.
    return QStringLiteral("\r\n").repeated(int(std::nearbyint(n)));
}

QString Tabulations(double nombre)
{
    // NaN and infinities become 1 before the bounds, since converting them to int would be
    // undefined.
    double n = std::isfinite(nombre) ? nombre : 1;
    if (n < 1)
        n = 1;
    // No upper limit is set, but a count beyond what a text can hold is of no use.
    if (n > 1e6)
        n = 1e6;
    return QString(int(std::nearbyint(n)), QLatin1Char('\t'));
}

QString ChampExtrait(QString &ligne, const QString &sep, const QString &sep2)
{
    // With the separator appended, the last field is found like the others. For "a;b" cut at ";",
    // the calls give "a", then "b", and leave the line empty.
    const QString travail = ligne + sep;
    qsizetype cut = sep.isEmpty() ? 0 : travail.indexOf(sep);
    qsizetype longueurSep = sep.size();
    if (!sep2.isEmpty()) {
        const qsizetype c2 = travail.indexOf(sep2);
        if (c2 >= 0 && c2 < cut) {
            cut = c2;
            longueurSep = sep2.size();
        }
    }
    QString champ = travail.left(cut);
    // What follows the separator, less the one appended above.
    const qsizetype reste = cut + longueurSep;
    // The size test also covers a second separator whose match runs into the appended one.
    ligne = reste >= travail.size() - sep.size() ? QString() : travail.mid(reste, travail.size() - sep.size() - reste);
    if (champ.size() >= 2 && champ.startsWith(QLatin1Char('"')) && champ.endsWith(QLatin1Char('"'))) {
        champ = champ.mid(1, champ.size() - 2);
        QString r;
        r.reserve(champ.size());
        for (qsizetype i = 0; i < champ.size(); ++i) {
            r.append(champ.at(i));
            // A doubled quote inside the field counts as one: "a""b" in its outer quotes gives
            // a"b.
            if (champ.at(i) == QLatin1Char('"') && i + 1 < champ.size() && champ.at(i + 1) == QLatin1Char('"'))
                ++i;
        }
        champ = r;
    }
    return champ;
}

void ChampSaute(QString &ligne, const QString &separateur, const QString &separateur2)
{
    ChampExtrait(ligne, separateur, separateur2);
}

bool FichierExiste(const QString &chemin)
{
    if (chemin.isEmpty())
        return false;
    const QFileInfo fi(chemin);
    return fi.exists() && !fi.isDir();
}

namespace {
bool Absent(const QString &chemin)
{
    // exists() follows links, so a dangling link needs the second test to count as present and be
    // removed.
    const QFileInfo fi(chemin);
    return !fi.exists() && !fi.isSymLink();
}
}

bool FichierRecycle(const QString &chemin, QString *erreur)
{
    if (chemin.isEmpty() || Absent(chemin) || Plateforme::Corbeille(chemin))
        return true;
    // No trash takes it: deleted outright.
    return FichierEfface(chemin, erreur);
}

bool FichierEfface(const QString &chemin, QString *erreur)
{
    QFile f(chemin);
    // Absence is tested again after a failed removal, because the file may have vanished in
    // between.
    if (chemin.isEmpty() || Absent(chemin) || f.remove() || Absent(chemin))
        return true;
    if (erreur)
        *erreur = f.errorString();
    return false;
}

Table2D TableVide(int colonnes) { return Table2D{QVector<QVariant>(colonnes)}; }

int TablePlace(int n, const std::function<QString(int)> &cleDe, const QString &c)
{
    if (n == 0)
        return 1;
    if (n == 1)
        return cleDe(1) < c ? 2 : 1;
    int L = 1, H = n, p;
    for (;;) {
        // Rounded to the nearest, a half going to the even neighbour.
        p = (H + L) / 2;
        // An odd sum means a half: 1 and 20 give 10, while 1 and 22 give 11, raised to 12.
        if ((H + L) % 2 != 0 && p % 2 != 0)
            ++p;
        const QString kp = cleDe(p);
        if (kp == c)
            return p;
        if (c < kp)
            H = p;
        else
            L = p;
        if (H - L < 10)
            break;
    }
    p = L;
    while (p < H && cleDe(p) < c)
        ++p;
    // Only an H still at n can hold a smaller key; a lowered H was already found greater than c.
    if (p == H && cleDe(H) < c)
        p = H + 1;
    return p;
}

QVector<QVariant> LigneNouvelle(const Table2D &table, const QString &cle)
{
    // At least one cell is made, even for an empty table, so that writing the key stays in range.
    QVector<QVariant> ligne(std::max(int(table.value(0).size()), 1));
    ligne[0] = cle;
    return ligne;
}

bool NomSur(const QString &nom)
{
    const QString t = nom.trimmed();
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String(".."))
        return false;
    // Blanks around it are dropped by senders, but a control character anywhere stays refused.
    for (QChar ch : nom)
        if (ch.category() == QChar::Other_Control || ch == QLatin1Char('/') || ch == QLatin1Char('\\') ||
            ch == QLatin1Char(':'))
            return false;
    return !Plateforme::NomSysteme(t);
}

QString NomFichierSur(const QString &nom)
{
    QString r = nom;
    for (QChar &ch : r) {
        if (ch.unicode() < 32)
            ch = QLatin1Char('#');
        switch (ch.unicode()) {
        case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|': ch = QLatin1Char('#'); break;
        default: break;
        }
    }
    // These two hold no character replaced above, yet name a folder; "../x" has already become
    // "..#x".
    if (r == QLatin1String(".") || r == QLatin1String(".."))
        r = QStringLiteral("#");
    return r;
}
}
