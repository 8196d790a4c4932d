// Register read and write exports of the older, ZE70 and ZQB families, and the sync handshake.
#include "exchange.hpp"
#include "protocol_bytes.hpp"
#include "register_access.hpp"
#include "zecmds.h"

namespace {

using zecmds::readAddressRegister;
using zecmds::writeAddressRegister;

uint8_t lowByte(uint32_t v) {
    return static_cast<uint8_t>(v & 0xFF);
}
uint8_t highByte(uint32_t v) {
    return static_cast<uint8_t>((v >> 8) & 0xFF);
}

// The index window reads answer 0 (not -2) when their request cannot be written.
int32_t readIndexWindow(int32_t port, uint16_t address) {
    // The caller cannot tell this 0 from a register that holds 0; a bad answer still gives -1.
    const int32_t result = readAddressRegister(port, address);
    return result == -2 ? 0 : result;
}

// Sends the same word as address and as data, low byte first: value 0x0123 with flags 0xF000 gives
// the bytes 23 F1 23 F1. Bits above the low 16 are dropped.
int32_t writeFlaggedRegister(int32_t port, int32_t value, uint32_t flags) {
    const uint32_t w = static_cast<uint32_t>(value) | flags;
    return writeAddressRegister(port, lowByte(w), highByte(w), lowByte(w), highByte(w));
}

// Sends the low byte of value between two tags, in mirrored order: value 0x12 with tag 0xC0 gives
// the bytes C0 12 12 C0.
int32_t writeTaggedRegister(int32_t port, int32_t value, uint8_t tag) {
    const uint8_t v = lowByte(static_cast<uint32_t>(value));
    return writeAddressRegister(port, tag, v, v, tag);
}

} // namespace

extern "C" {

int32_t SendSync(int32_t port) {
    return zecmds::sendSyncByte(port);
}

// Keeps status and value apart, so success is 0 whatever the register holds. Address bits above 16
// are dropped, and a null value still makes the exchange.
int32_t ReadRegister(int32_t port, int32_t address, uint16_t* value) {
    const int32_t result = readAddressRegister(port, static_cast<uint16_t>(address & 0xFFFF));
    if (result < 0) {
        return result;
    }
    if (value != nullptr) {
        *value = static_cast<uint16_t>(result);
    }
    return 0;
}

// The fixed-address reads from here on return the value itself, 0 to 65535, or the negative code
// of readAddressRegister.
int32_t ReadStatus(int32_t port) {
    return readAddressRegister(port, 0x4000);
}
int32_t ReadVersion(int32_t port) {
    return readAddressRegister(port, 0x4100);
}
int32_t ReadyAD(int32_t port) {
    return readAddressRegister(port, 0x4200);
}
int32_t ReadxAD(int32_t port) {
    return readAddressRegister(port, 0x4300);
}
int32_t ReadVectorMag(int32_t port) {
    return readAddressRegister(port, 0x4400);
}
int32_t ReadAngle(int32_t port) {
    return readAddressRegister(port, 0x4500);
}
// Goes through readIndexWindow, so -2 never reaches the caller.
int32_t ReadPositiveIndexWindow(int32_t port) {
    return readIndexWindow(port, 0x4900);
}
int32_t ReadNegativeIndexWindow(int32_t port) {
    return readIndexWindow(port, 0x4C00);
}
int32_t ReadStateFreqReg(int32_t port) {
    return readAddressRegister(port, 0x4F00);
}
int32_t ReadInterpDepth(int32_t port) {
    return readAddressRegister(port, 0x5000);
}
int32_t ReadIndexAngle(int32_t port) {
    return readAddressRegister(port, 0x5100);
}
int32_t ReadGainX(int32_t port) {
    return readAddressRegister(port, 0x5200);
}
int32_t ReadOffsetX(int32_t port) {
    return readAddressRegister(port, 0x5300);
}
int32_t ReadGainY(int32_t port) {
    return readAddressRegister(port, 0x5400);
}
int32_t ReadOffsetY(int32_t port) {
    return readAddressRegister(port, 0x5500);
}
int32_t ReadPhase(int32_t port) {
    return readAddressRegister(port, 0x5600);
}

// The one value supplies both address and data, with the address bytes swapped: 0x1234 sends 12 34
// 34 12, that is address 0x3412.
int32_t WriteRegister(int32_t port, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return writeAddressRegister(port, highByte(v), lowByte(v), lowByte(v), highByte(v));
}

int32_t WriteInterpReg(int32_t port, int32_t value) {
    return writeFlaggedRegister(port, value, 0xF000);
}
// Value must stay within 12 bits: bit 12 would turn the leading 0xE into the 0xF used by
// WriteInterpReg.
int32_t WriteIndexAngleReg(int32_t port, int32_t value) {
    return writeFlaggedRegister(port, value, 0xE000);
}
int32_t WriteGenReg(int32_t port, int32_t value) {
    return writeTaggedRegister(port, value, 0xC0);
}
// Differs from WriteGenReg only in the tag. Just the low byte of value is sent, so 0x1FF goes out
// as 0xFF.
int32_t WriteStateFreqReg(int32_t port, int32_t value) {
    return writeTaggedRegister(port, value, 0xC1);
}

// The word goes out with all its 32 bits, unlike the address in ReadRegister. On failure the
// caller's value is left alone.
int32_t ReadRegisterZE70(int32_t port, int32_t word, uint16_t* value) {
    uint16_t read = 0;
    const int32_t result = zecmds::readWordRegister(port, zecmds::command::RegisterRead, word, read);
    if (result == 0 && value != nullptr) {
        *value = read;
    }
    return result;
}

// There is no separate data argument: whatever is to be written must already be packed into word.
int32_t WriteRegisterZE70(int32_t port, int32_t word) {
    return zecmds::writeWordRegister(port, zecmds::command::RegisterWrite, word);
}

// The same exchange as ReadRegisterZE70 under command 0xA4 instead of 0x51, so the two exports are
// not interchangeable on the wire.
int32_t ReadRegisterZQB(int32_t port, int32_t word, uint16_t* value) {
    uint16_t read = 0;
    const int32_t result = zecmds::readWordRegister(port, zecmds::command::ZqbRegisterRead, word, read);
    if (result == 0 && value != nullptr) {
        *value = read;
    }
    return result;
}

int32_t WriteRegisterZQB(int32_t port, int32_t word) {
    return zecmds::writeWordRegister(port, zecmds::command::ZqbRegisterWrite, word);
}

} // extern "C"
