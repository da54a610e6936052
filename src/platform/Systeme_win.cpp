// What Windows gives the program: the logon name; the end of the session comes through the session
// manager of the windows, not through a signal.
#include "Systeme.h"

namespace Plateforme {
namespace {
std::function<void()> g_finDeSession;
}

QString NomLogonSysteme() { return qEnvironmentVariable("USERNAME"); }

void FinDeSessionEcoute(std::function<void()> quand) { g_finDeSession = std::move(quand); }

bool FinDeSessionDemandee() { return false; }
}
