// The streaming threads on a clean line while the program reads late: the hand-over to the window
// holds the reading thread, records wait in the receive queue, and a full redraw empties it. None of
// that spoils a record, so none may be refused or shown wrong.
#include "sim_link_fixture.h"

#include <chrono>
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

class LateReadsOfPositions : public LateReads, public ::testing::WithParamInterface<DataSet> {};

TEST_P(LateReadsOfPositions, NoRealRecordIsRefusedAcrossEmptiedQueues) {
    const DataSet d = GetParam();
    startIdentified(throughZero());
    holdEveryHandOver();
    runLive(d, [&] { return link->ringState(d).writeIndex >= 400; });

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

} // namespace
} // namespace orvex::test
