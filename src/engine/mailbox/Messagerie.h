// The rules of the mailbox dialog: initials that can name an inbox.
#pragma once
#include <QString>

namespace Noyau {
// Why typed initials cannot name an inbox folder, or empty when they can (or when there are none).
QString InitialesRefus(const QString &initiales);
}
