// The whole-measurement verdict against the simulator's own record of what it sent: the simulated
// electronics stream an encoder-signal and a signal-strength capture over a pseudo-terminal, read here
// with the library's stream calls; each record's time is the moment the simulator sampled it, and the
// fault the simulator was set to (a dip, a zone of the scale, an inverted channel) must come back as the
// verdict's reason at the place the simulator's record says it happened. A clean head passes.
#include "eval/alignment/measurement_verdict.h"
#include "support/config_home.h"
#include "ze70_registers.hpp"
#include "ze70sim/simulator.hpp"
#include "zecmds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orvex::alignment {
namespace {

constexpr int32_t kPort = 24;
constexpr int32_t kBaud = 38400;
constexpr int32_t kReadTimeoutMs = 200;
constexpr int kEncoderRecords = 700;  // 2 s at the line's rate
constexpr int kStrengthRecords = 600; // 2.4 s

double recordsPerSecond(std::size_t values) {
    return kBaud / ((2.0 + 2.0 * static_cast<double>(values)) * 11.0);
}

// One stream's records as read, each with the simulator's record of it.
struct Streamed {
    std::vector<std::vector<uint16_t>> values;
    std::vector<ze70sim::SentItem> truth; // the same records as the simulator sent them
    double seconds(std::size_t i) const { return truth[i].sampledSeconds - truth.front().sampledSeconds; }
};

class SimulatedCaptures : public ::testing::Test {
protected:
    void start(ze70sim::Config config) {
        config.port = kPort;
        config.pacing = false; // requests answered at once; streams still run at the line rate
        config.seed = 777;
        sim_ = std::make_unique<ze70sim::Simulator>(config);
        sim_->start();
        ASSERT_EQ(OpenPort(kPort), 0);
        ASSERT_EQ(ConfigPort(kPort, kReadTimeoutMs, kBaud), 0);
    }

    // `count` records of the stream of `list`; fails unless each is the simulator's next record.
    void stream(std::span<const uint8_t> list, int count, Streamed& out) {
        ASSERT_EQ(ClearRxBuffer(kPort), 0);
        ASSERT_EQ(DoSynchronize(kPort), 1);
        const auto before = sim_->sent();
        const uint64_t from = before.empty() ? 0 : before.back().sequence + 1;
        const auto n = static_cast<int32_t>(list.size());
        ASSERT_EQ(BeginAsyncZE70(kPort, n, list.data()), 0);
        std::vector<int16_t> v(list.size());
        int failures = 0;
        while (static_cast<int>(out.values.size()) < count && failures < 3) {
            if (ReadAsyncZE70(kPort, n, v.data()) != 0) {
                ++failures;
                continue;
            }
            out.values.emplace_back(v.begin(), v.end());
            std::transform(v.begin(), v.end(), out.values.back().begin(),
                           [](int16_t x) { return static_cast<uint16_t>(x); });
        }
        EndAsync(kPort, n);
        ASSERT_EQ(static_cast<int>(out.values.size()), count) << "the stream stopped";
        std::vector<ze70sim::SentItem> records;
        for (auto& item : sim_->sent(from)) {
            if (item.kind == ze70sim::SentItem::Kind::Record) {
                records.push_back(std::move(item));
            }
        }
        // Each record read is one the simulator sent, in its order; a record the reading side missed on a
        // busy machine is simply not in the capture, as in the program.
        std::vector<ze70sim::SentItem> matched;
        std::size_t next = 0;
        for (const auto& values : out.values) {
            while (next < records.size() && records[next].values != values) {
                ++next;
            }
            ASSERT_LT(next, records.size()) << "a record read that the simulator did not send";
            matched.push_back(records[next++]);
        }
        records = std::move(matched);
        out.truth = std::move(records);
    }

