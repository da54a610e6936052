// The mailbox dialog: join, create or give up a shared mailbox.
#pragma once
#include <QString>

namespace Noyau {
// Shows the dialog modally, then unloads it; returns its tag ("Ok", "Annulé" or empty after a creation).
QString MessagerieDialogue();
}
