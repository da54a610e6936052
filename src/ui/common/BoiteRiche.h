// BoiteRiche: the rich-text box, a QTextEdit that gives and takes its content and selection as RTF.
#pragma once

#include "engine/common/Rtf.h"

#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QTextEdit>

#include <optional>

// Positions count document characters: a paragraph or line break is one character.
// The Sel* getters answer std::nullopt when the selection is not uniform.
class BoiteRiche : public QTextEdit {
    Q_OBJECT
public:
    explicit BoiteRiche(QWidget *parent = nullptr);

    // Whole content.
    QString Text() const;              // plain text, breaks as CR LF
    void setText(const QString &t);    // plain text, CR LF or LF
    QString TextRTF() const;
    void setTextRTF(const QString &t); // RTF when it begins with "{\rtf", plain text otherwise
    // setTextRTF that lays out no more than `limite` characters: true when the text was cut, and
    // TextRTFEntier() then gives it whole.
    bool setTextRTFLimite(const QString &t, int limite);
    // The whole rich text of the content: what setTextRTFLimite cut, else TextRTF().
    QString TextRTFEntier() const;
    int Longueur() const;              // number of document characters (the end of the text)

    // Selection.
    int SelStart() const;
    void setSelStart(int debut);
    int SelLength() const;
    void setSelLength(int longueur);
    QString SelText() const;
    void setSelText(const QString &t);
    QString SelRTF() const;
    void setSelRTF(const QString &t);

    // Selection formatting.
    std::optional<bool> SelBold() const;
    void setSelBold(bool actif);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool actif);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool actif);
    std::optional<bool> SelStrikeThru() const;
    void setSelStrikeThru(bool actif);
    std::optional<QColor> SelColor() const;
    void setSelColor(const QColor &couleur);
    std::optional<double> SelFontSize() const;
    void setSelFontSize(double points);
    std::optional<Rtf::Alignement> SelAlignment() const;
    void setSelAlignment(Rtf::Alignement alignement);

    double TaillePolice() const;
    void Efface();

Q_SIGNALS:
    void SelChange(); // the selection or the caret moved, or the format under it changed

protected:
    // The clipboard and drag and drop carry RTF, so formatting survives a copy.
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    struct Silence;

    template <typename T, typename Lecture>
    std::optional<T> valeurUniforme(Lecture lecture) const;
    QTextCharFormat formatSimple() const;
    QFont policeDe(const QTextCharFormat &format) const;
    void appliqueFormat(const QTextCharFormat &format);
    void signaleChangement();
    // A word with no break for thousands of characters makes the layout look for a word boundary on
    // every line, over the rest of the word each time: minutes for a megabyte. Such a content is
    // wrapped anywhere, which lays it out in one pass; any other keeps its words whole.
    void avantInsertion(bool riche, QStringView texte);
    void apresInsertion();

    int m_silence = 0; // > 0 while a setter runs: it signals once at its end
    QString m_entier;  // the text setTextRTFLimite cut; null otherwise
};
