// The archives window: the archived messages of one kind, shown, sent again, deleted or printed.
#pragma once
#include <QDialog>
#include <QString>
#include <QVector>

class BoiteRiche;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace Ui {
class F_Archives;
}

class F_Archives final : public QDialog
{
    Q_OBJECT
public:
    // Loads the window: caption, position, old archives moved, the received kind listed.
    explicit F_Archives(QWidget *parent = nullptr);
    ~F_Archives() override;

    QRadioButton *oTyp(int i) const;
    QListWidget *L() const;
    BoiteRiche *tTexte() const;
    QPushButton *bEdit(int i) const;
    QPushButton *bOk() const;
    QLabel *Help() const;
    // The folder of the kind listed.
    QString Dossier() const { return m_dossier; }

    // Moves the archives of the older layout (in the mailbox folder) into the program folder.
    void RécupérerAnciens();
    // Lists the kind again (0 received, 1 sent), choosing its option.
    void TypeChoisit(int index);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void oTyp_Click(int index);
    void L_Click();
    void bEdit_Click(int index);
    void bOk_Click();
    void BoutonsActive(bool actif);

    Ui::F_Archives *ui;
    QVector<QRadioButton *> m_oTyp;
    QVector<QPushButton *> m_bEdit;
    QString m_dossier;
    bool m_retrait = false; // a line is being taken out: its selection changes are not clicks
    bool m_ferme = false;
};

namespace Fenetres {
// Shows the archives window (not modal), loading it when needed.
void ArchivesMontre();
// When the window is open: lists the kind just archived again.
void ArchivesRafraichit(bool recu);
F_Archives *ArchivesOuvert(); // nullptr when not loaded
}
