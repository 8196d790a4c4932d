// Accuracy against the simulator's ground truth: the simulated electronics stream the encoder-signal
// records over a pseudo-terminal, read in this process with the library's stream calls as the
// program's encoder-signal thread reads them, and the analysis must give back the amplitude, offsets
// and phase error the simulator was set to, within ±1 % of full scale, ±0.5 % of full scale and
// ±0.5°, with noise of 5 A/D units, over combinations across the usable range.
//
// The simulator samples each record at the moment the line carries it, so the scale moves the same
// distance between records however busy the machine is.
#include "eval/alignment/signal_analysis.h"
#include "support/config_home.h"
#include "ze70_registers.hpp"
#include "ze70sim/simulator.hpp"
#include "zecmds.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <numbers>

namespace orvex::alignment {
namespace {

constexpr int32_t kPort = 23;
constexpr int32_t kBaud = 38400;
constexpr int32_t kReadTimeoutMs = 100;
constexpr double kFullScale = 2048.0;
constexpr double kNoise = 5.0;
// One record of the encoder-signal stream on the line: FF FF and four 16-bit values, 11 bits a byte.
constexpr double kRecordSeconds = (2.0 + 2.0 * 4.0) * 11.0 / kBaud;
constexpr double kPeriodsPerSecond = 5.0; // about 70 records a period
constexpr int kRecords = 320;             // about 4.5 periods

struct Setting {
    const char* name;
    double amplitude; // A/D units, both channels (--level)
    double offsetX;   // A/D units
    double offsetY;
    double phaseDegrees;
};

class SimulatedElectronics : public ::testing::Test {
protected:
    void startStream(const ze70sim::MotionConfig& motion, const Setting& s) {
        ze70sim::Config config;
        config.port = kPort;
        config.pacing = false; // requests answered at once; the stream still runs at the line rate
        config.motion = motion;
        config.signal.amplitude = s.amplitude;
        config.signal.offsetX = s.offsetX;
        config.signal.offsetY = s.offsetY;
        config.signal.phaseErrorDegrees = s.phaseDegrees;
        config.signal.noise = kNoise;
        config.seed = 12345;
        // No model clock of our own: the simulator samples each record at the moment the line carries
        // it, so adjacent records are their line time apart however late its thread runs.
        sim_ = std::make_unique<ze70sim::Simulator>(config);
        sim_->start();
        ASSERT_EQ(OpenPort(kPort), 0);
        ASSERT_EQ(ConfigPort(kPort, kReadTimeoutMs, kBaud), 0);
        ASSERT_EQ(ClearRxBuffer(kPort), 0);
        ASSERT_EQ(DoSynchronize(kPort), 1);
        ASSERT_EQ(BeginAsyncZE70(kPort, static_cast<int32_t>(ze70::kEncoderSignalStream.size()),
                                 ze70::kEncoderSignalStream.data()),
                  0);
    }

    // The next `count` records of the stream; a failed read is a record lost, as in the program.
    std::vector<EncoderRecord> readRecords(int count) {
        std::vector<EncoderRecord> records;
        int failures = 0;
        while (static_cast<int>(records.size()) < count && failures < 3) {
            std::array<int16_t, 4> v{};
            if (ReadAsyncZE70(kPort, 4, v.data()) != 0) {
                ++failures;
                continue;
            }
            failures = 0;
            const auto raw = [&](std::size_t i) { return static_cast<uint16_t>(v[i]); };
            records.push_back({raw(0), raw(1), raw(2), raw(3)});
        }
        return records;
    }

    void TearDown() override {
        EndAsync(kPort, 4);
        ClosePort(kPort);
        if (sim_) {
            sim_->stop();
        }
    }

