// Tests of the RTF reader and writer: round trips, word processors' files, malformed input.
#include "engine/common/Rtf.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <functional>

namespace {

// What the box can set on one character, as one comparable line.
QString signatureCaractere(const QTextDocument &doc, const QTextCharFormat &f)
{
    // Properties the run leaves unset are filled from the document's default font, so a run that
    // names a font and one that inherits the same font give equal lines.
    const QFont p = f.font().resolve(doc.defaultFont());
    const QBrush brosse = f.foreground();
    // The size is counted in half points, RTF's own unit, so 14.5 gives 29. Text without a brush
    // reads "auto" and stays distinct from explicit black, "#000000".
    return QStringLiteral("%1|%2|b%3i%4u%5s%6|%7|v%8")
        .arg(p.families().value(0, p.family()))
        .arg(qRound(p.pointSizeF() * 2))
        .arg(int(p.bold()))
        .arg(int(p.italic()))
        .arg(int(p.underline()))
        .arg(int(p.strikeOut()))
        .arg(brosse.style() == Qt::NoBrush ? QStringLiteral("auto") : brosse.color().name())
        .arg(int(f.verticalAlignment()));
}

// Every paragraph with its alignment, every character with its format.
QStringList signature(const QTextDocument &doc)
{
    // Working character by character makes the result independent of how Qt cuts a paragraph into
    // fragments: two neighbouring fragments of the same format give the same lines as one. An
    // empty paragraph still leaves its alignment line.
    QStringList lignes;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        lignes << QStringLiteral("paragraphe a%1").arg(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QString s = signatureCaractere(doc, fr.charFormat());
            for (QChar c : fr.text())
                lignes << QString(c) + QLatin1Char(' ') + s;
        }
    }
    return lignes;
}

// Starts from an empty format and lets the caller's function set properties on it, so that a data
// row can be built in a single expression and only the named properties are set.
QTextCharFormat format(std::function<void(QTextCharFormat &)> regle)
{
    QTextCharFormat f;
    regle(f);
    return f;
}

// A document holding "avant " plain, the run in the format, " après" plain.
void remplit(QTextDocument &doc, const QTextCharFormat &f)
{
    // The three runs fill positions 0 to 5, 6 to 11 and 12 to 17. The attribute test reads
    // positions 0, 8 and 13, one in each run, so changing these words means changing those
    // numbers.
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("avant "), QTextCharFormat());
    c.insertText(QStringLiteral("milieu"), f);
    c.insertText(QStringLiteral(" après"), QTextCharFormat());
}

QTextCharFormat formatA(const QTextDocument &doc, int position)
{
    // QTextCursor takes a non-const document. The cast only serves to read here, as the cursor
    // changes nothing.
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // A cursor reports the format of the character before it, so it has to stand one place after
    // the character asked for.
    c.setPosition(position + 1);
    return c.charFormat();
}

QString litFixture(const QString &nom)
{
    // The folder macro must expand to a string literal, as it is joined to the next literal by the
    // preprocessor's rules.
    QFile f(QStringLiteral(KORVANI_FIXTURES "/rtf/") + nom);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Latin-1 turns each byte into the character of the same number: byte 0x80 becomes U+0080, not
    // the euro sign. Decoding is left to the reader under test.
    return QString::fromLatin1(f.readAll());
}

void relit(const QTextDocument &source, QTextDocument &copie)
{
    // Both documents need the same default font, because the signatures resolve unset properties
    // against it. Without this line equal formats could compare as different.
    copie.setDefaultFont(source.defaultFont());
    Rtf::Lit(Rtf::Ecrit(source), &copie);
}

} // namespace

// Most checks follow one path: build a document, write it, read it into a second one and compare.
// The fixtures and literal RTF strings test the reader without the writer, and a few checks look
// at the written text itself.
class TestRtf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void estRtf_data();
    void estRtf();
    void texteSimpleResteTel();

    void attributAllerRetour_data();
    void attributAllerRetour();
    void textesAllerRetour_data();
    void textesAllerRetour();
    void paragraphesAllerRetour_data();
    void paragraphesAllerRetour();
    void alignementsEtParagraphesVides();
    void plagesMelangees();
    void enTeteEtTables();
    void echappementsEcrits();
    void policeSansTaille();

    void fixture_data();
    void fixture();
    void lectureElements_data();
    void lectureElements();
    void entreeMalformee_data();
    void entreeMalformee();
    void imbricationProfonde();

    void insereDansUnTexte();
    void selectionEcriteEtRelue();
};

void TestRtf::initTestCase()
{
    // litFixture gives an empty string when a file cannot be opened. QTest runs this slot first
    // and skips the tests if it fails, so a wrong folder is reported once, by its cause.
    QVERIFY2(!litFixture(QStringLiteral("wordpad.rtf")).isEmpty(), "fixtures not found");
}

