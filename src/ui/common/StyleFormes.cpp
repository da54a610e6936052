#include "StyleFormes.h"

#include <QApplication>
#include <QStyleOptionButton>

namespace Fenetres {
StyleFormes::StyleFormes(QStyle *base) : QProxyStyle(base) {}

QRect StyleFormes::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    QRect r = QProxyStyle::subElementRect(element, option, widget);
    const auto *bouton = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != SE_PushButtonContents || !bouton || bouton->text.isEmpty())
        return r;
    int besoin = option->fontMetrics.size(Qt::TextShowMnemonic, bouton->text).width();
    if (!bouton->icon.isNull())
        besoin += bouton->iconSize.width() + 4;
    if (besoin <= r.width())
        return r;
    // As wide as the label, centred, inside the frame's outer line: a label that touches the bevel
    // reads better than one cut.
    const QRect dedans = option->rect.adjusted(1, 0, -1, 0);
    const int largeur = qMin(besoin, dedans.width());
    r.setLeft(dedans.left() + (dedans.width() - largeur) / 2);
    r.setWidth(largeur);
    return r;
}

void StyleFormes::drawControl(ControlElement element, const QStyleOption *option, QPainter *peintre, const QWidget *widget) const
{
    const auto *bouton = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != CE_PushButton || !bouton) {
        QProxyStyle::drawControl(element, option, peintre, widget);
        return;
    }
    // The system's style draws the button without its label (it would place the label by its own
    // margins), then the label goes where it fits.
    QStyleOptionButton cadre = *bouton;
    cadre.text.clear();
    cadre.icon = QIcon();
    QProxyStyle::drawControl(CE_PushButton, &cadre, peintre, widget);
    QStyleOptionButton etiquette = *bouton;
    etiquette.rect = subElementRect(SE_PushButtonContents, option, widget);
    proxy()->drawControl(CE_PushButtonLabel, &etiquette, peintre, widget);
}

void StyleInstalle() { QApplication::setStyle(new StyleFormes); }
}
