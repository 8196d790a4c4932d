// The four acquisition threads replaying their rings: pace, what is shown, catch-up and the count
// left after an early stop. No electronics are involved; the clock is the test's.
#include "offline_link.h"
#include "ring_fill.h"
#include "ze70_registers.hpp"

#include <gtest/gtest.h>

using namespace orvex::link;

namespace orvex::test {
namespace {

class Replay : public OfflineLinkTest<> {
protected:
    void SetUp() override {
        OfflineLinkTest::SetUp();
        link->SetPlotLengths(10, 100, 10.0f);
    }
    void replay(DataSet d) {
        link->ControlAcquisition(d, ViewState::Buffered);
        ASSERT_TRUE(link->IsAcquiring());
        ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    }
};

TEST_F(Replay, StatusReplayOfOneSampleShowsItAndFinishes) {
    fillRing(*link, DataSet::SetupStatus, 10, 0.2f);
    RingState& state = link->ringState(DataSet::SetupStatus);
    state.replayIndex = 4;
    state.backCount = 1;
    state.replayTime = 0.8f;
    link->setupStatusRing().position[4] = 1234;
    link->setupStatusRing().status[4] = ze70::status::AtIndex;
    ASSERT_NO_FATAL_FAILURE(replay(DataSet::SetupStatus));
    ASSERT_EQ(window.statuses.size(), 1u);
    EXPECT_EQ(window.statuses[0].position, 1234);
    EXPECT_EQ(window.statuses[0].status, ze70::status::AtIndex);
    EXPECT_TRUE(window.statuses[0].replay);
    EXPECT_FLOAT_EQ(window.statuses[0].elapsed, 0.8f); // before the sample's own interval
    EXPECT_EQ(state.backCount, 0);
    EXPECT_EQ(window.replayFinished, 1);
    EXPECT_EQ(window.communicationErrors, 0);
}

TEST_F(Replay, StatusReplayKeepsThePaceAndAveragesFourMagnitudes) {
    loadRing(*link, DataSet::SetupStatus, 8, 0.1f);
    SetupStatusRing& ring = link->setupStatusRing();
    for (std::size_t i = 0; i < 8; ++i) {
        ring.xAD[i] = ze70::encodeAD(300);
        ring.yAD[i] = ze70::encodeAD(-400); // magnitude 500
    }
    ASSERT_NO_FATAL_FAILURE(replay(DataSet::SetupStatus));
    EXPECT_GE(clock.sleptMs(), 800);
    ASSERT_EQ(window.statuses.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const bool valid = i % 4 == 3;
        EXPECT_EQ(window.statuses[i].valid, valid) << i;
        if (valid) {
            EXPECT_FLOAT_EQ(window.statuses[i].level, 125.0f); // a quarter of the mean magnitude
        }
        EXPECT_NEAR(window.statuses[i].elapsed, 0.1 * static_cast<double>(i), 1e-5);
    }
    EXPECT_EQ(link->ringState(DataSet::SetupStatus).backCount, 0);
    EXPECT_EQ(window.replayFinished, 1);
}

TEST_F(Replay, AStoppedStatusReplayContinuesWhereItStopped) {
    loadRing(*link, DataSet::SetupStatus, 20, 0.1f);
    SetupStatusRing& ring = link->setupStatusRing();
    for (int i = 0; i < 20; ++i) {
        ring.position[static_cast<std::size_t>(i)] = i;
    }
    window.onSample = [&] {
        if (window.statuses.size() >= 5) {
            link->RequestStop();
        }
    };
    ASSERT_NO_FATAL_FAILURE(replay(DataSet::SetupStatus));
    ASSERT_EQ(window.statuses.size(), 5u);
    EXPECT_EQ(link->ringState(DataSet::SetupStatus).backCount, 15);

    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Stopped);
    // The total less the 15 samples not shown yet, stepped over from the write index, whose slot counts 0.
    EXPECT_NEAR(window.timesShown.back(), 0.6, 1e-5);

    window.onSample = nullptr;
    ASSERT_NO_FATAL_FAILURE(replay(DataSet::SetupStatus));
    ASSERT_EQ(window.statuses.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(window.statuses[static_cast<std::size_t>(i)].position, i);
    }
    EXPECT_EQ(link->ringState(DataSet::SetupStatus).backCount, 0);
}

TEST_F(Replay, StopEndsAReplayWaitingOnALongRecordedIntervalAtOnce) {
    // A damaged file may hold an interval of hours; Stop and Exit must not wait for it.
    loadRing(*link, DataSet::SetupStatus, 3, 3600.0f);
    clock.hold(true);
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Buffered);
    ASSERT_TRUE(link->IsAcquiring());
    ASSERT_TRUE(runUntil([&] { return clock.heldSleeps() > 0; })) << "the replay waits on the interval";
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Stopped);
    const bool ended = runUntil([&] { return !link->IsAcquiring(); }, std::chrono::seconds(10));
    clock.hold(false); // a replay that missed the stop runs out now, so the test ends either way
    EXPECT_TRUE(ended) << "the stop waited for the recorded interval";
    EXPECT_LE(window.statuses.size(), 1u);
}

