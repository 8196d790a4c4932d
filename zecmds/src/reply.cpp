/*
 * Holds one reply, checks it and extracts its data. The order of calls matters: receiveBuffer
 * clears the record, setReceived notes the length, isValidFor checks it, and only then does value
 * mean anything, as it checks nothing itself.
 */
#include "reply.hpp"

#include "frame.hpp"

#include <algorithm>

namespace zecmds {
namespace {
constexpr std::size_t kDataOffset = 4;
} // namespace

bool ReplyIsValid(std::span<const uint8_t> received, std::size_t count) {
    // The first test keeps the unsigned subtraction from wrapping.
    if (count > received.size() || received.size() - count < kReplyOverhead) {
        return false;
    }
    // With 2 data bytes the checksum sits at bytes 6 and 7 and covers bytes 0 to 5.
    const std::size_t checksumAt = count + kDataOffset;
    const auto carried = static_cast<uint16_t>(received[checksumAt] | (received[checksumAt + 1] << 8));
    return received[0] == ReplyStart && Checksum16(received.first(checksumAt)) == carried;
}

std::span<uint8_t> Reply::receiveBuffer(std::size_t count) {
    bytes_.fill(0);
    received_ = 0;
    return std::span{bytes_}.first(std::min(count + kReplyOverhead, bytes_.size()));
}

bool Reply::isValidFor(std::size_t count) const {
    return count <= kMaxReplyData && ReplyIsValid(std::span{bytes_}.first(received_), count);
}

uint32_t Reply::value(std::size_t count) const {
    uint32_t value = 0;
    const std::size_t bytes = std::min<std::size_t>(count, 4);
    for (std::size_t i = 0; i < bytes; ++i) {
        value |= uint32_t{byte(kDataOffset + i)} << (8 * i);
    }
    return value;
}

} // namespace zecmds
