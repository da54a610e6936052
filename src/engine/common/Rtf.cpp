// Rtf: reader and writer of RTF for the rich-text box.
#include "Rtf.h"
#include "platform/Texte.h"

#include <QFont>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// ---------------------------------------------------------------- reader

constexpr int kProfondeurMax = 1000;      // deeper groups are skipped
// Used in both directions: the reader caps \fs at it and the writer clamps to it, so a size that
// is written can be read back unchanged.
constexpr int kDemiPointsMax = 32767;     // \fs limit
// Bounds the memory a long table can take. Entries past it are dropped while the reading goes on.
constexpr int kTailleTables = 65536;      // fonts or colours kept at most
constexpr int kLongueurNomPolice = 256;

// Where the characters of the current group go: into the document, nowhere, or into the font or
// colour table. It is part of Etat, so the closing brace of a group brings back the destination of
// the group around it.
enum class Destination : unsigned char { Texte, Saut, Polices, Couleurs };

// The character format as the control words give it. Font and colour stay table numbers until
// format() looks them up, and the equality decides whether a character continues the current run
// or starts another.
struct EtatCaractere {
    int police = -1;     // -1: the default font (\deff)
    int demiPoints = -1; // -1: not given, the box's size applies
    int couleur = 0;     // 0: automatic
    int position = 0;    // 0 normal, 1 raised, 2 lowered
    bool gras = false;
    bool italique = false;
    bool souligne = false;
    bool barre = false;
    bool cache = false;
    bool operator==(const EtatCaractere &) const = default;
};

// What a group may change for itself: pushed whole at '{' and restored at '}'. The font and colour
// tables are kept in Lecteur instead, since they must outlive the group that defines them.
struct Etat {
    EtatCaractere car;
    Rtf::Alignement alignement = Rtf::Alignement::Gauche;
    int uc = 1;         // fallback characters after \uN
    Destination destination = Destination::Texte;
};

