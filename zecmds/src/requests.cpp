/*
 * Builds each request in memory without touching a port. Payloads are assembled in a Frame of
 * their own, so that buildFrame knows their length before it writes the header.
 */
#include "requests.hpp"

#include <array>
#include <cassert>

namespace zecmds {

Frame buildFrame(uint8_t command, std::span<const uint8_t> payload) {
    // The 6 is four header bytes and two checksum bytes.
    assert(payload.size() + 6 <= kMaxFrameSize);
    const auto length = static_cast<uint8_t>(payload.size() & 0xFF);
    Frame frame;
    frame.add(FrameStart).add(command).add(length).add(length).add(payload).finish();
    return frame;
}

// The payload is 4 bytes long, so the header carries 4 whatever count asks for.
Frame buildAddressRequest(uint8_t command, uint16_t address, uint16_t count) {
    Frame payload;
    payload.addWord16(address).addWord16(count);
    return buildFrame(command, payload.bytes());
}

Frame buildWordRequest(uint8_t command, uint32_t word) {
    Frame payload;
    payload.addWord32(word);
    return buildFrame(command, payload.bytes());
}

Frame buildAddressWrite(uint8_t command, uint16_t address, std::span<const uint8_t> data) {
    assert(data.size() <= 2);
    Frame payload;
    payload.addWord16(address).addWord16(static_cast<uint16_t>(data.size())).add(data);
    return buildFrame(command, payload.bytes());
}

Frame buildStreamStart(uint8_t command, std::span<const uint8_t> registers) {
    assert(!registers.empty() && registers.size() <= kMaxStreamRegisters);
    const auto n = static_cast<uint8_t>(registers.size() & 0xFF);
    Frame frame;
    frame.add(FrameStart).add(command);
    // With 72 registers the frame takes 2 + 6 + 72 + 2 = 82 bytes, exactly kMaxFrameSize.
    for (int i = 0; i < 6; ++i) {
        frame.add(n);
    }
    frame.add(registers).finish();
    return frame;
}

// Not finished like the others: the byte must go out alone, without a checksum.
Frame buildSync() {
    Frame frame;
    frame.add(FrameStart);
    return frame;
}

} // namespace zecmds
