#include "link/threads/record_plausibility.h"

#include "ze70_registers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvex::link::plausible {

namespace {

constexpr int kMagnitudeCap = 4095;
constexpr double kMagnitudeShare = 1.0 / 8.0; // of the vector length
constexpr double kConverterSlack = 16.0;      // A/D steps of noise and rounding
// Shorter vectors are noise around the centre: their direction means nothing.
constexpr double kShortestDirectedVector = 48.0;
constexpr double kCountsPerTurn = 4096.0;
// Offsets and phase errors of the two signals turn the A/D vector against the corrected angle.
constexpr double kAngleMargin = kCountsPerTurn / 24.0; // 15 degrees
constexpr uint16_t kDefinedControlBits = ze70::kMaxStreamedControlWord;
constexpr double kBitsPerByte = 11.0; // start, 8 data, parity, stop
constexpr double kSpeedMargin = 2.0;

double vectorLength(uint16_t xAD, uint16_t yAD) {
    return std::hypot(static_cast<double>(ze70::decodeAD(xAD)), static_cast<double>(ze70::decodeAD(yAD)));
}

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
    return (word & ~kDefinedControlBits) == 0;
}

bool magnitudeAgrees(uint16_t xAD, uint16_t yAD, uint16_t magnitude) {
    const double length = vectorLength(xAD, yAD);
    const int mag = ze70::twelveBitValue(magnitude);
    const double tolerance = length * kMagnitudeShare + kConverterSlack;
    const double measured = mag / ze70::kMagnitudeGain;
    if (mag >= kMagnitudeCap) {
        return length + tolerance >= measured; // capped: the vector may be longer still
    }
    return std::abs(measured - length) <= tolerance;
}

bool angleAgrees(uint16_t xAD, uint16_t yAD, uint16_t angleWord, int countStep) {
    const double x = ze70::decodeAD(xAD);
    const double y = ze70::decodeAD(yAD);
    const double length = std::hypot(x, y);
    if (length < kShortestDirectedVector) {
        return true;
    }
    const double direction = std::atan2(y, x) / (2.0 * std::numbers::pi) * kCountsPerTurn;
    const double angle = ze70::twelveBitValue(angleWord);
    // The direction ahead of the truncated angle, the shorter way round.
    double ahead = std::fmod(direction - angle, kCountsPerTurn);
    if (ahead >= kCountsPerTurn / 2) {
        ahead -= kCountsPerTurn;
    } else if (ahead < -kCountsPerTurn / 2) {
        ahead += kCountsPerTurn;
    }
    // One converter step across the vector turns it by 1 / length radians.
    const double margin = kAngleMargin + kConverterSlack / length * kCountsPerTurn / (2.0 * std::numbers::pi);
    return ahead >= -margin && ahead <= countStep + margin;
}

bool encoderSignalRecordValid(uint16_t xAD, uint16_t yAD, uint16_t angle, uint16_t magnitude, int countStep) {
    return lowNibbleClear(xAD) && lowNibbleClear(yAD) && lowNibbleClear(angle) && lowNibbleClear(magnitude) &&
           magnitudeAgrees(xAD, yAD, magnitude) && angleAgrees(xAD, yAD, angle, countStep);
}

bool signalStrengthRecordValid(uint16_t xAD, uint16_t yAD, uint16_t high, uint16_t mid, uint16_t low,
                               uint16_t control, int countStep) {
    (void)mid; // all 16 bits carry position
    return highPositionWordValid(high) && controlWordValid(control) && lowNibbleClear(xAD) &&
           lowNibbleClear(yAD) && lowNibbleClear(low) && angleAgrees(xAD, yAD, low, countStep);
}

bool positionRecordValid(uint16_t low, uint16_t high, uint16_t mid, uint16_t control) {
    (void)mid;
    return highPositionWordValid(high) && controlWordValid(control) && lowNibbleClear(low);
}

double highestOutputFrequency(ze70::ElectronicsType electronicsType, int frequencyCode) {
    const auto code = static_cast<std::size_t>(frequencyCode & 0x0F);
    const double hertz =
        electronicsType == ze70::ElectronicsType::ZE70c ? kZE70cFrequencies[code] : kZE70xFrequencies[code];
    return hertz > 0.0 ? hertz : kHighestFrequency;
}

StreamLimits streamLimits(int baud, ze70::ElectronicsType electronicsType, int frequencyRegister,
                          int interpolationCode) {
    const int n = std::clamp(interpolationCode + 1, 1, ze70::kMaxInterpolation);
    StreamLimits limits;
    limits.secondsPerByte = kBitsPerByte / std::max(baud, 1);
    limits.countStep = std::max(1, ze70::kMaxInterpolation / n);
    limits.countsPerSecond =
        highestOutputFrequency(electronicsType,
                               ze70::frequencyCodeOf(static_cast<uint16_t>(frequencyRegister))) *
        kCountsPerTurn / n;
    return limits;
}

int32_t positionDistance(int32_t from, int32_t to) {
    return ze70::signExtend(static_cast<uint32_t>(to) - static_cast<uint32_t>(from), 30);
}

bool positionStepPlausible(int32_t previous, int32_t current, double seconds, const StreamLimits& limits) {
    const double reach =
        kSpeedMargin * limits.countsPerSecond * std::max(seconds, 0.0) + 2.0 * limits.countStep;
    return std::abs(static_cast<double>(positionDistance(previous, current))) <= reach;
}

double crossTrack(uint16_t xAD, uint16_t yAD, uint16_t angleWord, int countStep) {
    const double x = ze70::decodeAD(xAD);
    const double y = ze70::decodeAD(yAD);
    const double angle =
        (ze70::twelveBitValue(angleWord) + countStep / 2.0) / kCountsPerTurn * 2.0 * std::numbers::pi;
    return y * std::cos(angle) - x * std::sin(angle);
}

double crossTrackSlack(int countStep) {
    constexpr double kLongestVector = 2048.0 * std::numbers::sqrt2;
    return kConverterSlack + countStep / 2.0 / kCountsPerTurn * 2.0 * std::numbers::pi * kLongestVector;
}

double positionSlack(int countStep) {
    constexpr double kRoundingAndJitterCounts = 6.0;
    return std::max(kRoundingAndJitterCounts, 2.0 * countStep);
}

bool isExcursion(double before, double value, double after, double slack) {
    const double low = std::min(before, after);
    const double high = std::max(before, after);
    const double margin = (high - low) / 2.0 + slack;
    return value < low - margin || value > high + margin;
}

} // namespace orvex::link::plausible
