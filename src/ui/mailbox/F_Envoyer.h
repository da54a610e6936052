// The compose window: recipients, subject, rich-text body with its formatting toolbar, one attached file.
#pragma once
#include <QIcon>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <optional>

class BoiteRiche;
class QColor;
class QAction;
class QCheckBox;
class QDate;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTime;
class QToolBar;
namespace Ui {
class F_Envoyer;
}

class F_Envoyer final : public QWidget
{
    Q_OBJECT
public:
    // Loads the window: position, archive box, recipients, default text. Fenetres::EnvoyerMontre shows it.
    explicit F_Envoyer(QWidget *parent = nullptr);
    ~F_Envoyer() override;

    // A new message: the keyboard in its subject.
    void SaisieCommence();

    // The text cut to the width, then filled with spaces on its right up to the width.
    static QString Full(const QString &texte, int largeur);

    // Preparing a message from elsewhere (reply, forward, archive sent again). Selecting a line has
    // the effect of the user's click: recipients line, count, send button.
    // Selects (or unselects) the line of the user at that row of TableUtilisateurs; false when none.
    bool DestinataireChoisit(int rangee, bool choisi = true);
    void DestinatairesLibere();
    // A message sent again: no recipient but the user at `rangee` (none for 0), the subject and the
    // rich text given.
    void MessagePrepare(int rangee, const QString &objet, const QString &texteRtf);
    // A reply or a forward of the message whose subject and rich text are given (a blank subject
    // becomes "Réponse" or "Message transmis"): the signature, then the message in italics, headed
    // by an underlined line that says which it is; the caret at the start.
    void ReponseCompose(bool transfert, const QString &objet, const QString &texteRtf, const QString &signature);
    // An appointment to send: the subject, then the body: underlined bold "A agender svp : " with the
    // day in words (and " à " and the time when there is one), two line breaks, the keyword
    // underlined, a line break, the detail, two line breaks, the signature on the right.
    void RendezVousCompose(const QString &objet, const QDate &jour, const QTime *heure, const QString &cle, const QString &detail,
                           const QString &signature);
    // The send button's enabling test (a recipient and a text that is not blank).
    void EnvoiVerifie();
    // The attached file's full path (empty when none) and the number of chosen recipients.
    QString FichierJoint() const { return m_fichier; }
    int NombreDestinataires() const { return m_nombreDestinataires; }

    // The ten buttons of the formatting toolbar, in their order; each action's objectName is its key
    // ("G", "I", "S", "^", "v", "RV", "VV", "BV", "JC", "JD").
    enum class Outil { Gras, Italique, Souligne, PlusGrand, Normal, Rouge, Vert, Bleu, Centre, Droite };
    static constexpr int kNombreOutils = 10;
    QAction *Bouton(Outil outil) const;
    // The same by key; nullptr for no key of the toolbar.
    QAction *Bouton(const QString &cle) const;
    int Valeur(const QString &cle) const; // 1 pressed, 0 released
    bool Mixte(const QString &cle) const; // drawn as undetermined

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objet, QEvent *e) override;

private:
    void OutilsCree();
    void DestinatairesRemplit();
    void TexteParDefaut();
    void ArchiveLegende();
    QString AideArchiver() const;
    QString AideEnvoi() const;
    void MixteFixe(Outil outil, bool mixte);
    void ValeurFixe(Outil outil, bool presse);

    // The rows of TableUtilisateurs of the selected lines, in the list's order.
    QVector<int> Choisies() const;
    void lDest_Click();
    void bFichier_Click();
    void cArchiver_Click();
    void bEnvoi_Click();
    // The toolbar's actions.
    // A bold, italic or underline button: the selection takes its state, the button then shows the selection's.
    void Bascule(Outil outil, void (BoiteRiche::*fixe)(bool), std::optional<bool> (BoiteRiche::*lit)() const);
    void Gras();
    void Italique();
    void Souligne();
    void PlusGrand();
    void Normal();
    void Rouge();
    void Vert();
    void Bleu();
    void CouleurBascule(const QColor &couleur);
    void Centre();
    void Droite();
    void tTexte_SelChange();

    Ui::F_Envoyer *ui;
    QString m_fichier;             // the tag of bFichier
    int m_nombreDestinataires = 0; // the tag of bEnvoi
    std::array<QAction *, kNombreOutils> m_outils{};
    std::array<QIcon, kNombreOutils> m_icones, m_iconesMixtes;
};

namespace Fenetres {
// Shows the compose window (not modal), loading it when needed; an open one comes forward as it is.
F_Envoyer *EnvoyerMontre();
F_Envoyer *EnvoyerOuvert(); // nullptr when not loaded
// The open dialog, in `dossier`; the chosen path, or empty when the user cancels.
QString FichierChoisit(const QString &titre, const QString &dossier, const QString &nom = QString(),
                       const QString &filtre = QStringLiteral("Tous les fichiers|*.*"));
QString DossierExtrait(const QString &chemin);
QString NomFichierExtrait(const QString &chemin);
}
