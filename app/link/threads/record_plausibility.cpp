/*
 * Judges stream records in two ways: each word by its undefined bits, and each position by its
 * distance from the one before. streamLimits() turns the stream's settings into speeds and step
 * sizes, which positionStepPlausible() then uses for every pair. The functions keep no state, so
 * the caller has to hold the previous position and the time since it.
 */
#include "link/threads/record_plausibility.h"

#include "ze70_registers.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvex::link::plausible {

namespace {

// Position counts in one signal period, whatever the interpolation.
constexpr double kCountsPerTurn = 4096.0;
constexpr uint16_t kDefinedControlBits = ze70::kMaxStreamedControlWord;
constexpr double kBitsPerByte = 11.0; // start, 8 data, parity, stop
constexpr double kSpeedMargin = 2.0;

// Hertz of codes 0..15; zero where the type has no frequency for the code.
constexpr std::array<double, 16> kZE70cFrequencies{0.0, 7.2e6, 3.6e6, 1.8e6, 900e3, 450e3, 225e3, 0.0,
                                                   0.0, 0.0,   0.0,   0.0,   0.0,   0.0,   0.0,   0.0};
constexpr std::array<double, 16> kZE70xFrequencies{12.5e6, 6.25e6, 3.125e6, 1.8e6,  900e3,  450e3,
                                                   225e3,  12.5e6, 4.167e6, 12.5e6, 12.5e6, 12.5e6,
                                                   12.5e6, 12.5e6, 12.5e6,  12.5e6};
constexpr double kHighestFrequency = 12.5e6;

} // namespace

bool lowNibbleClear(uint16_t word) {
    return (word & 0x000F) == 0;
}

bool highPositionWordValid(uint16_t word) {
    return word <= ze70::kMaxStreamedHighPosition;
}

bool controlWordValid(uint16_t word) {
    // A mask catches what a comparison would miss: 0x08 is below 0x37, yet its bit is undefined.
    return (word & ~kDefinedControlBits) == 0;
}

bool encoderSignalRecordValid(uint16_t xAD, uint16_t yAD, uint16_t angle, uint16_t magnitude) {
    return lowNibbleClear(xAD) && lowNibbleClear(yAD) && lowNibbleClear(angle) && lowNibbleClear(magnitude);
}

bool signalStrengthRecordValid(uint16_t xAD, uint16_t yAD, uint16_t high, uint16_t mid, uint16_t low,
                               uint16_t control) {
    (void)mid; // all 16 bits carry position
    return highPositionWordValid(high) && controlWordValid(control) && lowNibbleClear(xAD) &&
           lowNibbleClear(yAD) && lowNibbleClear(low);
}

bool positionRecordValid(uint16_t low, uint16_t high, uint16_t mid, uint16_t control) {
    (void)mid;
    return highPositionWordValid(high) && controlWordValid(control) && lowNibbleClear(low);
}

double highestOutputFrequency(ze70::ElectronicsType electronicsType, int frequencyCode) {
    // The mask keeps the index within the 16 entries for any int.
    const auto code = static_cast<std::size_t>(frequencyCode & 0x0F);
    const double hertz =
        electronicsType == ze70::ElectronicsType::ZE70c ? kZE70cFrequencies[code] : kZE70xFrequencies[code];
    return hertz > 0.0 ? hertz : kHighestFrequency;
}

StreamLimits streamLimits(int baud, ze70::ElectronicsType electronicsType, int frequencyRegister,
                          int interpolationCode) {
    // The code is one less than N. The clamp keeps the divisor at 1 or more, even for code -1.
    const int n = std::clamp(interpolationCode + 1, 1, ze70::kMaxInterpolation);
    StreamLimits limits;
    // At 115200 baud a byte takes 11 / 115200 s, about 95.5 microseconds; a baud of zero or less
    // counts as 1.
    limits.secondsPerByte = kBitsPerByte / std::max(baud, 1);
    limits.countStep = std::max(1, ze70::kMaxInterpolation / n);
    // Finer interpolation lowers this speed: 6.25 MHz at N = 1024 gives 6.25e6 * 4096 / 1024 =
    // 25e6 counts a second.
    limits.countsPerSecond =
        highestOutputFrequency(electronicsType,
                               ze70::frequencyCodeOf(static_cast<uint16_t>(frequencyRegister))) *
        kCountsPerTurn / n;
    limits.followCountsPerSecond = kInterpolatorInputLimitHz * kCountsPerTurn;
    return limits;
}

int32_t positionDistance(int32_t from, int32_t to) {
    // Unsigned subtraction wraps without overflow, and the low 30 bits hold the distance: from
    // 536870911 to -536870912 is 1, not a whole turn of the counter.
    return ze70::signExtend(static_cast<uint32_t>(to) - static_cast<uint32_t>(from), 30);
}

bool positionStepPlausible(int32_t previous, int32_t current, double seconds, const StreamLimits& limits) {
    // One millisecond allows 2 * 4.096e9 * 0.001 = 8192000 counts plus two steps. From about 65.5
    // ms on the reach covers half the counter, the longest distance there is, so every step
    // passes. A negative time counts as zero and leaves the two steps alone.
    const double reach =
        kSpeedMargin * limits.followCountsPerSecond * std::max(seconds, 0.0) + 2.0 * limits.countStep;
    return std::abs(static_cast<double>(positionDistance(previous, current))) <= reach;
}

} // namespace orvex::link::plausible
