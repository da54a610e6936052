// Printing a message on the default printer.
#pragma once
#include <QString>

class BoiteRiche;
class QPrinter;

namespace Fenetres {
// Prints the message shown in `message` under the list line and the header line, on the default
// printer, without a dialog; with no printer installed, says so in a box and prints nothing.
void MessageImprime(BoiteRiche *message, const QString &ligneListe, const QString &ligneEntete);
// The same print job on a given printer (a PDF file in tests), staged in `boiteImpression`
// (the main window's hidden print box; a box of its own when null).
void MessageImprimeVers(QPrinter &imprimante, BoiteRiche *boiteImpression, BoiteRiche *message,
                        const QString &ligneListe, const QString &ligneEntete);
// Tests: the printer MessageImprime uses instead of the default one (nullptr: the default again).
void ImprimanteEssai(QPrinter *imprimante);
// Scales every character of the box by `facteur` percent, each by its own size.
void TailleAgrandit(BoiteRiche *boite, int facteur);
}
