#include "Actions.h"

namespace Noyau {
void lMessage_Click() {}
void bMessage_Click(int) {}
void cArchiver_Click() {}
QString MessageAffiche(const MessageRecu &, QLineEdit *, BoiteRiche *) { return QStringLiteral("!"); }
void ReponsePrepare(bool) {}
QString FichierEnregistreSous(const QString &, const QString &, const QString &) { return QString(); }
}
