// The autoscale rules of the signal-strength and position plots.
#include "link/threads/range_rules.h"

#include <gtest/gtest.h>
#include <limits>

using namespace orvex::link;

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

// A limit 5 % beyond a count near the end of 32 bits, or beyond the largest float, stops at the end of
// its type: converting it must not overflow, and the limit must still hold the value it widened for.
TEST(RangeRules, LimitsStopAtTheEndsOfTheirTypes) {
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    constexpr int32_t least = std::numeric_limits<int32_t>::min();
    int32_t maximum = 0;
    EXPECT_TRUE(widenMaximum(maximum, most));
    EXPECT_EQ(maximum, most);
    EXPECT_FALSE(widenMaximum(maximum, most)); // reached: no redraw for every later sample
    int32_t minimum = 0;
    EXPECT_TRUE(widenMinimum(minimum, least));
    EXPECT_EQ(minimum, least);
    EXPECT_FALSE(widenMinimum(minimum, least));

    struct Case {
        int32_t position, minimum, maximum;
    };
    const Case cases[] = {
        {most, 2040109464, most},             // 0.95 x (2^31 - 1), truncated
        {least, least, -2040109465},          // 1.05 x -2^31 stops at -2^31
        {1073741823, 1020054731, 1127428914}, // the largest position a file may hold: exact
        {-1073741823, -1127428914, -1020054731},
    };
    for (const Case& c : cases) {
        int32_t low = 0;
        int32_t high = 0;
        resetRangeAround(c.position, low, high);
        EXPECT_EQ(low, c.minimum) << c.position;
        EXPECT_EQ(high, c.maximum) << c.position;
    }

    constexpr float largest = std::numeric_limits<float>::max();
    float velocityMaximum = 0.0f;
    EXPECT_TRUE(widenMaximum(velocityMaximum, largest));
    EXPECT_EQ(velocityMaximum, largest);
    EXPECT_FALSE(widenMaximum(velocityMaximum, largest));
    float velocityMinimum = 0.0f;
    EXPECT_TRUE(widenMinimum(velocityMinimum, -largest));
    EXPECT_EQ(velocityMinimum, -largest);
    EXPECT_FALSE(widenMinimum(velocityMinimum, -largest));
}

} // namespace
} // namespace orvex
