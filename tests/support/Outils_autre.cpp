// The tests' means elsewhere than on Linux: none of them, so the tests that need them skip.
#include "Outils.h"

// No root here: the tests' user is the one who runs them.
bool CommeUtilisateur(int) { return true; }
bool CommeAutreUtilisateur(int)
{
    QTest::qSkip("no other user to become here", __FILE__, __LINE__);
    return false;
}
bool ProcessusUtilisateur(QProcess &) { return true; }
bool DonneUtilisateur(const QString &) { return true; }

DisquePlein::DisquePlein(Genre genre, const QString &dossier) : m_genre(genre), m_dossier(dossier), m_possible(false) {}
DisquePlein::~DisquePlein() = default;
void DisquePlein::Active() {}
void DisquePlein::Desactive() {}

AutreMontage::AutreMontage(const QString &dossier) : m_dossier(dossier) {}
AutreMontage::~AutreMontage() = default;

void MemoireBornee() {}

qint64 MemoireResidente() { return -1; }
