// Tests of the rich-text box: content, selection, formatting and its mixed state, emptying.
#include "ui/common/BoiteRiche.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextList>
#include <QtTest>

namespace {

// The values travel as plain int through the helpers and the test tables. A new one needs a case
// in both `lit` and `ecrit`: without it `lit` gives an invalid QVariant, which the tests read as
// mixed, and `ecrit` changes nothing.
enum Attribut { Gras, Italique, Souligne, Barre, Couleur, Taille };

// The getter of an attribute, std::nullopt (mixed) as an invalid QVariant.
QVariant lit(const BoiteRiche &b, int attribut)
{
    // Generic because the getters return optionals of bool, QColor and double. One lambda turns
    // them all into a QVariant, so a single test body can compare any attribute.
    auto enVariant = [](const auto &v) { return v ? QVariant::fromValue(*v) : QVariant(); };
    switch (attribut) {
    case Gras: return enVariant(b.SelBold());
    case Italique: return enVariant(b.SelItalic());
    case Souligne: return enVariant(b.SelUnderline());
    case Barre: return enVariant(b.SelStrikeThru());
    case Couleur: return enVariant(b.SelColor());
    case Taille: return enVariant(b.SelFontSize());
    }
    return QVariant();
}

// Counterpart of `lit`. `valeur` must hold the type the attribute expects, since a QVariant that
// cannot be converted silently yields a default such as false or 0 instead of failing.
void ecrit(BoiteRiche &b, int attribut, const QVariant &valeur)
{
    switch (attribut) {
    case Gras: b.setSelBold(valeur.toBool()); break;
    case Italique: b.setSelItalic(valeur.toBool()); break;
    case Souligne: b.setSelUnderline(valeur.toBool()); break;
    case Barre: b.setSelStrikeThru(valeur.toBool()); break;
    case Couleur: b.setSelColor(valeur.value<QColor>()); break;
    case Taille: b.setSelFontSize(valeur.toDouble()); break;
    }
}

// The start has to come first: `setSelStart` collapses the selection, so a length set before it
// would be lost.
void selectionne(BoiteRiche &b, int debut, int longueur)
{
    b.setSelStart(debut);
    b.setSelLength(longueur);
}

// Formats every attribute the box can set, for the tests that must see them all undone.
void metToutEnForme(BoiteRiche &b)
{
    // Two paragraphs, so that the paragraph formatting below spans more than one block. The length
    // is 10 + 1 + 6 = 17, the break counting as one.
    b.setText(QStringLiteral("gras rouge\r\ncentré"));
    selectionne(b, 0, b.Longueur());
    b.setSelBold(true);
    b.setSelItalic(true);
    b.setSelUnderline(true);
    b.setSelStrikeThru(true);
    b.setSelColor(QColor(208, 0, 0));
    b.setSelFontSize(20);
    b.setSelAlignment(Rtf::Alignement::Centre);
    // Superscript goes through Qt's own call. Merging touches only the property set here, so the
    // bold, colour and size applied above survive.
    QTextCharFormat exposant;
    exposant.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    b.mergeCurrentCharFormat(exposant);
    // `textCursor()` returns a copy, but it carries the selection and edits the document directly,
    // so the indents and the list reach both paragraphs without a `setTextCursor`.
    QTextCursor c = b.textCursor();
    QTextBlockFormat retrait;
    retrait.setIndent(2);
    retrait.setTextIndent(30);
    retrait.setLeftMargin(40);
    c.mergeBlockFormat(retrait);
    c.createList(QTextListFormat::ListDisc);
    // Leaves a bare caret at the end of formatted text, so the insertion format is loaded too. A
    // caller that empties or replaces the content must get rid of that as well as of the text.
    b.setSelStart(b.Longueur());
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in `_data`
// supplies the rows for the test of the same name. Each test builds its own boxes, so the tests do
// not depend on one another's content.
class TestBoiteRiche : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void premierEtat();
    void texte_data();
    void texte();
    void texteRemplaceLaMiseEnForme();
    void texteRtf();
    void positions();
    void texteSelectionne();
    void remplaceSelection();
    void rtfSelectionne();

    void etatMelange_data();
    void etatMelange();
    void noirParDefaut();
    void agrandissement();
    void caractereParCaractere();
    void alignement();
    void formatDInsertion();
    void efface_data();
    void efface();

    void selChange();
    void pressePapiers();
    void motsSansFin_data();
    void motsSansFin();
    void limite_data();
    void limite();
};

// An empty box has no character to read, yet the getters must answer with definite values rather
// than mixed ones: 10 points from the font, black, left-aligned.
void TestBoiteRiche::premierEtat()
{
    BoiteRiche b;
    QCOMPARE(b.TaillePolice(), 10.0);
    // `QFont::family` gives the family asked for, not the one the system matched, so this holds
    // even where the font is not installed.
    QCOMPARE(b.font().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(b.Text(), QString());
    QCOMPARE(b.SelStart(), 0);
    QCOMPARE(b.SelLength(), 0);
    QCOMPARE(b.SelFontSize(), std::optional<double>(10.0));
    QCOMPARE(b.SelBold(), std::optional<bool>(false));
    QCOMPARE(b.SelColor(), std::optional<QColor>(QColor(0, 0, 0)));
    QCOMPARE(b.SelAlignment(), std::optional(Rtf::Alignement::Gauche));
}

void TestBoiteRiche::texte_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("paragraphes");
    QTest::newRow("CR LF") << QStringLiteral("un\r\ndeux") << QStringLiteral("un\r\ndeux") << 2;
    QTest::newRow("LF") << QStringLiteral("un\ndeux") << QStringLiteral("un\r\ndeux") << 2;
    QTest::newRow("CR") << QStringLiteral("un\rdeux") << QStringLiteral("un\r\ndeux") << 2;
    // Trailing breaks must survive: two breaks after "a" make three paragraphs, the last two
    // empty.
    QTest::newRow("lignes vides") << QStringLiteral("a\r\n\r\n") << QStringLiteral("a\r\n\r\n") << 3;
    QTest::newRow("vide") << QString() << QString() << 1;
    // Braces and tags without an RTF header are ordinary characters, whichever of the two setters
    // receives them.
    QTest::newRow("balises gardées") << QStringLiteral("{\\b x} <b>y</b>") << QStringLiteral("{\\b x} <b>y</b>") << 1;
}

void TestBoiteRiche::texte()
{
    QFETCH(QString, entree);
    QFETCH(QString, texte);
    QFETCH(int, paragraphes);
    BoiteRiche b;
    b.setText(entree);
    QCOMPARE(b.Text(), texte);
    QCOMPARE(b.document()->blockCount(), paragraphes);
    // `Text()` writes a break as two characters while `Longueur()` counts one, so each break makes
    // a difference of one: "un\r\ndeux" has 8 characters and 2 paragraphs, hence a length of 7.
    QCOMPARE(b.Longueur(), int(texte.size()) - (paragraphes - 1));
    QCOMPARE(b.SelStart(), 0);

    BoiteRiche r;
    r.setTextRTF(entree); // not RTF: shown as it stands
    QCOMPARE(r.Text(), texte);
}

// Fills the box with every kind of formatting first, then checks that the new text inherits none
// of it, neither from the old characters nor from the paragraph and its list.
void TestBoiteRiche::texteRemplaceLaMiseEnForme()
{
    BoiteRiche b;
    metToutEnForme(b);
    b.setText(QStringLiteral("simple"));
    selectionne(b, 0, 6);
    QCOMPARE(b.SelBold(), std::optional<bool>(false));
    QCOMPARE(b.SelColor(), std::optional<QColor>(QColor(0, 0, 0)));
    QCOMPARE(b.SelFontSize(), std::optional<double>(10.0));
    QCOMPARE(b.SelAlignment(), std::optional(Rtf::Alignement::Gauche));
    QVERIFY(!b.textCursor().currentList());
}

void TestBoiteRiche::texteRtf()
{
    BoiteRiche a;
    a.setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red208\\green0\\blue0;}"
                                "\\f0\\fs20 normal \\b gras\\b0\\par\\qc\\cf1\\fs40 rouge centr\\'e9}"));
    QCOMPARE(a.Text(), QStringLiteral("normal gras\r\nrouge centré"));
    // "normal gras" takes positions 0 to 10 and the break takes 11, so "gras" starts at 7 and
    // "rouge" at 12.
    selectionne(a, 7, 4);
    QCOMPARE(a.SelBold(), std::optional<bool>(true));
    selectionne(a, 12, 5);
    QCOMPARE(a.SelColor(), std::optional<QColor>(QColor(208, 0, 0)));
    // RTF font sizes are in half-points: `\fs40` reads back as 20 points.
    QCOMPARE(a.SelFontSize(), std::optional<double>(20.0));
    QCOMPARE(a.SelAlignment(), std::optional(Rtf::Alignement::Centre));

    // What one box gives, another shows the same.
    BoiteRiche b;
    b.setTextRTF(a.TextRTF());
    QCOMPARE(b.Text(), a.Text());
    // Compares one position at a time, breaks included. A wider selection would read as mixed in
    // both boxes and hide a run that starts or ends in the wrong place.
    for (int attribut : {Gras, Couleur, Taille}) {
        for (int k = 0; k < a.Longueur(); ++k) {
            selectionne(a, k, 1);
            selectionne(b, k, 1);
            QCOMPARE(lit(b, attribut), lit(a, attribut));
        }
    }
    // The loop leaves the last character of `b` selected, so this reads the second paragraph, the
    // centred one.
    QCOMPARE(b.SelAlignment(), std::optional(Rtf::Alignement::Centre));
}

