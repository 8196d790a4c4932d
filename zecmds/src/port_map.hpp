// Which device a COM number names: the port map directory when it exists, else the fixed default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zecmds {

// The port map directory: $XDG_CONFIG_HOME/orvex/ports, or ~/.config/orvex/ports.
std::optional<std::string> portMapDirectory();

// The device path of COM `port`, or none when no device can stand behind that number.
std::optional<std::string> devicePathForPort(int32_t port);

} // namespace zecmds
