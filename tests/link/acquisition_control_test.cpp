// The acquisition control on rings without electronics: step back, stop, replay refusal and starts.
#include "offline_link.h"
#include "ring_fill.h"

#include <gtest/gtest.h>
#include <thread>

using namespace orvex::link;

namespace orvex::test {
namespace {

class AcquisitionControl : public OfflineLinkTest<> {
protected:
    // Starts a replay of `d` that stays blocked in its first hand-over until the event loop turns.
    void startBlockedReplay(DataSet d) {
        // No event is processed here, so the thread's first hand-over call stays waiting and
        // IsAcquiring() remains true for as long as the test turns no events. A failed ASSERT
        // leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        loadRing(*link, d, 50, 1.0f);
        link->ControlAcquisition(d, ViewState::Buffered);
        ASSERT_TRUE(link->IsAcquiring());
    }
};

TEST_F(AcquisitionControl, StepBackOnAnEmptyRingDoesNothing) {
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::StepBack);
    EXPECT_TRUE(window.timesShown.empty());
    EXPECT_FALSE(link->WindowPositioned());
    EXPECT_EQ(link->ringState(DataSet::SetupStatus).backCount, 0);
}

TEST_F(AcquisitionControl, EachBackStepsAboutTenSecondsUntilTheLimit) {
    fillRing(*link, DataSet::SetupStatus, 100, 0.5f);
    // A reference, so that each check below reads the state as the latest step left it. The first
    // step covers the write slot and 20 samples of 0.5 s: 100 - 21 = 79, and slots 0 to 79 hold 80
    // * 0.5 = 40 s.
    const RingState& state = link->ringState(DataSet::SetupStatus);
    struct Step {
        int backCount;
        int replayIndex;
        float shown;
    };
    // Each step takes off 10 s of intervals from where the last one ended, the first from the write
    // index, whose slot counts 0; the last ends at the oldest sample.
    const Step steps[] = {{21, 79, 40.0f}, {41, 59, 30.0f}, {61, 39, 20.0f}, {81, 19, 10.0f}, {100, 0, 0.5f}};
    for (const Step& step : steps) {
        // With the window still marked as positioned, a step would only recompute the time and not
        // move.
        link->SetWindowPositioned(false);
        link->ControlAcquisition(DataSet::SetupStatus, ViewState::StepBack);
        EXPECT_EQ(state.backCount, step.backCount);
        EXPECT_EQ(state.backLimit, 100);
        EXPECT_EQ(state.replayIndex, step.replayIndex);
        ASSERT_FALSE(window.timesShown.empty());
        EXPECT_FLOAT_EQ(window.timesShown.back(), step.shown);
        EXPECT_FLOAT_EQ(state.replayTime, step.shown);
        EXPECT_TRUE(link->WindowPositioned());
    }
    // At the limit a further step reports no time and leaves the window unpositioned.
    const std::size_t shownBefore = window.timesShown.size();
    link->SetWindowPositioned(false);
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::StepBack);
    EXPECT_EQ(window.timesShown.size(), shownBefore);
    EXPECT_FALSE(link->WindowPositioned());
}

TEST_F(AcquisitionControl, StepBackOfAFullRingStopsOneShortOfTheRing) {
    fillRing(*link, DataSet::EncoderSignal, EncoderSignalRing::N, 0.0001f);
    RingState& state = link->ringState(DataSet::EncoderSignal);
    // A full ring with its write index at 7 has its oldest sample in slot 7. Going back N - 1 from
    // there gives 7 - (N - 1) + N = 8, one slot short of a whole turn.
    state.writeIndex = 7;
    state.ringFull = true;
    link->ControlAcquisition(DataSet::EncoderSignal, ViewState::StepBack);
    EXPECT_EQ(state.backLimit, EncoderSignalRing::N - 1);
    EXPECT_EQ(state.backCount, EncoderSignalRing::N - 1); // 2 s of samples: the limit comes first
    EXPECT_EQ(state.replayIndex, 8);                      // stepped back across the wrap
}

TEST_F(AcquisitionControl, StepBackWhilePositionedOnlyRecomputesTheTime) {
    fillRing(*link, DataSet::PositionVelocity, 100, 0.5f);
    link->SetWindowPositioned(false);
    link->ControlAcquisition(DataSet::PositionVelocity, ViewState::StepBack);
    // The first step set the positioned flag, and it is not cleared in between, so this one stays
    // at 21 and reports 40 s again.
    link->ControlAcquisition(DataSet::PositionVelocity, ViewState::StepBack);
    const RingState& state = link->ringState(DataSet::PositionVelocity);
    EXPECT_EQ(state.backCount, 21);
    ASSERT_EQ(window.timesShown.size(), 2u);
    EXPECT_FLOAT_EQ(window.timesShown[1], 40.0f);
}

TEST_F(AcquisitionControl, StopShowsTheTimeBeforeTheSamplesNotYetReplayed) {
    fillRing(*link, DataSet::SignalStrength, 100, 0.5f);
    // Of the 50 s in the ring, the six steps back take off 0 for the write slot and 5 * 0.5 = 2.5
    // s.
    link->ringState(DataSet::SignalStrength).backCount = 6;
    link->ControlAcquisition(DataSet::SignalStrength, ViewState::Stopped);
    ASSERT_EQ(window.timesShown.size(), 1u);
    EXPECT_FLOAT_EQ(window.timesShown[0], 47.5f); // from the write index (0) and the five newest samples
}