void TestBoiteRiche::positions()
{
    BoiteRiche b;
    b.setText(QStringLiteral("abc\r\ndef"));
    QCOMPARE(b.Longueur(), 7); // the break counts as one

    b.setSelStart(2);
    QCOMPARE(b.SelStart(), 2);
    QCOMPARE(b.SelLength(), 0);
    // From 2, three positions cover "c", the break and "d".
    b.setSelLength(3);
    QCOMPARE(b.SelLength(), 3);
    QCOMPARE(b.SelStart(), 2);

    b.setSelStart(5); // collapses the selection there
    QCOMPARE(b.SelStart(), 5);
    QCOMPARE(b.SelLength(), 0);

    // The length is held to what remains after the start: 7 - 5 = 2. A negative length becomes 0
    // and leaves the start where it was.
    b.setSelLength(100);
    QCOMPARE(b.SelLength(), 2);
    b.setSelLength(-4);
    QCOMPARE(b.SelLength(), 0);
    QCOMPARE(b.SelStart(), 5);
    b.setSelStart(-5);
    QCOMPARE(b.SelStart(), 0);
    b.setSelStart(99);
    QCOMPARE(b.SelStart(), 7);
    b.setSelStart(0);
    // A start of 0 with a huge length serves as "select all" and is cut to the 7 positions there
    // are.
    b.setSelLength(INT_MAX);
    QCOMPARE(b.SelLength(), 7);

    // A selection made backwards reports its start and length the same way.
    QTextCursor c = b.textCursor();
    // The anchor stays at 6 while the caret goes to 1. The start must be the smaller of the two,
    // not the anchor.
    c.setPosition(6);
    c.setPosition(1, QTextCursor::KeepAnchor);
    b.setTextCursor(c);
    QCOMPARE(b.SelStart(), 1);
    QCOMPARE(b.SelLength(), 5);
    // The new length counts from the reported start, 1, and not from the anchor at 6, which gives
    // "bc".
    b.setSelLength(2);
    QCOMPARE(b.SelStart(), 1);
    QCOMPARE(b.SelText(), QStringLiteral("bc"));
}

