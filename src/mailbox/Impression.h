// Printing a message on the default printer.
#pragma once
#include <QString>

class BoiteRiche;

namespace Noyau {
void MessageImprime(BoiteRiche *message, const QString &ligneListe, const QString &ligneEntete);
}