void TestRtf::estRtf_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("document") << QStringLiteral("{\\rtf1\\ansi x}") << true;
    // The opening brace and the word are enough; neither a version digit nor a closing brace is
    // required.
    QTest::newRow("début seul") << QStringLiteral("{\\rtf") << true;
    QTest::newRow("vide") << QString() << false;
    // The mark must be the very first character and in lower case, as this row and the next ones
    // show.
    QTest::newRow("espace devant") << QStringLiteral(" {\\rtf1 x}") << false;
    QTest::newRow("majuscules") << QStringLiteral("{\\RTF1 x}") << false;
    QTest::newRow("texte") << QStringLiteral("Bonjour {\\rtf1}") << false;
}

void TestRtf::estRtf()
{
    QFETCH(QString, texte);
    QFETCH(bool, rtf);
    QCOMPARE(Rtf::EstRtf(texte), rtf);
}

void TestRtf::texteSimpleResteTel()
{
    QTextDocument doc;
    // The text does not begin with the RTF mark, so its braces and control words stay as
    // characters, and the CR LF pair makes one paragraph break, not two.
    Rtf::Lit(QStringLiteral("Un {\\b texte}\r\nsur deux lignes \\par"), &doc);
    QCOMPARE(doc.blockCount(), 2);
    QCOMPARE(doc.toPlainText(), QStringLiteral("Un {\\b texte}\nsur deux lignes \\par"));
    // Position 4 is the backslash inside the braces; it must look the same as the first letter.
    QCOMPARE(signatureCaractere(doc, formatA(doc, 4)), signatureCaractere(doc, formatA(doc, 0)));
}

