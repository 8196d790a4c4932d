// Positions assembled from three register reads with a re-synchronisation between them.
#include "protocol_bytes.hpp"
#include "register_access.hpp"
#include "resync.hpp"
#include "ze70_registers.hpp"
#include "zecmds.h"

namespace {

constexpr unsigned kOlderPositionBits = 28;

// The older three-read position, unextended: 0 with p set, -1 (bad answer or sync) or -2 (a
// request not written).
int32_t readOlderPosition(int32_t port, uint32_t& p) {
    // The registers are read from the most significant down: 0x0800, 0x0700, then 0x4600.
    int32_t value = zecmds::readAddressRegister(port, 0x0800);
    // A register value is at most 65535, so a negative number can only be an error code.
    if (value < 0) {
        return value;
    }
    uint32_t assembled = static_cast<uint32_t>(value) & 0xFF;
    for (const uint16_t address : {uint16_t{0x0700}, uint16_t{0x4600}}) {
        // The line is synchronised between reads, not before the first. A failure drops the
        // partial value and leaves p untouched.
        if (!zecmds::Resync(port)) {
            return -1;
        }
        value = zecmds::readAddressRegister(port, address);
        if (value < 0) {
            return value;
        }
        // Each step makes room for 12 more bits: 0x12, 0x345 and 0x678 become 0x12345, then
        // 0x12345678.
        assembled = (assembled << 12) | static_cast<uint32_t>(value);
    }
    p = assembled;
    return 0;
}

} // namespace

extern "C" {

int32_t ReadShiftedPositionZE70(int32_t port, int32_t* position) {
    namespace reg = ze70::reg;
    uint16_t high = 0;
    uint16_t mid = 0;
    uint16_t low = 0;
    const uint8_t read = zecmds::command::RegisterRead;
    // The chain stops at the first failure, so the order of the terms is the order on the wire.
    // Every failure becomes -1 here, while the older reads pass -2 on.
    if (zecmds::readWordRegister(port, read, ze70::registerWord(reg::AngleHigh), high) != 0 ||
        !zecmds::Resync(port) ||
        zecmds::readWordRegister(port, read, ze70::registerWord(reg::AngleMid), mid) != 0 ||
        !zecmds::Resync(port) ||
        zecmds::readWordRegister(port, read, ze70::registerWord(reg::AngleLowPolled), low) != 0) {
        return -1;
    }
    // A null position is allowed; the exchange has still been made and its result is returned.
    if (position != nullptr) {
        *position = ze70::assemblePosition(high, mid, low);
    }
    return 0;
}

int32_t ReadShiftedPosition(int32_t port, int32_t* position) {
    uint32_t p = 0;
    const int32_t result = readOlderPosition(port, p);
    if (result == 0 && position != nullptr) {
        *position = ze70::signExtend(p, kOlderPositionBits);
    }
    return result;
}

// Hands out the assembled bits without sign extension, so 0x0FFFFFFF is returned as 268435455.
int32_t ReadPosition(int32_t port, int32_t* position) {
    uint32_t p = 0;
    const int32_t result = readOlderPosition(port, p);
    if (result == 0 && position != nullptr) {
        *position = static_cast<int32_t>(p);
    }
    return result;
}

} // extern "C"
