// The parameters dialog.
#pragma once

namespace Noyau {
// Shows the parameters dialog (not modal). Not built yet: does nothing.
void ParamMontre();
}
