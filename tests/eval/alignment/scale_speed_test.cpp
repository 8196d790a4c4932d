// The highest scale speed: four quadrature states per output cycle, one output count each.
#include "eval/alignment/scale_speed.h"

#include <gtest/gtest.h>

namespace orvex::alignment {
namespace {

using ze70::ElectronicsType;

TEST(ScaleSpeed, QuadStatesOfEveryFrequencyCode) {
    struct Row {
        ElectronicsType type;
        int code;
        double states; // 0: none
    };
    // For ZE70c, codes 1 to 6 halve the rate at each step and the other codes listed give none.
    // For ZE70x, codes 0 and 12 give the same 50.0e6 as code 7. Code 0x31 keeps only its low four
    // bits, 1, and so gives 25.0e6.
    const Row rows[] = {
        {ElectronicsType::ZE70c, 1, 28.8e6},   {ElectronicsType::ZE70c, 2, 14.4e6},
        {ElectronicsType::ZE70c, 3, 7.2e6},    {ElectronicsType::ZE70c, 4, 3.6e6},
        {ElectronicsType::ZE70c, 5, 1.8e6},    {ElectronicsType::ZE70c, 6, 900e3},
        {ElectronicsType::ZE70c, 0, 0.0},      {ElectronicsType::ZE70c, 7, 0.0},
        {ElectronicsType::ZE70c, 15, 0.0},     {ElectronicsType::ZE70x, 1, 25.0e6},
        {ElectronicsType::ZE70x, 2, 12.5e6},   {ElectronicsType::ZE70x, 3, 7.2e6},
        {ElectronicsType::ZE70x, 6, 900e3},    {ElectronicsType::ZE70x, 7, 50.0e6},
        {ElectronicsType::ZE70x, 8, 16.668e6}, {ElectronicsType::ZE70x, 0, 50.0e6},
        {ElectronicsType::ZE70x, 12, 50.0e6},  {ElectronicsType::ZE70x, 0x31, 25.0e6}, // only bits 0..3
    };
    for (const Row& r : rows) {
        const auto states = quadStatesPerSecond(r.type, r.code);
        if (r.states == 0.0) {
            EXPECT_FALSE(states) << r.code;
        } else {
            // Stops here on an empty result, because the next line dereferences it.
            ASSERT_TRUE(states) << r.code;
            EXPECT_DOUBLE_EQ(*states, r.states) << r.code;
        }
    }
}

TEST(ScaleSpeed, FromTheStatesTheInterpolationAndThePeriod) {
    // N = 4096 at 7.2 MHz on a 20 um grating: 28.8 million counts of 4.88 nm a second.
    EXPECT_DOUBLE_EQ(highestScaleSpeed(28.8e6, 4096, 20.0), 140625.0);
    // The period is already divided by N here: 20 / 4096 is 0.0048828125 um a count, times 28.8e6
    // counts a second.
    EXPECT_DOUBLE_EQ(highestScaleSpeedOfResolution(28.8e6, 20.0 / 4096.0), 140625.0);
    // The speed takes its length unit from the period: 900e3 * 0.02 / 4 = 4500.
    EXPECT_DOUBLE_EQ(highestScaleSpeed(900e3, 4, 0.02), 4500.0); // mm/s at N = 4
    // A zero interpolation gives a speed of exactly 0 instead of a division by zero; a zero period
    // or resolution also gives 0.
    EXPECT_EQ(highestScaleSpeed(28.8e6, 0, 20.0), 0.0);
    EXPECT_EQ(highestScaleSpeed(28.8e6, 4096, 0.0), 0.0);
    EXPECT_EQ(highestScaleSpeedOfResolution(28.8e6, 0.0), 0.0);
}

} // namespace
} // namespace orvex::alignment
