// Interoperability with LibreOffice Writer: the RTF it writes reads with its formatting, and the
// RTF we write opens in it with ours. Needs soffice (libreoffice-writer-nogui); skipped without it.
#include "engine/common/Rtf.h"
#include "ui/common/BoiteRiche.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QUrl>
#include <QtTest>

#include <array>
#include <optional>
#include <utility>

namespace {

// The message both directions carry: four formatted words among plain ones, three alignments.
const QString kLigne1 = QStringLiteral("Un mot gras, un mot penché, un mot rouge et un grand mot.");
const QString kLigne2 = QStringLiteral("Centré à la ligne");
const QString kLigne3 = QStringLiteral("Reçu 12 € à droite");
// These four words are looked up in kLigne1 by their first occurrence, and documentWriter() spells
// the rest of that line around them: a change to one must be made in all three places.
const QString kGras = QStringLiteral("gras");
const QString kPenche = QStringLiteral("penché");
const QString kRouge = QStringLiteral("rouge");
const QString kGrand = QStringLiteral("grand");
// In lower case, as QColor::name() gives it and as lignesHtml() makes the attributes; the
// comparison is on plain strings.
const QString kCouleur = QStringLiteral("#d00000");
constexpr double kTailleGrande = 16.0;
constexpr double kTailleOrdinaire = 10.0;

// What one visible character carries: "c bold italic colour size", or "¶ code" opening a paragraph
// (0 left, 1 right, 2 centred). Spaces are left out: LibreOffice's HTML folds and wraps them.
QString ligne(QChar c, bool gras, bool italique, const QString &couleur, const QString &taille)
{
    // The first letter of the bold word, read from the box, gives "g g- #000000 10".
    return QStringLiteral("%1 %2%3 %4 %5")
        .arg(c)
        .arg(gras ? QLatin1Char('g') : QLatin1Char('-'))
        .arg(italique ? QLatin1Char('i') : QLatin1Char('-'))
        .arg(couleur, taille);
}

QString paragraphe(int code)
{
    return QStringLiteral("¶ %1").arg(code);
}

// The expected lines; the colour and size of plain text are given by the reader of each direction.
QStringList attendu(const QString &couleurOrdinaire, const QString &tailleOrdinaire, const QString &tailleGrande)
{
    QStringList lignes{paragraphe(0)};
    const QString &t = kLigne1;
    // True when position i falls inside the first occurrence of the word: "gras" starts at 7, so 7
    // to 10 are bold. The word must be in the line, since an index of -1 would mark the line's
    // first characters instead.
    auto dans = [&t](qsizetype i, const QString &mot) {
        const qsizetype debut = t.indexOf(mot);
        return i >= debut && i < debut + mot.size();
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i).isSpace())
            continue;
        lignes << ligne(t.at(i), dans(i, kGras), dans(i, kPenche), dans(i, kRouge) ? kCouleur : couleurOrdinaire,
                        dans(i, kGrand) ? tailleGrande : tailleOrdinaire);
    }
    // Centred, then right; neither line has any formatted word.
    for (const auto &[texte, code] : {std::pair{kLigne2, 2}, std::pair{kLigne3, 1}}) {
        lignes << paragraphe(code);
        for (QChar c : texte)
            if (!c.isSpace())
                lignes << ligne(c, false, false, couleurOrdinaire, tailleOrdinaire);
    }
    return lignes;
}

int codeAlignement(Qt::Alignment a)
{
    // The mask drops the vertical flags, which may be combined with the horizontal one. Whatever
    // is neither centred nor right, justified text included, counts as left.
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    return (h & Qt::AlignHCenter) ? 2 : (h & Qt::AlignRight) ? 1 : 0;
}