void TestRtf::attributAllerRetour_data()
{
    QTest::addColumn<QTextCharFormat>("format");
    QTest::newRow("gras") << format([](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); });
    QTest::newRow("italique") << format([](QTextCharFormat &f) { f.setFontItalic(true); });
    QTest::newRow("souligné") << format([](QTextCharFormat &f) { f.setFontUnderline(true); });
    QTest::newRow("barré") << format([](QTextCharFormat &f) { f.setFontStrikeOut(true); });
    QTest::newRow("rouge") << format([](QTextCharFormat &f) { f.setForeground(QColor(208, 0, 0)); });
    QTest::newRow("vert") << format([](QTextCharFormat &f) { f.setForeground(QColor(0, 208, 0)); });
    // Black set on purpose must not come back as the automatic colour, though the two may look
    // alike on screen.
    QTest::newRow("noir explicite") << format([](QTextCharFormat &f) { f.setForeground(QColor(0, 0, 0)); });
    QTest::newRow("taille 20") << format([](QTextCharFormat &f) { f.setFontPointSize(20); });
    // Half a point is the finest step RTF font sizes have: 14.5 points are 29 half points and
    // survive exactly.
    QTest::newRow("taille 14,5") << format([](QTextCharFormat &f) { f.setFontPointSize(14.5); });
    QTest::newRow("police") << format([](QTextCharFormat &f) { f.setFontFamilies({QStringLiteral("Liberation Serif")}); });
    QTest::newRow("exposant") << format([](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    QTest::newRow("tout") << format([](QTextCharFormat &f) {
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        f.setFontUnderline(true);
        f.setFontStrikeOut(true);
        f.setForeground(QColor(0, 0, 208));
        f.setFontPointSize(7);
    });
}

void TestRtf::attributAllerRetour()
{
    QFETCH(QTextCharFormat, format);
    QTextDocument doc;
    // Fixed so that unset properties resolve to known values. The rows use other ones, 20, 14.5
    // and 7 points and a serif family, so a lost attribute shows.
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    remplit(doc, format);
    QTextDocument copie;
    relit(doc, copie);
    QCOMPARE(signature(copie), signature(doc));
    // The attribute is really there, and its neighbours did not take it.
    QVERIFY(signatureCaractere(copie, formatA(copie, 8)) != signatureCaractere(copie, formatA(copie, 0)));
    // Position 13 is the "a" of the last word, past the end of the formatted run: the attribute
    // must have been closed again.
    QCOMPARE(signatureCaractere(copie, formatA(copie, 13)), signatureCaractere(copie, formatA(copie, 0)));
}

void TestRtf::textesAllerRetour_data()
{
    QTest::addColumn<QString>("texte");
    // These characters exist in Windows-1252 and can be written as one byte escape; the next two
    // rows hold some that cannot.
    QTest::newRow("accents") << QStringLiteral("é à ç œ € ÿ Ÿ « » °");
    QTest::newRow("hors 1252") << QStringLiteral("ā ł Ω");
    QTest::newRow("au-delà de U+FFFF") << QStringLiteral("avant 😀 après");
    // Text that looks like RTF has to be escaped, or the reader would take it for groups and
    // control words.
    QTest::newRow("accolades et barres") << QStringLiteral("{a} \\b \\{ }{ \\\\ \\u233?");
    QTest::newRow("tabulation") << QStringLiteral("a\tb\t\tc");
    // A line separator breaks the line inside the paragraph, so the block count checked by the
    // test stays 1.
    QTest::newRow("saut de ligne") << QStringLiteral("ligne") + QChar(QChar::LineSeparator) + QStringLiteral("suite");
    QTest::newRow("espace insécable") << QStringLiteral("10") + QChar(0xA0) + QStringLiteral("€");
    QTest::newRow("point-virgule et guillemets") << QStringLiteral("a;b \"c\" 'd'");
    // Digits or a minus sign right after a control word would be read as its number, so the writer
    // has to end the word first.
    QTest::newRow("chiffres après un mot") << QStringLiteral("123 -4");
}

void TestRtf::textesAllerRetour()
{
    QFETCH(QString, texte);
    QTextDocument doc;
    QTextCursor(&doc).insertText(texte);
    const QString rtf = Rtf::Ecrit(doc);
    // The output must be pure 7-bit ASCII, which leaves nothing to depend on the encoding used to
    // store it.
    for (QChar c : rtf)
        QVERIFY2(c.unicode() < 0x80, qPrintable(rtf));
    QTextDocument copie;
    Rtf::Lit(rtf, &copie);
    // The raw text is compared because toPlainText turns non-breaking spaces into plain ones and
    // would hide their loss.
    QCOMPARE(copie.toRawText(), doc.toRawText());
    QCOMPARE(copie.blockCount(), 1);
}

void TestRtf::paragraphesAllerRetour_data()
{
    QTest::addColumn<QString>("texte");
    QTest::newRow("vide") << QString();
    QTest::newRow("un") << QStringLiteral("a");
    // The reader drops a single closing \par, as lectureElements_data shows, so an empty last
    // paragraph has to be written in a way that survives this rule.
    QTest::newRow("vide à la fin") << QStringLiteral("a\n");
    QTest::newRow("deux vides") << QStringLiteral("\n");
    QTest::newRow("trois vides") << QStringLiteral("\n\n");
    QTest::newRow("vide au milieu") << QStringLiteral("a\n\nb");
    QTest::newRow("vide au début") << QStringLiteral("\nb");
    QTest::newRow("plusieurs") << QStringLiteral("un\ndeux\ntrois\n\n");
}

void TestRtf::paragraphesAllerRetour()
{
    QFETCH(QString, texte);
    QTextDocument doc;
    QTextCursor(&doc).insertText(texte);
    QTextDocument copie;
    relit(doc, copie);
    // An empty document already has one block, so "" gives 1, "\n" gives 2 and "\n\n" gives 3.
    QCOMPARE(copie.blockCount(), doc.blockCount());
    QCOMPARE(copie.toPlainText(), texte);
}

void TestRtf::alignementsEtParagraphesVides()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor c(&doc);
    // The two arrays are read by the same index and the loop runs to 4, so they must grow
    // together. The last paragraph is both centred and empty.
    const Qt::Alignment alignements[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignHCenter};
    const QString textes[] = {QStringLiteral("gauche"), QStringLiteral("centre"), QStringLiteral("droite"), QString()};
    for (int k = 0; k < 4; ++k) {
        // A new document already holds one empty block. Inserting another for the first text would
        // leave an extra paragraph in front.
        if (k > 0)
            c.insertBlock();
        QTextBlockFormat f;
        f.setAlignment(alignements[k]);
        // A block made by insertBlock takes over the format of the one before, so the alignment is
        // set anew each time.
        c.setBlockFormat(f);
        c.insertText(textes[k]);
    }
    QTextDocument copie;
    relit(doc, copie);
    QCOMPARE(copie.blockCount(), 4);
    QCOMPARE(signature(copie), signature(doc));
    // An empty paragraph has no characters to carry a format; its alignment must survive by
    // itself.
    QCOMPARE(copie.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void TestRtf::plagesMelangees()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    QTextCursor c(&doc);
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Bold);
    QTextCharFormat grasItalique = gras;
    grasItalique.setFontItalic(true);
    QTextCharFormat rougeGrand;
    rougeGrand.setForeground(QColor(208, 0, 0));
    rougeGrand.setFontPointSize(14.5);
    QTextCharFormat bleuSouligne;
    bleuSouligne.setForeground(QColor(0, 0, 208));
    bleuSouligne.setFontUnderline(true);
    c.insertText(QStringLiteral("normal "), QTextCharFormat());
    c.insertText(QStringLiteral("gras "), gras);
    c.insertText(QStringLiteral("gras italique "), grasItalique);
    // This run ends the paragraph and its format returns in the next one after the blue text, so
    // the state has to be left at the break and taken up again later.
    c.insertText(QStringLiteral("rouge"), rougeGrand);
    c.insertBlock();
    c.insertText(QStringLiteral("bleu"), bleuSouligne);
    c.insertText(QStringLiteral(" rouge encore"), rougeGrand);
    c.insertText(QStringLiteral(" normal"), QTextCharFormat());
    QTextDocument copie;
    relit(doc, copie);
    QCOMPARE(signature(copie), signature(doc));
}

