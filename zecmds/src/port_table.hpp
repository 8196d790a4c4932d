// The process-wide table of open ports, indexed by COM number 1..256.
#pragma once

#include "os/serial_port.hpp"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

namespace zecmds {

class PortTable {
public:
    static constexpr int32_t kPortCount = 256;

    // 0 when the port is open (now or already), -1 when out of range, missing or in use.
    int32_t open(int32_t port);
    // 0, also for a port that is not open; -1 when the system fails to close it.
    int32_t close(int32_t port);
    // The open port, or nullptr: calls on it then fail as the system's calls on no handle would.
    os::SerialPort* find(int32_t port);

private:
    static bool inRange(int32_t port) { return port >= 1 && port <= kPortCount; }
    static std::size_t indexOf(int32_t port) { return static_cast<std::size_t>(port - 1); }

    std::array<std::unique_ptr<os::SerialPort>, kPortCount> entries_;
    // Until the first open marks every entry empty, an entry holds no handle rather than the empty
    // marker, so closing it fails; these entries have been emptied by a close since.
    bool initialised_ = false;
    std::bitset<kPortCount> emptiedEarly_;
};

// The table the exports use.
PortTable& portTable();

} // namespace zecmds
