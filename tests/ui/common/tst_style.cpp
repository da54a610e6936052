// Every button of every form shows its whole label, in each style the system has, as the program
// draws it: its own style over the system's, at the forms' designed sizes.
#include "Banc.h"
#include "ui/admin/F_Avance.h"
#include "ui/admin/F_Param.h"
#include "ui/agenda/F_Agenda.h"
#include "ui/agenda/F_Show.h"
#include "ui/common/StyleFormes.h"
#include "ui/core/F_Help.h"
#include "ui/core/F_Init.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/F_Archives.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui/mailbox/F_Messagerie.h"
#include "ui/scheduler/F_Auto.h"

#include <QApplication>
#include <QHash>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <memory>

using namespace Fenetres;

namespace {
// The program's style as the test sees it drawn: where each button's label was drawn.
class Releveur final : public QProxyStyle
{
public:
    explicit Releveur(QStyle *programme) : QProxyStyle(programme) {}
    mutable QHash<const QWidget *, QRect> etiquettes;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *peintre, const QWidget *widget) const override
    {
        if (element == CE_PushButtonLabel)
            etiquettes.insert(widget, option->rect);
        QProxyStyle::drawControl(element, option, peintre, widget);
    }
};

// The buttons of the window whose label was drawn in less room than it needs, or not at all.
QStringList Coupes(QWidget &fenetre, const Releveur &style)
{
    fenetre.grab();
    QStringList coupes;
    for (const QPushButton *b : fenetre.findChildren<QPushButton *>()) {
        // Those the user sees: some forms keep a button beyond their edge, for its key alone.
        const QRect ou(b->mapTo(&fenetre, QPoint(0, 0)), b->size());
        if (b->text().isEmpty() || !b->isVisibleTo(&fenetre) || !fenetre.rect().contains(ou))
            continue;
        const QFontMetrics fm(b->font());
        int besoin = fm.size(Qt::TextShowMnemonic, b->text()).width();
        if (!b->icon().isNull())
            besoin += b->iconSize().width() + 4;
        const QRect place = style.etiquettes.value(b);
        if (besoin > place.width())
            coupes << QStringLiteral("%1.%2 \"%3\": %4 px for %5")
                          .arg(fenetre.objectName(), b->objectName(), b->text())
                          .arg(place.width())
                          .arg(besoin);
    }
    return coupes;
}

template <class F> QStringList CoupesDe(const Releveur &style)
{
    F f;
    return Coupes(f, style);
}
}

class TestStyle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { FMainDecharge(); }

    void boutonsEntiers_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString &cle : QStyleFactory::keys())
            QTest::newRow(qPrintable(cle)) << cle;
    }
    void boutonsEntiers()
    {
        QFETCH(QString, style);
        QStyle *base = QStyleFactory::create(style);
        QVERIFY(base);
        auto *releveur = new Releveur(new StyleFormes(base));
        QApplication::setStyle(releveur);
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=BO\tbob\t-1\t")});
        QStringList coupes = Coupes(*FMain(), *releveur);
        coupes << CoupesDe<F_Envoyer>(*releveur) << CoupesDe<F_Archives>(*releveur) << CoupesDe<F_Messagerie>(*releveur)
               << CoupesDe<F_Agenda>(*releveur) << CoupesDe<F_Show>(*releveur) << CoupesDe<F_Auto>(*releveur)
               << CoupesDe<F_Param>(*releveur) << CoupesDe<F_Avance>(*releveur) << CoupesDe<F_Help>(*releveur)
               << CoupesDe<F_Init>(*releveur);
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestStyle)
#include "tst_style.moc"