void TestBoiteRiche::texteSelectionne()
{
    BoiteRiche b;
    b.setText(QStringLiteral("abc\r\ndef"));
    selectionne(b, 2, 3);
    // Three positions give four characters, because the break comes out as CR LF.
    QCOMPARE(b.SelText(), QStringLiteral("c\r\nd"));
    QTextCursor c = b.textCursor();
    // A line separator breaks the line without starting a new paragraph, yet `Text()` must return
    // it as CR LF too. The insertion replaces "c", the break and "d", which the cursor has
    // selected.
    c.insertText(QStringLiteral("x") + QChar(QChar::LineSeparator) + QStringLiteral("y"));
    QCOMPARE(b.Text(), QStringLiteral("abx\r\nyef"));
    selectionne(b, 0, 0);
    QCOMPARE(b.SelText(), QString());
}

void TestBoiteRiche::remplaceSelection()
{
    BoiteRiche b;
    b.setText(QStringLiteral("un deux trois"));
    // "deux" occupies positions 3 to 6 and is the only bold part. The replacement must take its
    // format, and its neighbours must stay plain.
    selectionne(b, 3, 4);
    b.setSelBold(true);

    // Made backwards, so Qt's own cursor would take the format before the selection.
    QTextCursor c = b.textCursor();
    c.setPosition(7);
    c.setPosition(3, QTextCursor::KeepAnchor);
    b.setTextCursor(c);
    b.setSelText(QStringLiteral("2\r\n2"));
    QCOMPARE(b.Text(), QStringLiteral("un 2\r\n2 trois"));
    // The caret ends up after the inserted text: 3 + 3 positions, the break counting as one.
    QCOMPARE(b.SelStart(), 6);
    QCOMPARE(b.SelLength(), 0);
    selectionne(b, 3, 3);
    QCOMPARE(b.SelBold(), std::optional<bool>(true));
    selectionne(b, 0, 3);
    QCOMPARE(b.SelBold(), std::optional<bool>(false));

    // With no selection the text goes in at the caret.
    b.setSelStart(0);
    b.setSelText(QStringLiteral(">"));
    QCOMPARE(b.Text(), QStringLiteral(">un 2\r\n2 trois"));
}

