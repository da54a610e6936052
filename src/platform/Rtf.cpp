// Rtf: reader and writer of RTF for the rich-text box.
#include "Rtf.h"

#include <QTextCursor>
#include <QTextDocument>

namespace Rtf {

bool EstRtf(const QString &texte)
{
    return texte.startsWith(QLatin1String("{\\rtf"));
}

QString Ecrit(const QTextDocument &)
{
    return QString();
}

QString EcritSelection(const QTextCursor &)
{
    return QString();
}

void Insere(QTextCursor &curseur, const QString &texte)
{
    curseur.insertText(texte);
}

void Lit(const QString &texte, QTextDocument *document)
{
    QTextCursor c(document);
    c.select(QTextCursor::Document);
    Insere(c, texte);
}

} // namespace Rtf
