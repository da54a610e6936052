// Desktop notifications: the short messages the desktop shows beside the windows, with the program's
// name and icon, that bring the program forward when clicked.
#pragma once
#include <QString>
#include <functional>

namespace Fenetres {
// Shows one notification, `titre` above `texte` (both plain text); `choisie` runs when the user takes
// its default action (a click on it). It never waits for the desktop. Where the desktop has no
// notification service, nothing is shown and nothing else happens: one line on the console says so,
// once until a notification gets through again.
void NotificationMontre(const QString &titre, const QString &texte, std::function<void()> choisie);
}
