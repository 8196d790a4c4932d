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

// Bytes of a sync exchange that lie outside the sync gap of electronics that tell a sync from a
// frame start by the quiet after it. The 0x80 goes out first; the gap runs from the moment it has
// arrived, and the 0x90 answer is on the wire during that same gap (it is sent when the 0x80 has
// arrived and handed over when the gap has shown that the 0x80 stood alone; the gap is at least two
// byte times). So a sync takes one byte time plus the gap, not two plus the gap: counting the 0x90
// on top of the gap put the limit a byte time too low, and the measured rate above it.
inline constexpr int kSyncBytesBesideGap = 1;

} // namespace zecmds_bench
