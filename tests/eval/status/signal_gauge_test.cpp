/*
 * Checks the steps from a signal level to the gauge drawing: scaling by 1.3, choosing the colour
 * band, and placing the pointer in pixels. Band and pointer both take the scaled level, not the
 * raw one.
 */
#include "eval/status/signal_gauge.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace orvex::status;

namespace {

using orvex::status::GaugeBand;

// A signal level whose gauge level (x 1.3 in single precision) is exactly target.
float levelGiving(float target) {
    // The division is rounded, so multiplying back may miss target by a last digit. The loop
    // therefore tries this value and its two neighbours, then moves one float towards target, for
    // at most 64 rounds.
    float level = target / 1.3f;
    for (int step = 0; step < 64; ++step) {
        for (const float candidate : {level, std::nextafter(level, 0.0f), std::nextafter(level, 1e9f)}) {
            if (orvex::status::gaugeLevel(candidate) == target) {
                return candidate;
            }
        }
        level = std::nextafter(level, orvex::status::gaugeLevel(level) < target ? 1e9f : 0.0f);
    }
    // NaN equals nothing, so a failed search can't pass for a level; callers test it with isnan.
    return std::numeric_limits<float>::quiet_NaN();
}

TEST(GaugeLevel, IsThirteenTenthsOfTheSignalLevel) {
    EXPECT_EQ(orvex::status::gaugeLevel(100.0f), 130.0f);
    EXPECT_EQ(orvex::status::gaugeLevel(0.0f), 0.0f);
    // Shows that the limits 230 and 512 can be hit exactly by a single-precision signal level.
    EXPECT_FALSE(std::isnan(levelGiving(230.0f)));
    EXPECT_FALSE(std::isnan(levelGiving(512.0f)));
}

TEST(GaugeBand, ThresholdsBelongToTheLowerBand) {
    const struct {
        float level;
        GaugeBand band;
    } cases[] = {{512.0f, GaugeBand::Green},      {230.01f, GaugeBand::Green}, {230.0f, GaugeBand::DarkGreen},
                 {154.01f, GaugeBand::DarkGreen}, {154.0f, GaugeBand::Yellow}, {123.01f, GaugeBand::Yellow},
                 {123.0f, GaugeBand::Red},        {0.0f, GaugeBand::Red}};
    for (const auto& c : cases) {
        EXPECT_EQ(orvex::status::gaugeBand(c.level), c.band) << c.level;
    }
}

TEST(PointerTop, MarksTheLevelOnTheGauge) {
    // top = offset + height - floor(height * level / 512), with the level held between 0 and 512.
    // For 256 on a height of 450 at offset 20 that is 470 - 225 = 245. NaN has to be caught before
    // the conversion to int, which is undefined for it, and lands at the bottom.
    const struct {
        float level;
        double height;
        int offset;
        int top;
    } cases[] = {
        {0.0f, 300, 100, 400},   // bottom
        {512.0f, 300, 100, 100}, // top
        {900.0f, 300, 100, 100}, // capped at the top
        {256.0f, 300, 100, 250},
        {256.0f, 450, 20, 245},
        {1.0f, 300, 100, 400},  // 0.59 pixel rounds down
        {2.0f, 300, 100, 399},  // 1.17 pixels
        {-5.0f, 300, 100, 400}, // below zero stays at the bottom
        {std::numeric_limits<float>::quiet_NaN(), 300, 100, 400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orvex::status::pointerTop(c.level, c.height, c.offset), c.top)
            << c.level << " " << c.height;
    }
}

} // namespace
