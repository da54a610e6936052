// Printing a message: a copy enlarged by the user's print factor, under the list line and a header.
#include "Impression.h"
#include "engine/common/Erreur.h"
#include "engine/core/Session.h"
#include "Imprimante.h"
#include "platform/Boites.h"
#include "platform/Modules.h"
#include "ui/common/BoiteRiche.h"
#include "ui/common/Formes.h"
#include "ui/core/F_Main.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Noyau;
using namespace Plateforme;

namespace Fenetres {
namespace {
// Largest size the rich-text markup can carry.
constexpr double kTailleMax = 1638.0;
QPrinter *g_essai = nullptr;

double TailleDe(const QTextCharFormat &format, const QFont &base)
{
    const double t = format.font().resolve(base).pointSizeF();
    if (t > 0)
        return t;
    return base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
}

// The printing module, loaded at the first print; a box says why when it cannot be.
const Imprimante *ModuleImprimante()
{
    QString raison;
    const Imprimante *module = nullptr;
    if (auto entree = reinterpret_cast<const Imprimante *(*)()>(
            Plateforme::ModuleFonction(QStringLiteral("korvani_impression"), "korvani_imprimante", &raison)))
        module = entree();
    if (!module)
        Noyau::ErreurMontre({QStringLiteral("Je ne peux pas imprimer ce message"), raison, {}});
    return module;
}

QTextCharFormat FormatSimple(const BoiteRiche *boite)
{
    QTextCharFormat f;
    f.setFontFamilies(boite->font().families().isEmpty() ? QStringList{boite->font().family()} : boite->font().families());
    f.setFontPointSize(boite->TaillePolice());
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    f.setFontStrikeOut(false);
    f.setForeground(QColor(0, 0, 0));
    return f;
}
}

void TailleAgrandit(BoiteRiche *boite, int facteur)
{
    if (facteur <= 0)
        facteur = 100;
    QTextDocument *doc = boite->document();
    const QFont base = doc->defaultFont();
    struct Morceau
    {
        int debut;
        int longueur; // 0: the character format of a paragraph (its break and an empty line's height)
        double taille;
    };
    // Read every run first: changing the sizes merges and splits the runs.
    QVector<Morceau> morceaux;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        morceaux.append({b.position(), 0, TailleDe(b.charFormat(), base)});
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.isValid())
                morceaux.append({fr.position(), fr.length(), TailleDe(fr.charFormat(), base)});
        }
    }
    QTextCursor c(doc);
    c.beginEditBlock();
    for (const Morceau &m : morceaux) {
        QTextCharFormat f;
        f.setFontPointSize(std::min(m.taille * facteur / 100.0, kTailleMax));
        c.setPosition(m.debut);
        if (m.longueur == 0) {
            c.mergeBlockCharFormat(f);
        } else {
            c.setPosition(m.debut + m.longueur, QTextCursor::KeepAnchor);
            c.mergeCharFormat(f);
        }
    }
    c.endEditBlock();
}

namespace {
// The print job: the message enlarged by the print factor under the three lines, staged in
// `boiteImpression` (a box of its own when null), then handed to `imprime`.
void Imprime(BoiteRiche *boiteImpression, BoiteRiche *message, const QString &ligneListe, const QString &ligneEntete,
             const std::function<void(QTextDocument &)> &imprime)
{
    std::unique_ptr<BoiteRiche> propre;
    if (!boiteImpression) {
        propre = std::make_unique<BoiteRiche>();
        boiteImpression = propre.get();
    }
    Fenetres::TexteEfface(boiteImpression);
    boiteImpression->setSelRTF(message ? message->TextRTFEntier() : QString());
    TailleAgrandit(boiteImpression, Session.FacteurImpression);
    boiteImpression->setSelStart(0);
    boiteImpression->setSelLength(boiteImpression->Longueur());

    // One job: the three lines of plain text, then the message.
    std::unique_ptr<QTextDocument> page(boiteImpression->document()->clone());
    // Laid out on paper as in the box: a word of thousands of characters wrapped anywhere.
    page->setDefaultTextOption(boiteImpression->document()->defaultTextOption());
    QTextCursor c(page.get());
    c.movePosition(QTextCursor::Start);
    for (int i = 0; i < 3; ++i)
        c.insertBlock();
    const QTextCharFormat simple = FormatSimple(boiteImpression);
    const QStringList lignes{ligneListe, QString(), ligneEntete};
    for (int i = 0; i < 3; ++i) {
        QTextCursor l(page->findBlockByNumber(i));
        QTextBlockFormat format;
        // A line's height between the header and the message.
        if (i == 2)
            format.setBottomMargin(QFontMetricsF(simple.font()).height());
        l.setBlockFormat(format);
        l.setBlockCharFormat(simple);
        l.insertText(lignes.at(i), simple);
    }
    imprime(*page);

    Fenetres::TexteEfface(boiteImpression);
}
}

void MessageImprimeVers(QPrinter &imprimante, BoiteRiche *boiteImpression, BoiteRiche *message,
                        const QString &ligneListe, const QString &ligneEntete)
{
    if (const Imprimante *module = ModuleImprimante())
        Imprime(boiteImpression, message, ligneListe, ligneEntete,
                [module, &imprimante](QTextDocument &page) { module->Imprime(page, imprimante); });
}

void ImprimanteEssai(QPrinter *imprimante) { g_essai = imprimante; }

void MessageImprime(BoiteRiche *message, const QString &ligneListe, const QString &ligneEntete)
{
    BoiteRiche *boiteImpression = FMainChargee() ? FMain()->RTFPrint() : nullptr;
    if (g_essai) {
        MessageImprimeVers(*g_essai, boiteImpression, message, ligneListe, ligneEntete);
        return;
    }
    const Imprimante *module = ModuleImprimante();
    if (!module)
        return;
    if (!module->Existe()) {
        // The caller's hourglass would stand over the box.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        Plateforme::Message(Plateforme::Icone::Exclamation, QStringLiteral("Korvani - Erreur"),
                            QStringLiteral("Aucune imprimante n'est installée : je ne peux pas imprimer ce message."));
        QApplication::restoreOverrideCursor();
        return;
    }
    Imprime(boiteImpression, message, ligneListe, ligneEntete, [module](QTextDocument &page) { module->ImprimeDefaut(page); });
}
}
