/*
 * Samples a figure at a constant rate of travel and packs each sample as an encoder record.
 * Readings and magnitude carry the noise, while the angle comes from the distorted pair before
 * noise and rounding.
 */
#include "synthetic_signal.h"

#include "ze70_registers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace orvex::alignment::test {

namespace {

int reading(double value) {
    return static_cast<int>(std::clamp(std::lround(value), -2048L, 2047L));
}

} // namespace

std::vector<EncoderRecord> makeRecords(const Figure& figure, const Travel& travel) {
    std::mt19937 random(travel.seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<EncoderRecord> records;
    const double phase = figure.phaseDegrees * std::numbers::pi / 180.0;
    for (int i = 0; i < travel.records; ++i) {
        const double t = 2.0 * std::numbers::pi * (travel.startTurns + i * travel.turnsPerRecord);
        const double x = figure.amplitudeX * std::cos(t) + figure.offsetX;
        const double y = figure.amplitudeY * std::sin(t + phase) + figure.offsetY;
        const int xr = reading(x + figure.noise * noise(random));
        const int yr = reading(y + figure.noise * noise(random));
        // Skipping after both noise draws leaves the other records unchanged; a dropEvery of 3
        // omits i = 2, 5, 8.
        if (travel.dropEvery > 0 && i % travel.dropEvery == travel.dropEvery - 1) {
            continue;
        }
        double turns = std::atan2(y, x) / (2.0 * std::numbers::pi);
        // Moves the angle into one positive turn: -0.25 becomes 0.75, which is 3072 steps or
        // 0xC000. The mask below folds a value rounded up to 1.0 back to 0.
        turns -= std::floor(turns);
        const auto angle =
            static_cast<uint16_t>((static_cast<unsigned>(std::floor(turns * 4096.0)) & 0xFFFu) << 4);
        const long mag = std::min(4095L, std::lround(std::hypot(xr, yr) * kMagnitudeGain));
        records.push_back({ze70::encodeAD(xr), ze70::encodeAD(yr), angle, static_cast<uint16_t>(mag << 4)});
    }
    return records;
}

} // namespace orvex::alignment::test