void TestBoiteRiche::rtfSelectionne()
{
    BoiteRiche a;
    a.setTextRTF(QStringLiteral("{\\rtf1 avant {\\b gras}{\\i italique} apr\\'e8s}"));
    // "avant " takes positions 0 to 5, so the 12 positions from 6 hold the 4 letters of "gras" and
    // the 8 of "italique".
    selectionne(a, 6, 12); // "gras" and "italique"
    const QString rtf = a.SelRTF();
    QVERIFY(rtf.startsWith(QLatin1String("{\\rtf1")));

    BoiteRiche b;
    b.setText(QStringLiteral("[]"));
    b.setSelStart(1);
    b.setSelRTF(rtf);
    QCOMPARE(b.Text(), QStringLiteral("[grasitalique]"));
    // The caret follows the insertion: 1 + 12 = 13, just before the closing bracket.
    QCOMPARE(b.SelStart(), 13);
    selectionne(b, 1, 4);
    QCOMPARE(b.SelBold(), std::optional<bool>(true));
    QCOMPARE(b.SelItalic(), std::optional<bool>(false));
    selectionne(b, 5, 8);
    QCOMPARE(b.SelItalic(), std::optional<bool>(true));
    // The inserted formatting must not spread to the text that was already there.
    selectionne(b, 0, 1);
    QCOMPARE(b.SelBold(), std::optional<bool>(false));

    // Plain text replaces the selection as it stands.
    selectionne(b, 1, 12);
    b.setSelRTF(QStringLiteral("x\r\ny"));
    QCOMPARE(b.Text(), QStringLiteral("[x\r\ny]"));
}

void TestBoiteRiche::etatMelange_data()
{
    // The values are QVariant columns so that bool, colour and size rows can share one test body.
    // `defaut` is what untouched text reports for the attribute.
    QTest::addColumn<int>("attribut");
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<QVariant>("defaut");
    QTest::newRow("gras") << int(Gras) << QVariant(true) << QVariant(false);
    QTest::newRow("italique") << int(Italique) << QVariant(true) << QVariant(false);
    QTest::newRow("souligné") << int(Souligne) << QVariant(true) << QVariant(false);
    QTest::newRow("barré") << int(Barre) << QVariant(true) << QVariant(false);
    QTest::newRow("rouge") << int(Couleur) << QVariant(QColor(208, 0, 0)) << QVariant(QColor(0, 0, 0));
    QTest::newRow("rouge foncé") << int(Couleur) << QVariant(QColor(128, 0, 0)) << QVariant(QColor(0, 0, 0));
    QTest::newRow("taille") << int(Taille) << QVariant(14.4) << QVariant(10.0);
}

