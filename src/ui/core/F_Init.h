// The splash shown while the program starts.
#pragma once
#include <QWidget>

namespace Ui {
class F_Init;
}

class F_Init final : public QWidget
{
    Q_OBJECT
public:
    explicit F_Init(QWidget *parent = nullptr);
    ~F_Init() override;
    QString Texte() const;

private:
    Ui::F_Init *ui;
};
