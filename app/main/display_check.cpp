/*
 * Looks up three environment variables through the caller's function and returns the start-up
 * message only when none of them holds a value.
 */
#include "main/display_check.h"

namespace orvex::main {

namespace {

// A variable that is set but empty counts as not set, and the null test must come before the
// dereference.
bool isSet(const EnvironmentLookup& lookup, const char* name) {
    const char* value = lookup(name);
    return value != nullptr && *value != '\0';
}

} // namespace

std::optional<std::string> missingDisplayMessage(const EnvironmentLookup& lookup) {
    if (isSet(lookup, "DISPLAY") || isSet(lookup, "WAYLAND_DISPLAY") || isSet(lookup, "QT_QPA_PLATFORM")) {
        return std::nullopt;
    }
    return "Orvex Software for Z4700 needs a graphical display, but none was found (neither DISPLAY nor\n"
           "WAYLAND_DISPLAY is set).\n"
           "Start it from a desktop session, or on a machine without a screen run it inside a virtual\n"
           "X server:\n"
           "    xvfb-run -a OrvexSetup\n"
           "or without any window system at all (nothing is shown):\n"
           "    QT_QPA_PLATFORM=offscreen OrvexSetup\n";
}

} // namespace orvex::main
