// The command line read before anything starts: --version and --help answer on the console.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace Noyau {
// The text to print when the arguments (the program's name first) ask for the version or the
// usage, after which the program ends; nothing when it starts. Other arguments are left alone,
// for the program and Qt to take as they are.
std::optional<QString> LigneCommandeReponse(const QStringList &arguments);
}