// The lines of a document as the box holds it.
QStringList lignesDocument(const QTextDocument &doc)
{
    QStringList lignes;
    // Each block gives its "¶" line even when it is empty, so a stray paragraph in the document
    // shows up as a difference.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        lignes << paragraphe(codeAlignement(b.blockFormat().alignment()));
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // A fragment's format holds only what was set on it; the default font supplies the
            // rest, so that plain text still has a size to compare.
            const QFont p = fr.charFormat().font().resolve(doc.defaultFont());
            // Text with no colour of its own has no brush, and is written as black to match the
            // expected lines.
            const QBrush brosse = fr.charFormat().foreground();
            const QString couleur = brosse.style() == Qt::NoBrush ? QStringLiteral("#000000") : brosse.color().name();
            for (QChar c : fr.text())
                if (!c.isSpace())
                    lignes << ligne(c, p.bold(), p.italic(), couleur, QString::number(p.pointSizeF()));
        }
    }
    return lignes;
}

// ---- LibreOffice's HTML, read just enough to see what surrounds each character

struct Element {
    // Given once and not used again, so two successive paragraphs with the same tag can be told
    // apart.
    int id;
    QString nom;
    QString attributs; // lower case, as written
};

// Turns entities back into characters, copying the text between them unchanged: "12 &euro;" and
// "12 &#8364;" both become "12 €". Only the names this message may need are in the table.
QString decodeEntites(const QString &s)
{
    static const QHash<QString, QString> noms = {
        {QStringLiteral("amp"), QStringLiteral("&")},     {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},      {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},    {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("eacute"), QStringLiteral("é")},  {QStringLiteral("agrave"), QStringLiteral("à")},
        {QStringLiteral("ccedil"), QStringLiteral("ç")},  {QStringLiteral("euro"), QStringLiteral("€")},
    };
    // The final semicolon is required, so a lone ampersand is left as text.
    static const QRegularExpression entite(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    QString sortie;
    qsizetype fin = 0;
    for (auto it = entite.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sortie += s.mid(fin, m.capturedStart() - fin);
        const QString nom = m.captured(1);
        if (nom.startsWith(QLatin1String("#x"), Qt::CaseInsensitive))
            sortie += QString::fromUcs4(std::array{char32_t(nom.mid(2).toUInt(nullptr, 16))}.data(), 1);
        else if (nom.startsWith(QLatin1Char('#')))
            sortie += QString::fromUcs4(std::array{char32_t(nom.mid(1).toUInt())}.data(), 1);
        else
            sortie += noms.value(nom, m.captured(0)); // an unknown entity stays, and will not compare
        fin = m.capturedEnd();
    }
    // What follows the last entity, or the whole string when there was none.
    return sortie + s.mid(fin);
}

bool correspond(const QString &attributs, const QString &motif)
{
    // Finds the pattern anywhere in the attributes. It is case sensitive, which works because
    // Element keeps them in lower case.
    return QRegularExpression(motif).match(attributs).hasMatch();
}

// The lines of the body of an HTML page: formatting from the tags and style attributes around
// each character, whichever of the usual forms LibreOffice picks.
QStringList lignesHtml(const QString &html)
{
    // These have no closing tag. If they were pushed on the stack they would stay there and seem
    // to surround the text that follows.
    static const QSet<QString> vides = {
        QStringLiteral("meta"), QStringLiteral("br"), QStringLiteral("img"), QStringLiteral("hr"),
        QStringLiteral("link"), QStringLiteral("input"), QStringLiteral("col"), QStringLiteral("area"),
        QStringLiteral("base"), QStringLiteral("wbr"),
    };
    // The elements that make a paragraph of their text; body is there for text that lies directly
    // in it.
    static const QSet<QString> blocs = {
        QStringLiteral("p"),  QStringLiteral("div"), QStringLiteral("h1"), QStringLiteral("h2"),
        QStringLiteral("h3"), QStringLiteral("h4"),  QStringLiteral("h5"), QStringLiteral("h6"),
        QStringLiteral("li"), QStringLiteral("td"),  QStringLiteral("th"), QStringLiteral("center"),
        QStringLiteral("body"),
    };
    // Takes the name from an opening or closing tag. A declaration such as a doctype does not
    // match, and the main loop passes over it.
    static const QRegularExpression nomBalise(QStringLiteral("^</?\\s*([a-zA-Z0-9]+)"));
    // Accepts both color="#d00000" and color: #d00000, the value being capture 2. The character
    // required before the word keeps out background-color and bgcolor.
    const QString couleurMotif = QStringLiteral("(^|[\\s;\"'])color\\s*[=:]\\s*[\"']?(#[0-9a-f]{6})");
    // Sizes in points only; a size in another unit is not seen, and the search goes on to the
    // outer elements.
    const QString tailleMotif = QStringLiteral("font-size\\s*:\\s*([0-9.]+)pt");
    // Captures 1 empty for the normal weight or style.
    const QString poidsMotif = QStringLiteral("font-weight\\s*:\\s*(?:(bold|bolder|[6-9]00)|normal|lighter|[1-5]00)");
    const QString styleMotif = QStringLiteral("font-style\\s*:\\s*(?:(italic|oblique)|normal)");

    QStringList lignes;
    // The elements open at the current point, outermost first.
    QList<Element> pile;
    int suivant = 0;
    // The block that the last visible character belonged to, -1 before the first one.
    int blocCourant = -1;
    bool dansCorps = false;

    // Adds the lines for a stretch of text, using the stack as it stands at the call. With a
    // centred p and a b open, "x" gives "¶ 2" and then "x g- - -".
    auto texte = [&](const QString &brut) {
        if (!dansCorps)
            return;
        // Decoded only after the page has been cut at its tags, so that an escaped "<" is not
        // taken for the start of one.
        const QString t = decodeEntites(brut);
        // The nearest element that states a property decides it, as a browser would.
        std::optional<bool> gras, italique;
        QString couleur, taille;
        // -1 means that no element has stated it yet, which differs from 0, stated as left.
        int alignement = -1;
        int bloc = -1;
        for (qsizetype k = pile.size() - 1; k >= 0; --k) { // nearest first
            const Element &e = pile.at(k);
            const QString &a = e.attributs;
            // A style on the element wins over its tag name: a b with font-weight: normal is not
            // bold, and that also settles the matter against the elements further out. Italics
            // follow the same rule.
            if (!gras) {
                const QRegularExpressionMatch m = QRegularExpression(poidsMotif).match(a);
                if (m.hasMatch())
                    gras = !m.captured(1).isEmpty();
                else if (e.nom == QLatin1String("b") || e.nom == QLatin1String("strong"))
                    gras = true;
            }
            if (!italique) {
                const QRegularExpressionMatch m = QRegularExpression(styleMotif).match(a);
                if (m.hasMatch())
                    italique = !m.captured(1).isEmpty();
                else if (e.nom == QLatin1String("i") || e.nom == QLatin1String("em"))
                    italique = true;
            }
            if (couleur.isEmpty()) {
                const QRegularExpressionMatch m = QRegularExpression(couleurMotif).match(a);
                if (m.hasMatch())
                    couleur = m.captured(2);
            }
            // Passing through a number gives one spelling: "16pt" and "16.0pt" both become "16",
            // as in the expected lines.
            if (taille.isEmpty()) {
                const QRegularExpressionMatch m = QRegularExpression(tailleMotif).match(a);
                if (m.hasMatch())
                    taille = QString::number(m.captured(1).toDouble());
            }
            // The old align attribute and the CSS property count alike. "end" is taken as right
            // and "start" as left, the message being written from left to right.
            if (alignement < 0) {
                if (correspond(a, QStringLiteral("(align\\s*=\\s*[\"']?|text-align\\s*:\\s*)center")))
                    alignement = 2;
                else if (correspond(a, QStringLiteral("(align\\s*=\\s*[\"']?|text-align\\s*:\\s*)(right|end)")))
                    alignement = 1;
                else if (correspond(a, QStringLiteral("(align\\s*=\\s*[\"']?|text-align\\s*:\\s*)(left|start|justify)")))
                    alignement = 0;
            }
            // The nearest block marks the paragraph, even when the alignment comes from an element
            // further out.
            if (bloc < 0 && blocs.contains(e.nom))
                bloc = e.id;
        }
        // Plain text may state black and 10 pt or leave them to the page's style sheet: both read
        // as "-"; any other stated colour or size is shown as it is and will not compare.
        if (couleur == QLatin1String("#000000"))
            couleur.clear();
        if (taille == QString::number(kTailleOrdinaire))
            taille.clear();
        for (QChar c : t) {
            if (c.isSpace())
                continue;
            // A paragraph is opened by its first visible character, so blocks that are empty or
            // hold only spaces leave no line. An alignment stated nowhere counts as left.
            if (bloc != blocCourant) {
                blocCourant = bloc;
                lignes << paragraphe(std::max(alignement, 0));
            }
            lignes << ligne(c, gras.value_or(false), italique.value_or(false),
                            couleur.isEmpty() ? QStringLiteral("-") : couleur,
                            taille.isEmpty() ? QStringLiteral("-") : taille);
        }
    };

    const qsizetype n = html.size();
    qsizetype i = 0;
    QString enAttente;
    // Each turn takes either a run of text, a comment or one tag. Text waits in enAttente until
    // the next "<" is reached.
    while (i < n) {
        if (html.at(i) != QLatin1Char('<')) {
            const qsizetype fin = html.indexOf(QLatin1Char('<'), i);
            // A length of -1 takes everything to the end of the page.
            enAttente += html.mid(i, fin < 0 ? -1 : fin - i);
            i = fin < 0 ? n : fin;
            continue;
        }
        // Must come before the tag is handled: the text belongs to the elements open so far, and
        // the tag may push one or remove several.
        texte(enAttente);
        enAttente.clear();
        // Skipped whole, since a comment may contain ">" or even tags. One that is never closed
        // ends the reading.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype fin = html.indexOf(QLatin1String("-->"), i);
            i = fin < 0 ? n : fin + 3;
            continue;
        }
        const qsizetype fin = html.indexOf(QLatin1Char('>'), i);
        const QString balise = html.mid(i, fin < 0 ? -1 : fin - i + 1);
        i = fin < 0 ? n : fin + 1;
        const QRegularExpressionMatch m = nomBalise.match(balise);
        if (!m.hasMatch())
            continue; // <!DOCTYPE>, <?xml?>
        const QString nom = m.captured(1).toLower();
        if (balise.startsWith(QLatin1String("</"))) {
            // Closes the nearest open element of that name and everything opened inside it: with
            // body, p and span open, "</p>" leaves body alone. A closing tag without its opening
            // one changes nothing.
            for (qsizetype k = pile.size() - 1; k >= 0; --k) {
                if (pile.at(k).nom == nom) {
                    pile.resize(k);
                    break;
                }
            }
            if (nom == QLatin1String("body"))
                dansCorps = false;
            continue;
        }
        // Their content is not text of the message, and a style sheet would be read as such. The
        // position is left on the closing tag, which the next turn reads and which finds nothing
        // to close, the opening one not having been pushed.
        if (nom == QLatin1String("style") || nom == QLatin1String("script") || nom == QLatin1String("title")) {
            const qsizetype ferme = html.indexOf(QLatin1String("</") + nom, i, Qt::CaseInsensitive);
            i = ferme < 0 ? n : ferme;
            continue;
        }
        if (nom == QLatin1String("body"))
            dansCorps = true;
        if (vides.contains(nom) || balise.endsWith(QLatin1String("/>")))
            continue;
        // The name's pattern starts at the beginning of the tag, so its length is where the
        // attributes start. They keep their leading space, which the colour pattern accepts before
        // the word.
        pile << Element{suivant++, nom, balise.mid(m.capturedLength()).toLower()};
    }
    // Text after the last tag, if the page does not end with one.
    texte(enAttente);
    return lignes;
}

