// A data reply as received into its fixed 16-byte record, and the checks applied to it.
#pragma once

#include "protocol_bytes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zecmds {

// True when `received` (the bytes that came for a reply with `count` data bytes) is at least
// count + 6 bytes long, starts with 90 and carries the checksum of its first count + 4 bytes.
bool ReplyIsValid(std::span<const uint8_t> received, std::size_t count);

class Reply {
public:
    // Room for the bytes of a reply with `count` (at most 10) data bytes.
    std::span<uint8_t> receiveBuffer(std::size_t count);
    void setReceived(std::size_t received) { received_ = received; }

    bool isValidFor(std::size_t count) const;
    // Byte `index` of the record (0 where nothing was received).
    uint8_t byte(std::size_t index) const { return index < bytes_.size() ? bytes_[index] : 0; }
    // The data bytes 4 .. 3 + count, low byte first, at most four of them.
    uint32_t value(std::size_t count) const;

private:
    std::array<uint8_t, kReplyRecordSize> bytes_{};
    std::size_t received_ = 0;
};

} // namespace zecmds