TEST_F(Replay, EncoderReplayRunsAtTwiceThePaceAndErasesTheTail) {
    loadRing(*link, DataSet::EncoderSignal, 40, 0.1f);
    EncoderSignalRing& ring = link->encoderSignalRing();
    for (int i = 0; i < 40; ++i) {
        ring.xAD[static_cast<std::size_t>(i)] = static_cast<uint16_t>(i << 4);
    }
    ASSERT_NO_FATAL_FAILURE(replay(DataSet::EncoderSignal));
    EXPECT_EQ(clock.sleptMs(), 2000); // 40 × half of 100 ms
    EXPECT_EQ(window.encoderClears, 1);
    // 40 drawn samples, and from the 11th on each comes after the erasure of the one 10 older.
    ASSERT_EQ(window.encoderSamples.size(), 40u + 30u);
    std::size_t call = 0;
    for (int i = 0; i < 40; ++i) {
        if (i >= 10) {
            const auto& erased = window.encoderSamples[call++];
            EXPECT_TRUE(erased.erase);
            EXPECT_EQ(erased.sample.xAD, (i - 10) << 4);
        }
        const auto& drawn = window.encoderSamples[call++];
        EXPECT_FALSE(drawn.erase);
        EXPECT_EQ(drawn.sample.xAD, i << 4);
        EXPECT_NEAR(drawn.elapsed, 0.1 * (i + 1), 1e-4); // after the sample's own interval
    }
    EXPECT_EQ(link->ringState(DataSet::EncoderSignal).backCount, 0);
    EXPECT_EQ(window.replayFinished, 1);
}

TEST_F(Replay, AStoppedEncoderReplayLeavesTheSamplesNotYetShown) {
    loadRing(*link, DataSet::EncoderSignal, 40, 0.1f);
    window.onSample = [&] {
        if (window.encoderSamples.size() >= 12) {
            link->RequestStop();
        }
    };
    ASSERT_NO_FATAL_FAILURE(replay(DataSet::EncoderSignal));
    EXPECT_EQ(link->ringState(DataSet::EncoderSignal).backCount, 40 - 11); // 12 calls: 11 drawn, 1 erased
    EXPECT_EQ(link->ringState(DataSet::EncoderSignal).replayIndex, 11);
}

TEST_F(Replay, StrengthReplayAutoscalesAndStartsANewSweepAfterThePlotLength) {
    loadRing(*link, DataSet::SignalStrength, 250, 0.01f);
    SignalStrengthRing& ring = link->signalStrengthRing();
    for (std::size_t i = 0; i < 250; ++i) {
        ring.position[i] = 1000;
    }
    ring.position[1] = 1100;
    ASSERT_NO_FATAL_FAILURE(replay(DataSet::SignalStrength));

    ASSERT_EQ(window.strengthSamples.size(), 250u);
    EXPECT_EQ(window.strengthSamples[0].minimum, 950);
    EXPECT_EQ(window.strengthSamples[0].maximum, 1050);
    EXPECT_EQ(window.strengthSamples[1].maximum, 1155);
    ASSERT_EQ(window.strengthRedraws.size(), 1u); // the widening redraws the sweep so far
    EXPECT_EQ(window.strengthRedraws[0].positions, std::vector<int32_t>{1000});
    EXPECT_EQ(window.strengthRedraws[0].maximum, 1155);
    EXPECT_FALSE(window.heightsMissing);
    EXPECT_EQ(window.strengthSamples[100].maximum, 1050); // sample 101: a new sweep, a fresh range
    // Creation, then the sweeps starting at samples 1, 101 and 201, and the full redraw.
    EXPECT_EQ(window.graphClears, 1 + 3 + 1);
    EXPECT_GE(clock.sleptMs(), 250 * 2); // a quarter of 10 ms per sample, rounded up to whole ms
    EXPECT_EQ(link->ringState(DataSet::SignalStrength).backCount, 0);
    EXPECT_EQ(window.replayFinished, 1);
}

TEST_F(Replay, PositionReplayStartsANewWindowOnlyPastTheWindowLength) {
    loadRing(*link, DataSet::PositionVelocity, 45, 0.5f);
    PositionVelocityRing& ring = link->positionVelocityRing();
    for (std::size_t i = 0; i < 45; ++i) {
        ring.position[i] = static_cast<int32_t>(i * 10);
        ring.velocity[i] = 20.0f;
    }
    ASSERT_NO_FATAL_FAILURE(replay(DataSet::PositionVelocity));

    ASSERT_EQ(window.timeScales.size(), 3u);
    EXPECT_FLOAT_EQ(window.timeScales[0].first, 0.0f);
    EXPECT_FLOAT_EQ(window.timeScales[0].second, 10.0f);
    EXPECT_FLOAT_EQ(window.timeScales[1].first, 10.5f); // sample 21: 10.5 s in the window
    EXPECT_FLOAT_EQ(window.timeScales[2].first, 21.0f); // sample 42
    ASSERT_EQ(window.segments.size(), 45u);
    const auto& first = window.segments[20]; // the first point of a window draws no line
    EXPECT_EQ(first.previousPosition, first.position);
    EXPECT_FLOAT_EQ(first.windowStart, 10.5f);
    const auto& second = window.segments[21];
    EXPECT_EQ(second.previousPosition, 200);
    EXPECT_FLOAT_EQ(second.previousTime, 10.5f);
    EXPECT_EQ(link->ringState(DataSet::PositionVelocity).backCount, 0);
    EXPECT_EQ(window.replayFinished, 1);
}

TEST_F(Replay, AStoppedPositionReplayLeavesTheSamplesNotYetShown) {
    loadRing(*link, DataSet::PositionVelocity, 45, 0.5f);
    window.onSample = [&] {
        if (window.segments.size() >= 7) {
            link->RequestStop();
        }
    };
    ASSERT_NO_FATAL_FAILURE(replay(DataSet::PositionVelocity));
    EXPECT_EQ(link->ringState(DataSet::PositionVelocity).backCount, 45 - 7);
}

} // namespace
} // namespace orvex::test
