// Byte strings for the tests: written as hexadecimal text, compared and printed as such.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zecmds_test {

using Bytes = std::vector<uint8_t>;

// "80 51 04" → {0x80, 0x51, 0x04}; spaces are ignored.
Bytes hex(std::string_view text);

// {0x80, 0x51} → "80 51"
std::string toHex(const Bytes& bytes);

Bytes operator+(Bytes a, const Bytes& b);

// n copies of one byte.
Bytes repeated(uint8_t byte, std::size_t n);

// A data reply: 90, three filler bytes, the data, the checksum of everything before it.
Bytes dataReply(const Bytes& data);

// The little-endian bytes of 16-bit values.
Bytes words(const std::vector<uint16_t>& values);

} // namespace zecmds_test
