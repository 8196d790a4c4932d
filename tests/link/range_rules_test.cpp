// The autoscale rules of the signal-strength and position plots.
#include "link/threads/range_rules.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(RangeRules, APositionOutsideTheRangeWidensItFivePercentBeyond) {
    struct Case {
        int32_t minimum, maximum, position, newMinimum, newMaximum;
        bool changed;
    };
    const Case cases[] = {
        {950, 1050, 1100, 950, 1155, true},      // above, positive: × 1.05
        {950, 1050, 900, 855, 1050, true},       // below, positive: × 0.95
        {-1050, -950, -900, -1050, -855, true},  // above, negative: × 0.95
        {-1050, -950, -1100, -1155, -950, true}, // below, negative: × 1.05
        {950, 1050, 1000, 950, 1050, false},     // inside: unchanged
        {950, 1050, 1050, 950, 1050, false},     // on the edge: unchanged
    };
    for (const Case& c : cases) {
        int32_t minimum = c.minimum;
        int32_t maximum = c.maximum;
        const bool up = widenMaximum(maximum, c.position);
        const bool down = widenMinimum(minimum, c.position);
        EXPECT_EQ(up || down, c.changed) << c.position;
        EXPECT_EQ(minimum, c.newMinimum) << c.position;
        EXPECT_EQ(maximum, c.newMaximum) << c.position;
    }
}

TEST(RangeRules, ANewSweepCentresTheRangeOnThePosition) {
    struct Case {
        int32_t position, minimum, maximum;
    };
    const Case cases[] = {{1000, 950, 1050}, {-1000, -1050, -950}, {0, -1, 1}, {7, 6, 7}, {-7, -7, -6}};
    for (const Case& c : cases) {
        int32_t minimum = 123;
        int32_t maximum = 456;
        resetRangeAround(c.position, minimum, maximum);
        EXPECT_EQ(minimum, c.minimum) << c.position;
        EXPECT_EQ(maximum, c.maximum) << c.position;
    }
}

TEST(RangeRules, VelocityRangesWidenWithoutTruncation) {
    float minimum = -100.0f;
    EXPECT_TRUE(widenMinimum(minimum, -200.0f));
    EXPECT_FLOAT_EQ(minimum, -210.0f);
    float maximum = 40.0f;
    EXPECT_TRUE(widenMaximum(maximum, 50.0f));
    EXPECT_FLOAT_EQ(maximum, 52.5f);
    EXPECT_FALSE(widenMaximum(maximum, 50.0f));
    EXPECT_FALSE(widenMinimum(minimum, -150.0f));
}

} // namespace
} // namespace orvex
