// BoiteRiche: the rich-text box, its content, selection and selection formatting.
#include "BoiteRiche.h"

#include "engine/common/Rtf.h"
#include "platform/Texte.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

using namespace Plateforme;

namespace {

const QString kMimeRtf = QStringLiteral("text/rtf");
const QString kMimeRtfApp = QStringLiteral("application/rtf");

// Largest size RTF can carry (\fs32767 half-points).
constexpr double kTailleMax = 1638.0;

// The longest word laid out the usual way; longer ones are far beyond any line of the box.
constexpr qsizetype kMotLong = 1000;

// A non-breaking space counts as part of the word, since no line may end there.
bool Coupure(QChar c)
{
    return c.isSpace() && c != QChar::Nbsp;
}

// True when the text holds a run of more than kMotLong characters without a place to break a line.
bool MotLong(QStringView texte)
{
    // Length of the current run, reset at each break: 1000 characters in a row still pass, the
    // 1001st makes the answer true.
    qsizetype suite = 0;
    for (QChar c : texte) {
        suite = Coupure(c) ? 0 : suite + 1;
        if (suite > kMotLong)
            return true;
    }
    return false;
}

// Each block is looked at alone, because the end of a paragraph ends a run too.
bool MotLong(const QTextDocument &document)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (MotLong(b.text()))
            return true;
    return false;
}

// Sizes compared to a thousandth of a point, so 10 x 1.2 x 1.2 reads as 14.4.
qint64 milliPoints(double points)
{
    return std::llround(points * 1000.0);
}

} // namespace

// Holds back SelChange while a setter works, then signals once.
struct BoiteRiche::Silence {
    // A counter and not a flag, because setters nest: setText holds one Silence and Efface takes a
    // second. Efface's end brings the count from 2 to 1 and stays quiet; the end of setText brings
    // it to 0 and signals.
    explicit Silence(BoiteRiche *b) : boite(b) { ++boite->m_silence; }
    ~Silence()
    {
        if (--boite->m_silence == 0)
            Q_EMIT boite->SelChange();
    }
    Silence(const Silence &) = delete;
    Silence &operator=(const Silence &) = delete;
    BoiteRiche *boite;
};

BoiteRiche::BoiteRiche(QWidget *parent) : QTextEdit(parent)
{
    QFont police(QStringLiteral("Liberation Sans"));
    police.setStyleHint(QFont::SansSerif);
    police.setPointSizeF(10.0);
    setFont(police);

    // One move of the caret can raise several of these Qt signals, so outside the setters
    // SelChange may come more than once for a single action.
    connect(this, &QTextEdit::selectionChanged, this, &BoiteRiche::signaleChangement);
    connect(this, &QTextEdit::cursorPositionChanged, this, &BoiteRiche::signaleChangement);
    connect(this, &QTextEdit::currentCharFormatChanged, this,
            [this](const QTextCharFormat &) { signaleChangement(); });
}

// Has to run before the text enters the document, as the layout follows the insertion. It only
// ever switches to wrapping anywhere; the way back is left to apresInsertion, so a short insertion
// beside a long word already in the box does not undo its mode.
void BoiteRiche::avantInsertion(bool riche, QStringView texte)
{
    // Rich text shows its words only once read: it is laid out wrapped anywhere, then looked at.
    if (riche || MotLong(texte))
        setWordWrapMode(QTextOption::WrapAnywhere);
}

