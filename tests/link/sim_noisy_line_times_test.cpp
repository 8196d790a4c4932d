// The times a streaming display keeps on a noisy line: records the line spoils are dropped, but the
// time they took still passes, so the time axis and the saved times keep pace with the scale.
#include "sim_link_fixture.h"

#include <cmath>

using namespace orvex::link;

namespace orvex::test {
namespace {

constexpr double kPeriodsPerSecond = 5.0;
constexpr double kCountsPerPeriod = 4096.0;

class NoisyLineTimes : public SimLink, public ::testing::WithParamInterface<DataSet> {
protected:
    // The position column and the interval column of the ring that `d` fills, oldest first.
    void samples(DataSet d, std::vector<int32_t>& positions, std::vector<float>& intervals) {
        const int n = link->ringState(d).writeIndex;
        for (int i = 0; i < n; ++i) {
            const auto s = static_cast<std::size_t>(i);
            if (d == DataSet::SignalStrength) {
                positions.push_back(link->signalStrengthRing().position[s]);
                intervals.push_back(link->signalStrengthRing().interval[s]);
            } else {
                positions.push_back(link->positionVelocityRing().position[s]);
                intervals.push_back(link->positionVelocityRing().interval[s]);
            }
        }
    }
};

// The scale moves at a constant speed, so the distance between the first and the last sample tells
// how much time passed between them; the intervals stored in between must add up to that time.
// With one byte in fifty spoilt, about one record in six is dropped.
TEST_P(NoisyLineTimes, TheStoredIntervalsAddUpToTheTimeTheScaleTook) {
    const DataSet d = GetParam();
    ze70sim::Config config = fastConfig();
    config.motion.kind = ze70sim::MotionKind::Constant;
    config.motion.velocity = kPeriodsPerSecond;
    config.seed = 11;
    ASSERT_NO_FATAL_FAILURE(startIdentified(config));
    sim->setCorruptProbability(0.02);
    ASSERT_NO_FATAL_FAILURE(runLive(d, [&] { return link->ringState(d).writeIndex >= 700; }));
    sim->setCorruptProbability(0.0);

    std::vector<int32_t> positions;
    std::vector<float> intervals;
    samples(d, positions, intervals);
    ASSERT_GE(positions.size(), 700u);
    EXPECT_GT(link->DroppedRecords(d), 50) << "the line spoilt records, as it should for this test";

    double stored = 0.0; // the first interval runs from the start of the thread, not from a sample
    for (std::size_t i = 1; i < intervals.size(); ++i) {
        stored += static_cast<double>(intervals[i]);
    }
    const double travelled = std::abs(static_cast<double>(positions.back() - positions.front())) /
                             kCountsPerPeriod / kPeriodsPerSecond;
    ASSERT_GT(travelled, 1.0);
    // The clock's millisecond steps and the read at the far end leave a few hundredths either way.
    EXPECT_NEAR(stored / travelled, 1.0, 0.05)
        << "stored " << stored << " s, travelled " << travelled << " s";
}

INSTANTIATE_TEST_SUITE_P(PositionStreams, NoisyLineTimes,
                         ::testing::Values(DataSet::SignalStrength, DataSet::PositionVelocity),
                         [](const auto& tested) {
                             return tested.param == DataSet::SignalStrength ? std::string("SignalStrength")
                                                                            : std::string("Position");
                         });

} // namespace
} // namespace orvex::test