void TestRtf::enTeteEtTables()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("auto "));
    QTextCharFormat rouge;
    rouge.setForeground(QColor(208, 0, 0));
    // 14.4 points are 28.8 half points, which the writer must round to \fs29 rather than cut to
    // 28.
    rouge.setFontPointSize(14.4);
    c.insertText(QStringLiteral("rouge"), rouge);
    c.insertBlock();
    c.insertText(QStringLiteral("fin"));
    // In the count further down, searching for "\par" also finds it inside "\pard", which is why
    // the second count is subtracted from the first.
    const QString rtf = Rtf::Ecrit(doc);
    QVERIFY2(rtf.startsWith(QLatin1String("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0")), qPrintable(rtf));
    QVERIFY(rtf.contains(QLatin1String("Liberation Sans;}")));
    // The entry before the first semicolon is empty and stands for the automatic colour. It takes
    // index 0, so red, the only colour used, becomes \cf1.
    QVERIFY(rtf.contains(QLatin1String("{\\colortbl ;\\red208\\green0\\blue0;}")));
    QVERIFY(rtf.contains(QLatin1String("\\cf0 auto")));
    QVERIFY(rtf.contains(QLatin1String("\\fs29\\cf1 rouge")));
    // One \par between the two paragraphs, none after the last.
    QCOMPARE(rtf.count(QLatin1String("\\par")) - rtf.count(QLatin1String("\\pard")), 1);
    // Trimming allows for white space after the closing brace, but nothing may stand between the
    // last word and that brace.
    QVERIFY(rtf.trimmed().endsWith(QLatin1String("fin}")));
}

// Without the application's font (the engine runs without one), a document's font has no size: it is
// written at RTF's own 12 points and read back so, never as half a point.
void TestRtf::policeSansTaille()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("sans taille"));
    // Checks the precondition of this test: if the default font had a size, the 12 points found
    // below would prove nothing about the fallback.
    QVERIFY(doc.defaultFont().pointSizeF() <= 0 && doc.defaultFont().pixelSize() <= 0);
    const QString rtf = Rtf::Ecrit(doc);
    // \fs counts half points, so 24 means 12 points.
    QVERIFY2(rtf.contains(QLatin1String("\\fs24")), qPrintable(rtf));
    QTextDocument copie;
    Rtf::Lit(rtf, &copie);
    QCOMPARE(copie.toPlainText(), QStringLiteral("sans taille"));
    // A cursor at the start of a non-empty block reports the format of its first character. The
    // copy's own default font was never given a size, so the 12 comes from the text read.
    QCOMPARE(QTextCursor(copie.firstBlock()).charFormat().font().pointSizeF(), 12.0);
}

void TestRtf::echappementsEcrits()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("é€ā😀{}\\\t"));
    const QString rtf = Rtf::Ecrit(doc);
    QVERIFY2(rtf.contains(QLatin1String("\\'e9\\'80\\u257?\\u-10179?\\u-8704?\\{\\}\\\\\\tab ")), qPrintable(rtf));
}

