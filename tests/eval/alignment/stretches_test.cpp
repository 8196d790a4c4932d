// Stretches along the travel and the direction of one angle against another.
#include "eval/alignment/stretches.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace orvex::alignment {
namespace {

std::vector<double> ramp(double from, double step, int count) {
    std::vector<double> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(from + step * i);
    }
    return v;
}

TEST(Stretches, EachSpansTheStretchAndTheRestJoinsTheLast) {
    // 0 .. 6.9375 periods in steps of 1/16: three stretches of two periods, the rest of 0.75 joins the
    // third.
    const auto travel = ramp(0.0, 0.0625, 112);
    const auto s = cutByTravel(travel, 2.0);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].begin, 0u);
    EXPECT_EQ(s[0].end, 33u);
    EXPECT_EQ(s[1].begin, 33u);
    EXPECT_EQ(s[2].begin, 66u);
    EXPECT_EQ(s[2].end, travel.size());
    EXPECT_DOUBLE_EQ(s[2].periods, 6.9375 - 4.125);
    // Back and forth within less than a stretch: one stretch over everything.
    std::vector<double> swing;
    for (int i = 0; i < 200; ++i) {
        swing.push_back(0.7 * std::sin(i * 0.1));
    }
    const auto one = cutByTravel(swing, 2.0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].end, swing.size());
    // A rest of a whole period or more is a stretch of its own.
    EXPECT_EQ(cutByTravel(ramp(0.0, 0.0625, 50), 2.0).size(), 2u);
    EXPECT_TRUE(cutByTravel({}, 2.0).empty());
}

TEST(Stretches, UnwrapFollowsTheShorterWay) {
    const std::vector<double> turns{0.9, 0.95, 0.02, 0.1, 0.05, 0.97};
    const auto u = unwrapTurns(turns);
    ASSERT_EQ(u.size(), turns.size());
    EXPECT_NEAR(u[2], 1.02, 1e-12);
    EXPECT_NEAR(u[5], 0.97, 1e-12);
}

TEST(Stretches, DirectionOfOneAngleAgainstAnother) {
    const auto forward = ramp(0.0, 0.02, 100);
    const auto backward = ramp(0.0, -0.02, 100);
    EXPECT_EQ(runsAgainst(forward, forward), false);
    EXPECT_EQ(runsAgainst(forward, backward), true);
    // Less than half a period of turning tells nothing.
    EXPECT_EQ(runsAgainst(ramp(0.0, 0.004, 100), ramp(0.0, -0.004, 100)), std::nullopt);
    // A reference that does not follow the turning tells nothing either.
    EXPECT_EQ(runsAgainst(std::vector<double>(100, 1.0), forward), std::nullopt);
}

} // namespace
} // namespace orvex::alignment
