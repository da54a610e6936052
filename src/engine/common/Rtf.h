// Rtf: our reader and writer of the rich-text markup that the rich-text box gives and takes.
#pragma once

#include <QString>
#include <Qt>

class QTextCursor;
class QTextDocument;

namespace Rtf {
// The alignment of a paragraph of the rich-text box (the codes 0, 1 and 2 of its property).
enum class Alignement { Gauche = 0, Droite = 1, Centre = 2 };
Alignement AlignementDe(Qt::Alignment a);
Qt::Alignment QtAlignement(Alignement a);

// True when the text begins with "{\rtf"; any other text is plain text.
bool EstRtf(const QString &texte);

// The whole document as RTF (Windows-1252 with \'hh and \uN escapes).
QString Ecrit(const QTextDocument &document);

// The cursor's selection as RTF (an empty selection gives an empty document).
QString EcritSelection(const QTextCursor &curseur);

// Replaces the cursor's selection by the content of the RTF (plain text when it is not RTF),
// leaving the cursor after what was inserted. Never fails: unknown markup is skipped.
void Insere(QTextCursor &curseur, const QString &texte);

// Replaces the whole content of the document by the RTF (or plain text).
void Lit(const QString &texte, QTextDocument *document);

// Text as a document holds it (QTextCursor::selectedText) as plain text: breaks become CR LF, frame
// markers and embedded objects go.
QString TexteClair(const QString &brut);

} // namespace Rtf
