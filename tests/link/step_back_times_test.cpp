// The times that Stop and Back show when the samples' intervals differ, as they do in every live run:
// each step back takes off the interval of the slot it steps from, starting at the write index, whose
// slot holds no sample of the run and counts as 0; Back goes back until the intervals taken off cover
// ten seconds. With equal intervals a wrong slot gives the same figures, so every case here has
// intervals that are all different.
#include "offline_link.h"
#include "ring_fill.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orvex::link;

namespace orvex::test {
namespace {

// Oldest first. Ten seconds back from the write index (slot 8) end in slot 4: 0 + 4 + 0.5 + 6 = 10.5 s.
const std::vector<float> kIntervals = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 0.5f, 4.0f};
constexpr float kTotal = 25.5f;
// A slot beyond the samples still holds an old interval; it must never count.
constexpr float kStaleInterval = 100.0f;

template <typename Ring>
void writeIntervals(Ring& ring, int firstSlot, const std::vector<float>& intervals) {
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        ring.interval[(static_cast<std::size_t>(firstSlot) + i) % Ring::N] = intervals[i];
    }
}

// Puts `intervals` (oldest first) into d's ring from slot `firstSlot` on, wrapping at the ring's end.
void writeIntervals(ElectronicsLink& link, DataSet d, int firstSlot, const std::vector<float>& intervals) {
    withRing(link, d, [&](auto& ring) { writeIntervals(ring, firstSlot, intervals); });
}

std::string nameOf(const ::testing::TestParamInfo<DataSet>& param) {
    switch (param.param) {
    case DataSet::SetupStatus:
        return "SetupStatus";
    case DataSet::EncoderSignal:
        return "EncoderSignal";
    case DataSet::SignalStrength:
        return "SignalStrength";
    case DataSet::PositionVelocity:
        break;
    }
    return "PositionVelocity";
}

class StepBackTimes : public OfflineLinkTest<::testing::TestWithParam<DataSet>> {
protected:
    void SetUp() override {
        OfflineLinkTest::SetUp();
        link->SetPlotLengths(10, 100, 10.0f);
    }

    // The eight samples of kIntervals as a live run leaves them in slots 0..7 of d's ring; the other
    // rings hold intervals of their own, so a time taken from the wrong ring shows.
    RingState& liveRun(DataSet d) {
        for (const DataSet other : {DataSet::SetupStatus, DataSet::EncoderSignal, DataSet::SignalStrength,
                                    DataSet::PositionVelocity}) {
            writeIntervals(*link, other, 0, std::vector<float>(10, 0.25f));
        }
        writeIntervals(*link, d, 0, kIntervals);
        writeIntervals(*link, d, static_cast<int>(kIntervals.size()), {kStaleInterval});
        RingState& state = link->ringState(d);
        state.writeIndex = static_cast<int>(kIntervals.size());
        state.replayIndex = state.writeIndex - 1;
        state.ringFull = false;
        state.totalTime = kTotal;
        state.backCount = 0;
        return state;
    }

    void back(DataSet d) {
        link->SetWindowPositioned(false); // as the Back button does
        link->ControlAcquisition(d, ViewState::StepBack);
    }
};

TEST_P(StepBackTimes, BackStepsOverTheNewestSamplesUntilTheyCoverTenSeconds) {
    const DataSet d = GetParam();
    const RingState& state = liveRun(d);
    struct Step {
        int backCount;
        int replayIndex;
        float shown;
    };
    const Step steps[] = {
        {4, 4, 15.0f}, // 0 + 4 + 0.5 + 6 = 10.5 s: the time of the sample in slot 4
        {7, 1, 3.0f},  // 5 + 4 + 3 = 12 s
        {8, 0, 1.0f},  // 2: the oldest sample ends it
    };
    for (const Step& step : steps) {
        back(d);
        EXPECT_EQ(state.backCount, step.backCount);
        EXPECT_EQ(state.replayIndex, step.replayIndex);
        ASSERT_FALSE(window.timesShown.empty());
        EXPECT_FLOAT_EQ(window.timesShown.back(), step.shown) << "after " << step.backCount << " back";
        EXPECT_FLOAT_EQ(state.replayTime, step.shown);
    }
}