TEST_F(AcquisitionControl, ReplayFromTheNewestSampleShowsTheTotalTimeAndStartsNothing) {
    fillRing(*link, DataSet::SetupStatus, 10, 0.5f);
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Buffered);
    EXPECT_FALSE(link->IsAcquiring());
    ASSERT_EQ(window.timesShown.size(), 1u);
    EXPECT_FLOAT_EQ(window.timesShown[0], 5.0f);

    // A live run that ended exactly at a wrap: both sides are -1.
    RingState& state = link->ringState(DataSet::EncoderSignal);
    // The write index less one is 0 - 1 = -1, equal to the replay index, so nothing is left to
    // replay. This ring was not filled, so the 12.5 s shown can come only from totalTime.
    state.writeIndex = 0;
    state.replayIndex = -1;
    state.ringFull = true;
    state.totalTime = 12.5f;
    link->ControlAcquisition(DataSet::EncoderSignal, ViewState::Buffered);
    EXPECT_FALSE(link->IsAcquiring());
    EXPECT_FLOAT_EQ(window.timesShown.back(), 12.5f);
}

struct RefusalCase {
    // Must differ from `running`: a live start for the data set already running is ignored, not
    // refused.
    DataSet refused;
    DataSet running;
    // Whether the refused live start leaves the loaded ring as it was; otherwise its counters are
    // cleared.
    bool keepsLoadedSamples;
};

class RefusedStart : public AcquisitionControl, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedStart, WhileAThreadRunsALiveStartIsRefused) {
    const RefusalCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startBlockedReplay(c.running));
    loadRing(*link, c.refused, 30, 0.25f);

    link->ControlAcquisition(c.refused, ViewState::Live);
    EXPECT_TRUE(link->StartRefused());
    const RingState& state = link->ringState(c.refused);
    if (c.keepsLoadedSamples) {
        EXPECT_TRUE(state.loadedFromFile);
        EXPECT_EQ(state.writeIndex, 30);
        EXPECT_FLOAT_EQ(state.totalTime, 7.5f);
    } else {
        EXPECT_FALSE(state.loadedFromFile);
        EXPECT_EQ(state.writeIndex, 0);
        EXPECT_FLOAT_EQ(state.totalTime, 0.0f);
    }

    // Cleared first, so that the next check cannot pass on the flag of the live start. Three of
    // the four cases arrive here with an emptied ring, and the replay is refused all the same.
    link->ClearStartRefused();
    link->ControlAcquisition(c.refused, ViewState::Buffered);
    EXPECT_TRUE(link->StartRefused());
}

INSTANTIATE_TEST_SUITE_P(EachDataSet, RefusedStart,
                         ::testing::Values(RefusalCase{DataSet::SetupStatus, DataSet::EncoderSignal, true},
                                           RefusalCase{DataSet::EncoderSignal, DataSet::SetupStatus, false},
                                           RefusalCase{DataSet::SignalStrength, DataSet::SetupStatus, false},
                                           RefusalCase{DataSet::PositionVelocity, DataSet::SetupStatus,
                                                       false}));

TEST_F(AcquisitionControl, ALiveStartForTheDataSetAlreadyRunningIsIgnored) {
    ASSERT_NO_FATAL_FAILURE(startBlockedReplay(DataSet::SetupStatus));
    const RingState& state = link->ringState(DataSet::SetupStatus);
    // Waits up to about 5 s for the thread to become active. It sleeps instead of turning events,
    // because events would let the replay past its first hand-over.
    for (int i = 0; i < 5000 && !state.threadActive; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(state.threadActive);
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Live);
    EXPECT_FALSE(link->StartRefused());
}

TEST_F(AcquisitionControl, AStopRequestedRightAfterTheStartIsNotLost) {
    loadRing(*link, DataSet::SetupStatus, 50, 1.0f);
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Buffered);
    // Comes before any event was turned, so no hand-over has been completed yet: all 50 samples
    // are still to be replayed afterwards, and the end is reported once.
    link->RequestStop();
    ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    EXPECT_TRUE(window.statuses.empty());
    EXPECT_EQ(link->ringState(DataSet::SetupStatus).backCount, 50);
    EXPECT_EQ(window.replayFinished, 1);
}

TEST_F(AcquisitionControl, ClearDataSetForgetsTheSamples) {
    loadRing(*link, DataSet::PositionVelocity, 30, 0.25f);
    RingState& state = link->ringState(DataSet::PositionVelocity);
    // Set by hand, because 30 samples need not fill the ring and the reset would then not show.
    state.ringFull = true;
    link->ClearDataSet(DataSet::PositionVelocity);
    EXPECT_EQ(state.writeIndex, 0);
    EXPECT_FALSE(state.ringFull);
    EXPECT_FALSE(state.loadedFromFile);
    EXPECT_EQ(state.backCount, 0);
    EXPECT_FLOAT_EQ(state.totalTime, 0.0f);
    EXPECT_FLOAT_EQ(link->positionVelocityRing().interval[0], 0.25f); // slot contents stay
}

TEST_F(AcquisitionControl, DeletingTheLinkEndsARunningThreadWithoutReports) {
    loadRing(*link, DataSet::EncoderSignal, 50, 1.0f);
    link->ControlAcquisition(DataSet::EncoderSignal, ViewState::Buffered);
    link.reset(); // must not leave the thread running on freed rings
    EXPECT_EQ(window.replayFinished, 0);
    // Gives the fixture a link again in place of the null pointer that reset() left.
    link = std::make_unique<ElectronicsLink>(kUnusedPort, window.side(), &clock);
}

} // namespace
} // namespace orvex::test
