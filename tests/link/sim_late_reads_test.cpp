// The streaming threads on a clean line while the program is late: the window side draws slowly,
// records wait in the receive queue, the autoscaled ranges widen and redraw. None of that may cost or
// spoil a record: the reading side never waits on the window and never empties the queue to catch up.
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
    // and each widening redraws the sweep.
    static ze70sim::Config throughZero() {
        ze70sim::Config config = fastConfig();
        config.pacing = true;
        config.motion.kind = ze70sim::MotionKind::Constant;
        config.motion.start = -6.0;    // periods
        config.motion.velocity = 15.0; // periods per second
        return config;
    }
    // Every sample the window draws takes it 0 to 7 ms more, in a fixed pattern, so that the number of
    // records the line brings meanwhile varies from draw to draw.
    void drawSlowly() {
        window.onSample = [n = 0]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds((n++ * 5) % 8));
        };
    }
};

// A scale moving at 50 periods a second (204800 counts a second, 569 counts a record). Every tenth
// drawing holds the window thread for 12 ms, and the records meanwhile are handed over together. Each was
// sent a record's line time after the one before, so each velocity is the true speed; an interval taken from
// the read times would make the first record after a hold seem five records apart (a velocity of a fifth) and
// the next ones none.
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

TEST_P(LateReadsOfPositions, NoRealRecordIsRefusedWhileTheRangeWidens) {
    const DataSet d = GetParam();
    ASSERT_NO_FATAL_FAILURE(startIdentified(throughZero()));
    drawSlowly();
    ASSERT_NO_FATAL_FAILURE(runLive(d, [&] { return link->ringState(d).writeIndex >= 400; }));

    ASSERT_GE(link->ringState(d).writeIndex, 400);
    const std::size_t redraws =
        d == DataSet::SignalStrength ? window.strengthRedraws.size() : window.positionRedraws.size();
    EXPECT_GE(redraws, 20u) << "the range widened often";
    EXPECT_EQ(link->DroppedRecords(d), 0);
    EXPECT_EQ(window.communicationErrors, 0);
}

// Every record the electronics sent is kept while the window draws slowly: the scale creeps one count
// a record, so each record's position (for the encoder signal, its angle word) names it, and the
// records kept must follow each other without a gap from the first to the last. The autoscaled
// ranges widen on the way.
INSTANTIATE_TEST_SUITE_P(BothPositionStreams, LateReadsOfPositions,
                         ::testing::Values(DataSet::SignalStrength, DataSet::PositionVelocity),
                         [](const auto& tested) {
                             return tested.param == DataSet::SignalStrength ? std::string("SignalStrength")
                                                                            : std::string("Position");
                         });

class SlowWindow : public LateReads, public ::testing::WithParamInterface<DataSet> {};

TEST_P(SlowWindow, EveryRecordSentIsKept) {
    const DataSet d = GetParam();
    const double recordSeconds =
        (d == DataSet::SignalStrength ? 14 : 10) * 11.0 / 38400.0; // encoder and position: 10 bytes
    ze70sim::Config config = fastConfig();
    config.pacing = true;
    config.motion.kind = ze70sim::MotionKind::Constant;
    config.motion.start = 0.5 / 4096.0; // half a count: each record lands in the middle of a count
    config.motion.velocity = 1.0 / 4096.0 / recordSeconds;
    config.modelClock = [made = std::make_shared<std::atomic<long>>(0), recordSeconds] {
        return static_cast<double>(made->fetch_add(1)) * recordSeconds;
    };
    startIdentified(config);
    drawSlowly();
    runLive(d, [&] { return link->ringState(d).writeIndex >= 1500; });

    const int n = link->ringState(d).writeIndex;
    ASSERT_GE(n, 1500);
    int gaps = 0;
    for (int i = 1; i < n; ++i) {
        const auto s = static_cast<std::size_t>(i);
        int step = 0;
        if (d == DataSet::EncoderSignal) {
            const auto& ring = link->encoderSignalRing();
            step = (((ring.angle[s] >> 4) - (ring.angle[s - 1] >> 4)) & 0xFFF);
        } else if (d == DataSet::SignalStrength) {
            step = link->signalStrengthRing().position[s] - link->signalStrengthRing().position[s - 1];
        } else {
            step = link->positionVelocityRing().position[s] - link->positionVelocityRing().position[s - 1];
        }
        gaps += step == 1 ? 0 : 1;
    }
    EXPECT_EQ(gaps, 0) << "of " << n << " records kept";
    const RecordCounts counts = link->LineRecordCounts(d);
    EXPECT_EQ(counts.refused, 0);
    EXPECT_EQ(counts.received, n);
    EXPECT_TRUE(lineFindingText(counts).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EachStream, SlowWindow,
                         ::testing::Values(DataSet::EncoderSignal, DataSet::SignalStrength,
                                           DataSet::PositionVelocity),
                         [](const auto& tested) {
                             switch (tested.param) {
                             case DataSet::EncoderSignal:
                                 return std::string("EncoderSignal");
                             case DataSet::SignalStrength:
                                 return std::string("SignalStrength");
                             default:
                                 return std::string("Position");
                             }
                         });

// The three streams keep time alike: every reading of the clock is 0.5 s after the one before, as if
// each record had waited in the receive queue, yet a sample whose record followed the one before on
// the line is that record's line time after it. A redraw (the strength graph's autoscaling) does not
// empty the queue, so no sample takes the clock's time.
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
    for (int i = 1; i < n; ++i) {
        EXPECT_EQ(ringInterval(static_cast<std::size_t>(i)), recordSeconds) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EncoderAndStrength, LateReadTimes,
                         ::testing::Values(DataSet::EncoderSignal, DataSet::SignalStrength),
                         [](const auto& tested) {
                             return tested.param == DataSet::EncoderSignal ? std::string("EncoderSignal")
                                                                           : std::string("SignalStrength");
                         });

} // namespace
} // namespace orvex::test
