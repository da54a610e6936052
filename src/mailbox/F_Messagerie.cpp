/*
 * Shows nothing and answers as a dialog that was cancelled.
 */
#include "F_Messagerie.h"

namespace Noyau {
QString MessagerieDialogue() { return QStringLiteral("Annulé"); }
}
