// The signal strength graph: level in percent, dot height, dot position against the range, redraws,
// labels and ranges that cannot be scaled.
#include "eval/plot/signal_strength_graph.h"
#include "eval/plot/strength_level.h"
#include "plot_fixture.h"
#include "ze70_registers.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace orvex::plot;

namespace orvex {
namespace {

using test::kLime;

// Turns a signed reading into the register form that the strength functions take, so the tests can
// be written in plain readings.
uint32_t ad(int reading) {
    return ze70::encodeAD(reading);
}

struct LevelCase {
    int x;
    int y;
    // Compared without tolerance: the expected values are exact in binary, so a change in the
    // order of the float arithmetic may show up here.
    float percent;
    int height320; // the small graph
    int height500; // the large graph
};

// Heights are cut, not rounded: 99.976 % of 320 is 319.9 and gives 319, so the top edge is reached
// only at a full 100 %. In the same way 63.48 % gives 203.1, thus 203.
const LevelCase kLevels[] = {
    {0, 0, 0.0f, 0, 0},                  // no signal: the bottom edge
    {1024, 0, 65.0f, 208, 325},          // 1024 x 0.25 x 1.3 x 100 / 512
    {-1024, 0, 65.0f, 208, 325},         // the sign does not matter
    {600, 800, 63.4765625f, 203, 317},   // magnitude 1000
    {1575, 0, 99.9755859375f, 319, 499}, // just below the over-signal level
    {1891, 0, 100.0f, 320, 500},         // 120 % is drawn at 100 %: the top edge
    {2047, 2047, 100.0f, 320, 500},
};

class StrengthLevelTest : public testing::TestWithParam<LevelCase> {};

TEST_P(StrengthLevelTest, PercentAndHeight) {
    const LevelCase& c = GetParam();
    const float percent = strengthPercent(ad(c.x), ad(c.y));
    EXPECT_EQ(percent, c.percent);
    EXPECT_EQ(strengthHeight(320, percent), c.height320);
    EXPECT_EQ(strengthHeight(500, percent), c.height500);
}

INSTANTIATE_TEST_SUITE_P(Levels, StrengthLevelTest, testing::ValuesIn(kLevels));

TEST(StrengthLevelTest, OnlyTheLow16BitsOfAStoredValueCount) {
    // The upper half is all ones, as in a sign-extended value, and the result is still the 65 % of
    // a plain 1024.
    EXPECT_EQ(strengthPercent(0xFFFF0000u | ad(1024), ad(0)), 65.0f);
}

TEST(StrengthLevelTest, HeightOfAPercentOutsideTheScaleIsKeptOnTheGraph) {
    EXPECT_EQ(strengthHeight(320, 250.0f), 320);
    EXPECT_EQ(strengthHeight(320, -3.0f), 0);
    // NaN compares false with both limits and has no integer value, so it needs a result of its
    // own: the bottom edge.
    EXPECT_EQ(strengthHeight(320, std::numeric_limits<float>::quiet_NaN()), 0);
}

class StrengthGraphTest : public testing::Test {
protected:
    StrengthGraphTest() : frame_(graphFrame(0)), canvas_(frame_) { graph_.ClearGraph(); }

    // The second reading is always zero, so the magnitude is the absolute value of the one given.
    // Maximum comes before minimum, as in PlotStrengthSample.
    int32_t plot(int32_t position, int reading, int32_t maximum, int32_t minimum, float elapsed = 0.0f) {
        // No real height is negative, so a call that failed to write its result would be noticed.
        int32_t height = -1;
        graph_.PlotStrengthSample(position, ad(reading), ad(0), elapsed, maximum, minimum, height);
        return height;
    }

