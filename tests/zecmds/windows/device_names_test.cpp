// On Windows the system names the ports: COM n is \\.\COMn, and there is no port map.
#include "port_map.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(DeviceNames, ComNumbersAreTheSystemsDeviceNames) {
    const std::vector<std::pair<int32_t, std::optional<std::string>>> cases{
        {1, "\\\\.\\COM1"}, {9, "\\\\.\\COM9"},  {10, "\\\\.\\COM10"}, {256, "\\\\.\\COM256"},
        {0, std::nullopt},  {257, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& [port, name] : cases) {
        EXPECT_EQ(zecmds::devicePathForPort(port), name) << "COM" << port;
    }
    EXPECT_EQ(zecmds::portMapDirectory(), std::nullopt);
}

} // namespace
