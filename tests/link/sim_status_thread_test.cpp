// The status polling thread live against the simulator: ring, hand-over, zero request, failures.
#include "sim_link_fixture.h"
#include "ze70_registers.hpp"

using namespace orvex::link;

namespace orvex::test {
namespace {

using StatusThread = SimLink;

// With a clock that steps evenly, each stored and shown value can be worked out from the sample's
// index alone. The ring slot and the display sample with the same index must then agree, which
// proves that the thread hands over just what it stores, in the same order.
TEST_F(StatusThread, EverySampleGoesIntoTheRingAndToTheDisplay) {
    FakeClock clock(10); // every interval is 10 ms
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig(), &clock));
    ASSERT_NO_FATAL_FAILURE(runLive(DataSet::SetupStatus, [&] { return window.statuses.size() >= 12; }));

    const RingState& state = link->ringState(DataSet::SetupStatus);
    const SetupStatusRing& ring = link->setupStatusRing();
    // The ring starts empty and does not wrap here, so the write index is also the number of
    // samples taken; the equal sizes checked below make one index valid for both the ring and the
    // window.
    const int n = state.writeIndex;
    ASSERT_GE(n, 12);
    ASSERT_EQ(window.statuses.size(), static_cast<std::size_t>(n));
    // The replay index stays on the newest sample, one behind the slot written next: after 12
    // samples it is 11.
    EXPECT_EQ(state.replayIndex, n - 1);
    EXPECT_FALSE(state.ringFull);
    EXPECT_FALSE(state.threadActive);
    EXPECT_NEAR(state.totalTime, 0.01 * n, 1e-4);
    const uint16_t status = sim->registerValue(ze70::reg::Status);
    for (int i = 0; i < n; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const auto& shown = window.statuses[slot];
        EXPECT_FLOAT_EQ(ring.interval[slot], 0.01f);
        EXPECT_EQ(ring.position[slot], sim->positionCounts()); // the scale stands still
        EXPECT_EQ(shown.position, ring.position[slot]);
        EXPECT_EQ(ring.status[slot], status);
        EXPECT_EQ(shown.status, status);
        EXPECT_FALSE(shown.replay);
        EXPECT_NEAR(shown.elapsed, 0.01 * (i + 1), 1e-4); // including the sample's own interval
        // The level is valid only on the fourth sample of each group of four, at indices 3, 7 and
        // 11. At least 12 samples therefore check it three times, against 1140 * 0.25 = 285, give
        // or take 3.
        EXPECT_EQ(shown.valid, i % 4 == 3);
        if (shown.valid) {
            // The optimal level: an amplitude of 1140 A/D units, a quarter of it as the level.
            EXPECT_NEAR(shown.level, 1140.0 * 0.25, 3.0);
        }
    }
    EXPECT_EQ(window.communicationErrors, 0);
    EXPECT_EQ(window.replayFinished, 0);
}

TEST_F(StatusThread, TheRingWrapsAfterItsLastSlot) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    RingState& state = link->ringState(DataSet::SetupStatus);
    // Starting five slots before the end makes the wrap come after five samples instead of a whole
    // ring. The samples fill N - 5 to N - 1 and go on at slot 0, so ten samples leave the write
    // index at 5 and the replay index at 4.
    state.writeIndex = SetupStatusRing::N - 5;
    ASSERT_NO_FATAL_FAILURE(runLive(DataSet::SetupStatus, [&] { return window.statuses.size() >= 10; }));
    const int n = static_cast<int>(window.statuses.size());
    EXPECT_TRUE(state.ringFull);
    EXPECT_EQ(state.writeIndex, n - 5);
    EXPECT_EQ(state.replayIndex, n - 6);
    // A positive interval in the last slot shows that it was filled before the index went back to
    // 0.
    EXPECT_GT(link->setupStatusRing().interval[SetupStatusRing::N - 1], 0.0f);
}

TEST_F(StatusThread, AZeroRequestMakesTheNextPositionTheReference) {
    ze70sim::Config config = fastConfig();
    config.motion.kind = ze70sim::MotionKind::Constant;
    config.motion.velocity = 5.0; // periods per second
    ASSERT_NO_FATAL_FAILURE(startIdentified(config));
    // The request is made before the thread starts, so the very first sample must use it up and
    // read 0.
    link->RequestPositionZero();
    ASSERT_NO_FATAL_FAILURE(runLive(DataSet::SetupStatus, [&] { return window.statuses.size() >= 8; }));
    ASSERT_GE(window.statuses.size(), 8u);
    EXPECT_EQ(window.statuses[0].position, 0);
    EXPECT_FALSE(link->ZeroRequested());
    EXPECT_NE(link->ZeroOffset(), 0);
    // At 5 periods a second and 4096 counts a period the position grows by 20480 counts a second,
    // about 205 in 10 ms.
    EXPECT_GT(window.statuses.back().position, 0); // moving forward from the reference
    EXPECT_EQ(link->setupStatusRing().position[0], 0);
}

TEST_F(StatusThread, TwoFailedExchangesInARowEndItWithOneErrorReport) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    window.onSample = [&] {
        // The count stays at five only if no sixth sample is read before this hook has silenced
        // the electronics.
        if (window.statuses.size() == 5) {
            sim->setSilent(true);
        }
    };
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Live);
    ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    EXPECT_EQ(window.communicationErrors, 1);
    EXPECT_EQ(link->ringState(DataSet::SetupStatus).writeIndex, 5);
    EXPECT_EQ(window.statuses.size(), 5u);
    EXPECT_FALSE(link->ringState(DataSet::SetupStatus).threadActive);
    // Events are handled a little longer, so that a second report arriving late would be counted
    // too.
    runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(window.communicationErrors, 1);
}

TEST_F(StatusThread, ALiveRunThenReplaysFromAStepBack) {
    FakeClock clock(100);
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig(), &clock));
    ASSERT_NO_FATAL_FAILURE(runLive(DataSet::SetupStatus, [&] { return window.statuses.size() >= 30; }));
    const int n = link->ringState(DataSet::SetupStatus).writeIndex;
    link->SetWindowPositioned(false);
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::StepBack);
    // Less than 10 s were recorded (0.1 s per sample): the step back covers the whole ring.
    EXPECT_EQ(link->ringState(DataSet::SetupStatus).backCount, n);
    EXPECT_EQ(link->ringState(DataSet::SetupStatus).replayIndex, 0);
    // Emptying the window's list leaves only replayed samples to count, and the replay must show
    // each of the n stored ones once.
    window.statuses.clear();
    link->ControlAcquisition(DataSet::SetupStatus, ViewState::Buffered);
    ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    EXPECT_EQ(window.replayFinished, 1);
    EXPECT_EQ(window.statuses.size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(window.statuses.back().replay);
    // The replay has used up the whole step back, so nothing is left to play.
    EXPECT_EQ(link->ringState(DataSet::SetupStatus).backCount, 0);
}

} // namespace
} // namespace orvex::test
