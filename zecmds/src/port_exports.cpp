// Port table and line settings exports.
#include "line_io.hpp"
#include "port_table.hpp"
#include "zecmds.h"

#include <cstddef>
#include <span>

namespace {

using zecmds::openPort;
namespace purge = zecmds::os::purge;

// These three are the 8E1 character format that ConfigPort and SetCompleteComConfig both force, so
// a change here alters both.
constexpr uint8_t kEightDataBits = 8;
constexpr uint8_t kEvenParity = 2;
// A code of the Win32 DCB, not a count: 0 stands for one stop bit, 2 for two.
constexpr uint8_t kOneStopBit = 0;

int32_t purgePort(int32_t port, uint32_t flags) {
    auto* line = openPort(port);
    return line != nullptr && line->purge(flags) ? 0 : -1;
}

} // namespace

extern "C" {

int32_t OpenPort(int32_t port) {
    return zecmds::portTable().open(port);
}

int32_t ClosePort(int32_t port) {
    return zecmds::portTable().close(port);
}

// Both values are read before either output is written, so a -1 leaves the caller's variables as
// they were. The time-out reported is the constant part of the read time-out, the one ConfigPort
// sets.
int32_t GetPortConfig(int32_t port, int32_t* timeout, int32_t* baud) {
    auto* line = openPort(port);
    ZeLineSettings settings{};
    ZeTimeouts timeouts{};
    if (line == nullptr || timeout == nullptr || baud == nullptr || !line->getLineSettings(settings) ||
        !line->getTimeouts(timeouts)) {
        return -1;
    }
    *timeout = static_cast<int32_t>(timeouts.ReadTotalTimeoutConstant);
    *baud = static_cast<int32_t>(settings.BaudRate);
    return 0;
}

int32_t ConfigPort(int32_t port, int32_t timeout, int32_t baud) {
    auto* line = openPort(port);
    if (line == nullptr) {
        return -1;
    }
    ZeLineSettings s{};
    (void)line->getLineSettings(s); // on failure the fixed fields below are applied over defaults
    s.BaudRate = static_cast<uint32_t>(baud);
    s.ByteSize = kEightDataBits;
    s.Parity = kEvenParity;
    s.StopBits = kOneStopBit;
    // Win32 supports binary mode only and expects this flag to be set.
    s.fBinary = 1;
    s.fParity = 0;
    s.fOutxCtsFlow = 0;
    s.fOutxDsrFlow = 0;
    s.fDsrSensitivity = 0;
    s.fOutX = 0;
    s.fInX = 0;
    s.fNull = 0;
    s.fAbortOnError = 0;
    // DTR off and RTS on is also the state in which SystemReset leaves the lines.
    s.fDtrControl = 0;
    s.fRtsControl = 1;
    s.wReserved = 0;
    if (!line->setLineSettings(s)) {
        return -1;
    }
    const auto ms = static_cast<uint32_t>(timeout);
    // Only the constant parts are set, so the limit covers a whole transfer whatever its length:
    // with 500, reads of 1 byte and of 100 bytes both get 500 ms.
    return line->setTimeouts(ZeTimeouts{0, 0, ms, 0, ms}) ? 0 : -1;
}

int32_t ClearRxBuffer(int32_t port) {
    return purgePort(port, purge::RxClear);
}

int32_t ClearTxBuffer(int32_t port) {
    return purgePort(port, purge::TxClear);
}

// Also aborts transfers in progress, where the two Clear exports only drop queued bytes.
int32_t PurgeRxTx(int32_t port) {
    return purgePort(port, purge::TxAbort | purge::RxAbort | purge::TxClear | purge::RxClear);
}

// The result names the stage that failed, and a null pointer counts as a failure of its stage.
// Earlier outputs are already filled by then: after -3 the settings and time-outs are valid.
int32_t GetCompleteComConfig(int32_t port, ZeLineSettings* settings, ZeTimeouts* timeouts,
                             ZePortProperties* properties) {
    auto* line = openPort(port);
    if (line == nullptr || settings == nullptr || !line->getLineSettings(*settings)) {
        return -1;
    }
    if (timeouts == nullptr || !line->getTimeouts(*timeouts)) {
        return -2;
    }
    if (properties == nullptr || !line->getProperties(*properties)) {
        return -3;
    }
    return 0;
}

// The stages take effect one by one and are not rolled back: -2 means the line settings are
// already in force, -3 that the time-outs are too.
int32_t SetCompleteComConfig(int32_t port, ZeLineSettings settings, ZeTimeouts timeouts, int32_t rxQueueSize,
                             int32_t txQueueSize) {
    auto* line = openPort(port);
    if (line == nullptr) {
        return -1;
    }
    // Every field comes from the caller except the character format, which is always 8E1.
    settings.ByteSize = kEightDataBits;
    settings.Parity = kEvenParity;
    settings.StopBits = kOneStopBit;
    settings.wReserved = 0;
    if (!line->setLineSettings(settings)) {
        return -1;
    }
    if (!line->setTimeouts(timeouts)) {
        return -2;
    }
    // Negative sizes are refused before the cast, which would turn -1 into 4294967295.
    if (rxQueueSize < 0 || txQueueSize < 0 ||
        !line->setQueueSizes(static_cast<uint32_t>(rxQueueSize), static_cast<uint32_t>(txQueueSize))) {
        return -3;
    }
    return 0;
}

int32_t ReadRs232Data(int32_t port, int32_t count, uint8_t* buffer, int32_t* countRead) {
    // Cleared before the argument check, so a refused call also reports 0 bytes.
    if (countRead != nullptr) {
        *countRead = 0;
    }
    if (count < 0 || buffer == nullptr || countRead == nullptr) {
        return -1;
    }
    std::size_t got = 0;
    const bool read = zecmds::readFromPort(port, std::span{buffer, static_cast<std::size_t>(count)}, got);
    *countRead = static_cast<int32_t>(got);
    // A short read is a failure, but countRead still tells how many bytes arrived: 3 of 8 gives -1
    // with countRead 3.
    return read && got == static_cast<std::size_t>(count) ? 1 : -1;
}

// Returns the number of bytes written, which the caller must compare with count. A null buffer is
// accepted only when count is 0.
int32_t WriteRs232Data(int32_t port, int32_t count, const uint8_t* buffer) {
    if (count < 0 || (buffer == nullptr && count > 0)) {
        return -1;
    }
    std::size_t written = 0;
    if (!zecmds::writeToPort(port, std::span{buffer, static_cast<std::size_t>(count)}, written)) {
        return -1;
    }
    return static_cast<int32_t>(written);
}

} // extern "C"