// Rereads the whole document, not just what came in, since a long run may be older or may have
// been formed by joining with its neighbours. In the usual wrap mode the test stops at once and
// nothing is scanned.
void BoiteRiche::apresInsertion()
{
    if (wordWrapMode() == QTextOption::WrapAnywhere && !MotLong(*document()))
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void BoiteRiche::signaleChangement()
{
    if (m_silence == 0)
        Q_EMIT SelChange();
}

// pointSizeF() is not positive when the font was set in pixels; the size is then converted at 96
// pixels per inch, so 16 pixels give 12 points.
double BoiteRiche::TaillePolice() const
{
    const QFont f = font();
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    return f.pixelSize() * 72.0 / 96.0;
}

// Fills what the format leaves unset from the document's default font, so a run without its own
// size or weight still gives a definite answer to the Sel* getters.
QFont BoiteRiche::policeDe(const QTextCharFormat &format) const
{
    return format.font().resolve(document()->defaultFont());
}

// Sets every character property that the Sel* setters can change, the "off" values included, so
// that text inserted with it takes nothing over from the formatting around it.
QTextCharFormat BoiteRiche::formatSimple() const
{
    QTextCharFormat f;
    QStringList familles = font().families();
    if (familles.isEmpty())
        familles << font().family();
    f.setFontFamilies(familles);
    f.setFontPointSize(TaillePolice());
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    f.setFontStrikeOut(false);
    f.setForeground(QColor(0, 0, 0));
    f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    return f;
}

// ---- whole content

int BoiteRiche::Longueur() const
{
    // Qt counts the final paragraph separator as a character: an empty document has a count of 1
    // and a length of 0.
    return document()->characterCount() - 1;
}

QString BoiteRiche::Text() const
{
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    return Rtf::TexteClair(c.selectedText());
}

void BoiteRiche::setText(const QString &t)
{
    Silence silence(this);
    // Comes before avantInsertion because it also puts the wrap mode back to its usual value; the
    // other order would lose the choice made for a long word.
    Efface();
    avantInsertion(false, t);
    QTextCursor c(document());
    c.insertText(Plateforme::TexteEnLf(t), formatSimple());
    apresInsertion();
    setTextCursor(QTextCursor(document()));
}

QString BoiteRiche::TextRTF() const
{
    return Rtf::Ecrit(*document());
}

void BoiteRiche::setTextRTF(const QString &t)
{
    Silence silence(this);
    Efface();
    avantInsertion(Rtf::EstRtf(t), t);
    // Taken after Efface, so that the insertion starts from the plain format and not from the one
    // last under the caret.
    QTextCursor c = textCursor();
    Rtf::Insere(c, t);
    apresInsertion();
    setTextCursor(QTextCursor(document()));
}

// Tries the cheapest test first: the size of the markup, then plain text cut directly, and only
// then a full reading of the RTF to count its real characters.
bool BoiteRiche::setTextRTFLimite(const QString &t, int limite)
{
    // The document never holds more characters than its markup.
    if (t.size() <= limite) {
        setTextRTF(t);
        return false;
    }
    Silence silence(this);
    if (!Rtf::EstRtf(t)) {
        setTextRTF(t.left(limite));
        // Must follow setTextRTF, whose Efface clears m_entier.
        m_entier = t;
        return true;
    }
    // Read apart, where nothing is laid out, then only the beginning comes into the box.
    QTextDocument lu;
    Rtf::Lit(t, &lu);
    // Long markup may hold little text: with a limit of 1000, 5000 characters of RTF for 800 of
    // text are loaded whole and nothing is reported as cut.
    if (lu.characterCount() - 1 <= limite) {
        setTextRTF(t);
        return false;
    }
    QTextCursor debut(&lu);
    // The anchor stays at 0, so the selection is exactly the first `limite` characters; the test
    // above guarantees that this position exists.
    debut.setPosition(limite, QTextCursor::KeepAnchor);
    const QTextDocumentFragment morceau = debut.selection();
    Efface();
    avantInsertion(true, QStringView());
    QTextCursor c = textCursor();
    c.insertFragment(morceau);
    apresInsertion();
    setTextCursor(QTextCursor(document()));
    // Set last, since Efface above has just cleared it.
    m_entier = t;
    return true;
}

// Null means that nothing was cut; the clear() in Efface brings the string back to that state.
QString BoiteRiche::TextRTFEntier() const { return m_entier.isNull() ? TextRTF() : m_entier; }

// Brings the box back to an empty, plain state: kept text, wrap mode, paragraph format and typing
// format. The formats are set explicitly because clear() does not reset the current one when the
// caret is already at the start.
void BoiteRiche::Efface()
{
    Silence silence(this);
    m_entier.clear();
    clear();
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextCursor c(document());
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(formatSimple());
    c.setCharFormat(formatSimple());
    setTextCursor(c);
    setCurrentCharFormat(formatSimple());
}

// ---- selection

int BoiteRiche::SelStart() const
{
    return textCursor().selectionStart();
}

// Moves the anchor along with the caret, so any selection is dropped. To select a range, set the
// start first and the length after.
void BoiteRiche::setSelStart(int debut)
{
    Silence silence(this);
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(debut, 0, Longueur()));
    setTextCursor(c);
}