void TestRtf::fixture_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QStringList>("paragraphes");
    // 0 is left, 1 right and 2 centred, the codes that fixture() works out for each paragraph.
    QTest::addColumn<QList<int>>("alignements");
    // Runs to check: "text|family|half-points|flags|colour", flags among b i u s.
    QTest::addColumn<QStringList>("plages");

    // The third paragraph is empty and still needs its entry in the list of alignments. Sizes are
    // half points, so 20 is 10 points.
    QTest::newRow("WordPad") << QStringLiteral("wordpad.rtf")
        << QStringList{QStringLiteral("Texte normal, gras, italique, souligné, barré."),
                       QStringLiteral("Rouge et bleu, grand et Calibri."), QString(),
                       QStringLiteral("Centré à ç œ €"),
                       QStringLiteral("À droite ā\tfin") + QChar(QChar::LineSeparator) + QStringLiteral("suite")}
        << QList<int>{0, 0, 0, 2, 1}
        << QStringList{QStringLiteral("Texte normal|Arial|20||auto"), QStringLiteral("gras|Arial|20|b|auto"),
                       QStringLiteral("italique|Arial|20|i|auto"), QStringLiteral("souligné|Arial|20|u|auto"),
                       QStringLiteral("barré|Arial|20|s|auto"), QStringLiteral("Rouge|Arial|20||#ff0000"),
                       QStringLiteral("bleu|Arial|20||#0000ff"), QStringLiteral("grand|Arial|28||auto"),
                       QStringLiteral("Calibri|Calibri|20||auto"), QStringLiteral("Centré|Arial|20||auto")};

    // The link keeps only its visible text, with its underline and colour. The leading space of "
    // fin" belongs to the struck-out run and is checked too.
    QTest::newRow("Word") << QStringLiteral("word.rtf")
        << QStringList{QStringLiteral("Bonjour Marie, voici le texte “promis”."), QStringLiteral("Titre rouge"),
                       QStringLiteral("lien fin")}
        << QList<int>{0, 2, 1}
        << QStringList{QStringLiteral("Bonjour|Calibri|22||auto"), QStringLiteral("Marie|Calibri|22|b|auto"),
                       QStringLiteral("le texte|Calibri|22|i|auto"), QStringLiteral("“promis”|Calibri|22||auto"),
                       QStringLiteral("Titre rouge|Calibri|32||#d00000"), QStringLiteral("lien|Calibri|22|u|#0000ff"),
                       QStringLiteral(" fin|Calibri|22|s|auto")};

    QTest::newRow("LibreOffice Writer") << QStringLiteral("writer.rtf")
        << QStringList{QStringLiteral("Premier paragraphe avec gras et vert italique."), QStringLiteral("Grand centré"),
                       QStringLiteral("Souligné à droite barré"),
                       QStringLiteral("Sans € ok") + QChar(0xA0) + QStringLiteral("!")}
        << QList<int>{0, 2, 1, 0}
        << QStringList{QStringLiteral("Premier paragraphe avec|Liberation Serif|24||auto"),
                       QStringLiteral("gras|Liberation Serif|24|b|auto"),
                       QStringLiteral("vert italique|Liberation Serif|24|i|#00b050"),
                       QStringLiteral("Grand centré|Liberation Serif|36||auto"),
                       QStringLiteral("Souligné à droite|Liberation Serif|24|u|auto"),
                       QStringLiteral("barré|Liberation Serif|24|s|auto"),
                       QStringLiteral("Sans €|Liberation Sans|24||auto"), QStringLiteral("ok|Liberation Serif|24||auto")};
}

void TestRtf::fixture()
{
    QFETCH(QString, fichier);
    QFETCH(QStringList, paragraphes);
    QFETCH(QList<int>, alignements);
    QFETCH(QStringList, plages);

    const QString rtf = litFixture(fichier);
    // This also stops the test when the file could not be read, since an empty string is not RTF.
    QVERIFY(Rtf::EstRtf(rtf));
    QTextDocument doc;
    // Unlike the Arial, Calibri and Liberation Serif runs of the files, so a font the reader
    // failed to take over would show up as this one.
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    Rtf::Lit(rtf, &doc);

    QStringList lus;
    QList<int> alignementsLus;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        lus << b.text();
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // Centre is tested first, then right; anything else, justified text included, counts as 0.
        alignementsLus << (a & Qt::AlignHCenter ? 2 : a & Qt::AlignRight ? 1 : 0);
    }
    QCOMPARE(lus, paragraphes);
    QCOMPARE(alignementsLus, alignements);

    // A paragraph separator takes one character here as it does in the document, so an index in
    // this string can be passed to formatA as a position.
    const QString texte = doc.toRawText();
    for (const QString &plage : plages) {
        const QStringList champs = plage.split(QLatin1Char('|'));
        // Only the first occurrence is examined, so the text given in a row must not appear
        // earlier in the document with another format.
        const int debut = int(texte.indexOf(champs[0]));
        QVERIFY2(debut >= 0, qPrintable(champs[0]));
        // Testing each character of the run catches a format that starts too late or stops too
        // early.
        for (int k = debut; k < debut + champs[0].size(); ++k) {
            const QTextCharFormat f = formatA(doc, k);
            const QFont p = f.font().resolve(doc.defaultFont());
            QString drapeaux;
            // The flags are added in the order b, i, u, s, and the rows must list them in that
            // order since whole strings are compared.
            if (p.bold())
                drapeaux += QLatin1Char('b');
            if (p.italic())
                drapeaux += QLatin1Char('i');
            if (p.underline())
                drapeaux += QLatin1Char('u');
            if (p.strikeOut())
                drapeaux += QLatin1Char('s');
            const QString couleur = f.foreground().style() == Qt::NoBrush ? QStringLiteral("auto")
                                                                          : f.foreground().color().name();
            const QString obtenu = QStringLiteral("%1|%2|%3|%4|%5")
                                       .arg(champs[0], p.families().value(0), QString::number(qRound(p.pointSizeF() * 2)),
                                            drapeaux, couleur);
            QCOMPARE(obtenu, plage);
        }
    }
}

