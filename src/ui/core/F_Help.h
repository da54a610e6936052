// The About box: what the program does and who makes it.
#pragma once
#include <QDialog>

class BoiteRiche;
class QColor;
class QPushButton;
namespace Ui {
class F_Help;
}

class F_Help final : public QDialog
{
    Q_OBJECT
public:
    explicit F_Help(QWidget *parent = nullptr);
    ~F_Help() override;
    BoiteRiche *T() const;
    QPushButton *bOk() const;
    // Ok, Enter, Escape: the box remembers where it was, then goes away.
    void done(int r) override;

private:
    void TexteRemplit();
    void Ajoute(const QString &texte, bool souligne, const QColor &couleur);
    Ui::F_Help *ui;
};

namespace Fenetres {
// Shows the About box (not modal), loading it when needed.
F_Help *AProposMontre();
}
