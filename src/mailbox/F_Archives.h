// The archives window.
#pragma once

namespace Noyau {
// Shows the archives window (not modal), loading it when needed.
void ArchivesMontre();
// When the window is open: lists the kind just archived again.
void ArchivesRafraichit(bool recu);
}
