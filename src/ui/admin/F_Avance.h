// The advanced dialog: status report, suggested functions, gateway orders, and the uninstall's button.
#pragma once
#include "engine/admin/Suggestions.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
namespace Ui {
class F_Avance;
}

// objectName "F_Avancé" (its remembered position, the list of open windows); moc takes no accent in a class name.
class F_Avance final : public QDialog
{
    Q_OBJECT
public:
    // Loads the dialog on its status page.
    explicit F_Avance(QWidget *parent = nullptr);
    ~F_Avance() override;

    // Public procedures.
    void AfficherStatut();
    void AfficherAuto();
    void AfficherAutos();
    void Saisie(bool Vrai);
    void Contrôle();

    // True while the status page is the one shown.
    bool StatutAffiche() const;
    bool Modifiees() const { return m_modifiees; }

    QGroupBox *FSelect() const;
    QGroupBox *fSaisie() const;
    QGroupBox *fVRD() const;
    QListWidget *L() const;
    QPushButton *bEdit(int i) const;
    QPushButton *bDésinst() const;
    QPushButton *bVRD() const;
    QPushButton *bAuto() const;
    QPushButton *bOk() const;
    QLineEdit *T(int i) const;
    QPushButton *bParcourir() const;
    QRadioButton *oFréq(int i) const;
    QCheckBox *cWeekEnd() const;
    QLineEdit *tMax() const;
    QLineEdit *tDélai() const;
    QRadioButton *oTyp(int i) const;
    QCheckBox *cFocus() const;
    QPushButton *bSaisieOk() const;
    QPushButton *bAnn() const;
    QLabel *eMsg() const;
    QRadioButton *oPass(int i) const;
    QCheckBox *cVider() const;
    QPushButton *bEnvoyer() const;
    QPushButton *bVRDOk() const;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objet, QEvent *e) override;

private:
    void L_Click();
    void L_DblClick(QListWidgetItem *ligne);
    void bAuto_Click();
    void bEdit_Click(int index);
    void oFréq_Click(int index);
    void bParcourir_Click();
    void bSaisieOk_Click();
    void bVRD_Click();
    void bVRDOk_Click();
    void oPass_Click(int index);
    void bEnvoyer_Click();
    void bDésinst_Click();
    void bOk_Click();
    void Ferme();
    void Ajoute(const QString &texte, int nombre);
    // What the entry panel holds.
    Noyau::TSaisieSuggestion Entree() const;
    void BoutonsSuivent();

    Ui::F_Avance *ui;
    QVector<QPushButton *> m_bEdit;
    QVector<QLineEdit *> m_T;
    QVector<QRadioButton *> m_oFréq, m_oTyp, m_oPass;
    QString m_tagAuto; // "1" on the suggestions page
    bool m_modifiees = false;
    bool m_ferme = false;
};

namespace Fenetres {
// Shows the advanced dialog (not modal), loading it when needed.
void AvanceMontre();
F_Avance *AvanceOuvert(); // nullptr when not loaded
}