void TestRtf::lectureElements_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("texte");
    const QString sl = QString(QChar(QChar::LineSeparator));
    QTest::newRow("symboles") << QStringLiteral("{\\rtf1 a\\~b\\-c\\_d\\{\\}\\\\}")
                              << QStringLiteral("a\u00A0b\u00ADc\u2011d{}\\");
    QTest::newRow("tab et ligne") << QStringLiteral("{\\rtf1 a\\tab b\\line c}") << QStringLiteral("a\tb") + sl + QStringLiteral("c");
    // 80 and 9c are control codes in Latin-1 but € and œ in Windows-1252, so they show which table
    // is used.
    QTest::newRow("1252") << QStringLiteral("{\\rtf1\\ansi\\ansicpg1252 \\'80\\'9c\\'e9\\'C9\\'a0}")
                          << QStringLiteral("€œéÉ\u00A0");
    // The declared code page is not followed: byte E9 is still read as é, its Windows-1252
    // meaning.
    QTest::newRow("autre page de code") << QStringLiteral("{\\rtf1\\ansi\\ansicpg1251 \\'e9}") << QStringLiteral("é");
    QTest::newRow("octets bruts") << QStringLiteral("{\\rtf1 caf") + QChar(0xE9) + QLatin1Char(' ') + QChar(0x80)
                                         + QLatin1Char('}')
                                  << QStringLiteral("café €");
    QTest::newRow("unicode uc1") << QStringLiteral("{\\rtf1 \\u257?\\u8364\\'80x}") << QStringLiteral("ā€x");
    QTest::newRow("unicode uc0") << QStringLiteral("{\\rtf1\\uc0 \\u257 x}") << QStringLiteral("āx");
    QTest::newRow("unicode uc2") << QStringLiteral("{\\rtf1\\uc2 \\u257\\'61\\'62x}") << QStringLiteral("āx");
    QTest::newRow("unicode négatif") << QStringLiteral("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("😀");
    QTest::newRow("uc par groupe") << QStringLiteral("{\\rtf1 {\\uc2 \\u257??}\\u257?x}") << QStringLiteral("āāx");
    // \* marks a group that may be ignored when its word is unknown, and the nested group goes
    // with it. Unknown words without it, in the next row, lose only themselves and their text
    // stays.
    QTest::newRow("destination étoilée") << QStringLiteral("{\\rtf1 a{\\*\\inconnu b{c}}d}") << QStringLiteral("ad");
    QTest::newRow("mots inconnus") << QStringLiteral("{\\rtf1 \\motinconnu a\\autre12 b\\x-3 c}") << QStringLiteral("abc");
    QTest::newRow("champ") << QStringLiteral("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt lien}}.}")
                           << QStringLiteral("lien.");
    QTest::newRow("champ sans étoile") << QStringLiteral("{\\rtf1 {\\field{\\fldinst PAGE}{\\fldrslt 3}}}") << QStringLiteral("3");
    // The five characters after the delimiting space, }{\}x, are raw data. Read as RTF they would
    // upset the balance of the braces; the next brace is the one that closes the picture.
    QTest::newRow("image binaire") << QStringLiteral("{\\rtf1 a{\\pict\\wmetafile8\\bin5 }{\\}x}b}")
                                   << QStringLiteral("ab");
    QTest::newRow("image hexa") << QStringLiteral("{\\rtf1 a{\\pict\\pngblip 89504e47}b}") << QStringLiteral("ab");
    QTest::newRow("en-tête et pied") << QStringLiteral("{\\rtf1 {\\header h}{\\footer f}{\\info{\\title t}}corps}")
                                     << QStringLiteral("corps");
    QTest::newRow("feuille de styles") << QStringLiteral("{\\rtf1 {\\stylesheet{\\s0 Normal;}}texte}") << QStringLiteral("texte");
    QTest::newRow("caché") << QStringLiteral("{\\rtf1 a\\v cache\\v0 b}") << QStringLiteral("ab");
    QTest::newRow("ponctuation") << QStringLiteral("{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}")
                                 << QStringLiteral("—–‘’“”•");
    QTest::newRow("fin de ligne ignorée") << QStringLiteral("{\\rtf1 a\r\nb\nc}") << QStringLiteral("abc");
    // A backslash before a line end means a paragraph break, while the bare line ends of the
    // previous row are ignored.
    QTest::newRow("barre et fin de ligne") << QStringLiteral("{\\rtf1 a\\\nb}") << QStringLiteral("a\nb");
    QTest::newRow("texte après la fin") << QStringLiteral("{\\rtf1 a}b{c}") << QStringLiteral("a");
    // One space ends the control word; the second is text.
    QTest::newRow("espace délimiteur") << QStringLiteral("{\\rtf1 \\b  a}") << QStringLiteral(" a");
    // A single \par at the very end closes the last paragraph instead of opening an empty one, so
    // two of them leave one empty paragraph.
    QTest::newRow("par final ignoré") << QStringLiteral("{\\rtf1 a\\par }") << QStringLiteral("a");
    QTest::newRow("deux par finaux") << QStringLiteral("{\\rtf1 a\\par\\par}") << QStringLiteral("a\n");
    QTest::newRow("upr") << QStringLiteral("{\\rtf1 {\\upr{ansi}{\\*\\ud{unicode}}}}") << QStringLiteral("ansi");
    // Tables are flattened: each \cell gives a tab, even the last of the row, and \row ends the
    // paragraph.
    QTest::newRow("tableau") << QStringLiteral("{\\rtf1 \\trowd\\intbl a\\cell b\\cell\\row fin}") << QStringLiteral("a\tb\t\nfin");
}

