#include "F_Init.h"
#include "engine/core/Session.h"
#include "ui/common/Formes.h"
#include "ui_F_Init.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Noyau;
using namespace Plateforme;

F_Init::F_Init(QWidget *parent) : QWidget(parent), ui(new Ui::F_Init)
{
    ui->setupUi(this);
    // Not kept above other windows: the questions of the start-up come over it.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(6015 / 15, 600 / 15);
    ui->Z->setGeometry(rect());
    QFont f = ui->Z->font();
    // The decorative font of the design, under its name of today where the system has only that.
    f.setFamilies(Fenetres::FamillesPresentes({QStringLiteral("URW Chancery L"), QStringLiteral("Z003")}));
    f.setPointSizeF(21.75);
    ui->Z->setFont(f);
    const QString titre = Noyau::TitreVersion();
    ui->Z->setText(titre.mid(1, titre.size() - 2));
    if (const QScreen *ecran = QGuiApplication::primaryScreen()) {
        const QRect r = ecran->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

F_Init::~F_Init() { delete ui; }

QString F_Init::Texte() const { return ui->Z->text(); }
