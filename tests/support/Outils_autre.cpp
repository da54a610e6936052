// The tests' means elsewhere than on Linux: none of them, so the tests that need them skip.
#include "Outils.h"

SansDroits::SansDroits() = default;
SansDroits::~SansDroits() = default;
bool SansDroits::possible() const { return true; }

DisquePlein::DisquePlein(Genre genre, const QString &dossier) : m_genre(genre), m_dossier(dossier), m_possible(false) {}
DisquePlein::~DisquePlein() = default;
void DisquePlein::Active() {}
void DisquePlein::Desactive() {}

AutreMontage::AutreMontage(const QString &dossier) : m_dossier(dossier) {}
AutreMontage::~AutreMontage() = default;

void MemoireBornee() {}

qint64 MemoireResidente() { return -1; }
