// The printing module: the default printer, and a page laid out on paper and printed.
#include "Imprimante.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextFrame>

namespace {
QPrinterInfo Defaut()
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> toutes = QPrinterInfo::availablePrinters();
        if (!toutes.isEmpty())
            info = toutes.constFirst();
    }
    return info;
}

bool Existe() { return !Defaut().isNull(); }

// Laid out on the printer itself, so that a point is a point on paper; page after page, without
// the page numbers the document's own printing adds.
void Imprime(QTextDocument &page, QPrinter &imprimante)
{
    QPainter p(&imprimante);
    if (!p.isActive())
        return;
    page.documentLayout()->setPaintDevice(&imprimante);
    // Two centimetres around the text, counted at the screen's 96 dots per inch as the layout does.
    QTextFrameFormat cadre = page.rootFrame()->frameFormat();
    cadre.setMargin(2 / 2.54 * 96);
    page.rootFrame()->setFrameFormat(cadre);
    const QRect zone = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
    const QSizeF taille(zone.width(), zone.height());
    page.setPageSize(taille);
    const int pages = page.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            imprimante.newPage();
        p.save();
        p.translate(0, -i * taille.height());
        QAbstractTextDocumentLayout::PaintContext contexte;
        contexte.clip = QRectF(QPointF(0, i * taille.height()), taille);
        page.documentLayout()->draw(&p, contexte);
        p.restore();
    }
    p.end();
}

void ImprimeDefaut(QTextDocument &page)
{
    const QPrinterInfo info = Defaut();
    if (info.isNull())
        return;
    QPrinter imprimante(info, QPrinter::HighResolution);
    Imprime(page, imprimante);
}

const Fenetres::Imprimante kImprimante = {Existe, ImprimeDefaut, Imprime};
}

const Fenetres::Imprimante *korvani_imprimante() { return &kImprimante; }
