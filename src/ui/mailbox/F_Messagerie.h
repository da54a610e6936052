// The mailbox dialog: join, create or give up a shared mailbox.
#pragma once
#include "engine/mailbox/Messagerie.h"

#include <QDialog>
#include <QString>

namespace Ui {
class F_Messagerie;
}
class QListWidgetItem;

class F_Messagerie final : public QDialog
{
    Q_OBJECT
public:
    explicit F_Messagerie(QWidget *parent = nullptr);
    ~F_Messagerie() override;

    // The load: caption, position, and the folder of the current mailbox. False when the user
    // chose to leave at once because that folder cannot be reached: the dialog is then unloaded.
    bool Charge();
    // Enables or disables every control of the frame, then looks at the folder shown again.
    void fMessagerie_Enabled(bool Vrai);

    // "Ok", "Annulé", or empty (after a creation, or while open).
    QString Tag() const { return m_tag; }
    // The folder the folder list shows, as it gives it: no separator at the end, except a root.
    QString Dossier() const;
    // Moves the folder list as if the user had opened that folder; false when it is no folder.
    bool DossierChoisit(const QString &dossier);

protected:
    void reject() override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void cMessagerie_Click(bool coche);
    void dMessagerie_Change(int index);
    void rMessagerie_Click(QListWidgetItem *item);
    void T_0_Change();
    void bCréer_Click();
    void bOk_Click();
    void bAnn_Click();

    int DisqueAjoute(const QString &racine); // its line, last in the list
    void DisqueChoisit(const QString &racine);
    void DisqueSynchronise();
    void ListeRemplit();
    void DossierExamine();
    void T_0_Verrouille(bool verrou);
    void TexteMontre();
    bool InitialesAcceptables() const;
    void PriseSignale(const QString &par);

    Ui::F_Messagerie *ui;
    QString m_dossier;      // the folder shown, in Qt's form ("/" separators, cleaned)
    QString m_texteDossier; // what eMessagerie says of that folder
    QString m_tag;
    Noyau::Consultation m_consultation;
};

namespace Fenetres {
// Shows the dialog modally, then unloads it; returns its tag ("Ok", "Annulé" or empty after a creation).
QString MessagerieDialogue();
}
