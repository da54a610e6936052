// Window helpers: remembered positions, the list of open modeless windows, help lines.
#pragma once
#include "Utilitaires.h"

#include <QString>
#include <functional>

class QLabel;
class QObject;
class QWidget;
class BoiteRiche;

namespace Utilitaires {
inline constexpr int TwipsParPixel = 15;

void FormPositionSauve(QWidget *form);
void FormPositionRestaure(QWidget *form);
bool FormEstOuverte(const QString &nom);
void TexteEfface(BoiteRiche *boite);
// Index of the first row of a QListWidget or QComboBox that passes the test against `valeur` ("=",
// "<", ">", "<=" or ">="; any other is "="), -1 when none. A text value is compared with the rows'
// texts (a final "*" compares their beginning), a number with their item data (Qt::UserRole).
int ListeCherche(QObject *liste, const QVariant &valeur, const QString &operateur = QStringLiteral("="));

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

namespace Noyau {
// The names of the modeless windows that are open.
extern Utilitaires::Table2D FormsOuvertes;
void FormOuverte(QWidget *form, bool ouverte);
// Puts the window on top of every other one (raised and active), or lets it go back among them.
void FenetreDessus(QWidget *feuille, bool dessus);
}
