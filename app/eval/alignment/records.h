// The records the analysis reads, as the rings hold them, and the scales it reports on.
#pragma once

#include <cstdint>

namespace orvex::alignment {

// Full scale of one A/D channel: the largest magnitude a channel can report.
inline constexpr double kFullScale = 2048.0;
// The electronics report the vector magnitude multiplied by their CORDIC gain.
inline constexpr double kMagnitudeGain = 1.646;
// Counts of the position counter in one signal period.
inline constexpr int kCountsPerPeriod = 4096;

// One encoder-signal record: the raw registers xAD (0x65), yAD (0x64), angle bits 11..0 (0x67) and
// the magnitude (0x26).
struct EncoderRecord {
    uint16_t xAD = 0;
    uint16_t yAD = 0;
    uint16_t angle = 0;
    uint16_t mag = 0;
};

// One signal-strength record: the position in counts and the raw xAD and yAD registers.
struct StrengthRecord {
    int32_t position = 0;
    uint32_t xAD = 0;
    uint32_t yAD = 0;
};

// A/D register value -> signed reading (bits 4..15 as a 12-bit two's-complement number).
constexpr int adReading(uint32_t value) {
    return static_cast<int>(((value & 0xFFFFu) >> 4) ^ 0x800u) - 2048;
}

// Angle register -> fraction of a signal period, 0 <= turns < 1.
constexpr double angleTurns(uint16_t angle) {
    return static_cast<double>((angle >> 4) & 0xFFF) / 4096.0;
}

// Magnitude register -> radius of the processed pair in A/D units (the gain taken out).
constexpr double processedRadius(uint16_t mag) {
    return static_cast<double>(mag >> 4) / kMagnitudeGain;
}

// A/D units -> percent of full scale.
constexpr double percentOfFullScale(double adUnits) {
    return adUnits / kFullScale * 100.0;
}

} // namespace orvex::alignment
