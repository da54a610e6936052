// The watch of a folder elsewhere than on Linux: none; the test lists the folder instead.
#include "Guetteur.h"

Guetteur::Guetteur(const QString &) {}
Guetteur::~Guetteur() = default;
QStringList Guetteur::Attend(int) { return {}; }
