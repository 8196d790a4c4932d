/*
 * Looks the COM number up in the port table on every transfer and forwards to the port found, so
 * no pointer outlives a close.
 */
#include "line_io.hpp"

#include "port_table.hpp"

namespace zecmds {

os::SerialPort* openPort(int32_t port) {
    return portTable().find(port);
}

bool writeToPort(int32_t port, std::span<const uint8_t> bytes, std::size_t& written) {
    // Cleared before the lookup, so a port that is not open also reports 0 bytes.
    written = 0;
    auto* line = openPort(port);
    return line != nullptr && line->write(bytes, written);
}

bool readFromPort(int32_t port, std::span<uint8_t> buffer, std::size_t& got) {
    got = 0;
    auto* line = openPort(port);
    return line != nullptr && line->read(buffer, got);
}

bool readOneByte(int32_t port, std::optional<uint8_t>& byte) {
    uint8_t value = 0;
    std::size_t got = 0;
    byte.reset();
    if (!readFromPort(port, std::span{&value, 1}, got)) {
        return false;
    }
    // No byte is not an error: the call stays true and the empty optional tells of the time-out.
    if (got == 1) {
        byte = value;
    }
    return true;
}

} // namespace zecmds
