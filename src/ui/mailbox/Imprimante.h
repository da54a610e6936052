// The printer side of printing, in a module of its own (korvani_impression): Qt's print support is
// loaded at the first print, never at the start.
#pragma once
#include <QtGlobal>

class QPrinter;
class QTextDocument;

namespace Fenetres {
struct Imprimante
{
    // True when a printer is installed.
    bool (*Existe)();
    // The laid-out page on the default printer (the first one installed when none is the default).
    void (*ImprimeDefaut)(QTextDocument &page);
    // The laid-out page on this printer, page after page.
    void (*Imprime)(QTextDocument &page, QPrinter &imprimante);
};
}

// The module's one entry.
extern "C" Q_DECL_EXPORT const Fenetres::Imprimante *korvani_imprimante();
