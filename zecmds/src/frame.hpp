// A request frame under construction, in a fixed buffer, and the 16-bit checksum that ends it.
#pragma once

#include "protocol_bytes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zecmds {

// The sum of the bytes as an unsigned 16-bit number, wrapping modulo 65536.
uint16_t Checksum16(std::span<const uint8_t> bytes);

class Frame {
public:
    Frame& add(uint8_t byte);
    Frame& addWord16(uint16_t word); // low byte first
    Frame& addWord32(uint32_t word); // low byte first
    Frame& add(std::span<const uint8_t> bytes);
    // Appends the checksum of everything added so far.
    Frame& finish();

    std::span<const uint8_t> bytes() const { return std::span{bytes_}.first(size_); }
    std::size_t size() const { return size_; }

private:
    std::array<uint8_t, kMaxFrameSize> bytes_{};
    std::size_t size_ = 0;
};

} // namespace zecmds
