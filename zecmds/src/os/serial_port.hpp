// The operating system's serial port behind a small interface: one implementation per OS, so the
// protocol code above it has no OS-specific code.
#pragma once

#include "zecmds.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace zecmds::os {

// Purge flags, as the ports' callers name them.
namespace purge {
constexpr uint32_t TxAbort = 0x0001;
constexpr uint32_t RxAbort = 0x0002;
constexpr uint32_t TxClear = 0x0004;
constexpr uint32_t RxClear = 0x0008;
} // namespace purge

class SerialPort {
public:
    virtual ~SerialPort() = default;

    virtual bool getLineSettings(ZeLineSettings& settings) = 0;
    virtual bool setLineSettings(const ZeLineSettings& settings) = 0;
    virtual bool getTimeouts(ZeTimeouts& timeouts) = 0;
    virtual bool setTimeouts(const ZeTimeouts& timeouts) = 0;
    virtual bool getProperties(ZePortProperties& properties) = 0;
    virtual bool setQueueSizes(uint32_t rxQueueSize, uint32_t txQueueSize) = 0;
    virtual bool purge(uint32_t flags) = 0;

    // Reads until the buffer is full or the time-outs end the call; `got` says how many came.
    // False only when the system call fails.
    virtual bool read(std::span<uint8_t> buffer, std::size_t& got) = 0;
    // Writes until everything is written or the write time-out ends the call.
    virtual bool write(std::span<const uint8_t> bytes, std::size_t& written) = 0;
    // Releases the device; false when the system reports a failure (the port is released anyway).
    virtual bool close() = 0;
};

// Opens the device for exclusive use with the library's raw line settings; nullptr when it is
// missing, not a serial device or in use.
std::unique_ptr<SerialPort> openSerialPort(const std::string& devicePath);

} // namespace zecmds::os
