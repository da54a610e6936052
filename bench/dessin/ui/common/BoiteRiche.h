// A stand-in for the rich-text box in the design shown alone (dessin_seul): the plain Qt box it derives from.
#pragma once
#include <QTextEdit>

class BoiteRiche : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;
};
