// The analysis of encoder-signal records: accurate on noisy figures with records missing, whatever
// the direction and speed; periods counted from the unwrapped angle; only the newest whole periods
// analysed; nothing measured while the records cover less than a period.
#include "eval/alignment/signal_analysis.h"
#include "synthetic_signal.h"
#include "ze70_registers.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace orvex::alignment {
namespace {

using test::Figure;
using test::makeRecords;
using test::Travel;

constexpr double kPercentPerUnit = 100.0 / 2048.0;

struct NoisyCase {
    const char* name;
    Figure figure;
    Travel travel;
};

class NoisyFigures : public ::testing::TestWithParam<NoisyCase> {};

TEST_P(NoisyFigures, MeasureWithinTheStatedAccuracy) {
    const NoisyCase& c = GetParam();
    const SignalMeasurement m = analyseSignal(makeRecords(c.figure, c.travel));
    ASSERT_EQ(m.state, SignalState::Measured);
    EXPECT_NEAR(m.amplitudeX, c.figure.amplitudeX * kPercentPerUnit, 1.0);
    EXPECT_NEAR(m.amplitudeY, c.figure.amplitudeY * kPercentPerUnit, 1.0);
    EXPECT_NEAR(m.amplitudeRatio, c.figure.amplitudeX / c.figure.amplitudeY, 0.01);
    EXPECT_NEAR(m.offsetX, c.figure.offsetX * kPercentPerUnit, 0.5);
    EXPECT_NEAR(m.offsetY, c.figure.offsetY * kPercentPerUnit, 0.5);
    EXPECT_NEAR(m.phaseError, c.figure.phaseDegrees, 0.5);
    const double travelled = std::abs(c.travel.turnsPerRecord) * (c.travel.records - 1);
    EXPECT_NEAR(m.periods, travelled, 0.1);
    EXPECT_EQ(m.wholePeriods, static_cast<int>(std::floor(m.periods)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoisyFigures,
    ::testing::Values(
        NoisyCase{"EveryTenthRecordLost", {1100, 950, 40, -30, 4, 5}, {0.1, 0.013, 500, 10, 1}},
        NoisyCase{"EveryThirdLostBackwards", {800, 820, -60, 70, -7, 5}, {0.6, -0.011, 600, 3, 2}},
        NoisyCase{"FastWithMoreNoise", {1300, 1200, 0, 90, 2, 10}, {0.0, 0.047, 200, 0, 3}},
        NoisyCase{"SlowWeakSignal", {420, 400, 25, -25, 9, 5}, {0.9, 0.0031, 1500, 0, 4}},
        NoisyCase{"StrongAndSkewed", {1500, 1450, -100, -100, -10, 5}, {0.25, 0.02, 300, 5, 5}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SignalAnalysis, CountsThePeriodsAStepWithLostRecordsCrosses) {
    // 200 records a period, then a gap of 0.3 periods (60 records lost at once), then more.
    auto records = makeRecords({}, {0.0, 0.005, 400, 0, 7});
    const auto after = makeRecords({}, {0.0 + 0.005 * 460, 0.005, 300, 0, 8});
    records.insert(records.end(), after.begin(), after.end());
    const SignalMeasurement m = analyseSignal(records);
    EXPECT_NEAR(m.periods, 0.005 * 759, 0.01);
    EXPECT_EQ(m.wholePeriods, 3);
}

TEST(SignalAnalysis, OnlyTheNewestWholePeriodsCount) {
    // 0.9 periods of a weak signal, then 3 periods of a strong one: 3.9 periods, 3 whole ones, all
    // of the strong signal.
    auto records = makeRecords({500, 500, 0, 0, 0, 0}, {0.0, 0.01, 90, 0, 1});
    const auto strong = makeRecords({1000, 1000, 0, 0, 0, 0}, {0.9, 0.01, 301, 0, 2});
    records.insert(records.end(), strong.begin(), strong.end());
    const SignalMeasurement m = analyseSignal(records);
    ASSERT_EQ(m.state, SignalState::Measured);
    EXPECT_EQ(m.wholePeriods, 3);
    EXPECT_NEAR(m.periods, 3.9, 0.02);
    EXPECT_NEAR(static_cast<double>(m.records), 301.0, 2.0);
    EXPECT_NEAR(m.amplitudeX, 1000 * kPercentPerUnit, 0.1);
    EXPECT_NEAR(m.radiusMin, 1000 * kPercentPerUnit, 0.1);
}

TEST(SignalAnalysis, RadiusSpreadIsThatOfTheProcessedRadius) {
    // A circle of 1000 moved 100 to the right: the radius runs from 900 to 1100.
    const SignalMeasurement m =
        analyseSignal(makeRecords({1000, 1000, 100, 0, 0, 0}, {0.0, 0.002, 1200, 0, 1}));
    ASSERT_EQ(m.state, SignalState::Measured);
    EXPECT_NEAR(m.radiusMin, 900 * kPercentPerUnit, 0.1);
    EXPECT_NEAR(m.radiusMax, 1100 * kPercentPerUnit, 0.1);
}

struct StillCase {
    const char* name;
    std::vector<double> turnsPath; // waypoints the scale moves through, in periods
};

class LessThanAPeriod : public ::testing::TestWithParam<StillCase> {};

// The scale stands, creeps, or swings back and forth within less than a period: many records, much
// travel even, but not every phase of the figure.
TEST_P(LessThanAPeriod, IsStill) {
    std::vector<EncoderRecord> records;
    const auto& path = GetParam().turnsPath;
    for (std::size_t leg = 0; leg + 1 < path.size(); ++leg) {
        const double step = (path[leg + 1] - path[leg]) / 100.0;
        const auto part =
            makeRecords({1000, 1000, 0, 0, 0, 5}, {path[leg], step, 100, 0, static_cast<uint32_t>(leg)});
        records.insert(records.end(), part.begin(), part.end());
    }
    const SignalMeasurement m = analyseSignal(records);
    EXPECT_EQ(m.state, SignalState::Still);
    EXPECT_EQ(m.wholePeriods, 0);
    EXPECT_LT(m.periods, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Table, LessThanAPeriod,
                         ::testing::Values(StillCase{"Standing", {0.3, 0.3}},
                                           StillCase{"Creeping", {0.1, 0.95}},
                                           StillCase{"SwingingAcrossTheWrap", {0.6, 1.4, 0.6, 1.4, 0.6}},
                                           StillCase{"SwingingBackwards", {0.2, -0.7, 0.2, -0.7}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SignalAnalysis, NoRecordsIsStill) {
    EXPECT_EQ(analyseSignal({}).state, SignalState::Still);
    EXPECT_EQ(kStillAdvice, "move the scale through at least one signal period");
}

TEST(SignalAnalysis, WholePeriodsOfPointsOnALineAreNoEllipse) {
    std::vector<EncoderRecord> records;
    for (int i = 0; i < 300; ++i) {
        const int v = static_cast<int>(std::lround(900.0 * std::cos(i * 0.05)));
        const auto angle = static_cast<uint16_t>(((i * 41) & 0xFFF) << 4);
        records.push_back({ze70::encodeAD(v), ze70::encodeAD(v), angle, 0x4000});
    }
    const SignalMeasurement m = analyseSignal(records);
    EXPECT_EQ(m.state, SignalState::NoEllipse);
    EXPECT_GE(m.wholePeriods, 1);
}

} // namespace
} // namespace orvex::alignment
