/*
 * Joins byte pairs by shifting, so the result does not depend on the host's byte order.
 */
#include "record_values.hpp"

#include <algorithm>

namespace zecmds {

void decodeRecordValues(std::span<const uint8_t> bytes, std::span<int16_t> values) {
    const std::size_t count = std::min(bytes.size() / 2, values.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The bytes FE FF join to 0xFFFE, which becomes -2.
        const auto word = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        values[i] = static_cast<int16_t>(word);
    }
}

} // namespace zecmds
