// The folder of the user's configuration, by the XDG base directory rules: $XDG_CONFIG_HOME when
// it is set to an absolute path, else $HOME/.config. A relative XDG_CONFIG_HOME is invalid and
// ignored, so the program, the library and the simulator all find the same folder whatever the
// current directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace orvex {

// From the two variables' values (null when unset); empty when neither gives a folder.
inline std::optional<std::filesystem::path> configHome(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        return std::filesystem::path{xdgConfigHome};
    }
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path{home} / ".config";
    }
    return std::nullopt;
}

// From the environment.
inline std::optional<std::filesystem::path> configHome() {
    return configHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

} // namespace orvex
