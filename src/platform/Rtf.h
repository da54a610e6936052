// Rtf: our reader and writer of the rich-text markup that the rich-text box gives and takes.
#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

namespace Rtf {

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

} // namespace Rtf