int BoiteRiche::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void BoiteRiche::setSelLength(int longueur)
{
    Silence silence(this);
    QTextCursor c = textCursor();
    const int debut = c.selectionStart();
    // Added in 64 bits so that a huge length cannot overflow. In a text of 50 characters, start 40
    // and length 20 end at 50; a negative length counts as 0.
    const qint64 fin = std::clamp<qint64>(qint64(debut) + std::max(longueur, 0), debut, Longueur());
    c.setPosition(debut);
    c.setPosition(int(fin), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString BoiteRiche::SelText() const
{
    return Rtf::TexteClair(textCursor().selectedText());
}

void BoiteRiche::setSelText(const QString &t)
{
    Silence silence(this);
    QTextCursor c = textCursor();
    // Without a selection, the new text takes the format that typing would use.
    QTextCharFormat format = currentCharFormat();
    if (c.hasSelection()) {
        // The new text takes the format of the first character it replaces, whichever way
        // the selection was made.
        QTextCursor premier(document());
        premier.setPosition(c.selectionStart());
        // charFormat() describes the character before the cursor, so the cursor has to step over
        // the first selected character to read its format.
        premier.movePosition(QTextCursor::NextCharacter);
        format = premier.charFormat();
    }
    avantInsertion(false, t);
    c.insertText(Plateforme::TexteEnLf(t), format);
    apresInsertion();
    // The caret ends up after the new text, with nothing selected.
    setTextCursor(c);
}

QString BoiteRiche::SelRTF() const
{
    return Rtf::EcritSelection(textCursor());
}

void BoiteRiche::setSelRTF(const QString &t)
{
    Silence silence(this);
    avantInsertion(Rtf::EstRtf(t), t);
    QTextCursor c = textCursor();
    Rtf::Insere(c, t);
    apresInsertion();
    setTextCursor(c);
}

// ---- selection formatting

// The value of every character of the selection when they all agree; with no selection, the
// format typing would use.
template <typename T, typename Lecture>
std::optional<T> BoiteRiche::valeurUniforme(Lecture lecture) const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return lecture(currentCharFormat());
    const int debut = c.selectionStart();
    const int fin = c.selectionEnd();
    // A paragraph separator goes on to the general walk, as its format is not that of a text run.
    if (fin - debut == 1) {
        // One character, as printing selects them: no walk over the paragraph's runs.
        const QChar car = document()->characterAt(debut);
        if (car != QChar::ParagraphSeparator) {
            QTextCursor k(document());
            // Placed after the character, because charFormat() reads the one before the cursor.
            k.setPosition(fin);
            return lecture(k.charFormat());
        }
    }
    std::optional<T> valeur;
    for (QTextBlock b = document()->findBlock(debut); b.isValid() && b.position() < fin; b = b.next()) {
        // Fragments hold text only, so the format of a paragraph break never makes a selection
        // mixed.
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Both ranges exclude their end: for a selection from 5 to 8, a fragment covering 2 to
            // 5 and one starting at 8 are both skipped.
            if (!fragment.isValid() || fragment.position() >= fin
                || fragment.position() + fragment.length() <= debut)
                continue;
            const T v = lecture(fragment.charFormat());
            if (!valeur)
                valeur = v;
            else if (!(*valeur == v))
                return std::nullopt;
        }
    }
    if (!valeur) { // only breaks are selected: the format of the text they end
        QTextCursor k(document());
        k.setPosition(debut);
        return lecture(k.charFormat());
    }
    return valeur;
}

// Merges, so only the properties set in `format` change: bold put on a text of several colours
// leaves the colours alone. Without a selection it changes the format of what is typed next.
void BoiteRiche::appliqueFormat(const QTextCharFormat &format)
{
    Silence silence(this);
    mergeCurrentCharFormat(format);
}

std::optional<bool> BoiteRiche::SelBold() const
{
    return valeurUniforme<bool>([this](const QTextCharFormat &f) { return policeDe(f).bold(); });
}

void BoiteRiche::setSelBold(bool actif)
{
    QTextCharFormat f;
    f.setFontWeight(actif ? QFont::Bold : QFont::Normal);
    appliqueFormat(f);
}

std::optional<bool> BoiteRiche::SelItalic() const
{
    return valeurUniforme<bool>([this](const QTextCharFormat &f) { return policeDe(f).italic(); });
}

void BoiteRiche::setSelItalic(bool actif)
{
    QTextCharFormat f;
    f.setFontItalic(actif);
    appliqueFormat(f);
}

std::optional<bool> BoiteRiche::SelUnderline() const
{
    return valeurUniforme<bool>([this](const QTextCharFormat &f) { return policeDe(f).underline(); });
}

void BoiteRiche::setSelUnderline(bool actif)
{
    QTextCharFormat f;
    f.setFontUnderline(actif);
    appliqueFormat(f);
}

std::optional<bool> BoiteRiche::SelStrikeThru() const
{
    return valeurUniforme<bool>([this](const QTextCharFormat &f) { return policeDe(f).strikeOut(); });
}

void BoiteRiche::setSelStrikeThru(bool actif)
{
    QTextCharFormat f;
    f.setFontStrikeOut(actif);
    appliqueFormat(f);
}

