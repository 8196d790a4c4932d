// Byte transfers on the port behind a COM number, for the protocol code.
#pragma once

#include "os/serial_port.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zecmds {

// Each is false when the port is not open or the system call fails.
bool writeToPort(int32_t port, std::span<const uint8_t> bytes, std::size_t& written);
bool readFromPort(int32_t port, std::span<uint8_t> buffer, std::size_t& got);

// One read of one byte: false when the call fails; `byte` is empty when the time-out passed first.
bool readOneByte(int32_t port, std::optional<uint8_t>& byte);

// The open port behind a COM number, or nullptr.
os::SerialPort* openPort(int32_t port);

} // namespace zecmds