// ---- a document of our own that Writer opens, in its flat form

QString documentWriter()
{
    // The two sizes fill %1 and %2, each call taking the lowest marker left; the six strings then
    // go in together as %3 to %8. The first paragraph must read exactly as kLigne1 once filled in.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:default-style style:family="paragraph"><style:text-properties fo:font-size="%1pt"/></style:default-style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="G" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="R" style:family="text"><style:text-properties fo:color="#D00000"/></style:style>
  <style:style style:name="T" style:family="text"><style:text-properties fo:font-size="%2pt"/></style:style>
  <style:style style:name="C" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/></style:style>
  <style:style style:name="D" style:family="paragraph"><style:paragraph-properties fo:text-align="end"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p>Un mot <text:span text:style-name="G">%3</text:span>, un mot <text:span text:style-name="I">%4</text:span>, un mot <text:span text:style-name="R">%5</text:span> et un <text:span text:style-name="T">%6</text:span> mot.</text:p>
  <text:p text:style-name="C">%7</text:p>
  <text:p text:style-name="D">%8</text:p>
 </office:text></office:body>
</office:document>
)")
        .arg(kTailleOrdinaire)
        .arg(kTailleGrande)
        .arg(kGras, kPenche, kRouge, kGrand, kLigne2, kLigne3);
}

