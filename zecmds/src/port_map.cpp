/*
 * Turns a COM number into a device path in two tiers. Once the port map directory exists it alone
 * decides, and otherwise fixed runs of device names serve the lowest numbers. The device itself is
 * not looked at.
 */
#include "port_map.hpp"

#include <array>
#include <filesystem>
#include <orvex/config_home.hpp>
#include <string_view>
#include <system_error>

namespace zecmds {
namespace {

constexpr int32_t kFirstPort = 1;
constexpr int32_t kLastPort = 256;
constexpr int32_t kDevicesPerFamily = 32;
// The order fixes the numbering: 1 to 32 are ttyS, 33 to 64 ttyUSB, 65 to 96 ttyACM.
constexpr std::array<std::string_view, 3> kDefaultFamilies{"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"};

} // namespace

std::optional<std::string> portMapDirectory() {
    const auto base = orvex::configHome();
    if (!base) {
        return std::nullopt;
    }
    return (*base / "orvex" / "ports").string();
}

std::optional<std::string> devicePathForPort(int32_t port) {
    if (port < kFirstPort || port > kLastPort) {
        return std::nullopt;
    }
    if (const auto directory = portMapDirectory()) {
        // With an error code, a failed lookup counts as no directory instead of throwing.
        std::error_code error;
        if (std::filesystem::is_directory(*directory, error)) {
            return (std::filesystem::path{*directory} / ("com" + std::to_string(port))).string();
        }
    }
    const int32_t index = port - kFirstPort;
    const auto family = static_cast<std::size_t>(index / kDevicesPerFamily);
    // Port 40 has index 39, so family 1 and /dev/ttyUSB7; port 97 gives family 3 and no path.
    if (family >= kDefaultFamilies.size()) {
        return std::nullopt;
    }
    return std::string{kDefaultFamilies[family]} + std::to_string(index % kDevicesPerFamily);
}

} // namespace zecmds
