// What the serial line allows: 11 bits a byte (start, 8 data, even parity, stop) at the line rate.
#pragma once

#include <chrono>

namespace zecmds_bench {

inline constexpr double kBitsPerByte = 11.0;

// Bytes on the wire of one exchange.
inline constexpr int kReadRequestBytes = 10; // 80 51 04 04, register word, checksum
inline constexpr int kReadReplyBytes = 8;    // 90, three bytes, value, checksum
inline constexpr int kSyncBytes = 2;         // 80 answered by 90
inline constexpr int kReadBytes = kReadRequestBytes + kReadReplyBytes;

// One streamed record of n values: FF FF and n 16-bit values.
constexpr int recordBytes(int n) {
    return 2 + 2 * n;
}

constexpr double wireSeconds(double bytes, int baud) {
    return bytes * kBitsPerByte / baud;
}

// Exchanges per second the line alone allows, with `extraSeconds` of waiting per exchange.
constexpr double lineLimit(double bytes, int baud, double extraSeconds = 0.0) {
    return 1.0 / (wireSeconds(bytes, baud) + extraSeconds);
}

} // namespace zecmds_bench