    // Both captures of the scene set in `config`, judged.
    MeasurementVerdict judge(ze70sim::Config figureConfig, const ze70sim::MotionConfig& sweepMotion) {
        start(std::move(figureConfig));
        if (HasFatalFailure()) {
            return {};
        }
        stream(ze70::kEncoderSignalStream, kEncoderRecords, encoder_);
        if (HasFatalFailure()) {
            return {};
        }
        sim_->setMotion(sweepMotion);
        stream(ze70::kSignalStrengthStream, kStrengthRecords, strength_);
        if (HasFatalFailure()) {
            return {};
        }
        for (std::size_t i = 0; i < encoder_.values.size(); ++i) {
            const auto& v = encoder_.values[i];
            encoderRecords_.push_back({encoder_.seconds(i), v[0], v[1], v[2], v[3]});
        }
        for (std::size_t i = 0; i < strength_.values.size(); ++i) {
            const auto& v = strength_.values[i];
            strengthRecords_.push_back(
                {strength_.seconds(i), ze70::assemblePosition(v[2], v[3], v[4]), v[0], v[1]});
        }
        const auto facts = [](const Streamed& s, std::size_t values) {
            CaptureFacts f;
            const double rate = recordsPerSecond(values);
            f.seconds = s.seconds(s.truth.size() - 1) + 1.0 / rate;
            f.expectedRecordsPerSecond = rate;
            f.interpolation = 4096;
            f.unitsPerCount = 20.0 / 4096.0;
            f.units = "um";
            return f;
        };
        Captures c;
        c.encoder = Capture<link::EncoderSample>{encoderRecords_, facts(encoder_, 4)};
        c.strength = Capture<link::StrengthSample>{strengthRecords_, facts(strength_, 6)};
        return judgeCaptures(c, defaultLimits());
    }

    void TearDown() override {
        ClosePort(kPort);
        if (sim_) {
            sim_->stop();
        }
    }

    static ze70sim::Config figureScene() {
        ze70sim::Config config;
        config.motion.kind = ze70sim::MotionKind::Sine;
        config.motion.amplitude = 2.0;
        config.motion.cycleSeconds = 2.0;
        config.signal.noise = 3.0;
        config.signal.offsetX = 8.0;
        config.signal.offsetY = -6.0;
        config.signal.phaseErrorDegrees = 0.5;
        return config;
    }
    static ze70sim::MotionConfig sweepMotion() {
        ze70sim::MotionConfig motion;
        motion.kind = ze70sim::MotionKind::Constant;
        motion.velocity = 2.5; // six periods in the capture
        return motion;
    }

    // The simulator's record of the strength record nearest `seconds` into the capture.
    const ze70sim::SentItem& strengthTruthAt(double seconds) const {
        std::size_t best = 0;
        for (std::size_t i = 0; i < strength_.truth.size(); ++i) {
            if (std::abs(strength_.seconds(i) - seconds) < std::abs(strength_.seconds(best) - seconds)) {
                best = i;
            }
        }
        return strength_.truth[best];
    }

