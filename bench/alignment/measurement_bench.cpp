// Times the whole-measurement verdict over ten minutes of records at the line's rate (38400 baud: an
// encoder-signal record of 4 values is 10 bytes, a signal-strength record of 6 values 14 bytes, 11 bits
// a byte), read from the measurement store as the window, the report and orvex-check read it, and
// compares the time with the ten minutes the measurement took. Goal: under 5 %. The scenes hold what a
// verdict must look at: noise, offsets, a phase error, a few dips and a weak zone; the figure moves back
// and forth, the sweep along the scale. The figure is the median of several runs in this one program.
#include "eval/alignment/measurement_verdict.h"
#include "ze70_registers.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace {

using namespace orvex;
using Clock = std::chrono::steady_clock;

constexpr double kSeconds = 600.0;
constexpr double kBaud = 38400.0;
constexpr double kGoal = 0.05;
constexpr int kRuns = 5;

double recordsPerSecond(int values) {
    return kBaud / ((2.0 + 2.0 * values) * 11.0);
}

int reading(double value) {
    return static_cast<int>(std::clamp(std::lround(value), -2048L, 2047L));
}

struct Sample {
    double t;
    int x;
    int y;
    int64_t counts;
};

// The signals at `rate` records a second over the whole measurement: `periodsAt(t)` the motion, a dip
// to a poor level for 8 ms every 30 s, a weak zone between 40 and 42 periods.
template <typename Motion>
std::vector<Sample> scene(double rate, Motion periodsAt, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 4.0);
    const double phase = 3.0 * std::numbers::pi / 180.0;
    std::vector<Sample> out;
    const auto count = static_cast<long>(kSeconds * rate);
    out.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double periods = periodsAt(t);
        double gain = std::fmod(t, 30.0) < 0.008 ? 0.3 : 1.0;
        gain *= periods >= 40.0 && periods < 42.0 ? 0.6 : 1.0;
        const double theta = 2.0 * std::numbers::pi * periods;
        const double x = gain * 900.0 * std::cos(theta) + 30.0;
        const double y = gain * 880.0 * std::sin(theta + phase) - 20.0;
        double error = (std::atan2(y, x) - theta) / (2.0 * std::numbers::pi);
        error -= std::floor(error + 0.5);
        out.push_back({t, reading(x + noise(random)), reading(y + noise(random)),
                       static_cast<int64_t>(std::floor((periods + error) * 4096.0))});
    }
    return out;
}

uint16_t angleWord(int64_t counts) {
    return static_cast<uint16_t>((static_cast<uint64_t>(counts) & 0xFFFu) << 4);
}

} // namespace

int main() {
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    link::MeasurementOrigin origin;
    origin.interpolation = 4096;
    origin.unitsPerCount = 20.0 / 4096.0;
    origin.units = QStringLiteral("um");
    const double encoderRate = recordsPerSecond(4);
    const double strengthRate = recordsPerSecond(6);
    link::Measurement encoder(link::DataSet::EncoderSignal, origin, start, encoderRate);
    link::Measurement strength(link::DataSet::SignalStrength, origin, start, strengthRate);
    for (const Sample& s : scene(
             encoderRate, [](double t) { return 3.0 * std::sin(2.0 * std::numbers::pi * t / 4.0); }, 1)) {
        const auto mag = static_cast<uint16_t>(
            std::min(4095L, std::lround(std::hypot(s.x, s.y) * alignment::kMagnitudeGain)) << 4);
        encoder.encoder().append({s.t, ze70::encodeAD(s.x), ze70::encodeAD(s.y), angleWord(s.counts), mag});
    }
    // Along 100 periods and back, again and again.
    for (const Sample& s : scene(
             strengthRate, [](double t) { return 50.0 - 50.0 * std::cos(t * 0.1); }, 2)) {
        strength.strength().append(
            {s.t, static_cast<int32_t>(s.counts), ze70::encodeAD(s.x), ze70::encodeAD(s.y)});
    }
    encoder.end(link::MeasurementEnd::Stopped, start.addSecs(static_cast<qint64>(kSeconds)));
    strength.end(link::MeasurementEnd::Stopped, start.addSecs(static_cast<qint64>(kSeconds)));

    std::vector<double> times;
    alignment::MeasurementVerdict verdict;
    for (int i = 0; i < kRuns; ++i) {
        const auto begin = Clock::now();
        verdict =
            alignment::judgeMeasurement({&encoder, &strength, nullptr, nullptr}, alignment::defaultLimits());
        times.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double ratio = median / kSeconds;
    std::printf(
        "whole-measurement verdict over %.0f s at 38400 baud: %zu encoder-signal and %zu signal-strength "
        "records, %zu and %zu stretches, verdict %s with %zu reasons\n",
        kSeconds, encoder.encoder().size(), strength.strength().size(), verdict.figure.size(),
        verdict.sweep.size(), std::string(alignment::overallText(verdict.overall)).c_str(),
        verdict.reasons.size());
    for (const alignment::Finding& f : verdict.reasons) {
        std::printf("  [%s] %s\n", std::string(alignment::overallText(f.grade)).c_str(), f.text.c_str());
    }
    std::printf("analysis %.3f s (median of %d)  measurement %.0f s  ratio %.2e  %s\n", median, kRuns,
                kSeconds, ratio, ratio < kGoal ? "ok" : "OVER GOAL");
    return ratio < kGoal ? 0 : 1;
}