std::optional<QColor> BoiteRiche::SelColor() const
{
    // A run with no colour of its own reads as black, so it agrees with text explicitly set to
    // black.
    const std::optional<QRgb> rgb = valeurUniforme<QRgb>([](const QTextCharFormat &f) {
        const QBrush brosse = f.foreground();
        return brosse.style() == Qt::NoBrush ? qRgb(0, 0, 0) : brosse.color().rgb();
    });
    if (!rgb)
        return std::nullopt;
    return QColor::fromRgb(*rgb);
}

void BoiteRiche::setSelColor(const QColor &couleur)
{
    QTextCharFormat f;
    // Goes through rgb() to drop any transparency: the text is always opaque.
    f.setForeground(QColor::fromRgb(couleur.rgb()));
    appliqueFormat(f);
}

std::optional<double> BoiteRiche::SelFontSize() const
{
    // Compared as whole thousandths, so that rounding noise between two runs does not make the
    // size look mixed; 14400 is then given back as 14.4.
    const std::optional<qint64> milli = valeurUniforme<qint64>(
        [this](const QTextCharFormat &f) { return milliPoints(policeDe(f).pointSizeF()); });
    if (!milli)
        return std::nullopt;
    return double(*milli) / 1000.0;
}

void BoiteRiche::setSelFontSize(double points)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes. The return
    // comes before any Silence, so a refused size sends no SelChange.
    if (!(points > 0) || !std::isfinite(points))
        return;
    QTextCharFormat f;
    f.setFontPointSize(std::min(points, kTailleMax));
    appliqueFormat(f);
}

std::optional<Rtf::Alignement> BoiteRiche::SelAlignment() const
{
    const QTextCursor c = textCursor();
    // The paragraph holding the end position is included, even when the selection stops at its
    // very start. Without a selection, this is just the caret's paragraph.
    const QTextBlock dernier = document()->findBlock(c.selectionEnd());
    std::optional<Rtf::Alignement> valeur;
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        const Rtf::Alignement code = Rtf::AlignementDe(b.blockFormat().alignment());
        if (!valeur)
            valeur = code;
        else if (*valeur != code)
            return std::nullopt;
        if (b == dernier)
            break;
    }
    return valeur ? valeur : Rtf::Alignement::Gauche;
}

void BoiteRiche::setSelAlignment(Rtf::Alignement alignement)
{
    switch (alignement) {
    case Rtf::Alignement::Gauche:
    case Rtf::Alignement::Droite:
    case Rtf::Alignement::Centre: break;
    default: return; // no alignment of the box
    }
    Silence silence(this);
    QTextBlockFormat f;
    f.setAlignment(Rtf::QtAlignement(alignement));
    QTextCursor c = textCursor();
    // Applies to every paragraph the selection touches, even partly, and changes nothing but the
    // alignment. The box's own cursor is not moved, so it need not be set again.
    c.mergeBlockFormat(f);
}

// ---- clipboard and drag and drop

QMimeData *BoiteRiche::createMimeDataFromSelection() const
{
    // Qt's own mime data lists a fixed set of formats, so the RTF needs a plain QMimeData.
    auto *donnees = new QMimeData;
    const QTextDocumentFragment fragment = textCursor().selection();
    donnees->setText(fragment.toPlainText());
    donnees->setHtml(fragment.toHtml());
    // The markup travels as Latin-1 bytes, and insertFromMimeData decodes it the same way.
    const QByteArray rtf = Rtf::EcritSelection(textCursor()).toLatin1();
    donnees->setData(kMimeRtf, rtf);
    donnees->setData(kMimeRtfApp, rtf);
    return donnees;
}

bool BoiteRiche::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(kMimeRtf) || source->hasFormat(kMimeRtfApp) || source->hasText();
}

// Takes RTF first and plain text otherwise; HTML formatting on the clipboard is not used.
void BoiteRiche::insertFromMimeData(const QMimeData *source)
{
    QString rtf;
    for (const QString &type : {kMimeRtf, kMimeRtfApp}) {
        if (source->hasFormat(type)) {
            rtf = QString::fromLatin1(source->data(type));
            // The declared type is not enough: data that does not begin as RTF is dropped, then
            // the other type is tried, then the plain text.
            if (Rtf::EstRtf(rtf))
                break;
            rtf.clear();
        }
    }
    // Leaves before the Silence, so a paste that brings nothing usable neither changes the box nor
    // signals.
    if (rtf.isEmpty() && !source->hasText())
        return;
    Silence silence(this);
    const QString texte = rtf.isEmpty() ? source->text() : rtf;
    avantInsertion(!rtf.isEmpty(), texte);
    QTextCursor c = textCursor();
    if (!rtf.isEmpty())
        Rtf::Insere(c, rtf);
    else
        c.insertText(Plateforme::TexteEnLf(texte));
    apresInsertion();
    setTextCursor(c);
    ensureCursorVisible();
}
