// The streaming threads on a clean line while the program reads late: the hand-over to the window
// holds the reading thread, records wait in the receive queue, and a full redraw empties it. None of
// that spoils a record, so none may be refused or shown wrong.
#include "fake_clock.h"
#include "sim_link_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

using namespace orvex::link;

namespace orvex::test {
namespace {

class LateReads : public SimLink {
protected:
    // A paced line at 38400 baud (a record of 14 bytes every 4 ms), the scale moving steadily at
    // about 250 counts a record through zero, so that the autoscaled range widens every few records
    // and each widening redraws the sweep and empties the receive queue.
    static ze70sim::Config throughZero() {
        ze70sim::Config config = fastConfig();
        config.pacing = true;
        config.motion.kind = ze70sim::MotionKind::Constant;
        config.motion.start = -6.0;    // periods
        config.motion.velocity = 15.0; // periods per second
        return config;
    }
    // Every hand-over to the window holds the reading thread for 0 to 7 ms, in a fixed pattern, so
    // that the number of records the line brings meanwhile varies from gap to gap.
    void holdEveryHandOver() {
        window.onSample = [n = 0]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds((n++ * 5) % 8));
        };
    }
};

// A scale moving at 50 periods a second (204800 counts a second, 569 counts a record). Every tenth
// hand-over holds the reading thread for 12 ms: four records wait in the receive queue and are then
// read together. Each was sent a record's line time after the one before, so each velocity is the
// true speed; an interval taken from the read times would make the first record after a hold seem
// five records apart (a velocity of a fifth) and the next ones none.
TEST_F(LateReads, EveryVelocityOfASteadyMovementIsTheTrueSpeed) {
    constexpr double kPeriodsPerSecond = 50.0;
    constexpr double kRecordSeconds = 10 * 11.0 / 38400.0; // a position record is 10 bytes
    ze70sim::Config config = fastConfig();
    config.pacing = true;
    config.motion.kind = ze70sim::MotionKind::Constant;
    config.motion.velocity = kPeriodsPerSecond;
    // The electronics sample each record as it leaves: the model clock counts records, so that a
    // simulator running late on a busy machine does not bunch them at one instant.
    config.modelClock = [made = std::make_shared<std::atomic<long>>(0)] {
        return static_cast<double>(made->fetch_add(1)) * kRecordSeconds;
    };
    ASSERT_NO_FATAL_FAILURE(startIdentified(config));
    window.onSample = [n = 0]() mutable {
        if (++n % 10 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(12));
        }
    };
    ASSERT_NO_FATAL_FAILURE(
        runLive(DataSet::PositionVelocity, [&] { return window.segments.size() >= 600; }));

    ASSERT_GE(window.segments.size(), 600u);
    constexpr double kTrueSpeed = kPeriodsPerSecond * 4096.0;
    int off = 0;
    double slowest = kTrueSpeed;
    for (std::size_t i = 2; i < window.segments.size(); ++i) {
        const double v = window.segments[i].velocity;
        slowest = std::min(slowest, v);
        if (std::abs(v - kTrueSpeed) > 0.03 * kTrueSpeed) {
            ++off;
        }
    }
    EXPECT_EQ(off, 0) << "slowest " << slowest << " counts/s of " << kTrueSpeed;
    EXPECT_EQ(link->DroppedRecords(DataSet::PositionVelocity), 0);
}

class LateReadsOfPositions : public LateReads, public ::testing::WithParamInterface<DataSet> {};

TEST_P(LateReadsOfPositions, NoRealRecordIsRefusedAcrossEmptiedQueues) {
    const DataSet d = GetParam();
    ASSERT_NO_FATAL_FAILURE(startIdentified(throughZero()));
    holdEveryHandOver();
    ASSERT_NO_FATAL_FAILURE(runLive(d, [&] { return link->ringState(d).writeIndex >= 400; }));

    ASSERT_GE(link->ringState(d).writeIndex, 400);
    const std::size_t redraws =
        d == DataSet::SignalStrength ? window.strengthRedraws.size() : window.positionRedraws.size();
    EXPECT_GE(redraws, 20u) << "the range widened and the queue was emptied often";
    EXPECT_EQ(link->DroppedRecords(d), 0);
    EXPECT_EQ(window.communicationErrors, 0);
}

INSTANTIATE_TEST_SUITE_P(BothPositionStreams, LateReadsOfPositions,
                         ::testing::Values(DataSet::SignalStrength, DataSet::PositionVelocity),
                         [](const auto& tested) {
                             return tested.param == DataSet::SignalStrength ? std::string("SignalStrength")
                                                                            : std::string("Position");
                         });

// The three streams keep time alike: every reading of the clock is 0.5 s after the one before, as if
// each record had waited in the receive queue, yet a sample whose record followed the one before on
// the line is that record's line time after it. Only after a redraw emptied the queue (the strength
// graph's autoscaling) does the clock's time count.
class LateReadTimes : public SimLink, public ::testing::WithParamInterface<DataSet> {};

TEST_P(LateReadTimes, AdjacentRecordsAreTheirLineTimeApart) {
    const DataSet d = GetParam();
    FakeClock clock(500);
    ze70sim::Config config = fastConfig();
    config.motion.kind = ze70sim::MotionKind::Constant;
    config.motion.velocity = 2.0;
    ASSERT_NO_FATAL_FAILURE(startIdentified(config, &clock));
    const auto ringInterval = [&](std::size_t s) {
        return d == DataSet::EncoderSignal ? link->encoderSignalRing().interval[s]
                                           : link->signalStrengthRing().interval[s];
    };
    ASSERT_NO_FATAL_FAILURE(runLive(d, [&] { return link->ringState(d).writeIndex >= 200; }));

    const int n = link->ringState(d).writeIndex;
    ASSERT_GE(n, 200);
    // Encoder signal records are 10 bytes, signal strength records 14, of 11 bits at 38400 baud.
    const float recordSeconds = (d == DataSet::EncoderSignal ? 10.0f : 14.0f) * 11.0f / 38400.0f;
    int clocked = 0;
    for (int i = 1; i < n; ++i) {
        const float interval = ringInterval(static_cast<std::size_t>(i));
        if (interval != recordSeconds) {
            EXPECT_GE(interval, recordSeconds) << i;
            ++clocked;
        }
    }
    EXPECT_LE(clocked, static_cast<int>(window.strengthRedraws.size())) << "of " << n << " samples";
}

INSTANTIATE_TEST_SUITE_P(EncoderAndStrength, LateReadTimes,
                         ::testing::Values(DataSet::EncoderSignal, DataSet::SignalStrength),
                         [](const auto& tested) {
                             return tested.param == DataSet::EncoderSignal ? std::string("EncoderSignal")
                                                                           : std::string("SignalStrength");
                         });

} // namespace
} // namespace orvex::test
