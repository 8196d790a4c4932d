// The digital potentiometer commands.
#include "exchange.hpp"
#include "protocol_bytes.hpp"
#include "requests.hpp"
#include "zecmds.h"

#include <array>
#include <span>

namespace {
// Used both as the count asked for and as the count checked, so request and reply cannot disagree.
constexpr std::size_t kEpotBytes = 4;
} // namespace

extern "C" {

// Only the low 16 bits travel: 0x1234 is sent as 34 12, and anything above them is dropped.
int32_t WriteEpotValues(int32_t port, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    const std::array<uint8_t, 2> data{static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)};
    return zecmds::writeExchange(port, zecmds::buildAddressWrite(zecmds::command::EpotWrite, 0, data));
}

int32_t ReadEpotValues(int32_t port, uint8_t* a, uint8_t* b, uint8_t* c, uint8_t* d) {
    zecmds::Reply reply;
    const auto request = zecmds::buildAddressRequest(zecmds::command::EpotRead, 0, kEpotBytes);
    const int32_t result = zecmds::readExchange(port, request, kEpotBytes, reply);
    // Leaving here keeps the four outputs untouched on failure.
    if (result != 0) {
        return result;
    }
    // Each 16-bit value arrives low byte first; the outputs take the high byte first.
    for (auto [out, index] :
         std::array<std::pair<uint8_t*, std::size_t>, 4>{{{a, 5}, {b, 4}, {c, 7}, {d, 6}}}) {
        // A null output is skipped, so a caller may ask for only some of the bytes.
        if (out != nullptr) {
            *out = reply.byte(index);
        }
    }
    return 0;
}

int32_t FlashEpot(int32_t port) {
    return zecmds::writeExchange(port, zecmds::buildAddressWrite(zecmds::command::EpotFlash, 0, {}));
}

} // extern "C"
