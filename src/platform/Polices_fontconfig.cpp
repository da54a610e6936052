// The font configuration of fontconfig (Linux, the BSDs): its files parsed and its caches opened by
// FcInit on a second thread, which Qt's font database then finds done. Only the first window waits.
#include "Polices.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace Plateforme {
namespace {
std::thread g_lecture;
}

void PolicesPrepare()
{
    if (!g_lecture.joinable())
        g_lecture = std::thread([] { FcInit(); });
}

void PolicesAttend()
{
    // Qt reading the configuration too, while this thread still does, would read it twice.
    if (g_lecture.joinable())
        g_lecture.join();
}
}
