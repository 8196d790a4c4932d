// Whether the program can open a window at all, decided before Qt is started so that a missing
// display gives a clear message instead of an abort deep inside the platform plugin.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orvex::main {

// lookup returns an environment variable's value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Empty when a display is available or a platform plugin was chosen; otherwise the message to print.
std::optional<std::string> missingDisplayMessage(const EnvironmentLookup& lookup);

} // namespace orvex::main
