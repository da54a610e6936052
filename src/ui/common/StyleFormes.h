// The look of the forms: the system's own style, with the room the forms' buttons need.
#pragma once
#include <QProxyStyle>

namespace Fenetres {
// The forms' buttons keep their designed sizes, often just wide enough for their label in the
// office's font. Where a style's margins would cut a label (Windows' own style keeps four pixels on
// each side), the label takes the width it needs, up to the button's frame.
class StyleFormes final : public QProxyStyle
{
public:
    // Over `base` (owned), or over the application's default style.
    explicit StyleFormes(QStyle *base = nullptr);
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *peintre, const QWidget *widget) const override;
};

// The program's style, before its first window.
void StyleInstalle();
}
