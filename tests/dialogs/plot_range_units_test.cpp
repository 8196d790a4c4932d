// Plot limits between raw counts and display units: the texts the limit boxes offer, and the way
// back, which must give the same counts when a shown range is applied unchanged.
#include "core/number_format.h"
#include "core/plot_range_units.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace orvex::core;

namespace orvex {
namespace {

UnitConversion units(float unitsPerCount, float interpolationScale) {
    UnitConversion conversion;
    conversion.unitsPerCount = unitsPerCount;
    conversion.interpolationScale = interpolationScale;
    return conversion;
}

// With 0.25 output counts per raw count, raw 7 is 1.75 output counts, floored to 1 and shown as
// 2.0. Flooring goes downwards below zero too, so -7 gives -2 and not -1. A velocity is not
// floored: 7 x 0.25 x 2 stays 3.5.
TEST(PlotRangeUnitsTest, PositionsAreFlooredToOutputCountsBeforeScaling) {
    const UnitConversion quarter = units(2.0f, 0.25f);
    EXPECT_EQ(positionInUnits(7, quarter), 2.0);   // floor(1.75) x 2
    EXPECT_EQ(positionInUnits(-7, quarter), -4.0); // floor(-1.75) x 2
    EXPECT_EQ(velocityInUnits(7.0f, quarter), 3.5);
    EXPECT_EQ(limitText(positionInUnits(950, units(0.001f, 1.0f)), 3), QStringLiteral("0.950"));
    EXPECT_EQ(limitText(-1000.0, 2), QStringLiteral("-1000.00"));
}

TEST(PlotRangeUnitsTest, UnitsMustBeKnownToConvertBack) {
    // Each pair spoils one factor: zero, negative, infinite or not a number. Conversion back
    // divides by both, so neither may be any of these.
    for (const UnitConversion& unknown : {units(0.0f, 0.0f), units(1.0f, 0.0f), units(-1.0f, 1.0f),
                                          units(std::numeric_limits<float>::infinity(), 1.0f),
                                          units(1.0f, std::numeric_limits<float>::quiet_NaN())}) {
        EXPECT_FALSE(unitsKnown(unknown));
        EXPECT_FALSE(rawPosition(1.0, unknown, 2));
        EXPECT_FALSE(rawVelocity(1.0, unknown));
    }
    EXPECT_TRUE(unitsKnown(units(2.0f, 0.25f)));
}

struct RoundTrip {
    const char* name;
    float unitsPerCount;
    float interpolationScale; // N / 4096
    int digits;
};

// A range shown in the boxes and applied unchanged keeps its counts, for every unit of the program.
TEST(PlotRangeUnitsTest, ShownPositionsConvertBackToTheSameCounts) {
    // The last shown digit is never coarser than one output count, so the text still identifies
    // the count. For microrads a count is about 0.0936 and three decimals round by at most 0.0005.
    const std::vector<RoundTrip> setups = {
        {"counts", 1.0f, 4.0f / 4096.0f, 0},
        {"counts x4096", 1.0f, 1.0f, 0},
        {"nanometers N=4", 5000.0f, 4.0f / 4096.0f, 2},
        {"microns N=4096", static_cast<float>(20.0 / 4096.0), 1.0f, 5},
        {"mm N=1000", static_cast<float>(20.0 / 1000000.0), 1000.0f / 4096.0f, 8},
        {"microinches N=4096", static_cast<float>(20.0 * 1000000.0 / (4096.0 * 1000.0 * 25.4)), 1.0f, 4},
        {"mils N=4096", static_cast<float>(20.0 * 1000.0 / (4096.0 * 1000.0 * 25.4)), 1.0f, 7},
        {"inches N=4096", static_cast<float>(20.0 / (4096.0 * 1000.0 * 25.4)), 1.0f, 10},
        {"deg N=4", 0.036f, 4.0f / 4096.0f, 8},
        {"arcsec N=4096", static_cast<float>(1296000.0 / (10000.0 * 4096.0 / 4.0)), 1.0f, 5},
        {"microrads N=4096", static_cast<float>(6283185.30717958 / (65536.0 * 4096.0 / 4.0)), 1.0f, 3},
    };
    // The negative values exercise flooring below zero. The two largest are about 2^29, more than
    // the 24 significant bits of a float hold exactly, so the arithmetic must run in double.
    const std::vector<std::int32_t> positions = {0,    1,      -1,       11,        950,       -951,
                                                 1050, 123456, -7654321, 536870911, -536870912};
    for (const RoundTrip& setup : setups) {
        const UnitConversion conversion = units(setup.unitsPerCount, setup.interpolationScale);
        for (const std::int32_t raw : positions) {
            // What the window shows: the output count the raw position stands for.
            const auto outputCounts = static_cast<std::int32_t>(
                std::floor(static_cast<double>(raw) * static_cast<double>(setup.interpolationScale)));
            // At N=4, 1024 raw counts share one output count: raw 950 shows 0 and comes back as 0,
            // raw -1 shows -1 and comes back as -1024. The checks below therefore compare output
            // counts, not raw ones.
            const QString shown = limitText(positionInUnits(raw, conversion), setup.digits);
            const auto typed = numfmt::parseNumber(shown.toStdString());
            ASSERT_TRUE(typed) << setup.name << " " << shown.toStdString();
            // Plain truncation would fail here. In microns one count is 0.0048828, shown as
            // 0.00488, which divides back to 0.9994 counts and must still give 1.
            const auto back = rawPosition(*typed, conversion, setup.digits);
            ASSERT_TRUE(back) << setup.name << " " << raw;
            // The same output count, so showing it again gives the same text: the range does not creep.
            EXPECT_EQ(std::floor(static_cast<double>(*back) * static_cast<double>(setup.interpolationScale)),
                      static_cast<double>(outputCounts))
                << setup.name << " raw " << raw << " back " << *back;
            EXPECT_EQ(limitText(positionInUnits(*back, conversion), setup.digits), shown)
                << setup.name << " raw " << raw << " back " << *back;
        }
    }
}

TEST(PlotRangeUnitsTest, TypedValuesBetweenCountsAreTruncatedTowardZero) {
    const UnitConversion counts = units(1.0f, 1.0f);
    EXPECT_EQ(rawPosition(950.7, counts, 0), 950);
    EXPECT_EQ(rawPosition(-950.7, counts, 0), -950);
    const UnitConversion millimetres = units(0.001f, 1.0f);
    // 950.7 counts, so the fraction is dropped just as with a unit of one count.
    EXPECT_EQ(rawPosition(0.9507, millimetres, 4), 950);
    // This is 0.9 of a count. Allowing for the rounding of shown texts must not lift it to 1.
    EXPECT_EQ(rawPosition(0.0009, millimetres, 3), 0) << "typed more finely than shown";
    EXPECT_EQ(rawPosition(0.0009, millimetres, 4), 0);
    EXPECT_EQ(rawPosition(2.5, units(2.0f, 1.0f), 2), 1);
}

TEST(PlotRangeUnitsTest, OutputCountsGoBackToTheLowestRawCountShowingThem) {
    const UnitConversion quarter = units(2.0f, 0.25f); // N = 1024
    EXPECT_EQ(rawPosition(4.0, quarter, 2), 8);        // 2 output counts
    EXPECT_EQ(rawPosition(-4.0, quarter, 2), -8);
    EXPECT_EQ(rawPosition(5.0, quarter, 2), 8) << "2.5 output counts are truncated to 2";
    const UnitConversion n1000 = units(1.0f, 1000.0f / 4096.0f);
    // The lowest raw count is found by rounding up: 8.192 becomes 9, and -8.192 becomes -8, which
    // still shows -2 because floor(-1.95) is -2.
    EXPECT_EQ(rawPosition(2.0, n1000, 0), 9); // 8.192 raw counts show 2 output counts from 9 on
    EXPECT_EQ(rawPosition(-2.0, n1000, 0), -8);
    // Velocities are neither floored nor truncated: -0.75 / 2 / 0.25 is exactly -1.5.
    EXPECT_EQ(rawVelocity(-0.75, quarter), -1.5f);
}

TEST(PlotRangeUnitsTest, ValuesBeyondThirtyTwoBitCountsAreRefused) {
    const UnitConversion counts = units(1.0f, 1.0f);
    EXPECT_FALSE(rawPosition(3e9, counts, 0));
    EXPECT_FALSE(rawPosition(-3e9, counts, 0));
    EXPECT_EQ(rawPosition(2147483647.0, counts, 0), 2147483647);
    // The typed value itself fits 32 bits; the limit applies to the raw count after dividing by
    // the interpolation scale.
    EXPECT_FALSE(rawPosition(1e6, units(1.0f, 1.0f / 4096.0f), 0)) << "4.096e9 raw counts";
    // The quotient is about 1e330, beyond even a double, and must be refused rather than returned
    // as infinity.
    EXPECT_FALSE(rawVelocity(1e300, units(1e-30f, 1.0f)));
}

} // namespace
} // namespace orvex