TEST_P(StepBackTimes, BackAcrossTheWrapTakesTheIntervalsOfTheSlotsSteppedOver) {
    const DataSet d = GetParam();
    const int slotCount = link->ringSize(d);
    liveRun(d);
    // A full ring whose newest samples are kIntervals, ending in slot 2 (the next sample goes to 3).
    writeIntervals(*link, d, slotCount - 5, kIntervals);
    RingState& state = link->ringState(d);
    state.writeIndex = 3;
    state.replayIndex = 2;
    state.ringFull = true;
    state.totalTime = 500.0f;
    back(d);
    EXPECT_EQ(state.backCount, 4);
    EXPECT_EQ(state.replayIndex, slotCount - 1); // from slots 3 (none), 2, 1 and 0: 4 + 0.5 + 6 s
    ASSERT_EQ(window.timesShown.size(), 1u);
    EXPECT_FLOAT_EQ(window.timesShown[0], 489.5f);
    back(d);
    EXPECT_EQ(state.backCount, 7);
    EXPECT_EQ(state.replayIndex, slotCount - 4); // from slots N-1, N-2 and N-3: 5 + 4 + 3 s
    EXPECT_FLOAT_EQ(window.timesShown.back(), 477.5f);
}

TEST_P(StepBackTimes, StopShowsTheTotalLessTheNewestSamplesNotShownYet) {
    const DataSet d = GetParam();
    RingState& state = liveRun(d);
    struct Case {
        int backCount;
        float shown;
    };
    const Case cases[] = {{0, kTotal}, {1, kTotal}, {2, 21.5f}, {3, 21.0f}, {4, 15.0f}, {8, 1.0f}};
    for (const Case& c : cases) {
        state.backCount = c.backCount;
        link->ControlAcquisition(d, ViewState::Stopped);
        ASSERT_FALSE(window.timesShown.empty());
        EXPECT_FLOAT_EQ(window.timesShown.back(), c.shown) << c.backCount << " samples not shown yet";
    }
}

TEST_P(StepBackTimes, BackWhilePositionedShowsTheSameTimeAgain) {
    const DataSet d = GetParam();
    const RingState& state = liveRun(d);
    back(d);
    link->ControlAcquisition(d, ViewState::StepBack); // still positioned: recomputed, not moved
    EXPECT_EQ(state.backCount, 4);
    ASSERT_EQ(window.timesShown.size(), 2u);
    EXPECT_FLOAT_EQ(window.timesShown[1], 15.0f);
}

INSTANTIATE_TEST_SUITE_P(EachDataSet, StepBackTimes,
                         ::testing::Values(DataSet::SetupStatus, DataSet::EncoderSignal,
                                           DataSet::SignalStrength, DataSet::PositionVelocity),
                         nameOf);

// The status display replays what Back stepped over: the first sample with the time Back showed, each
// further one with the interval of the one before added, and a replay stopped early leaves the time of
// the samples it did not reach to Stop.
class StatusReplayTimes : public StepBackTimes {};

TEST_F(StatusReplayTimes, AReplayAfterBackShowsEachSampleAtItsOwnTime) {
    RingState& state = liveRun(DataSet::SetupStatus);
    back(DataSet::SetupStatus);
    ASSERT_EQ(state.backCount, 4);
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Buffered);
    ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    ASSERT_EQ(window.statuses.size(), 4u);
    EXPECT_FLOAT_EQ(window.statuses[0].elapsed, 15.0f);
    EXPECT_FLOAT_EQ(window.statuses[1].elapsed, 20.0f);
    EXPECT_FLOAT_EQ(window.statuses[2].elapsed, 26.0f);
    EXPECT_FLOAT_EQ(window.statuses[3].elapsed, 26.5f);
    EXPECT_EQ(state.backCount, 0);
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Stopped);
    EXPECT_FLOAT_EQ(window.timesShown.back(), kTotal);
}

TEST_F(StatusReplayTimes, StopAfterAnEarlyEndShowsTheTimeReachedByTheReplay) {
    RingState& state = liveRun(DataSet::SetupStatus);
    back(DataSet::SetupStatus);
    window.onSample = [&] { link->RequestStop(); }; // stopped once the first sample is shown
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Buffered);
    ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    ASSERT_EQ(window.statuses.size(), 1u);
    EXPECT_EQ(state.backCount, 3);
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Stopped);
    EXPECT_FLOAT_EQ(window.timesShown.back(), 21.0f); // the total less the slots 8 (none), 7 and 6
}

} // namespace
} // namespace orvex::test
