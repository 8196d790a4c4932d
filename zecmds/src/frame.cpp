/*
 * Builds a frame by appending to a fixed buffer. The word and span forms all go through the
 * single-byte add, so its bounds check covers them too. finish() comes last, since bytes added
 * later would not be in the checksum.
 */
#include "frame.hpp"

#include <cassert>

namespace zecmds {

uint16_t Checksum16(std::span<const uint8_t> bytes) {
    uint16_t sum = 0;
    for (const uint8_t b : bytes) {
        // The addition is done in int; the cast wraps it, so 0xFFFF + 2 becomes 1.
        sum = static_cast<uint16_t>(sum + b);
    }
    return sum;
}

Frame& Frame::add(uint8_t byte) {
    // Builders check their sizes; a longer frame is a programming error, never written past.
    assert(size_ < bytes_.size());
    if (size_ < bytes_.size()) {
        bytes_[size_++] = byte;
    }
    return *this;
}

Frame& Frame::addWord16(uint16_t word) {
    return add(static_cast<uint8_t>(word & 0xFF)).add(static_cast<uint8_t>(word >> 8));
}

Frame& Frame::addWord32(uint32_t word) {
    return addWord16(static_cast<uint16_t>(word & 0xFFFF)).addWord16(static_cast<uint16_t>(word >> 16));
}

Frame& Frame::add(std::span<const uint8_t> bytes) {
    for (const uint8_t b : bytes) {
        add(b);
    }
    return *this;
}

Frame& Frame::finish() {
    return addWord16(Checksum16(bytes()));
}

} // namespace zecmds
