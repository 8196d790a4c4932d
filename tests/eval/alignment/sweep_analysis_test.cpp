// The signal along the travel: a weak spot of the scale is found where it is, at its depth, through
// noise and the figure's ripple within each period, whatever the order of the records.
#include "eval/alignment/sweep_analysis.h"
#include "ze70_registers.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

namespace orvex::alignment {
namespace {

constexpr double kPercentPerUnit = 100.0 / 2048.0;
constexpr int32_t kDipAt = 6 * 4096 + 1000; // counts
constexpr double kStrong = 1000.0;          // A/D units away from the dip
constexpr double kDipDepth = 350.0;         // A/D units at the dip's centre

double amplitudeAt(int32_t position) {
    const double periodsAway = (position - kDipAt) / 4096.0;
    return kStrong - kDipDepth * std::exp(-periodsAway * periodsAway / 16.0);
}

// A sweep from -10 to +20 periods: an offset ripples the vector's length within each period and
// noise of 20 A/D units sits on every reading.
std::vector<StrengthRecord> sweep(double noise) {
    std::mt19937 random(3);
    std::normal_distribution<double> gauss(0.0, noise);
    std::vector<StrengthRecord> records;
    for (int32_t position = -10 * 4096; position <= 20 * 4096; position += 97) {
        const double t = 2.0 * std::numbers::pi * position / 4096.0;
        const double a = amplitudeAt(position);
        const auto x = static_cast<int>(std::lround(a * std::cos(t) + 60.0 + gauss(random)));
        const auto y = static_cast<int>(std::lround(a * std::sin(t) + gauss(random)));
        records.push_back({position, ze70::encodeAD(x), ze70::encodeAD(y)});
    }
    return records;
}

TEST(SweepAnalysis, FindsTheWeakSpotThroughNoiseAndRipple) {
    const auto records = sweep(20.0);
    const SweepMeasurement m = analyseSweep(records);
    ASSERT_TRUE(m.valid);
    EXPECT_EQ(m.records, records.size());
    EXPECT_EQ(m.periods, 30); // -10 up to 19: the last position lies just short of 20 periods
    EXPECT_EQ(m.travelFrom, -10 * 4096);
    EXPECT_EQ(m.travelTo, records.back().position);
    EXPECT_NEAR(m.minimum, (kStrong - kDipDepth) * kPercentPerUnit, 0.5);
    EXPECT_NEAR(m.maximum, kStrong * kPercentPerUnit, 0.5);
    EXPECT_NEAR(m.minimumAt, kDipAt, 4096);
    EXPECT_GT(m.mean, m.minimum);
    EXPECT_LT(m.mean, m.maximum);
    // Single readings go far below the weakest period's mean: the minimum is not one of them.
    double lowest = 1e9;
    for (const StrengthRecord& r : records) {
        lowest = std::min(lowest, std::hypot(ze70::decodeAD(static_cast<uint16_t>(r.xAD)),
                                             ze70::decodeAD(static_cast<uint16_t>(r.yAD))));
    }
    EXPECT_LT(lowest * kPercentPerUnit, m.minimum - 2.0);
}

TEST(SweepAnalysis, OrderOfTheRecordsDoesNotMatter) {
    auto records = sweep(5.0);
    const SweepMeasurement forward = analyseSweep(records);
    std::reverse(records.begin(), records.end());
    const SweepMeasurement backward = analyseSweep(records);
    EXPECT_DOUBLE_EQ(forward.minimum, backward.minimum);
    EXPECT_DOUBLE_EQ(forward.maximum, backward.maximum);
    EXPECT_NEAR(forward.mean, backward.mean, 1e-9);
    EXPECT_EQ(forward.minimumAt, backward.minimumAt);
}

TEST(SweepAnalysis, MeanIsOverAllRecords) {
    const std::vector<StrengthRecord> records{{0, ze70::encodeAD(300), ze70::encodeAD(400)},
                                              {5000, ze70::encodeAD(-600), ze70::encodeAD(800)},
                                              {-3, ze70::encodeAD(0), ze70::encodeAD(-2000)}};
    const SweepMeasurement m = analyseSweep(records);
    EXPECT_NEAR(m.mean, (500.0 + 1000.0 + 2000.0) / 3.0 * kPercentPerUnit, 1e-9);
    EXPECT_EQ(m.periods, 3); // -3 lies in the period before 0
    EXPECT_NEAR(m.minimum, 500.0 * kPercentPerUnit, 1e-9);
    EXPECT_EQ(m.minimumAt, 0);
    EXPECT_NEAR(m.maximum, 2000.0 * kPercentPerUnit, 1e-9);
}

TEST(SweepAnalysis, NoRecordsIsNotValid) {
    EXPECT_FALSE(analyseSweep({}).valid);
}

} // namespace
} // namespace orvex::alignment