    PlotFrame frame_; // 400 x 320
    test::TestCanvas canvas_;
    test::RecordingLabels labels_;
    UnitScale units_{1.0f, 0.001f};
    SignalStrengthGraph graph_{canvas_.canvas(), frame_, labels_, [this] { return units_; }};
};

TEST_F(StrengthGraphTest, PositionInTheMiddleOfTheRangeIsDrawnInTheMiddle) {
    canvas_.snapshot();
    // 1024 is 65 %, and 65 % of 320 rows is 208. The dot is two pixels wide and two high: 320 -
    // 208 = 112 is its lower row and 111 its upper one.
    EXPECT_EQ(plot(1000, 1024, 1050, 950), 208);
    // X = 50 / 100 x 400 = 200; the dot's rows are H - h - 1 and H - h.
    const std::vector<QPoint> dot{{200, 111}, {201, 111}, {200, 112}, {201, 112}};
    EXPECT_EQ(canvas_.pixelsOf(kLime), dot);
    EXPECT_TRUE(canvas_.changesReported());
}

TEST_F(StrengthGraphTest, NoSignalIsADotOnTheBottomRow) {
    EXPECT_EQ(plot(1000, 0, 1050, 950), 0);
    // Height 0 puts the rows at 319 and 320. The second is below the image, so half of the dot
    // remains.
    const std::vector<QPoint> dot{{200, 319}, {201, 319}};
    EXPECT_EQ(canvas_.pixelsOf(kLime), dot);
}

TEST_F(StrengthGraphTest, OverSignalIsADotOnTheTopRow) {
    EXPECT_EQ(plot(1000, 1891, 1050, 950), 320);
    // Height 320 puts the rows at -1 and 0, and only the lower one is on the image.
    const std::vector<QPoint> dot{{200, 0}, {201, 0}};
    EXPECT_EQ(canvas_.pixelsOf(kLime), dot);
}

TEST_F(StrengthGraphTest, RangeEndsAreTheLeftAndRightEdges) {
    plot(950, 1024, 1050, 950);
    plot(1050, 1024, 1050, 950); // X = 400: just outside
    const std::vector<QPoint> dot{{0, 111}, {1, 111}, {0, 112}, {1, 112}};
    EXPECT_EQ(canvas_.pixelsOf(kLime), dot);
}

TEST_F(StrengthGraphTest, PositionOutsideTheRangeIsOffTheGraph) {
    // The height depends on the reading alone and is returned even when the dot is off the graph,
    // so a later redraw with another range can still use it.
    EXPECT_EQ(plot(900, 1024, 1050, 950), 208); // X = -200
    EXPECT_EQ(canvas_.count(kLime), 0);
}

TEST_F(StrengthGraphTest, PositionsFarOutsideAWideRangeDrawNothingAndDoNotOverflow) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // (2147483647 + 1) / 2 x 400 is about 4.3e11, too large for a 32-bit pixel coordinate.
    plot(kMax, 1024, 1, -1);
    plot(kMin, 1024, 1, -1);
    EXPECT_EQ(canvas_.count(kLime), 0);
    plot(0, 1024, kMax, kMin); // a range whose width does not fit 32 bits: 0 is in the middle
    const std::vector<QPoint> dot{{200, 111}, {201, 111}, {200, 112}, {201, 112}};
    EXPECT_EQ(canvas_.pixelsOf(kLime), dot);
}

TEST_F(StrengthGraphTest, ZeroWidthRangeDrawsNothingButStillReturnsTheHeight) {
    canvas_.snapshot();
    // A zero width would mean dividing by zero for X, so the dot is left out, while height and
    // time are still delivered.
    EXPECT_EQ(plot(1000, 1024, 1000, 1000, 3.25f), 208);
    EXPECT_EQ(canvas_.count(kLime), 0);
    EXPECT_EQ(labels_.time, QStringLiteral("3.3")); // 3.25 rounds half away from zero
    EXPECT_TRUE(canvas_.changesReported());
}

TEST_F(StrengthGraphTest, SampleShowsTheElapsedTime) {
    plot(1000, 1024, 1050, 950, 7.04f);
    EXPECT_EQ(labels_.time, QStringLiteral("7.0"));
}

TEST_F(StrengthGraphTest, PositionScaleLabelsInUnits) {
    // Minimum first here, whereas the plot and redraw calls take the maximum first. The minimum
    // goes to label 5 and the maximum to label 1.
    graph_.ShowPositionScale(950.0f, 1050.0f);
    const std::map<int, QString> expected{{5, QStringLiteral("0.95")},
                                          {4, QStringLiteral("0.975")},
                                          {3, QStringLiteral("1")},
                                          {2, QStringLiteral("1.025")},
                                          {1, QStringLiteral("1.05")}};
    EXPECT_EQ(labels_.x, expected);
}

TEST_F(StrengthGraphTest, PositionScaleUsesTheConversionInForceAtEachCall) {
    graph_.ShowPositionScale(950.0f, 1050.0f);
    // The graph asks its callback again on each call, so the new scale works without building a
    // new graph.
    units_ = UnitScale{0.25f, 1.0f}; // interpolation 1024: a quarter of the counts, whole counts only
    graph_.ShowPositionScale(950.0f, 1050.0f);
    EXPECT_EQ(labels_.x[5], QStringLiteral("237")); // floor(237.5)
    EXPECT_EQ(labels_.x[1], QStringLiteral("262")); // floor(262.5)
}

TEST_F(StrengthGraphTest, RedrawDrawsPointsOneToNWithTheNewRange) {
    // Element 0 is not used.
    const std::vector<int32_t> positions{0, 950, 1000, 1025, 5000};
    const std::vector<int32_t> heights{0, 0, 100, 200, 50};
    canvas_.snapshot();
    graph_.RedrawStrengthTrace(positions, 1050, 950, 3, heights);
    EXPECT_TRUE(canvas_.changesReported());
    // The first dot has height 0 and shows only its upper row, hence 2 pixels; the other two show
    // all 4.
    EXPECT_EQ(canvas_.count(kLime), 2 + 4 + 4);
    EXPECT_EQ(canvas_.at(0, 319), kLime);   // 950 at 0 %
    // The upper row of the dot: 320 - 100 - 1 = 219.
    EXPECT_EQ(canvas_.at(200, 219), kLime); // 1000 at height 100
    // X = 75 / 100 x 400 = 300, and the upper row is 320 - 200 - 1 = 119.
    EXPECT_EQ(canvas_.at(300, 119), kLime); // 1025 at height 200
}

TEST_F(StrengthGraphTest, RedrawIsLimitedToWhatTheSpansHold) {
    const std::vector<int32_t> positions{0, 1000, 1010};
    // Shorter than the positions on purpose: the shorter of the two sets the limit, so only point
    // 1 is drawn.
    const std::vector<int32_t> heights{0, 100};
    graph_.RedrawStrengthTrace(positions, 1050, 950, 10000, heights);
    EXPECT_EQ(canvas_.count(kLime), 4);
    graph_.RedrawStrengthTrace(positions, 1050, 950, 0, heights);
    graph_.RedrawStrengthTrace({}, 1050, 950, 5, {});
    // Still the 4 pixels of the first call: a count of zero and empty spans add nothing.
    EXPECT_EQ(canvas_.count(kLime), 4);
}

TEST_F(StrengthGraphTest, RedrawWithAZeroWidthRangeOrWildHeightsIsSafe) {
    const std::vector<int32_t> positions{0, 1000, 1000};
    // The extreme heights would overflow 32 bits in a plain H - h - 1 for the smallest value.
    const std::vector<int32_t> heights{0, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()};
    graph_.RedrawStrengthTrace(positions, 1000, 1000, 2, heights);
    // With a usable range both points fall at X = 200, in the middle of the graph, so it is their
    // heights alone that keep them out of sight.
    graph_.RedrawStrengthTrace(positions, 1050, 950, 2, heights);
    EXPECT_EQ(canvas_.count(kLime), 0);
}

} // namespace
} // namespace orvex
