/*
 * Turns a Scene into the records of an encoder, strength or status capture. Each capture function
 * runs sampled, which steps through the scene's time, distorts an ideal pair and derives the
 * readings and the counter from it, and then packs the result into its own record type. The noise
 * reaches the readings but not the counter. The random generator is seeded anew from the scene on
 * each call, so one scene gives the same readings and counts in all three forms.
 */
#include "synthetic_capture.h"

#include "ze70_registers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace orvex::alignment::test {

namespace {

int reading(double value) {
    // The L suffixes match the long that lround returns, as clamp needs one type. 2047.6 rounds to
    // 2048 and is held at 2047.
    return static_cast<int>(std::clamp(std::lround(value), -2048L, 2047L));
}

struct Electronics {
    double t = 0.0;
    int xr = 0;
    int yr = 0;
    int64_t counts = 0; // 4096 a period: whole periods of the motion, fraction of the distorted pair
};

// The scene's records, one every 1 / recordsPerSecond, before a starved line thins them.
std::vector<Electronics> sampled(const Scene& scene) {
    std::mt19937 random(scene.seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    const Figure& f = scene.figure;
    const double phase = f.phaseDegrees * std::numbers::pi / 180.0;
    const auto count = static_cast<long>(std::floor(scene.seconds * scene.recordsPerSecond));
    std::vector<Electronics> out;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / scene.recordsPerSecond;
        const double periods = scene.periodsAt ? scene.periodsAt(t) : 0.0;
        const double gain = scene.gainAt ? scene.gainAt(t, periods) : 1.0;
        const double theta = 2.0 * std::numbers::pi * periods;
        const double x = gain * f.amplitudeX * std::cos(theta) + f.offsetX;
        const double y = gain * f.amplitudeY * std::sin(theta + phase) + f.offsetY;
        // A mirrored pair turns against the scale, and the counter with it.
        const int direction = std::cos(phase) < 0.0 && !scene.wholePeriodsFollowMotion ? -1 : 1;
        // Both ideal channels take amplitudeX, so the ideal angle carries no distortion: it is
        // theta, or minus theta when direction is -1.
        const double idealX = gain * f.amplitudeX * std::cos(theta);
        const double idealY = direction * gain * f.amplitudeX * std::sin(theta);
        // The interpolator's error: the distorted pair's angle less the ideal one's, the shorter way.
        double error = (std::atan2(y, x) - std::atan2(idealY, idealX)) / (2.0 * std::numbers::pi);
        // Brings the error into -0.5 to below 0.5 periods: 0.9 becomes -0.1. Without it the jump
        // of atan2 at half a turn would add a whole period to the counter.
        error -= std::floor(error + 0.5);
        Electronics e;
        e.t = t;
        e.xr = reading(x + f.noise * noise(random));
        e.yr = reading(y + f.noise * noise(random));
        // Floor keeps the steps even across zero. At 2.25 periods with an error of 0.01 the
        // counter is floor(2.26 x 4096) = 9256.
        e.counts = static_cast<int64_t>(std::floor((direction * periods + error) * 4096.0));
        // Thinning comes after the noise is drawn, so the kept records equal those of the full
        // capture. The max keeps a keepEvery of 0 from dividing by zero.
        if (i % std::max(scene.keepEvery, 1) == 0) {
            out.push_back(e);
        }
    }
    return out;
}

uint16_t angleWord(int64_t counts) {
    // Keeps the fraction of the period in the upper 12 bits. The unsigned cast wraps negative
    // counts: -1 gives 0xFFF0.
    return static_cast<uint16_t>((static_cast<uint64_t>(counts) & 0xFFFu) << 4);
}

} // namespace

std::function<double(double)> constantMotion(double periodsPerSecond, double start) {
    return [=](double t) { return start + periodsPerSecond * t; };
}

std::function<double(double)> backAndForth(double amplitude, double cycleSeconds, double centre) {
    return [=](double t) { return centre + amplitude * std::sin(2.0 * std::numbers::pi * t / cycleSeconds); };
}

std::function<double(double, double)> dipAt(double from, double to, double level) {
    return [=](double t, double) { return t >= from && t < to ? level : 1.0; };
}

std::function<double(double, double)> zoneAt(double from, double to, double level) {
    return [=](double, double periods) { return periods >= from && periods < to ? level : 1.0; };
}

std::vector<link::EncoderSample> encoderCapture(const Scene& scene) {
    std::vector<link::EncoderSample> records;
    for (const Electronics& e : sampled(scene)) {
        // The cap at 4095 lets the shifted magnitude fit 16 bits.
        const long mag = std::min(4095L, std::lround(std::hypot(e.xr, e.yr) * kMagnitudeGain));
        records.push_back({e.t, ze70::encodeAD(e.xr), ze70::encodeAD(e.yr), angleWord(e.counts),
                           static_cast<uint16_t>(mag << 4)});
    }
    return records;
}

std::vector<link::StrengthSample> strengthCapture(const Scene& scene) {
    std::vector<link::StrengthSample> records;
    for (const Electronics& e : sampled(scene)) {
        records.push_back({e.t, static_cast<int32_t>(e.counts), ze70::encodeAD(e.xr), ze70::encodeAD(e.yr)});
    }
    return records;
}

std::vector<link::StatusSample> statusCapture(const Scene& scene) {
    std::vector<link::StatusSample> records;
    for (const Electronics& e : sampled(scene)) {
        records.push_back(
            {e.t, static_cast<int32_t>(e.counts), ze70::encodeAD(e.xr), ze70::encodeAD(e.yr), 0});
    }
    return records;
}

} // namespace orvex::alignment::test