// Selects the first occurrence, which must exist. In the plain text a paragraph break is one
// character, so the index is also the position in the document, on the second and third lines too.
void selectionneMot(BoiteRiche &b, const QString &mot)
{
    b.setSelStart(int(b.document()->toPlainText().indexOf(mot)));
    b.setSelLength(int(mot.size()));
}

} // namespace

class TestLibreOffice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this one first, and a skip in it skips the two tests.
    void initTestCase();
    void rtfDeWriterLu();
    void notreRtfOuvertDansWriter();

private:
    // Converts the file with soffice; the path of the result, empty on failure (then explained).
    QString convertit(const QString &source, const QString &format, QString &erreur);

    QString m_soffice;
    // Holds the sources, the results and the LibreOffice profile, and is deleted with them when
    // the test object goes.
    QTemporaryDir m_dossier;
};

void TestLibreOffice::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (m_soffice.isEmpty())
        QSKIP("soffice is not installed (package libreoffice-writer-nogui)");
    QVERIFY(m_dossier.isValid());
}

QString TestLibreOffice::convertit(const QString &source, const QString &format, QString &erreur)
{
    // One folder for each format, apart from the sources: both tests name their file "message",
    // and the source of one has the same name as the result of the other.
    const QString sortie = m_dossier.filePath(QStringLiteral("sortie-") + format);
    QProcess p;
    // Error output joins the rest, so that the text of a failure below holds everything soffice
    // said.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A profile of our own, so parallel runs and a desktop session's LibreOffice stay apart.
    p.start(m_soffice, {QStringLiteral("-env:UserInstallation=")
                            + QUrl::fromLocalFile(m_dossier.filePath(QStringLiteral("profil"))).toString(),
                        QStringLiteral("--headless"), QStringLiteral("--norestore"),
                        QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), sortie, source});
    // Two minutes at most. A program that could not be started also ends up here, and
    // errorString() tells the two apart.
    if (!p.waitForFinished(120000)) {
        p.kill();
        // Waits for the killed process to end, as a QProcess should not be destroyed while its
        // program runs.
        p.waitForFinished();
        erreur = QStringLiteral("soffice did not finish: ") + p.errorString();
        return QString();
    }
    // soffice names the result after its source: message.fodt converted to rtf gives
    // sortie-rtf/message.rtf.
    const QString resultat = sortie + QLatin1Char('/') + QFileInfo(source).completeBaseName() + QLatin1Char('.') + format;
    // The exit code alone is not enough: soffice can end normally without having written anything,
    // so the file itself is looked for.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo::exists(resultat)) {
        erreur = QStringLiteral("soffice failed (code %1): %2").arg(p.exitCode()).arg(QString::fromLocal8Bit(p.readAll()));
        return QString();
    }
    return resultat;
}