void TestRtf::lectureElements()
{
    QFETCH(QString, rtf);
    QFETCH(QString, texte);
    QTextDocument doc;
    Rtf::Lit(rtf, &doc);
    // The raw text keeps non-breaking spaces and line separators as they are, which the expected
    // strings rely on; only the paragraph separators are turned into "\n".
    QString lu = doc.toRawText();
    lu.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    QCOMPARE(lu, texte);
}

void TestRtf::entreeMalformee_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("texte");
    QTest::newRow("accolades manquantes") << QStringLiteral("{\\rtf1 {\\b gras {\\i et") << QStringLiteral("gras et");
    QTest::newRow("accolades en trop") << QStringLiteral("{\\rtf1 a}}}}") << QStringLiteral("a");
    QTest::newRow("barre finale") << QStringLiteral("{\\rtf1 a\\") << QStringLiteral("a");
    QTest::newRow("début seul") << QStringLiteral("{\\rtf") << QString();
    QTest::newRow("mot coupé") << QStringLiteral("{\\rtf1 a\\fs") << QStringLiteral("a");
    QTest::newRow("taille énorme") << QStringLiteral("{\\rtf1 \\fs99999999999999999999 a\\fs-5 b\\fs0 c}") << QStringLiteral("abc");
    // Numbers outside 16 bits give no character, yet their substitute is still skipped, so no "?"
    // appears.
    QTest::newRow("unicode énorme") << QStringLiteral("{\\rtf1 \\u99999999999999?a\\u-99999?b\\u65536?c}") << QStringLiteral("abc");
    // An escape without two hex digits is dropped, but the characters after it are kept as text:
    // "zz", then "4".
    QTest::newRow("hexa invalide") << QStringLiteral("{\\rtf1 \\'zz\\'4\\'}") << QStringLiteral("zz4");
    // A length past the end of the input takes all that is left, the closing brace included. A
    // negative one, in the next row, takes nothing.
    QTest::newRow("binaire trop long") << QStringLiteral("{\\rtf1 a\\bin999999999999 b}") << QStringLiteral("a");
    QTest::newRow("binaire négatif") << QStringLiteral("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");
    // Skipping substitutes stops at the end of the group however large the count is: "abc" is lost
    // and "d" is kept.
    QTest::newRow("uc énorme") << QStringLiteral("{\\rtf1 {\\uc99999999 \\u257 abc}d}") << QStringLiteral("ād");
    QTest::newRow("couleur hors table") << QStringLiteral("{\\rtf1{\\colortbl;\\red999\\green-4\\blue0;}\\cf7 a\\cf1 b\\cf-1 c}")
                                        << QStringLiteral("abc");
    QTest::newRow("police hors table") << QStringLiteral("{\\rtf1\\deff9{\\fonttbl{\\f0 A;}{\\f0 B}{\\f;}}\\f12 a}") << QStringLiteral("a");
    QTest::newRow("mot très long") << QStringLiteral("{\\rtf1 \\") + QString(5000, QLatin1Char('a')) + QStringLiteral("1 b}")
                                   << QStringLiteral("b");
    QTest::newRow("caractères de contrôle") << QStringLiteral("{\\rtf1 a") + QChar(1) + QChar(0)
                                                   + QStringLiteral("b\\u0 \\u8233?c\\u65532?}")
                                            << QStringLiteral("ab\nc");
}

void TestRtf::entreeMalformee()
{
    QFETCH(QString, rtf);
    QFETCH(QString, texte);
    QTextDocument doc;
    Rtf::Lit(rtf, &doc);
    QString lu = doc.toRawText();
    lu.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    QCOMPARE(lu, texte);
    // What was read can be written and read again.
    QTextDocument copie;
    // Odd sizes, colours or fonts kept from the bad input must not produce RTF that the reader
    // then takes differently.
    relit(doc, copie);
    QCOMPARE(copie.toRawText(), doc.toRawText());
}