void TestBoiteRiche::etatMelange()
{
    QFETCH(int, attribut);
    QFETCH(QVariant, valeur);
    QFETCH(QVariant, defaut);
    BoiteRiche b;
    b.setText(QStringLiteral("aaa bbb\r\nccc"));
    selectionne(b, 4, 3);
    ecrit(b, attribut, valeur);
    // Writing an attribute keeps the selection, so the next read looks at the same three
    // characters.
    QCOMPARE(b.SelStart(), 4);
    QCOMPARE(b.SelLength(), 3);
    QCOMPARE(lit(b, attribut), valeur);

    selectionne(b, 0, b.Longueur());
    // An invalid QVariant stands for the mixed state: the selection holds both the formatted "bbb"
    // and plain text.
    QVERIFY(!lit(b, attribut).isValid());
    selectionne(b, 3, 2); // one plain space, one formatted character
    QVERIFY(!lit(b, attribut).isValid());
    selectionne(b, 0, 3);
    QCOMPARE(lit(b, attribut), defaut);
    selectionne(b, 8, 4); // the break and the next paragraph
    QCOMPARE(lit(b, attribut), defaut);
    selectionne(b, 5, 0); // the caret inside the run: what typing would use
    QCOMPARE(lit(b, attribut), valeur);

    // Setting it over a mixed selection makes the whole selection uniform.
    selectionne(b, 0, b.Longueur());
    ecrit(b, attribut, defaut);
    QCOMPARE(lit(b, attribut), defaut);
}

void TestBoiteRiche::noirParDefaut()
{
    BoiteRiche b;
    // "auto" carries no colour of its own, while "noir" is set to black explicitly. Both must
    // report black, so the selection is uniform and not mixed.
    b.setTextRTF(QStringLiteral("{\\rtf1{\\colortbl ;\\red0\\green0\\blue0;}auto \\cf1 noir}"));
    selectionne(b, 0, b.Longueur());
    QCOMPARE(b.SelColor(), std::optional<QColor>(QColor(0, 0, 0)));
    b.setSelColor(QColor(0, 0, 208));
    QCOMPARE(b.SelColor(), std::optional<QColor>(QColor(0, 0, 208)));
}

void TestBoiteRiche::agrandissement()
{
    BoiteRiche b;
    b.setText(QStringLiteral("texte"));
    selectionne(b, 0, 5);
    // Each pass starts from the size just read: 10 × 1.2 = 12, then 12 × 1.2 = 14.4.
    for (int k = 0; k < 2; ++k)
        b.setSelFontSize(*b.SelFontSize() * 1.2);
    QCOMPARE(b.SelFontSize(), std::optional<double>(14.4));

    // RTF carries half-points: 14.4 comes back as 14.5.
    BoiteRiche copie;
    // 14.4 points is 28.8 half-points, written as 29 and read back as 14.5.
    copie.setTextRTF(b.TextRTF());
    selectionne(copie, 0, 5);
    QCOMPARE(copie.SelFontSize(), std::optional<double>(14.5));

    // Sizes that RTF cannot hold are refused or held to its limit.
    b.setSelFontSize(0);
    b.setSelFontSize(-3);
    b.setSelFontSize(qQNaN());
    // Zero, a negative number and NaN are each ignored, so the earlier size is still in place. A
    // size that is too large is not ignored but brought down to the maximum.
    QCOMPARE(b.SelFontSize(), std::optional<double>(14.4));
    b.setSelFontSize(1e9);
    QCOMPARE(b.SelFontSize(), std::optional<double>(1638.0));
}

void TestBoiteRiche::caractereParCaractere()
{
    // One character at a time, as printing enlarges a message.
    BoiteRiche b;
    // Positions 0 to 4 hold "a", "B", two breaks and "c", at 10, 20 and 15 points for the letters.
    b.setTextRTF(QStringLiteral("{\\rtf1 \\fs20 a\\fs40 B\\par\\par\\fs30 c}"));
    QCOMPARE(b.Longueur(), 5);
    for (int k = 0; k < b.Longueur(); ++k) {
        selectionne(b, k, 1);
        const std::optional<double> taille = b.SelFontSize();
        // QVERIFY leaves the test on failure, so the optional is not dereferenced when empty. It
        // also requires a definite size for a selected break.
        QVERIFY(taille);
        b.setSelFontSize(*taille * 1.5);
    }
    const double attendu[] = {15, 30, 30, 15, 22.5};
    // Only the letters are checked. The entries for the two breaks stay in the array so that its
    // index matches the position in the text.
    for (int k : {0, 1, 4}) {
        selectionne(b, k, 1);
        QCOMPARE(b.SelFontSize(), std::optional<double>(attendu[k]));
    }
}