    orvex::test::ConfigHome home_;
    std::unique_ptr<ze70sim::Simulator> sim_;
    Streamed encoder_;
    Streamed strength_;
    std::vector<link::EncoderSample> encoderRecords_;
    std::vector<link::StrengthSample> strengthRecords_;
};

std::string reasonsText(const MeasurementVerdict& v) {
    std::string text = std::string(overallText(v.overall)) + ":";
    for (const Finding& f : v.reasons) {
        text += "\n  [" + std::string(overallText(f.grade)) + "] " + f.text;
    }
    return text;
}

const Finding* reasonOf(const MeasurementVerdict& v, FindingKind kind) {
    const auto it =
        std::find_if(v.reasons.begin(), v.reasons.end(), [&](const Finding& f) { return f.kind == kind; });
    return it == v.reasons.end() ? nullptr : &*it;
}

TEST_F(SimulatedCaptures, ACleanHeadPasses) {
    const MeasurementVerdict v = judge(figureScene(), sweepMotion());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(v.overall, Overall::Pass) << reasonsText(v);
    EXPECT_EQ(v.polarityReversed, false);
    // Every stretch measures what the simulator was set to.
    const ze70sim::SignalConfig set = figureScene().signal;
    const auto pct = [](double ad) { return ad / 2048.0 * 100.0; };
    ASSERT_GE(v.figure.size(), 2u);
    for (const FigureStretch& f : v.figure) {
        ASSERT_TRUE(f.fitted) << f.fromSeconds;
        EXPECT_NEAR(f.values.amplitudeX, pct(set.amplitude), 1.0) << f.fromSeconds;
        EXPECT_NEAR(f.values.amplitudeY, pct(set.amplitude), 1.0) << f.fromSeconds;
        EXPECT_NEAR(f.values.offsetX, pct(set.offsetX), 0.5) << f.fromSeconds;
        EXPECT_NEAR(f.values.offsetY, pct(set.offsetY), 0.5) << f.fromSeconds;
        EXPECT_NEAR(f.values.phaseError, set.phaseErrorDegrees, 1.0) << f.fromSeconds;
    }
}

// The electronics count a mirrored pair against the motion: only the sweep's first move shows it, and
// the phase error then reads near the simulator's 178 degrees, not 2.
TEST_F(SimulatedCaptures, AnInvertedChannelFailsWithItsOwnReason) {
    ze70sim::Config config = figureScene();
    config.signal.phaseErrorDegrees = 178.0;
    const MeasurementVerdict v = judge(config, sweepMotion());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(v.overall, Overall::Fail) << reasonsText(v);
    EXPECT_NE(reasonOf(v, FindingKind::Polarity), nullptr) << reasonsText(v);
    const auto phase = std::find_if(v.quantities.begin(), v.quantities.end(),
                                    [](const Finding& f) { return f.quantity == Quantity::PhaseError; });
    ASSERT_NE(phase, v.quantities.end());
    EXPECT_NEAR(phase->value, 178.0, 1.0);
}

// Poor stretches of scale, every four periods so that the sweep meets some however late it starts:
// the weakest signal along the travel fails where the simulator's scale lay in one.
TEST_F(SimulatedCaptures, APoorZoneFailsWhereItLies) {
    ze70sim::Config config = figureScene();
    const double poor = ze70sim::levelAmplitude(ze70sim::LevelName::Poor);
    for (double start = 3.0; start < 400.0; start += 4.0) {
        config.signal.zones.push_back({start, start + 0.5, poor}); // the figure moves within +-2 periods
    }
    const MeasurementVerdict v = judge(config, sweepMotion());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(v.overall, Overall::Fail) << reasonsText(v);
    const auto weakest = std::find_if(v.reasons.begin(), v.reasons.end(),
                                      [](const Finding& f) { return f.quantity == Quantity::SignalMin; });
    ASSERT_NE(weakest, v.reasons.end()) << reasonsText(v);
    ASSERT_TRUE(weakest->where);
    const ze70sim::SentItem& truth = strengthTruthAt(weakest->where->seconds);
    const double intoZone = std::fmod(truth.positionPeriods - 3.0, 4.0);
    EXPECT_GE(intoZone, 0.0) << weakest->text;
    EXPECT_LT(intoZone, 0.5) << weakest->text;
    EXPECT_EQ(weakest->where->positionCounts, truth.counts);
}

// Dips of the signal to poor for 10 ms every half second during the figure: each is a dropout, counted
// as the simulator made them, the longest at the time one began.
TEST_F(SimulatedCaptures, DipsAreCountedWhenTheyHappened) {
    ze70sim::Config config = figureScene();
    const double a = config.signal.amplitude;
    const double poor = ze70sim::levelAmplitude(ze70sim::LevelName::Poor);
    for (double t = 0.0; t < 200.0; t += 0.5) {
        for (const auto& point : {ze70sim::TimePoint{t, a},
                                  {t + 0.25, a},
                                  {t + 0.2501, poor},
                                  {t + 0.26, poor},
                                  {t + 0.2601, a}}) {
            config.signal.amplitudeScript.push_back(point);
        }
    }
    const MeasurementVerdict v = judge(config, sweepMotion());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(v.overall, Overall::Fail) << reasonsText(v);
    const Finding* red = reasonOf(v, FindingKind::RedDropouts);
    ASSERT_NE(red, nullptr) << reasonsText(v);
    EXPECT_EQ(red->capture, link::DataSet::EncoderSignal);
    // The runs of records the simulator sent at a poor level, and when each began.
    std::vector<double> runStarts;
    bool inRun = false;
    for (std::size_t i = 0; i < encoder_.truth.size(); ++i) {
        const bool low = encoder_.truth[i].levelX < 0.5 * (a + poor);
        if (low && !inRun) {
            runStarts.push_back(encoder_.seconds(i));
        }
        inRun = low;
    }
    ASSERT_GE(runStarts.size(), 3u);
    ASSERT_EQ(v.coverage.size(), 2u);
    EXPECT_EQ(v.coverage[0].red.count, static_cast<int>(runStarts.size()));
    ASSERT_TRUE(red->where);
    EXPECT_NE(std::find(runStarts.begin(), runStarts.end(), red->where->seconds), runStarts.end())
        << red->where->seconds;
    for (const Finding& f : v.reasons) {
        if (f.capture == link::DataSet::EncoderSignal) {
            EXPECT_NE(f.kind, FindingKind::Quantity) << f.text; // a dip is not a misaligned head
        }
    }
}

} // namespace
} // namespace orvex::alignment