    orvex::test::ConfigHome home_;
    std::unique_ptr<ze70sim::Simulator> sim_;
};

ze70sim::MotionConfig constantMotion() {
    ze70sim::MotionConfig motion;
    motion.kind = ze70sim::MotionKind::Constant;
    motion.start = 0.37;
    motion.velocity = kPeriodsPerSecond;
    return motion;
}

// The processed radius the electronics report for the set figure: its smallest and largest
// distance from the origin, in % of full scale.
std::pair<double, double> radiusRange(const Setting& s) {
    double low = 1e9;
    double high = 0.0;
    const double phase = s.phaseDegrees * std::numbers::pi / 180.0;
    for (int i = 0; i < 3600; ++i) {
        const double t = 2.0 * std::numbers::pi * i / 3600.0;
        const double r =
            std::hypot(s.amplitude * std::cos(t) + s.offsetX, s.amplitude * std::sin(t + phase) + s.offsetY);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    return {low / kFullScale * 100.0, high / kFullScale * 100.0};
}

// The worst error per quantity over the table, printed at the end for the record.
struct WorstErrors {
    double amplitude = 0.0;
    double offset = 0.0;
    double phase = 0.0;
    double ratio = 0.0;
    double radius = 0.0;
    ~WorstErrors() {
        std::cout << "[ accuracy ] worst over the table: amplitude " << amplitude << " % FS, offset "
                  << offset << " % FS, phase " << phase << " deg, ratio " << ratio << ", radius " << radius
                  << " % FS\n";
    }
};
WorstErrors worst;

class AccuracyTable : public SimulatedElectronics, public ::testing::WithParamInterface<Setting> {};

TEST_P(AccuracyTable, MeasuredAgreesWithTheSetting) {
    const Setting& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(startStream(constantMotion(), s));
    const auto records = readRecords(kRecords);
    ASSERT_GE(records.size(), static_cast<std::size_t>(kRecords) * 9 / 10);
    const SignalMeasurement m = analyseSignal(records);
    ASSERT_EQ(m.state, SignalState::Measured);

    const double amplitude = s.amplitude / kFullScale * 100.0;
    const double offsetX = s.offsetX / kFullScale * 100.0;
    const double offsetY = s.offsetY / kFullScale * 100.0;
    EXPECT_NEAR(m.amplitudeX, amplitude, 1.0);
    EXPECT_NEAR(m.amplitudeY, amplitude, 1.0);
    EXPECT_NEAR(m.offsetX, offsetX, 0.5);
    EXPECT_NEAR(m.offsetY, offsetY, 0.5);
    EXPECT_NEAR(m.phaseError, s.phaseDegrees, 0.5);
    EXPECT_NEAR(m.amplitudeRatio, 1.0, 0.02);
    const auto [radiusLow, radiusHigh] = radiusRange(s);
    // The radius extremes are single readings: noise of 5 units reaches 4 standard deviations, 1 %
    // of full scale, now and then in a few hundred records.
    EXPECT_NEAR(m.radiusMin, radiusLow, 1.5);
    EXPECT_NEAR(m.radiusMax, radiusHigh, 1.5);
    // The scale moved kPeriodsPerSecond for each record's line time.
    const double travelled = kPeriodsPerSecond * kRecordSeconds * static_cast<double>(records.size() - 1);
    EXPECT_NEAR(m.periods, travelled, 0.25);
    EXPECT_EQ(m.wholePeriods, static_cast<int>(std::floor(m.periods)));

    worst.amplitude =
        std::max({worst.amplitude, std::abs(m.amplitudeX - amplitude), std::abs(m.amplitudeY - amplitude)});
    worst.offset = std::max({worst.offset, std::abs(m.offsetX - offsetX), std::abs(m.offsetY - offsetY)});
    worst.phase = std::max(worst.phase, std::abs(m.phaseError - s.phaseDegrees));
    worst.ratio = std::max(worst.ratio, std::abs(m.amplitudeRatio - 1.0));
    worst.radius =
        std::max({worst.radius, std::abs(m.radiusMin - radiusLow), std::abs(m.radiusMax - radiusHigh)});
}

// Amplitudes from the gauge's marginal band to near over signal, offsets up to ±5 % of full scale,
// phase errors up to ±10°, kept inside the converter's range.
INSTANTIATE_TEST_SUITE_P(
    Table, AccuracyTable,
    ::testing::Values(Setting{"Optimal", 1140, 0, 0, 0}, Setting{"OptimalSkewed", 1140, 60, -40, 3},
                      Setting{"GoodOffsetsLag", 600, -80, 50, -6}, Setting{"MarginalLead", 420, 30, 30, 10},
                      Setting{"StrongFarOff", 1500, -100, 100, -10},
                      Setting{"MidOffsetsApart", 800, 100, -100, 5}, Setting{"OffsetYOnly", 1000, 0, 82, -2},
                      Setting{"WeakOffsetXOnly", 470, -102, 0, 0},
                      Setting{"LargeSmallPhase", 1300, 20, -20, 0.4}),
    [](const auto& param) { return std::string(param.param.name); });

struct StillMotion {
    const char* name;
    ze70sim::MotionConfig motion;
};

class StillScale : public SimulatedElectronics, public ::testing::WithParamInterface<StillMotion> {};

// A scale that stands, or swings within less than a period, gives the "move the scale" state and no
// numbers, however long the records run.
TEST_P(StillScale, ShowsTheMoveTheScaleState) {
    ASSERT_NO_FATAL_FAILURE(startStream(GetParam().motion, Setting{"", 900, 40, -40, 4}));
    const auto records = readRecords(kRecords);
    ASSERT_GE(records.size(), static_cast<std::size_t>(kRecords) * 9 / 10);
    const SignalMeasurement m = analyseSignal(records);
    EXPECT_EQ(m.state, SignalState::Still);
    EXPECT_EQ(m.wholePeriods, 0);
    EXPECT_LT(m.periods, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Motions, StillScale,
    ::testing::Values(StillMotion{"Standing", {ze70sim::MotionKind::Still, 3.3, 0.0, 0.0, 2.0, {}}},
                      // ±0.4 periods, a cycle every 0.3 s: the records see several swings.
                      StillMotion{"SwingingWithinAPeriod",
                                  {ze70sim::MotionKind::Sine, 0.5, 0.0, 0.4, 0.3, {}}}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvex::alignment