void TestBoiteRiche::alignement()
{
    BoiteRiche b;
    b.setText(QStringLiteral("un\r\ndeux\r\ntrois"));
    // One character inside "deux" (positions 3 to 6) is enough: alignment belongs to the whole
    // paragraph, and the paragraphs on either side must keep theirs.
    selectionne(b, 4, 1);
    b.setSelAlignment(Rtf::Alignement::Centre);
    QCOMPARE(b.SelAlignment(), std::optional(Rtf::Alignement::Centre));
    QCOMPARE(b.document()->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(b.document()->findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    selectionne(b, 1, 3); // from the first paragraph into the second
    QVERIFY(!b.SelAlignment());
    b.setSelStart(6); // the caret alone: its paragraph
    QCOMPARE(b.SelAlignment(), std::optional(Rtf::Alignement::Centre));

    selectionne(b, 0, b.Longueur());
    b.setSelAlignment(Rtf::Alignement::Droite);
    QCOMPARE(b.SelAlignment(), std::optional(Rtf::Alignement::Droite));
    b.setSelAlignment(Rtf::Alignement(7)); // not an alignment: nothing changes
    QCOMPARE(b.SelAlignment(), std::optional(Rtf::Alignement::Droite));
    b.setSelAlignment(Rtf::Alignement::Gauche);
    QCOMPARE(b.SelAlignment(), std::optional(Rtf::Alignement::Gauche));
}

void TestBoiteRiche::formatDInsertion()
{
    BoiteRiche b;
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    b.setText(QStringLiteral("ab"));
    b.setSelStart(1);
    // With nothing selected, the setters change only the format that the next typed character will
    // take. The existing text must stay as it is.
    b.setSelBold(true);
    b.setSelColor(QColor(0, 208, 0));
    QCOMPARE(b.SelBold(), std::optional<bool>(true));
    QCOMPARE(b.Text(), QStringLiteral("ab"));
    QTest::keyClicks(&b, QStringLiteral("x"));
    QCOMPARE(b.Text(), QStringLiteral("axb"));
    selectionne(b, 1, 1);
    QCOMPARE(b.SelBold(), std::optional<bool>(true));
    QCOMPARE(b.SelColor(), std::optional<QColor>(QColor(0, 208, 0)));
    // "a" and "b" on either side of the typed "x" must remain plain.
    selectionne(b, 0, 1);
    QCOMPARE(b.SelBold(), std::optional<bool>(false));
    selectionne(b, 2, 1);
    QCOMPARE(b.SelBold(), std::optional<bool>(false));
}

void TestBoiteRiche::efface_data()
{
    // Two sizes, so that a box falling back to its own font can be told from one that always
    // returns to 10 points.
    QTest::addColumn<double>("taille");
    QTest::newRow("10 points") << 10.0;
    QTest::newRow("12 points") << 12.0;
}

void TestBoiteRiche::efface()
{
    QFETCH(double, taille);
    BoiteRiche b;
    QFont police = b.font();
    police.setPointSizeF(taille);
    b.setFont(police);
    QCOMPARE(b.TaillePolice(), taille);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    metToutEnForme(b);
    QVERIFY(b.textCursor().currentList());

    b.Efface();
    QCOMPARE(b.Text(), QString());
    QCOMPARE(b.document()->blockCount(), 1);
    // An empty box shows little of its formatting, so the test types into it. Any character,
    // paragraph or list format left behind would appear in the new letters.
    QTest::keyClicks(&b, QStringLiteral("abc"));
    QCOMPARE(b.Text(), QStringLiteral("abc"));
    selectionne(b, 0, 3);
    QCOMPARE(b.SelBold(), std::optional<bool>(false));
    QCOMPARE(b.SelItalic(), std::optional<bool>(false));
    QCOMPARE(b.SelUnderline(), std::optional<bool>(false));
    QCOMPARE(b.SelStrikeThru(), std::optional<bool>(false));
    QCOMPARE(b.SelColor(), std::optional<QColor>(QColor(0, 0, 0)));
    QCOMPARE(b.SelFontSize(), std::optional<double>(taille));
    QCOMPARE(b.SelAlignment(), std::optional(Rtf::Alignement::Gauche));
    // Taken after the selection, so the cursor ends behind the "c" and `charFormat()` describes a
    // typed letter.
    const QTextCursor c = b.textCursor();
    QCOMPARE(c.charFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
    QCOMPARE(c.charFormat().font().family(), QStringLiteral("Liberation Sans"));
    QVERIFY(!c.currentList());
    const QTextBlockFormat bloc = c.blockFormat();
    QCOMPARE(bloc.indent(), 0);
    QCOMPARE(bloc.textIndent(), 0.0);
    QCOMPARE(bloc.leftMargin(), 0.0);
}

void TestBoiteRiche::selChange()
{
    BoiteRiche b;
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    b.setText(QStringLiteral("un deux"));
    // Attached after the first `setText`, so that call is not counted.
    QSignalSpy spy(&b, &BoiteRiche::SelChange);

    // Each setter signals once, after it has done all its work.
    const std::function<void()> setters[] = {
        [&] { b.setSelStart(3); },
        [&] { b.setSelLength(2); },
        [&] { b.setSelBold(true); },
        [&] { b.setSelColor(QColor(208, 0, 0)); },
        [&] { b.setSelFontSize(12); },
        [&] { b.setSelAlignment(Rtf::Alignement::Centre); },
        [&] { b.setSelText(QStringLiteral("x")); },
        [&] { b.setTextRTF(QStringLiteral("{\\rtf1 \\b a}")); },
        [&] { b.Efface(); },
    };
    // The setters run in order on the same box, each on what the last one left: the start and
    // length select "de", the formatting applies to it, "x" replaces it, then the RTF replaces
    // everything and the box is emptied.
    for (const auto &setter : setters) {
        spy.clear();
        setter();
        QCOMPARE(spy.count(), 1);
    }

    // The user moving the caret or typing is signalled too.
    b.setText(QStringLiteral("abc"));
    spy.clear();
    // `setText` leaves the caret at 0, so End really moves it, to 3. Shift+Left then selects
    // exactly one character.
    QTest::keyClick(&b, Qt::Key_End);
    QVERIFY(spy.count() >= 1);
    spy.clear();
    QTest::keyClick(&b, Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(spy.count() >= 1);
    QCOMPARE(b.SelLength(), 1);
}

void TestBoiteRiche::pressePapiers()
{
    BoiteRiche a;
    a.setTextRTF(QStringLiteral("{\\rtf1 un {\\b gras} \\'e9}"));
    // "un gras é" has its bold word at positions 3 to 6.
    selectionne(a, 3, 4);
    a.copy();
    const QMimeData *donnees = QApplication::clipboard()->mimeData();
    if (!donnees || !donnees->hasFormat(QStringLiteral("text/rtf")))
        QSKIP("no clipboard on this platform");

    BoiteRiche b;
    b.setText(QStringLiteral("<>"));
    b.setSelStart(1);
    b.paste();
    QCOMPARE(b.Text(), QStringLiteral("<gras>"));
    selectionne(b, 1, 4);
    QCOMPARE(b.SelBold(), std::optional<bool>(true));

    // Plain text from elsewhere goes in plain, even when it looks like RTF.
    QApplication::clipboard()->setText(QStringLiteral("{\\rtf1 \\b x}"));
    // `QClipboard::setText` offers plain text only, with no RTF format beside it, so the braces
    // and control words must arrive as characters.
    b.setSelStart(0);
    b.paste();
    QCOMPARE(b.Text(), QStringLiteral("{\\rtf1 \\b x}<gras>"));
}

// However the content comes in, a word of thousands of characters makes the box wrap anywhere
// (laid out in one pass instead of minutes); any other content keeps its words whole, and emptying
// the box gives the usual wrapping back.
void TestBoiteRiche::motsSansFin_data()
{
    // `voie` selects the way in, decoded by the switch in `motsSansFin`: 0 `setText`, 1
    // `setTextRTF`, 2 `setSelText`, 3 `setSelRTF`. The two must be kept in step.
    QTest::addColumn<int>("voie");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("partout");
    const QString mot(5000, QLatin1Char('x'));
    // Ends with a word of 1000 letters, which is long but must still count as ordinary. Together
    // with the 3000-character row below, it brackets the length at which wrapping changes.
    const QString court = QStringLiteral("des mots ordinaires ") + QString(1000, QLatin1Char('y'));
    // Opens two groups, which each row closes with "}}".
    const QString rtf = QStringLiteral("{\\rtf1 {\\b ");
    QTest::newRow("texte, mot sans fin") << 0 << mot << true;
    QTest::newRow("texte, mots") << 0 << court << false;
    QTest::newRow("RTF, mot sans fin") << 1 << rtf + mot + QStringLiteral("}}") << true;
    QTest::newRow("RTF, mots") << 1 << rtf + court + QStringLiteral("}}") << false;
    QTest::newRow("sélection, mot sans fin") << 2 << mot << true;
    QTest::newRow("sélection RTF, mot sans fin") << 3 << rtf + mot + QStringLiteral("}}") << true;
    QTest::newRow("sélection RTF, mots") << 3 << rtf + court + QStringLiteral("}}") << false;
    // Non-breaking spaces offer no place to break a line, so 3000 of them behave as a single
    // endless word.
    QTest::newRow("espaces insécables") << 0 << QString(3000, QChar::Nbsp) << true;
}

void TestBoiteRiche::motsSansFin()
{
    QFETCH(int, voie);
    QFETCH(QString, texte);
    QFETCH(bool, partout);
    BoiteRiche b;
    b.show();
    switch (voie) {
    case 0: b.setText(texte); break;
    case 1: b.setTextRTF(texte); break;
    case 2: b.setSelText(texte); break;
    case 3: b.setSelRTF(texte); break;
    }
    QCOMPARE(b.wordWrapMode(), partout ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Makes sure the content really went in. An empty box would also have the usual wrapping and
    // would satisfy the rows that expect it.
    QVERIFY(b.Text().size() >= 1000);
    b.Efface();
    QCOMPARE(b.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// A text beyond the limit: only its beginning is laid out, and the whole stays at hand until the
// content changes.
void TestBoiteRiche::limite_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("vu");
    QTest::addColumn<bool>("coupe");
    QTest::newRow("texte court") << QStringLiteral("abcdef") << QStringLiteral("abcdef") << false;
    QTest::newRow("texte long") << QStringLiteral("abcdefghij") << QStringLiteral("abcdefgh") << true;
    // The limit of 8 applies to the visible text, not to the RTF source: this source is much
    // longer, but its 5 letters fit. The next row has 10 letters and is cut to 8.
    QTest::newRow("RTF dont le texte tient") << QStringLiteral("{\\rtf1 {\\b abc}de}") << QStringLiteral("abcde") << false;
    QTest::newRow("RTF long") << QStringLiteral("{\\rtf1 {\\b abcdef}ghij}") << QStringLiteral("abcdefgh") << true;
}

void TestBoiteRiche::limite()
{
    QFETCH(QString, texte);
    QFETCH(QString, vu);
    QFETCH(bool, coupe);
    BoiteRiche b;
    QCOMPARE(b.setTextRTFLimite(texte, 8), coupe);
    QCOMPARE(b.Text(), vu);
    // After a cut, the whole is the source exactly as it was given. Otherwise nothing was held
    // back, and the box's own RTF is the answer.
    if (coupe)
        QCOMPARE(b.TextRTFEntier(), texte);
    else
        QCOMPARE(b.TextRTFEntier(), b.TextRTF());
    selectionne(b, 0, 3);
    // The expected value comes from the row itself: in both RTF rows the bold run covers the first
    // three letters, and the plain rows have none.
    QCOMPARE(b.SelBold(), std::optional<bool>(texte.contains(QStringLiteral("\\b"))));
    // New content must drop the source kept from the cut text, or the old message would be
    // returned in place of "autre".
    b.setText(QStringLiteral("autre"));
    QCOMPARE(b.TextRTFEntier(), b.TextRTF());
}

QTEST_MAIN(TestBoiteRiche)
#include "tst_boiteriche.moc"
