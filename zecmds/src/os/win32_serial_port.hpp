// A serial device driven through the Win32 communications calls: the system keeps the line settings
// and enforces the time-outs, so every transfer is one synchronous call.
#pragma once

#include "os/serial_port.hpp"

#include <windows.h>

namespace zecmds::os {

class Win32SerialPort final : public SerialPort {
public:
    // Takes over an open communications handle.
    explicit Win32SerialPort(HANDLE handle);
    ~Win32SerialPort() override;
    Win32SerialPort(const Win32SerialPort&) = delete;
    Win32SerialPort& operator=(const Win32SerialPort&) = delete;

    bool getLineSettings(ZeLineSettings& settings) override;
    bool setLineSettings(const ZeLineSettings& settings) override;
    bool getTimeouts(ZeTimeouts& timeouts) override;
    bool setTimeouts(const ZeTimeouts& timeouts) override;
    bool getProperties(ZePortProperties& properties) override;
    bool setQueueSizes(uint32_t rxQueueSize, uint32_t txQueueSize) override;
    bool purge(uint32_t flags) override;
    bool read(std::span<uint8_t> buffer, std::size_t& got) override;
    bool write(std::span<const uint8_t> bytes, std::size_t& written) override;
    bool close() override;

private:
    HANDLE handle_;
};

} // namespace zecmds::os
