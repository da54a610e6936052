#include "ReglesWindows.h"
#include "Partage.h"

namespace Plateforme {
namespace {
bool Blanc(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
}

LigneDeCommande CommandeDecoupeWindows(const QString &commande)
{
    LigneDeCommande l;
    const qsizetype n = commande.size();
    qsizetype i = 0;
    while (i < n && Blanc(commande.at(i)))
        ++i;
    if (i < n && commande.at(i) == QLatin1Char('"')) {
        const qsizetype f = commande.indexOf(QLatin1Char('"'), i + 1);
        l.Programme = commande.mid(i + 1, (f < 0 ? n : f) - i - 1);
        i = f < 0 ? n : f + 1;
    } else {
        const qsizetype d = i;
        while (i < n && !Blanc(commande.at(i)))
            ++i;
        l.Programme = commande.mid(d, i - d);
    }
    if (l.Programme.isEmpty())
        return l;
    for (;;) {
        while (i < n && Blanc(commande.at(i)))
            ++i;
        if (i >= n)
            break;
        QString mot;
        bool guillemets = false;
        while (i < n && (guillemets || !Blanc(commande.at(i)))) {
            qsizetype barres = 0;
            while (i < n && commande.at(i) == QLatin1Char('\\')) {
                ++barres;
                ++i;
            }
            if (i < n && commande.at(i) == QLatin1Char('"')) {
                mot += QString(barres / 2, QLatin1Char('\\'));
                if (barres % 2 == 1) {
                    mot += QLatin1Char('"');
                } else if (guillemets && i + 1 < n && commande.at(i + 1) == QLatin1Char('"')) {
                    mot += QLatin1Char('"');
                    ++i;
                } else {
                    guillemets = !guillemets;
                }
                ++i;
            } else {
                mot += QString(barres, QLatin1Char('\\'));
                if (i < n && (guillemets || !Blanc(commande.at(i))))
                    mot += commande.at(i++);
            }
        }
        l.Arguments << mot;
    }
    l.Valide = true;
    return l;
}

bool NomSystemeWindows(const QString &nom)
{
    if (nom.endsWith(QLatin1Char('.')) || nom.endsWith(QLatin1Char(' ')))
        return true;
    for (QChar c : nom)
        if (QStringLiteral("<>\"|?*").contains(c))
            return true;
    return NomPeripheriqueWindows(nom);
}
}
