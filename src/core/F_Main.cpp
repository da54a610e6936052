// Placeholder until the window is built from its design.
#include "F_Main.h"

#include <QCloseEvent>
#include <QTimer>

F_Main::F_Main(QWidget *parent) : QMainWindow(parent), ui(nullptr) { setObjectName(QStringLiteral("F_Main")); }
F_Main::~F_Main() = default;
// Null stands for a widget that does not exist; Veille.cpp tests the list, the buttons, the check
// box and the timer before using them.
QListWidget *F_Main::lMessage() const { return nullptr; }
QListWidget *F_Main::lAgenda() const { return nullptr; }
QLineEdit *F_Main::tObjet() const { return nullptr; }
BoiteRiche *F_Main::tTexte() const { return nullptr; }
BoiteRiche *F_Main::RTFPrint() const { return nullptr; }
QPushButton *F_Main::bMessage(int) const { return nullptr; }
QPushButton *F_Main::bAgenda(int) const { return nullptr; }
QCheckBox *F_Main::cArchiver() const { return nullptr; }
QLabel *F_Main::aJ(int) const { return nullptr; }
QLabel *F_Main::aM(int) const { return nullptr; }
QLabel *F_Main::aA(int) const { return nullptr; }
QLabel *F_Main::Help() const { return nullptr; }
QTimer *F_Main::Chrono() const { return nullptr; }
QString F_Main::ChronoTag() const { return QString(); }
void F_Main::setChronoTag(const QString &) {}
QMediaPlayer *F_Main::Son() { return nullptr; }
bool F_Main::SonExiste() const { return false; }
void F_Main::AgendaAfficher(const QDateTime &) {}
void F_Main::aJ_Click(int) {}
void F_Main::lAgenda_Click() {}
void F_Main::FinDeSession() {}
// Ignoring the event refuses the close, so the window stays open; FMainDecharge destroys it
// without passing here.
void F_Main::closeEvent(QCloseEvent *e) { e->ignore(); }
void F_Main::AutomatismesDeFin() {}

namespace Noyau {
namespace {
F_Main *g_fmain = nullptr;
}
// Creates the window at the first call and again after FMainDecharge. It has no parent, so g_fmain
// owns it.
F_Main *FMain()
{
    if (!g_fmain)
        g_fmain = new F_Main;
    return g_fmain;
}
// Asks without creating the window, which FMain would do.
bool FMainChargee() { return g_fmain != nullptr; }
void FMainDecharge()
{
    // Deleting null does nothing, so a second call is harmless. Without the reset, FMain would
    // return a destroyed window.
    delete g_fmain;
    g_fmain = nullptr;
}
}