void TestRtf::imbricationProfonde()
{
    // The depth limit lies somewhere between the 500 levels kept below and this number; the test
    // does not fix its exact value.
    const int n = 100000;
    QTextDocument doc;
    // Content too deep is dropped, and what follows it is read in its own state.
    Rtf::Lit(QStringLiteral("{\\rtf1 a") + QString(n, QLatin1Char('{')) + QStringLiteral("\\b x")
                 + QString(n, QLatin1Char('}')) + QStringLiteral("c}"),
             &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("ac"));
    // Position 1 is the "c", which must not pick up the \b of the dropped content.
    QVERIFY(!formatA(doc, 1).font().bold());

    // Unclosed, as a fuzzer would write it.
    Rtf::Lit(QStringLiteral("{\\rtf1 a") + QString(n, QLatin1Char('{')), &doc);
    // The same document is reused: Lit replaces what it held, so nothing of "ac" remains.
    QCOMPARE(doc.toPlainText(), QStringLiteral("a"));

    // Reasonable depth keeps its content and restores each state.
    Rtf::Lit(QStringLiteral("{\\rtf1 a") + QString(500, QLatin1Char('{')) + QStringLiteral("\\b x")
                 + QString(500, QLatin1Char('}')) + QStringLiteral("c}"),
             &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("axc"));
    QVERIFY(formatA(doc, 1).font().bold());
    QVERIFY(!formatA(doc, 2).font().bold());
}

void TestRtf::insereDansUnTexte()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centre);
    c.insertText(QStringLiteral("hello world"));

    // A run without paragraph: the paragraph keeps its alignment.
    c.setPosition(6);
    Rtf::Insere(c, QStringLiteral("{\\rtf1 {\\b X}}"));
    QCOMPARE(doc.toPlainText(), QStringLiteral("hello Xworld"));
    // The cursor ends just after the inserted "X", at 6 + 1. Its neighbours at 5 and 7 must not
    // turn bold.
    QCOMPARE(c.position(), 7);
    QVERIFY(formatA(doc, 6).font().bold());
    QVERIFY(!formatA(doc, 5).font().bold());
    QVERIFY(!formatA(doc, 7).font().bold());
    QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Paragraphs split the text; the selection is replaced.
    c.setPosition(6);
    c.setPosition(7, QTextCursor::KeepAnchor);
    Rtf::Insere(c, QStringLiteral("{\\rtf1 A\\par B}"));
    // The cursor now stands after "B", and the next insertion relies on this, as it does not move
    // the cursor first.
    QCOMPARE(doc.toPlainText(), QStringLiteral("hello A\nBworld"));
    QCOMPARE(doc.blockCount(), 2);

    // Plain text goes in as it is, breaks included.
    Rtf::Insere(c, QStringLiteral("1\r\n2"));
    QCOMPARE(doc.toPlainText(), QStringLiteral("hello A\nB1\n2world"));
}

void TestRtf::selectionEcriteEtRelue()
{
    // The positions used below come from this text: "premier " is 0 to 7, "gras" 8 to 11, the
    // first break 12, "second" 13 to 18, the second break 19, and the third paragraph starts at
    // 20.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("premier "));
    c.insertText(QStringLiteral("gras"), gras);
    c.insertBlock();
    c.insertText(QStringLiteral("second"));
    c.insertBlock();
    c.insertText(QStringLiteral("troisième"));

    struct Cas { int debut, fin; QString texte; };
    const Cas cas[] = {
        {3, 10, QStringLiteral("mier gr")},
        {9, 16, QStringLiteral("ras\nsec")},
        {8, 20, QStringLiteral("gras\nsecond\n")}, // up to the start of the third paragraph
        {5, 5, QString()},
    };
    // Each selection is read into a fresh document, so one case cannot affect the next. The empty
    // selection must give an empty document.
    for (const Cas &k : cas) {
        QTextCursor s(&doc);
        s.setPosition(k.debut);
        s.setPosition(k.fin, QTextCursor::KeepAnchor);
        QTextDocument copie;
        Rtf::Lit(Rtf::EcritSelection(s), &copie);
        QCOMPARE(copie.toPlainText(), k.texte);
    }
    QTextCursor s(&doc);
    // Exactly the word "gras": a selection must carry its character format along, not only its
    // text.
    s.setPosition(8);
    s.setPosition(12, QTextCursor::KeepAnchor);
    QTextDocument copie;
    Rtf::Lit(Rtf::EcritSelection(s), &copie);
    QVERIFY(formatA(copie, 0).font().bold());
}

// Runs without a GUI application, which is what leaves the default font without a size in
// policeSansTaille.
QTEST_GUILESS_MAIN(TestRtf)
#include "tst_rtf.moc"