// Groups that hold no text of the document.
const QSet<QString> &destinationsSautees()
{
    // Built at the first call and then shared. destinationOuvre looks a word up here and, when it
    // is found, drops the rest of that group, nested groups included, because they inherit the
    // destination.
    static const QSet<QString> noms = {
        QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict"),
        QStringLiteral("object"), QStringLiteral("objdata"), QStringLiteral("fldinst"),
        QStringLiteral("header"), QStringLiteral("headerl"), QStringLiteral("headerr"),
        QStringLiteral("headerf"), QStringLiteral("footer"), QStringLiteral("footerl"),
        QStringLiteral("footerr"), QStringLiteral("footerf"), QStringLiteral("footnote"),
        QStringLiteral("ftnsep"), QStringLiteral("ftnsepc"), QStringLiteral("ftncn"),
        QStringLiteral("aftnsep"), QStringLiteral("aftnsepc"), QStringLiteral("aftncn"),
        QStringLiteral("annotation"), QStringLiteral("atnid"), QStringLiteral("atnauthor"),
        QStringLiteral("xe"), QStringLiteral("tc"), QStringLiteral("txe"), QStringLiteral("rxe"),
        QStringLiteral("bkmkstart"), QStringLiteral("bkmkend"), QStringLiteral("shp"),
        QStringLiteral("shpinst"), QStringLiteral("shptxt"), QStringLiteral("shprslt"),
        QStringLiteral("nonshppict"), QStringLiteral("shppict"), QStringLiteral("do"),
        QStringLiteral("themedata"), QStringLiteral("colorschememapping"),
        QStringLiteral("latentstyles"), QStringLiteral("datastore"), QStringLiteral("xmlnstbl"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"),
        QStringLiteral("generator"), QStringLiteral("filetbl"), QStringLiteral("revtbl"),
        QStringLiteral("pgdsctbl"), QStringLiteral("pn"), QStringLiteral("pnseclvl"),
        QStringLiteral("template"), QStringLiteral("userprops"), QStringLiteral("docvar"),
        QStringLiteral("private"), QStringLiteral("mmathPr"), QStringLiteral("background"),
        QStringLiteral("fchars"), QStringLiteral("lchars"), QStringLiteral("passwordhash"),
        QStringLiteral("wgrffmtfilter"), QStringLiteral("ud"),
    };
    return noms;
}

const QSet<QString> &motsSouligne()
{
    static const QSet<QString> noms = {
        QStringLiteral("ul"), QStringLiteral("uld"), QStringLiteral("uldash"),
        QStringLiteral("uldashd"), QStringLiteral("uldashdd"), QStringLiteral("uldb"),
        QStringLiteral("ulhwave"), QStringLiteral("ulldash"), QStringLiteral("ulth"),
        QStringLiteral("ulthd"), QStringLiteral("ulthdash"), QStringLiteral("ulthdashd"),
        QStringLiteral("ulthdashdd"), QStringLiteral("ulthldash"), QStringLiteral("ululdbwave"),
        QStringLiteral("ulw"), QStringLiteral("ulwave"),
    };
    return noms;
}

// Characters written by a control word.
char16_t caractereDuMot(const QString &mot)
{
    static const QHash<QString, char16_t> table = {
        {QStringLiteral("tab"), u'\t'},         {QStringLiteral("cell"), u'\t'},
        {QStringLiteral("nestcell"), u'\t'},    {QStringLiteral("line"), QChar::LineSeparator},
        {QStringLiteral("page"), QChar::LineSeparator},
        {QStringLiteral("column"), QChar::LineSeparator},
        {QStringLiteral("emdash"), 0x2014},     {QStringLiteral("endash"), 0x2013},
        {QStringLiteral("emspace"), 0x2003},    {QStringLiteral("enspace"), 0x2002},
        {QStringLiteral("qmspace"), 0x2005},    {QStringLiteral("bullet"), 0x2022},
        {QStringLiteral("lquote"), 0x2018},     {QStringLiteral("rquote"), 0x2019},
        {QStringLiteral("ldblquote"), 0x201C},  {QStringLiteral("rdblquote"), 0x201D},
        {QStringLiteral("zwj"), 0x200D},        {QStringLiteral("zwnj"), 0x200C},
        {QStringLiteral("zwbo"), 0x200B},       {QStringLiteral("ltrmark"), 0x200E},
        {QStringLiteral("rtlmark"), 0x200F},
    };
    // 0 means that the word names no character; no entry of the table has that value, so the
    // caller can test the result directly.
    return table.value(mot, 0);
}

// ASCII letters alone: an accented letter after a control word ends the word and is read as text.
bool estLettre(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool estChiffre(QChar c)
{
    const char16_t u = c.unicode();
    return u >= '0' && u <= '9';
}

// The value of one hexadecimal digit in either case, -1 for anything else; 'e' gives 14.
int valeurHexa(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// One pass over the text, groups kept on an explicit stack: linear and bounded.
class Lecteur {
public:
    Lecteur(const QString &source, QTextCursor &curseur)
        : m_source(source), m_curseur(curseur)
    {
        // The host paragraph's format is taken before anything is inserted, so paragraphs opened
        // later start from it and not from the alignment of one that was read.
        m_formatHote = curseur.blockFormat();
        // At the start of a block the text read does not join an existing beginning; termine()
        // relies on this to decide whether the block may take the document's alignment.
        m_blocNeuf = curseur.atBlockStart();
    }

    // Each turn consumes at least one character and the methods called move m_i further, so the
    // loop ends on any input. Line ends in the source are layout and not text. An unclosed
    // document stops at the end of the source and is finished in the same way.
    void lit()
    {
        const qsizetype n = m_source.size();
        while (m_i < n && !m_fini) {
            const QChar c = m_source.at(m_i++);
            switch (c.unicode()) {
            case '{': ouvreGroupe(); break;
            case '}': fermeGroupe(); break;
            case '\\': controle(); break;
            case '\r':
            case '\n': break;
            default: caractere(depuisSource(c.unicode())); break;
            }
        }
        termine();
    }

private:
    // A raw byte of RTF stands for its 1252 character (the text may have come in as Latin-1).
    static char16_t depuisSource(char16_t u) { return u <= 0xFF ? Plateforme::Car1252(static_cast<unsigned char>(u)) : u; }

    // Text is dropped for two reasons: the group is nested too deep, or its destination holds no
    // text of the document. Every path that adds a character or obeys a word asks this first,
    // except \bin.
    bool saute() const { return m_debordement > 0 || m_etat.destination == Destination::Saut; }

    void ouvreGroupe()
    {
        m_aSauter = 0;
        // Past the limit the groups are merely counted and the stack stops growing. fermeGroupe
        // counts them down first, so the braces stay paired and reading resumes at the right
        // level.
        if (m_debordement > 0 || int(m_pile.size()) >= kProfondeurMax) {
            ++m_debordement;
            return;
        }
        m_pile.push_back(m_etat);
    }

    void fermeGroupe()
    {
        m_aSauter = 0;
        if (m_debordement > 0) {
            --m_debordement;
            return;
        }
        // Keeps a name that no semicolon ended, as in "{\f0 Arial}". After "{\f0 Arial;}" the name
        // is already stored and cleared, and this call adds nothing.
        if (m_etat.destination == Destination::Polices)
            retientPolice();
        if (m_pile.empty()) { // a stray brace before any group
            m_fini = true;
            return;
        }
        if (m_pile.size() == 1) {
            // The outer group closes: what follows is not part of the document, and the last
            // paragraph takes the properties in force here.
            m_fini = true;
            return;
        }
        // Undoes whatever the group changed: in "{\b x}y" the y is no longer bold, and a skipped
        // group gives way to text again.
        m_etat = m_pile.back();
        m_pile.pop_back();
    }

    // Called with m_i just after the backslash. It splits what follows into a word, an optional
    // signed number and one delimiting space: "\fs24 x" gives the word "fs" and the parameter 24,
    // and leaves "x" to be read as text.
    void controle()
    {
        const qsizetype n = m_source.size();
        if (m_i >= n)
            return; // a lone backslash at the end
        const QChar c = m_source.at(m_i);
        if (!estLettre(c)) {
            ++m_i;
            symbole(c);
            return;
        }
        const qsizetype debut = m_i;
        while (m_i < n && estLettre(m_source.at(m_i)))
            ++m_i;
        // Real control words are at most 32 letters; a longer run is an unknown word all the same.
        const QString mot = m_source.mid(debut, std::min<qsizetype>(m_i - debut, 32));
        bool aParametre = false;
        bool negatif = false;
        long long valeur = 0;
        // The minus is taken only when a digit follows; in "\par-" the hyphen is text.
        if (m_i + 1 < n && m_source.at(m_i) == QLatin1Char('-') && estChiffre(m_source.at(m_i + 1))) {
            negatif = true;
            ++m_i;
        }
        while (m_i < n && estChiffre(m_source.at(m_i))) {
            aParametre = true;
            // Digits keep being consumed after the value stops growing, so a very long number
            // cannot overflow and its tail does not show up as text. The value stays below 10^12.
            if (valeur < 100000000000LL)
                valeur = valeur * 10 + (m_source.at(m_i).unicode() - '0');
            ++m_i;
        }
        if (m_i < n && m_source.at(m_i) == QLatin1Char(' '))
            ++m_i; // the delimiting space belongs to the control word
        if (negatif)
            valeur = -valeur;
        // The lower bound is INT_MIN + 1 so that the opposite of the parameter also fits in an
        // int.
        const int parametre = int(std::clamp<long long>(valeur, INT_MIN + 1, INT_MAX));
        motDeControle(mot, aParametre, parametre);
    }

    void symbole(QChar c)
    {
        switch (c.unicode()) {
        case '\'': {
            const qsizetype n = m_source.size();
            if (m_i + 1 < n) {
                const int h = valeurHexa(m_source.at(m_i));
                const int l = valeurHexa(m_source.at(m_i + 1));
                if (h >= 0 && l >= 0) {
                    m_i += 2;
                    caractere(Plateforme::Car1252(static_cast<unsigned char>(h * 16 + l)));
                }
            }
            break;
        }
        case '\\':
        case '{':
        case '}': caractere(c.unicode()); break;
        case '~': caractere(0x00A0); break;
        case '-': caractere(0x00AD); break;
        case '_': caractere(0x2011); break;
        // Marks a group that a reader may ignore. The whole group is dropped, even when the word
        // after the star is known here, because motDeControle then stops at saute().
        case '*':
            if (!saute())
                m_etat.destination = Destination::Saut;
            break;
        // A backslash at the end of a line is another way to write \par. It counts in text alone:
        // in the font or colour table it must not open a paragraph of the document.
        case '\r':
        case '\n':
            if (!saute() && m_etat.destination == Destination::Texte)
                paragraphe();
            break;
        default: break; // \| \: and the like
        }
    }

    // A control word: the destination in force decides what it may do.
    void motDeControle(const QString &mot, bool aParametre, int parametre)
    {
        // Tested before saute(), because a brace or a backslash among the raw bytes of a skipped
        // picture would otherwise be taken for RTF and upset the pairing of the groups. A length
        // past the end stops at the end.
        if (mot == QLatin1String("bin")) {
            // Binary data: skip its bytes whatever the destination.
            if (aParametre && parametre > 0)
                m_i = std::min<qsizetype>(m_source.size(), m_i + parametre);
            return;
        }
        if (saute())
            return;
        switch (m_etat.destination) {
        case Destination::Saut: return;
        case Destination::Polices: motDePolices(mot, aParametre, parametre); return;
        case Destination::Couleurs: motDeCouleurs(mot, parametre); return;
        case Destination::Texte: break;
        }
        // Each of these returns true when the word was its own, so the first that knows it ends
        // the search and paragrapheFormate sees what the others refused.
        if (destinationOuvre(mot) || texteInsere(mot, aParametre, parametre) || caractereFormate(mot, aParametre, parametre))
            return;
        paragrapheFormate(mot);
        // Any other word is ignored.
    }

    // \f starts an entry, and the entry before it is stored first in case no semicolon closed it.
    // The other words of the table, such as \fnil or \fcharset, are ignored.
    void motDePolices(const QString &mot, bool aParametre, int parametre)
    {
        if (mot == QLatin1String("f")) {
            retientPolice();
            m_policeEnCours = parametre;
        } else if (mot == QLatin1String("u") && aParametre) {
            unicode(parametre);
        }
    }

    void motDeCouleurs(const QString &mot, int parametre)
    {
        // m_couleurDonnee tells a black given in full, "\red0\green0\blue0;", from an empty entry,
        // ";", which is the automatic colour: the components are 0 in both cases.
        if (mot == QLatin1String("red"))
            m_rouge = std::clamp(parametre, 0, 255), m_couleurDonnee = true;
        else if (mot == QLatin1String("green"))
            m_vert = std::clamp(parametre, 0, 255), m_couleurDonnee = true;
        else if (mot == QLatin1String("blue"))
            m_bleu = std::clamp(parametre, 0, 255), m_couleurDonnee = true;
    }

    // The font table, the colour table, or a destination whose content is skipped.
    bool destinationOuvre(const QString &mot)
    {
        if (mot == QLatin1String("fonttbl")) {
            m_etat.destination = Destination::Polices;
            m_policeEnCours = -1;
            m_nomPolice.clear();
            return true;
        }
        if (mot == QLatin1String("colortbl")) {
            m_etat.destination = Destination::Couleurs;
            m_rouge = m_vert = m_bleu = 0;
            m_couleurDonnee = false;
            // A later colour table replaces the earlier one, whereas fonts accumulate and the
            // first name given to a number stays.
            m_couleurs.clear();
            return true;
        }
        if (destinationsSautees().contains(mot)) {
            m_etat.destination = Destination::Saut;
            return true;
        }
        return false;
    }

    // A break, a character named by a word, or a Unicode character and its fallback's length.
    bool texteInsere(const QString &mot, bool aParametre, int parametre)
    {
        // The end of a section or of a table row is read as the end of a paragraph; tables become
        // lines of text whose cells are separated by tabs.
        if (mot == QLatin1String("par") || mot == QLatin1String("sect") || mot == QLatin1String("row")
            || mot == QLatin1String("nestrow")) {
            m_aSauter = 0;
            paragraphe();
        } else if (const char16_t car = caractereDuMot(mot)) {
            // A character named by a word goes straight to ajoute() and is not counted as part of
            // a fallback, which it ends.
            m_aSauter = 0;
            ajoute(car);
        } else if (mot == QLatin1String("u")) {
            if (aParametre)
                unicode(parametre);
        } else if (mot == QLatin1String("uc")) {
            m_etat.uc = aParametre ? std::clamp(parametre, 0, 1000) : 1;
        } else {
            return false;
        }
        return true;
    }

    bool caractereFormate(const QString &mot, bool aParametre, int parametre)
    {
        // A switch is on when it has no number or one other than 0: \b and \b1 set bold, \b0
        // clears it.
        const bool actif = !aParametre || parametre != 0;
        if (mot == QLatin1String("plain")) {
            // Also clears hidden text, and brings back the default font and the size of the box.
            m_etat.car = EtatCaractere();
        } else if (mot == QLatin1String("b")) {
            m_etat.car.gras = actif;
        } else if (mot == QLatin1String("i")) {
            m_etat.car.italique = actif;
        } else if (motsSouligne().contains(mot)) {
            m_etat.car.souligne = actif;
        } else if (mot == QLatin1String("ulnone")) {
            m_etat.car.souligne = false;
        } else if (mot == QLatin1String("strike") || mot == QLatin1String("striked")) {
            m_etat.car.barre = actif;
        } else if (mot == QLatin1String("v")) {
            m_etat.car.cache = actif;
        } else if (mot == QLatin1String("cf")) {
            // \cf without a number has the parameter 0, the automatic colour, and a negative one
            // is held at 0 too.
            m_etat.car.couleur = std::max(parametre, 0);
        } else if (mot == QLatin1String("fs")) {
            // \fs counts half-points, so 24 is 12 points. A size of 0 or less is ignored and the
            // one in force stays.
            if (!aParametre)
                m_etat.car.demiPoints = 24;
            else if (parametre > 0)
                m_etat.car.demiPoints = std::min(parametre, kDemiPointsMax);
        } else if (mot == QLatin1String("f")) {
            m_etat.car.police = aParametre ? parametre : -1;
        } else if (mot == QLatin1String("deff")) {
            m_policeDefaut = parametre;
        } else if (mot == QLatin1String("super")) {
            m_etat.car.position = 1;
        } else if (mot == QLatin1String("sub")) {
            m_etat.car.position = 2;
        } else if (mot == QLatin1String("nosupersub")) {
            m_etat.car.position = 0;
        } else {
            return false;
        }
        return true;
    }

    // \pard resets the paragraph to the left. The justified words \qj and \qd are read as left as
    // well, since Rtf::Alignement is used here with left, right and centre alone.
    void paragrapheFormate(const QString &mot)
    {
        if (mot == QLatin1String("pard") || mot == QLatin1String("ql") || mot == QLatin1String("qj") ||
            mot == QLatin1String("qd"))
            m_etat.alignement = Rtf::Alignement::Gauche;
        else if (mot == QLatin1String("qr"))
            m_etat.alignement = Rtf::Alignement::Droite;
        else if (mot == QLatin1String("qc"))
            m_etat.alignement = Rtf::Alignement::Centre;
    }

    void unicode(int parametre)
    {
        m_aSauter = 0; // a \uN is never the fallback of the one before
        long long code = parametre;
        if (code < 0)
            code += 65536;
        if (code >= 0 && code <= 0xFFFF)
            caractere(char16_t(code));
        // Set after caractere(), which would otherwise drop the character itself as its own
        // fallback. It is set for a code out of range too, so the fallback does not appear in its
        // place.
        m_aSauter = m_etat.uc;
    }

    // A character of the current destination (text, a font name or a colour table separator).
    void caractere(char16_t u)
    {
        if (saute())
            return;
        if (m_aSauter > 0) { // the fallback of a \uN
            --m_aSauter;
            return;
        }
        switch (m_etat.destination) {
        case Destination::Saut: return;
        case Destination::Polices:
            if (u == u';')
                retientPolice();
            else if (m_nomPolice.size() < kLongueurNomPolice && u >= 0x20)
                m_nomPolice += QChar(u);
            return;
        case Destination::Couleurs:
            // The semicolon closes an entry, and its place in the list is the number that \cf
            // uses. An entry without components is stored as an invalid QColor, so the numbers of
            // those after it do not shift.
            if (u == u';') {
                if (m_couleurs.size() < kTailleTables)
                    m_couleurs.push_back(m_couleurDonnee ? QColor(m_rouge, m_vert, m_bleu) : QColor());
                m_rouge = m_vert = m_bleu = 0;
                m_couleurDonnee = false;
            }
            return;
        case Destination::Texte: ajoute(u); return;
        }
    }

    // Stores the name gathered since the last \f. The number goes back to -1 and the name is
    // emptied in every case, so calling it again before another \f does nothing. It can therefore
    // be called at each possible end of an entry: the semicolon, the next \f and the closing
    // brace.
    void retientPolice()
    {
        const QString nom = m_nomPolice.trimmed();
        if (m_policeEnCours >= 0 && !nom.isEmpty() && !m_polices.contains(m_policeEnCours)
            && m_polices.size() < kTailleTables)
            m_polices.insert(m_policeEnCours, nom);
        m_nomPolice.clear();
        m_policeEnCours = -1;
    }

    // Text of the document, gathered in runs of one format.
    void ajoute(char16_t u)
    {
        if (m_etat.car.cache)
            return;
        if (u == QChar::ParagraphSeparator) {
            paragraphe();
            return;
        }
        // Besides the control characters, this leaves out the codes with which QTextDocument marks
        // frames and embedded objects; as plain characters they would announce a structure that is
        // not there.
        if ((u < 0x20 && u != u'\t') || u == 0xFDD0 || u == 0xFDD1 || u == QChar::ObjectReplacementCharacter
            || u == 0xFFFE || u == 0xFFFF)
            return;
        // The run so far is inserted with its own format before the new one begins. Text in one
        // format is thus inserted in one go and not character by character.
        if (!m_tampon.isEmpty() && !(m_etatTampon == m_etat.car))
            vide();
        // A waiting paragraph is opened before the character is gathered. The buffer is empty at
        // that moment, because paragraphe() emptied it when it set the flag.
        ouvreParagrapheEnAttente();
        if (m_tampon.isEmpty())
            m_etatTampon = m_etat.car;
        m_tampon += QChar(u);
    }

    QTextCharFormat format(const EtatCaractere &e) const
    {
        QTextCharFormat f;
        // A run without a font of its own takes the one of \deff, looked up when the run is
        // inserted and not when the word is read, so \deff may come before the font table that
        // names it. An unknown number leaves the family unset.
        const QString famille = m_polices.value(e.police >= 0 ? e.police : m_policeDefaut);
        if (!famille.isEmpty())
            f.setFontFamilies({famille});
        // An odd value keeps its half: 17 gives 8.5 points.
        if (e.demiPoints > 0)
            f.setFontPointSize(e.demiPoints / 2.0);
        f.setFontWeight(e.gras ? QFont::Bold : QFont::Normal);
        f.setFontItalic(e.italique);
        f.setFontUnderline(e.souligne);
        f.setFontStrikeOut(e.barre);
        // Colour 0, a number outside the table and an entry without components all leave the
        // foreground unset, which is the automatic colour.
        if (e.couleur > 0 && e.couleur < int(m_couleurs.size()) && m_couleurs[size_t(e.couleur)].isValid())
            f.setForeground(m_couleurs[size_t(e.couleur)]);
        if (e.position == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (e.position == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        return f;
    }

    // Must be called before the cursor's block changes, or the gathered run would land in the next
    // paragraph.
    void vide()
    {
        if (m_tampon.isEmpty())
            return;
        m_curseur.insertText(m_tampon, format(m_etatTampon));
        m_tampon.clear();
    }

    // A \par opens the next paragraph only when something follows it, so the closing \par that
    // word processors write after the last paragraph adds no empty one.
    void ouvreParagrapheEnAttente()
    {
        if (!m_paragrapheEnAttente)
            return;
        m_paragrapheEnAttente = false;
        // The new block starts with the host's format; the alignment read for it is applied when
        // it ends, in paragraphe() or termine().
        m_curseur.insertBlock(m_formatHote, format(m_etat.car));
        m_blocNeuf = true;
    }

    QTextBlockFormat formatParagraphe() const
    {
        QTextBlockFormat f;
        f.setAlignment(Rtf::QtAlignement(m_etat.alignement));
        return f;
    }

    // Ends the current paragraph with the alignment in force at the \par, not the one at its
    // beginning. Opening the waiting paragraph first makes two \par in a row produce an empty
    // paragraph.
    void paragraphe()
    {
        vide();
        ouvreParagrapheEnAttente();
        m_curseur.setBlockFormat(formatParagraphe());
        // The length of a block includes its separator, so 1 is an empty block. It has no run to
        // carry a format, so the block itself receives it.
        if (m_curseur.block().length() <= 1)
            m_curseur.setBlockCharFormat(format(m_etat.car));
        m_paragrapheEnAttente = true;
    }

    // Called once, by lit(), whether the outer group was closed or the source ran out.
    void termine()
    {
        vide();
        // The last paragraph has no \par: its properties go to the block only when that block
        // holds nothing but what was read (otherwise it keeps those of the text it joined).
        if (!m_paragrapheEnAttente && m_blocNeuf && m_curseur.atBlockEnd()) {
            m_curseur.setBlockFormat(formatParagraphe());
            if (m_curseur.block().length() <= 1)
                m_curseur.setBlockCharFormat(format(m_etat.car));
        }
    }

    // The source and the cursor belong to the caller and must outlive the reader, which holds
    // references to them.
    const QString &m_source;
    QTextCursor &m_curseur;
    qsizetype m_i = 0;
    bool m_fini = false;

    std::vector<Etat> m_pile;
    int m_debordement = 0; // groups opened beyond kProfondeurMax
    // The state in force now; m_pile holds those of the groups around it, the innermost last.
    Etat m_etat;
    int m_aSauter = 0;

    QHash<int, QString> m_polices;
    int m_policeDefaut = 0;
    // The number of the font entry being read, -1 between entries.
    int m_policeEnCours = -1;
    QString m_nomPolice;

    std::vector<QColor> m_couleurs;
    int m_rouge = 0, m_vert = 0, m_bleu = 0;
    bool m_couleurDonnee = false;

    QString m_tampon;
    // The format of the run in m_tampon, meaningful while the buffer is not empty.
    EtatCaractere m_etatTampon;

    QTextBlockFormat m_formatHote;
    // True when the current block began with the text read, or was opened by it.
    bool m_blocNeuf = false;
    bool m_paragrapheEnAttente = false;
};

// ---------------------------------------------------------------- writer

void echappe(QString &sortie, const QString &texte, bool dansNomPolice = false)
{
    // Each "continue" here moves on to the next character, while "break" goes on to the tests
    // under the switch. The words end with a space that belongs to them, so a letter or a digit
    // that follows is not taken for part of the word.
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': sortie += QLatin1String("\\\\"); continue;
        case u'{': sortie += QLatin1String("\\{"); continue;
        case u'}': sortie += QLatin1String("\\}"); continue;
        case u'\t': sortie += QLatin1String("\\tab "); continue;
        case QChar::LineSeparator: sortie += QLatin1String("\\line "); continue;
        case QChar::ParagraphSeparator: sortie += QLatin1String("\\par "); continue;
        case 0xFDD0:
        case 0xFDD1:
        case QChar::ObjectReplacementCharacter: continue;
        default: break;
        }
        // Control characters are dropped, and a semicolon too in a font name, where it would end
        // the entry early.
        if (u < 0x20 || (dansNomPolice && u == u';'))
            continue;
        if (u < 0x7F) {
            sortie += c;
            continue;
        }
        const int octet = Plateforme::Octet1252(u);
        if (octet >= 0) {
            sortie += QLatin1String("\\'");
            sortie += QString::number(octet, 16).rightJustified(2, QLatin1Char('0'));
        } else {
            sortie += QLatin1String("\\u");
            sortie += QString::number(int(qint16(u)));
            sortie += QLatin1Char('?');
        }
    }
}

// The character format last written, so that formatCaractere writes the changes alone. No real
// value is -1, hence the first run writes every property. It carries on from one paragraph to the
// next, as \pard resets the paragraph and not the characters.
struct EcritCaractere {
    int police = -1;
    int demiPoints = -1;
    int couleur = -1;
    int position = -1;
    int gras = -1, italique = -1, souligne = -1, barre = -1; // -1: not written yet
};

class Ecrivain {
public:
    explicit Ecrivain(const QTextDocument &document) : m_document(document)
    {
        // Must be the first font registered: the header names font 0 as the default.
        policeIndex(famille(m_document.defaultFont())); // \f0, the \deff
    }

    // Characters [debut, fin) of the document; a whole document always has a paragraph.
    QString ecrit(int debut, int fin, bool documentEntier)
    {
        // An empty selection writes no paragraph, just the header and its tables.
        if (debut < fin || documentEntier) {
            for (QTextBlock b = m_document.findBlock(debut); b.isValid(); b = b.next()) {
                // The position of the paragraph's separator. "abc" at position 0 has length 4 and
                // its separator at 3: an end of 3 stops in this paragraph, an end of 4 takes in
                // the separator and goes on to the next one.
                const int separateur = b.position() + b.length() - 1;
                const bool dernier = separateur >= fin || !b.next().isValid();
                paragraphe(b, debut, fin, dernier);
                if (dernier)
                    break;
            }
        }
        // The tables come before the text in the file but are filled while the paragraphs are
        // written, so the body is built first, in m_corps, and put after them here.
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
        for (int k = 0; k < m_polices.size(); ++k) {
            rtf += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(k);
            echappe(rtf, m_polices[k], true);
            rtf += QLatin1String(";}");
        }
        // The lone semicolon is entry 0, the automatic colour; the document's own colours follow
        // from 1.
        rtf += QLatin1String("}\r\n{\\colortbl ;");
        for (const QRgb c : std::as_const(m_couleurs))
            rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
        rtf += QLatin1String("}\r\n\\uc1");
        rtf += m_corps;
        rtf += QLatin1String("}\r\n");
        return rtf;
    }

private:
    static QString famille(const QFont &f)
    {
        const QStringList familles = f.families();
        return familles.isEmpty() ? f.family() : familles.first();
    }

    // Gives the font's place in the table and adds it at its first use; this place is the number
    // \f carries.
    int policeIndex(const QString &nom)
    {
        int k = int(m_polices.indexOf(nom));
        if (k < 0) {
            k = int(m_polices.size());
            m_polices << nom;
        }
        return k;
    }

    int couleurIndex(const QBrush &brosse)
    {
        // No brush means that no colour was set, which is entry 0.
        if (brosse.style() == Qt::NoBrush)
            return 0;
        const QRgb c = brosse.color().rgb();
        int k = int(m_couleurs.indexOf(c));
        if (k < 0) {
            k = int(m_couleurs.size());
            m_couleurs << c;
        }
        // One more than the place in m_couleurs, because entry 0 of the written table is the
        // automatic colour. The first colour met is \cf1.
        return k + 1;
    }

    void mot(const char *nom, int valeur)
    {
        m_corps += QLatin1Char('\\');
        m_corps += QLatin1String(nom);
        m_corps += QString::number(valeur);
        m_motEcrit = true;
    }

    // The state is an int and not a bool so that -1, not written yet, differs from both values and
    // forces the first word out.
    void bascule(int &courant, bool voulu, const char *actif, const char *inactif)
    {
        if (courant == int(voulu))
            return;
        courant = int(voulu);
        m_corps += QLatin1Char('\\');
        m_corps += QLatin1String(voulu ? actif : inactif);
        m_motEcrit = true;
    }

    void formatCaractere(const QTextCharFormat &format)
    {
        // What the run does not set itself is completed from the document's default font, so the
        // text keeps its look in a box with another default.
        const QFont f = format.font().resolve(m_document.defaultFont());
        const int police = policeIndex(famille(f));
        if (police != m_ecrit.police)
            mot("f", m_ecrit.police = police);
        // A font set in pixels has no point size; it is converted at 96 pixels to the inch: 16
        // pixels are 12 points, written \fs24.
        double points = f.pointSizeF();
        if (points <= 0)
            points = f.pixelSize() * 72.0 / 96.0;
        // A font of no size at all (a document without the application's font): RTF's own 12 points,
        // which its reader takes for a \fs without a value.
        if (points <= 0)
            points = 12;
        // Rounded to the nearest half-point and held at 1 or more, as the reader ignores \fs0.
        const int demi = std::clamp(int(std::lround(points * 2)), 1, kDemiPointsMax);
        if (demi != m_ecrit.demiPoints)
            mot("fs", m_ecrit.demiPoints = demi);
        bascule(m_ecrit.gras, f.bold(), "b", "b0");
        bascule(m_ecrit.italique, f.italic(), "i", "i0");
        bascule(m_ecrit.souligne, f.underline(), "ul", "ulnone");
        bascule(m_ecrit.barre, f.strikeOut(), "strike", "strike0");
        // Any vertical alignment other than raised or lowered is written as the normal position.
        const int position = format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
            : format.verticalAlignment() == QTextCharFormat::AlignSubScript                 ? 2
                                                                                            : 0;
        if (position != m_ecrit.position) {
            m_ecrit.position = position;
            m_corps += QLatin1String(position == 1 ? "\\super" : position == 2 ? "\\sub" : "\\nosupersub");
            m_motEcrit = true;
        }
        const int couleur = couleurIndex(format.foreground());
        if (couleur != m_ecrit.couleur)
            mot("cf", m_ecrit.couleur = couleur);
        finMots();
    }

    // A space ends the run of control words before text.
    void finMots()
    {
        // Without it a text beginning with a digit would join the number before it: "\cf1" and "2"
        // would read as colour 12. The reader swallows this space with the word.
        if (m_motEcrit)
            m_corps += QLatin1Char(' ');
        m_motEcrit = false;
    }

    void paragraphe(const QTextBlock &bloc, int debut, int fin, bool dernier)
    {
        // Indexed by the value of Rtf::Alignement, so the order here must stay that of the
        // enumeration: left, right, centre.
        static const char *const alignements[] = {"\\ql", "\\qr", "\\qc"};
        m_corps += QLatin1String("\\pard");
        m_corps += QLatin1String(alignements[int(Rtf::AlignementDe(bloc.blockFormat().alignment()))]);
        m_motEcrit = true;
        bool vide = true;
        for (QTextBlock::iterator it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // The part of the fragment inside [debut, fin). With a fragment at 10 of length 5 and
            // a selection from 12 to 20, a is 12 and z is 15, so 3 characters are taken from its
            // offset 2.
            const int a = std::max(fragment.position(), debut);
            const int z = std::min(fragment.position() + fragment.length(), fin);
            if (a >= z)
                continue;
            formatCaractere(fragment.charFormat());
            echappe(m_corps, fragment.text().mid(a - fragment.position(), z - a));
            vide = false;
        }
        if (vide)
            formatCaractere(bloc.charFormat()); // the caret's format in an empty paragraph
        // No \par after a last paragraph holding text, so reading back gives the same paragraphs.
        if (!dernier || vide) {
            // An empty last paragraph does need its \par. "a" and an empty paragraph give two
            // \par: the reader leaves the first waiting, the second opens the empty paragraph, and
            // nothing opens another.
            m_corps += QLatin1String("\\par\r\n");
        }
        finMots();
    }

    const QTextDocument &m_document;
    // The fonts and colours met so far, in the order of their numbers; entries are added and not
    // moved, since m_corps already refers to them.
    QStringList m_polices;
    QList<QRgb> m_couleurs;
    QString m_corps;
    EcritCaractere m_ecrit;
    bool m_motEcrit = false;
};

} // namespace

namespace Rtf {

bool EstRtf(const QString &texte)
{
    // The mark must be at the very start: with a blank before it the text is taken as plain.
    return texte.startsWith(QLatin1String("{\\rtf"));
}

QString Ecrit(const QTextDocument &document)
{
    // characterCount() includes the separator of the last paragraph, hence the -1.
    return Ecrivain(document).ecrit(0, document.characterCount() - 1, true);
}

QString EcritSelection(const QTextCursor &curseur)
{
    const QTextDocument *document = curseur.document();
    // A cursor without a document gives the RTF of an empty document, which is still a complete
    // text and not an empty string.
    if (!document)
        return Ecrit(QTextDocument());
    // Start and end are in document order, whichever way the selection was made.
    return Ecrivain(*document).ecrit(curseur.selectionStart(), curseur.selectionEnd(), false);
}

void Insere(QTextCursor &curseur, const QString &texte)
{
    // Plain text takes the format at the cursor and replaces the selection, as insertText does
    // both.
    if (!EstRtf(texte)) {
        curseur.insertText(Plateforme::TexteEnLf(texte));
        return;
    }
    // Groups the removal and all the insertions in one step, so a single undo takes them back.
    curseur.beginEditBlock();
    // Must come before the reader is built: its constructor notes the block format and whether the
    // cursor is at the start of a block, and removing the selection can change both.
    curseur.removeSelectedText();
    Lecteur(texte, curseur).lit();
    curseur.endEditBlock();
}

// Replaces the whole content, whereas Insere adds at a cursor. A null document is ignored.
void Lit(const QString &texte, QTextDocument *document)
{
    if (!document)
        return;
    document->clear();
    QTextCursor curseur(document);
    Insere(curseur, texte);
}

} // namespace Rtf

namespace Rtf {
Alignement AlignementDe(Qt::Alignment a)
{
    // The vertical flags are masked off. Justified text matches neither test and becomes left, as
    // the reader does with \qj.
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter)
        return Alignement::Centre;
    if (h & Qt::AlignRight)
        return Alignement::Droite;
    return Alignement::Gauche;
}

Qt::Alignment QtAlignement(Alignement a)
{
    switch (a) {
    case Alignement::Droite: return Qt::AlignRight;
    case Alignement::Centre: return Qt::AlignHCenter;
    case Alignement::Gauche: break;
    }
    // Left is returned after the switch, so a value outside the enumeration gives it too.
    return Qt::AlignLeft;
}

QString TexteClair(const QString &brut)
{
    QString resultat;
    // A first guess with room for some growth, as a separator becomes two characters; the string
    // still grows beyond it when there are many short lines.
    resultat.reserve(brut.size() + brut.size() / 16);
    for (QChar c : brut) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator)
            resultat += QLatin1String("\r\n");
        else if (u == 0xFDD0 || u == 0xFDD1 || u == QChar::ObjectReplacementCharacter)
            continue; // frame markers and embedded objects have no text
        else
            resultat += c;
    }
    return resultat;
}
}
