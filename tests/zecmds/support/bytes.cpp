/*
 * Builds and prints the byte strings that tests send and compare. Frames are joined from hex text,
 * repeated bytes and words, and multi-byte values go low byte first.
 */
#include "support/bytes.hpp"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace zecmds_test {

// Drops every character that is not a hex digit before pairing, so spacing does not matter: "1 23
// 4" gives 12 34. A "0x" prefix would leave its 0 behind as a digit.
Bytes hex(std::string_view text) {
    Bytes out;
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            digits += c;
        }
    }
    if (digits.size() % 2 != 0) {
        throw std::invalid_argument("odd number of hex digits");
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return out;
}

std::string toHex(const Bytes& bytes) {
    std::string out;
    char buffer[4];
    for (const uint8_t b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        if (!out.empty()) {
            out += ' ';
        }
        out += buffer;
    }
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes repeated(uint8_t byte, std::size_t n) {
    return Bytes(n, byte);
}

Bytes dataReply(const Bytes& data) {
    Bytes reply;
    reply.reserve(data.size() + 6);
    for (const int b : {0x90, 0x11, 0x22, 0x33}) {
        reply.push_back(static_cast<uint8_t>(b));
    }
    reply.insert(reply.end(), data.begin(), data.end());
    // The sum covers the four header bytes too: they add up to 0xF6, so data 10 gives 0x0106, sent
    // as 06 01.
    unsigned sum = 0;
    for (const uint8_t b : reply) {
        sum += b;
    }
    reply.push_back(static_cast<uint8_t>(sum & 0xFF));
    reply.push_back(static_cast<uint8_t>((sum >> 8) & 0xFF));
    return reply;
}

Bytes words(const std::vector<uint16_t>& values) {
    Bytes out;
    for (const uint16_t v : values) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

} // namespace zecmds_test