// Writer's RTF, through our reader: every character keeps its format, every paragraph its alignment.
void TestLibreOffice::rtfDeWriterLu()
{
    const QString source = m_dossier.filePath(QStringLiteral("message.fodt"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(documentWriter().toUtf8());
    // Closed before the conversion, so that the other process finds the whole text on disk.
    f.close();

    QString erreur;
    const QString chemin = convertit(source, QStringLiteral("rtf"), erreur);
    QVERIFY2(!chemin.isEmpty(), qPrintable(erreur));
    QFile rtf(chemin);
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    // Latin-1 gives one character for each byte, so the reader receives the file exactly as
    // written and resolves the escapes itself.
    const QString texte = QString::fromLatin1(rtf.readAll());
    // The start of the file is enough to see what came instead of RTF.
    QVERIFY2(Rtf::EstRtf(texte), qPrintable(texte.left(200)));

    BoiteRiche b;
    Rtf::Lit(texte, b.document());
    // Nothing of the header (fonts, styles, generator, page styles) leaks into the text.
    QCOMPARE(b.Text(), kLigne1 + QLatin1String("\r\n") + kLigne2 + QLatin1String("\r\n") + kLigne3);
    // The document gives every character a definite colour and size, so plain text is expected as
    // black and 10 here, not as "-".
    QCOMPARE(lignesDocument(*b.document()),
             attendu(QStringLiteral("#000000"), QString::number(kTailleOrdinaire), QString::number(kTailleGrande)));

    // And as the box shows each word, which is what the message window displays.
    selectionneMot(b, kGras);
    QCOMPARE(b.SelBold(), std::optional<bool>(true));
    selectionneMot(b, kPenche);
    QCOMPARE(b.SelItalic(), std::optional<bool>(true));
    selectionneMot(b, kRouge);
    QCOMPARE(b.SelColor(), std::optional<QColor>(QColor(0xD0, 0, 0)));
    selectionneMot(b, kGrand);
    QCOMPARE(b.SelFontSize(), std::optional<double>(kTailleGrande));
    selectionneMot(b, kLigne2);
    QCOMPARE(b.SelAlignment(), std::optional(Rtf::Alignement::Centre));
    selectionneMot(b, kLigne3);
    QCOMPARE(b.SelAlignment(), std::optional(Rtf::Alignement::Droite));
}

// Our RTF, made through the box as the user formats a message, opened by Writer and saved as HTML.
void TestLibreOffice::notreRtfOuvertDansWriter()
{
    BoiteRiche b;
    // The same three paragraphs as in the other direction. All the text is in place before any
    // formatting, which changes no character, so each word is still found where it was.
    b.setText(kLigne1 + QLatin1String("\r\n") + kLigne2 + QLatin1String("\r\n") + kLigne3);
    selectionneMot(b, kGras);
    b.setSelBold(true);
    selectionneMot(b, kPenche);
    b.setSelItalic(true);
    selectionneMot(b, kRouge);
    b.setSelColor(QColor(0xD0, 0, 0));
    selectionneMot(b, kGrand);
    b.setSelFontSize(kTailleGrande);
    selectionneMot(b, kLigne2);
    // Applies to the whole paragraph; the line is selected in full only because selectionneMot()
    // is at hand to reach it.
    b.setSelAlignment(Rtf::Alignement::Centre);
    selectionneMot(b, kLigne3);
    b.setSelAlignment(Rtf::Alignement::Droite);

    const QString source = m_dossier.filePath(QStringLiteral("message.rtf"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Rtf::Ecrit(*b.document()).toLatin1()); // escapes keep it ASCII
    f.close();

    QString erreur;
    const QString chemin = convertit(source, QStringLiteral("html"), erreur);
    QVERIFY2(!chemin.isEmpty(), qPrintable(erreur));
    QFile html(chemin);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    // Here plain text is expected as "-", since lignesHtml() erases black and 10 pt. The red and
    // the 16 pt must still be stated in the page: were they lost on the way, those words would
    // read "-" too and differ.
    QCOMPARE(lignesHtml(page), attendu(QStringLiteral("-"), QStringLiteral("-"), QString::number(kTailleGrande)));
}

QTEST_MAIN(TestLibreOffice)
#include "tst_libreoffice.moc"
