// Times the alignment analysis per batch of records and compares it with the time the line needs to
// deliver that batch at 38400 baud (the fastest line, so the tightest budget): a streamed record of n
// 16-bit values is 2 + 2n bytes of 11 bits. Goal: every ratio under 0.05. The batches are noisy
// figures with offsets and a phase error, from a few periods up to a full ring; each figure is the
// median of several runs, all measured in this one run of the program.
#include "eval/alignment/signal_analysis.h"
#include "eval/alignment/sweep_analysis.h"
#include "eval/alignment/tolerance.h"
#include "ze70_registers.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

using namespace orvex::alignment;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 9;
constexpr double kBaud = 38400.0;
constexpr double kGoal = 0.05;

// Seconds the line needs for `records` records of `values` 16-bit values each.
double lineSeconds(int values, std::size_t records) {
    return static_cast<double>(records) * (2.0 + 2.0 * values) * 11.0 / kBaud;
}

double medianSeconds(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int reading(double value) {
    return static_cast<int>(std::clamp(std::lround(value), -2048L, 2047L));
}

// A figure of amplitude 1000 with offsets, 4° phase error and noise 5, the scale moving `turnsPerRecord`.
std::vector<EncoderRecord> encoderBatch(std::size_t count, double turnsPerRecord) {
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0.0, 5.0);
    std::vector<EncoderRecord> records;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = 2.0 * std::numbers::pi * turnsPerRecord * static_cast<double>(i);
        const double x = 1000.0 * std::cos(t) + 40.0;
        const double y = 1000.0 * std::sin(t + 4.0 * std::numbers::pi / 180.0) - 30.0;
        const int xr = reading(x + noise(random));
        const int yr = reading(y + noise(random));
        double turns = std::atan2(y, x) / (2.0 * std::numbers::pi);
        turns -= std::floor(turns);
        const auto angle = static_cast<uint16_t>((static_cast<unsigned>(turns * 4096.0) & 0xFFFu) << 4);
        const auto mag =
            static_cast<uint16_t>(std::min(4095L, std::lround(std::hypot(xr, yr) * kMagnitudeGain)) << 4);
        records.push_back({ze70::encodeAD(xr), ze70::encodeAD(yr), angle, mag});
    }
    return records;
}

// A sweep over `count` records, 37 counts apart, with noise 5.
std::vector<StrengthRecord> strengthBatch(std::size_t count) {
    std::mt19937 random(2);
    std::normal_distribution<double> noise(0.0, 5.0);
    std::vector<StrengthRecord> records;
    for (std::size_t i = 0; i < count; ++i) {
        const auto position = static_cast<int32_t>(i * 37);
        const double t = 2.0 * std::numbers::pi * position / 4096.0;
        records.push_back({position, ze70::encodeAD(reading(900.0 * std::cos(t) + noise(random))),
                           ze70::encodeAD(reading(900.0 * std::sin(t) + noise(random)))});
    }
    return records;
}

bool report(const char* what, double seconds, double line) {
    const double ratio = seconds / line;
    std::printf("%-44s %10.3f ms  line %9.1f ms  ratio %.1e  %s\n", what, seconds * 1e3, line * 1e3, ratio,
                ratio < kGoal ? "ok" : "OVER GOAL");
    return ratio < kGoal;
}

} // namespace

int main() {
    bool ok = true;
    std::printf("analysis time per batch against its line time at 38400 baud (goal: ratio < %.2f)\n", kGoal);
    // The encoder-signal stream: 4 values a record, about 350 records a second.
    for (const std::size_t count : {300u, 2000u, 20000u}) {
        const auto records = encoderBatch(count, 0.0143); // 70 records a period
        volatile double sink = 0.0;
        const double seconds = medianSeconds([&] {
            const SignalMeasurement m = analyseSignal(records);
            const Verdict v = judge(defaultLimits(), &m, nullptr);
            sink = sink + m.phaseError + static_cast<double>(v.judgements.size());
        });
        char what[64];
        std::snprintf(what, sizeof what, "encoder signal, %zu records", count);
        ok = report(what, seconds, lineSeconds(4, count)) && ok;
    }
    // The signal-strength stream: 6 values a record.
    for (const std::size_t count : {1000u, 20000u}) {
        const auto records = strengthBatch(count);
        volatile double sink = 0.0;
        const double seconds = medianSeconds([&] {
            const SweepMeasurement m = analyseSweep(records);
            const Verdict v = judge(defaultLimits(), nullptr, &m);
            sink = sink + m.minimum + static_cast<double>(v.judgements.size());
        });
        char what[64];
        std::snprintf(what, sizeof what, "signal strength sweep, %zu records", count);
        ok = report(what, seconds, lineSeconds(6, count)) && ok;
    }
    return ok ? 0 : 1;
}
