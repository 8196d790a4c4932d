// A serial device driven through termios: raw bytes, poll-based reads with the port's time-outs.
#pragma once

#include "os/serial_port.hpp"

#include <termios.h>

namespace zecmds::os {

class PosixSerialPort final : public SerialPort {
public:
    // Takes over an open, locked terminal file descriptor; `restoreLatencyOnClose` when low latency
    // was switched on for this open.
    PosixSerialPort(int fd, bool restoreLatencyOnClose);
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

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
    bool appliedExceptCharacterFormat(const termios& wanted);
    bool setModemLine(int line, bool on);

    int fd_;
    bool restoreLatencyOnClose_;
    // What termios cannot hold: the line-control flags, limits and characters as last set.
    ZeLineSettings kept_;
    ZeTimeouts timeouts_;
    uint32_t rxQueueSize_ = 0;
    uint32_t txQueueSize_ = 0;
};

} // namespace zecmds::os
