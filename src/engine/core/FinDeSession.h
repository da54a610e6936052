// The end of the session: what runs before the program ends with it.
#pragma once

namespace Noyau {
// The actions of the shutdown kind, each started and waited for in turn; those that ran get their
// last run noted and the actions file is written, those that could not start are logged.
void AutomatismesDeFin();
}
