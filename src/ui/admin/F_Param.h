// The parameters dialog.
#pragma once

namespace Noyau {
// Shows the parameters dialog (not modal).
void ParamMontre();
}
