// Window helpers: remembered positions, the one window of a kind, the list of open modeless windows,
// help lines, searching a list.
#pragma once
#include "BoitesQt.h"
#include "engine/common/Utilitaires.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QListWidget;
class QObject;
class BoiteRiche;

namespace Fenetres {
inline constexpr int TwipsParPixel = 15;

void FormPositionSauve(QWidget *form);
void FormPositionRestaure(QWidget *form);
bool FormEstOuverte(const QString &nom);
void TexteEfface(BoiteRiche *boite);
// Index of the first row of a QListWidget or QComboBox that passes the test against `valeur` ("=",
// "<", ">", "<=" or ">="; any other is "="), -1 when none. A text value is compared with the rows'
// texts (a final "*" compares their beginning), a number with their item data (Qt::UserRole).
int ListeCherche(QObject *liste, const QVariant &valeur, const QString &operateur = QStringLiteral("="));

// The families of the program's fonts, those the system lacks left out (all of them when it has
// none), so that no missing family is looked for at each use: the windows' (MS Sans Serif, or
// Liberation Sans or Arial, which look alike) and the lists' (Courier New, or Liberation Mono).
QStringList FamillesFenetre();
QStringList FamillesListe();
// The families of the list that the system has, in order; all of them when it has none.
QStringList FamillesPresentes(const QStringList &familles);
// The fixed-width font of the program's lists (Courier New 8.25, Liberation Mono where it is missing).
QFont PoliceListe();

// Chooses the line `rang` of the list as a click on it does: the line already chosen runs `clic`,
// which shows it again. Nothing for a row that is none.
void LigneClique(QListWidget *liste, int rang, const std::function<void()> &clic);
// The window the program's dialogs belong to, so that they stay over it: the main window while it
// shows and is not minimised (a dialog would hide with a minimised one); nullptr otherwise.
QWidget *FenetreDesDialogues();
// Moving the mouse over `controle` (or pressing a button in it, for `clic`) shows its help text.
void AideAttache(QWidget *controle, QLabel *aide, std::function<QString()> texte, bool clic = false);
inline void AideAttache(QWidget *controle, QLabel *aide, const QString &texte, bool clic = false)
{
    AideAttache(controle, aide, [texte] { return texte; }, clic);
}
// Moving over the bare window (no control under the mouse) empties the help line.
void AideFond(QWidget *fond, QLabel *aide);
// The hourglass while a window opens.
class Sablier
{
public:
    Sablier();
    ~Sablier();
    Sablier(const Sablier &) = delete;
    Sablier &operator=(const Sablier &) = delete;
};
}

namespace Fenetres {
// The names of the modeless windows that are open.
extern Noyau::Table2D FormsOuvertes;
void FormOuverte(QWidget *form, bool ouverte);

// The one window of its kind (the main window, the compose window, the archives, the About box):
// made at its first use, forgotten from the moment it is closed or deleted.
template <class F>
class FenetreUnique
{
public:
    // The window; a new one when there is none (`nouvelle` then says so).
    F *Prend(bool *nouvelle = nullptr)
    {
        if (nouvelle)
            *nouvelle = !m_fenetre;
        if (!m_fenetre)
            Fait(new F);
        return m_fenetre;
    }
    // The same, a new one made with this parent (nullptr: a window of its own).
    F *PrendSur(QWidget *parent)
    {
        if (!m_fenetre)
            Fait(new F(parent));
        return m_fenetre;
    }
    F *Ouverte() const { return m_fenetre; }
    // A window being made takes its place at once, so that what its load calls finds it.
    void Arrive(F *f)
    {
        if (!m_fenetre)
            m_fenetre = f;
    }
    // A window closed or going away: the next use makes another.
    void Part(const F *f)
    {
        if (m_fenetre == f)
            m_fenetre = nullptr;
    }
    // A window being closed: its place remembered, no longer among the open ones, forgotten here.
    void Ferme(F *f)
    {
        Fenetres::FormPositionSauve(f);
        FormOuverte(f, false);
        Part(f);
    }

private:
    void Fait(F *f)
    {
        Fenetres::DemandeursSuivis();
        // A window that took its place while it loaded is already there: this one is nobody's.
        if (!m_fenetre)
            m_fenetre = f;
        else if (m_fenetre != f)
            delete f;
    }
    QPointer<F> m_fenetre;
};
// Shows the window in front of the others, and active.
void FenetreDevant(QWidget *f);
// The scheduler's two repeats tied to the session, in the system's words: at each end of it, at
// each start after a delay.
void RepetitionsSession(QAbstractButton *arret, QAbstractButton *lancement);
// The window in its normal state: neither minimized, maximized nor full screen.
void FenetreNormale(QWidget *f);
// Puts the window on top of every other one (raised and active), or lets it go back among them.
void FenetreDessus(QWidget *feuille, bool dessus);
// The window brought forward as for a new message: in its normal state, put on top of every other
// one, then let go back among them, in front.
void FenetreAvance(QWidget *f);
}
