// The times a streaming display keeps on a noisy line: records the line spoils are dropped, but the
// time they took still passes, so the time axis and the saved times keep pace with the scale.
#include "sim_link_fixture.h"

#include <algorithm>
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

// The median of `values` [from, from + count).
double medianOf(const std::vector<int32_t>& values, std::size_t from, std::size_t count) {
    std::vector<int32_t> part(values.begin() + static_cast<std::ptrdiff_t>(from),
                              values.begin() + static_cast<std::ptrdiff_t>(from + count));
    std::nth_element(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(count / 2), part.end());
    return static_cast<double>(part[count / 2]);
}

// The scale moves at a constant speed, so the distance between the first and the last samples tells
// how much time passed between them; the intervals stored in between must add up to that time.
// With one byte in fifty spoilt, about one record in six is dropped. A spoilt position the counter
// could have reached is kept (it cannot be told from a real one), so each end is taken as the median
// of a few samples.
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

    constexpr std::size_t kEnd = 21;
    const std::size_t last = positions.size() - kEnd;
    double stored = 0.0; // from the middle of the first samples to the middle of the last
    for (std::size_t i = kEnd / 2 + 1; i <= last + kEnd / 2; ++i) {
        stored += static_cast<double>(intervals[i]);
    }
    const double travelled = std::abs(medianOf(positions, last, kEnd) - medianOf(positions, 0, kEnd)) /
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
