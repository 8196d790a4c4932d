// The values of a streamed record: 16-bit signed numbers, low byte first.
#pragma once

#include <cstdint>
#include <span>

namespace zecmds {

// Decodes bytes.size() / 2 values into `values` (which must hold that many).
void decodeRecordValues(std::span<const uint8_t> bytes, std::span<int16_t> values);

} // namespace zecmds
