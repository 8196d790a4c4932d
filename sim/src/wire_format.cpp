/*
 * Builds replies and streamed records byte by byte, low byte first whatever the host's own order;
 * a reply ends in a checksum, a record has only its leading marks.
 */
#include "wire_format.hpp"

namespace ze70sim::wire {

uint16_t checksum16(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (const uint8_t b : bytes) {
        sum += b;
    }
    return static_cast<uint16_t>(sum & 0xFFFF);
}

std::vector<uint8_t> dataReply(uint8_t command, std::span<const uint8_t> data) {
    const auto count = static_cast<uint8_t>(data.size() & 0xFF);
    std::vector<uint8_t> reply;
    reply.reserve(kFrameOverhead + data.size());
    for (const uint8_t b : {ReplyStart, command, count, count}) {
        reply.push_back(b);
    }
    reply.insert(reply.end(), data.begin(), data.end());
    // Summed before the checksum bytes are appended: command 51 with data 01 02 gives hex E8,
    // appended as E8 00.
    const uint16_t sum = checksum16(reply);
    reply.push_back(static_cast<uint8_t>(sum & 0xFF));
    reply.push_back(static_cast<uint8_t>(sum >> 8));
    return reply;
}

std::vector<uint8_t> littleEndian(uint32_t value, std::size_t count) {
    std::vector<uint8_t> bytes(count, 0);
    // Stopping at four keeps the shift below 32 bits, beyond which it is undefined.
    for (std::size_t i = 0; i < count && i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

std::vector<uint8_t> record(std::span<const uint16_t> values) {
    // Braces give two mark bytes; parentheses would give 255.
    std::vector<uint8_t> bytes{RecordMark, RecordMark};
    bytes.reserve(2 + 2 * values.size());
    for (const uint16_t v : values) {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    return bytes;
}

} // namespace ze70sim::wire
