// On Windows the system names every serial port itself: COM n is the device \\.\COMn (the device
// namespace prefix also reaches COM10 and above, which the bare names do not). There is no port map.
#include "port_map.hpp"

#include <string>

namespace zecmds {
namespace {

constexpr int32_t kFirstPort = 1;
constexpr int32_t kLastPort = 256;

} // namespace

std::optional<std::string> portMapDirectory() {
    return std::nullopt;
}

std::optional<std::string> devicePathForPort(int32_t port) {
    if (port < kFirstPort || port > kLastPort) {
        return std::nullopt;
    }
    return "\\\\.\\COM" + std::to_string(port);
}

} // namespace zecmds
