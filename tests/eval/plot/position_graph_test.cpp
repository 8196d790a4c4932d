// The position graph: segments per sample, colours by plot type, manual ranges, ranges that cannot be
// scaled, points far off the graph, full redraws and the axis labels.
#include "eval/plot/position_velocity_graph.h"
#include "plot_fixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace orvex::plot;

namespace orvex {
namespace {

using test::kLime;
using test::kRed;

// One call of PlotPositionSegment, with a window of 0..10 s on the small graph (400 x 320): x = 40 t.
struct Segment {
    // The default position is the middle of 0..100 and the default velocity the middle of
    // -100..100, so both traces run along y = 160 and the red one covers the lime one. Tests that
    // look at both colours have to move one of them away.
    int32_t position = 50;
    int32_t previousPosition = 50;
    float previousVelocity = 0.0f;
    float velocity = 0.0f;
    float time = 2.0f;
    float windowStart = 0.0f;
    float windowLength = 10.0f;
    float previousTime = 1.0f;
    int32_t positionMaximum = 100;
    int32_t positionMinimum = 0;
    float velocityMaximum = 100.0f;
    float velocityMinimum = -100.0f;
    bool manual = false;
};

class PositionGraphTest : public testing::Test {
protected:
    // The graph is cleared once all members exist, so each test starts from the grid alone, with
    // no lime or red pixel.
    PositionGraphTest() : frame_(graphFrame(0)), canvas_(frame_) { graph_.ClearGraph(); }

    void plot(const Segment& s) {
        graph_.PlotPositionSegment(s.position, s.previousPosition, s.previousVelocity, s.velocity, s.time,
                                   s.windowStart, s.windowLength, s.previousTime, s.positionMaximum,
                                   s.positionMinimum, s.velocityMaximum, s.velocityMinimum, s.manual);
    }

    // Counts trace pixels only; grid olive and background black do not matter. Zero means that
    // neither trace was drawn.
    int traced() const { return canvas_.count(kLime) + canvas_.count(kRed); }

    PlotFrame frame_; // 400 x 320
    // Must stay declared before graph_, as do the frame and the labels: members are built in
    // declaration order and the initialiser of graph_ uses all three.
    test::TestCanvas canvas_;
    test::RecordingLabels labels_;
    UnitScale units_{1.0f, 0.001f};
    int plotType_ = 2;
    // The callbacks read the fixture's members when they are called, so a test can set plotType_
    // after the graph has been built.
    PositionVelocityGraph graph_{canvas_.canvas(), frame_, labels_, [this] { return units_; },
                                 [this] { return plotType_; }};
};

TEST_F(PositionGraphTest, SegmentIncludesBothEndPixels) {
    // Position only. With both traces on, the velocity line at the same height would hide the lime
    // pixels counted here.
    plotType_ = 0;
    canvas_.snapshot();
    plot(Segment{}); // position 50 of 0..100: y = 320 - 3.2 x 50 = 160, from x = 40 to x = 80
    const std::vector<QPoint> lime = canvas_.pixelsOf(kLime);
    // From x = 40 to x = 80 with both ends included makes 41 pixels, all in one row, so front is
    // the left end and back the right end.
    ASSERT_EQ(lime.size(), 41u);
    EXPECT_EQ(lime.front(), QPoint(40, 160));
    EXPECT_EQ(lime.back(), QPoint(80, 160));
    EXPECT_TRUE(canvas_.changesReported());
}

TEST_F(PositionGraphTest, SegmentRunsFromThePreviousToThisSample) {
    plotType_ = 1;
    Segment s;
    s.previousVelocity = -50.0f; // y = 320 - 1.6 x 50 = 240
    s.velocity = 50.0f;          // y = 80
    plot(s);
    // Exchanged previous and current velocities would put the ends at (40, 80) and (80, 240)
    // instead.
    EXPECT_EQ(canvas_.at(40, 240), kRed);
    EXPECT_EQ(canvas_.at(80, 80), kRed);
    for (const QPoint& p : canvas_.pixelsOf(kRed)) {
        EXPECT_TRUE(p.x() >= 40 && p.x() <= 80 && p.y() >= 80 && p.y() <= 240) << p.x() << "," << p.y();
    }
}

struct TypeCase {
    int plotType;
    bool lime;
    bool red;
};

class PositionPlotTypeTest : public PositionGraphTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(PositionPlotTypeTest, PlotTypeChoosesTheTraces) {
    plotType_ = GetParam().plotType;
    Segment s;
    // 50 is 150 above the minimum of -100: y = 320 - 1.6 x 150 = 80.
    s.velocity = 50.0f; // apart from the position line at y = 160
    s.previousVelocity = 50.0f;
    plot(s);
    EXPECT_EQ(canvas_.count(kLime) > 0, GetParam().lime);
    EXPECT_EQ(canvas_.count(kRed) > 0, GetParam().red);
}

// The value -1 stands for a type outside 0 to 2; it draws both traces, as 2 does.
INSTANTIATE_TEST_SUITE_P(Types, PositionPlotTypeTest,
                         testing::Values(TypeCase{0, true, false}, TypeCase{1, false, true},
                                         TypeCase{2, true, true}, TypeCase{-1, true, true}));

TEST_F(PositionGraphTest, ManualRangeSkipsTheVelocityOutsideButKeepsThePosition) {
    Segment s;
    s.manual = true;
    // The previous velocity of 0 is inside the range, yet the whole red segment is left out rather
    // than cut at the edge, unlike with autoscaling.
    s.velocity = 500.0f;
    plot(s);
    EXPECT_GT(canvas_.count(kLime), 0);
    EXPECT_EQ(canvas_.count(kRed), 0);
}

TEST_F(PositionGraphTest, ManualRangeSkipsThePositionOutsideButKeepsTheVelocity) {
    Segment s;
    s.manual = true;
    // One count above the maximum of 100 is enough to drop the position segment.
    s.position = 101;
    s.velocity = 50.0f;
    s.previousVelocity = 50.0f;
    plot(s);
    EXPECT_EQ(canvas_.count(kLime), 0);
    EXPECT_GT(canvas_.count(kRed), 0);
}

TEST_F(PositionGraphTest, AutoscaledValuesOutsideTheRangeAreDrawnUpToTheEdge) {
    Segment s;
    // The line from (40, 160) to (80, -640) leaves the graph after 160 / 800 of its way, at x =
    // 48, so only its first pixels can be seen.
    s.velocity = 500.0f; // y = -640
    plot(s);
    EXPECT_EQ(canvas_.at(40, 160), kRed);
    EXPECT_GT(canvas_.count(kRed), 0);
}

TEST_F(PositionGraphTest, PositionFarOutsideTheRangeDrawsTheVisiblePartWithoutOverflow) {
    plotType_ = 0;
    Segment s;
    s.position = std::numeric_limits<int32_t>::max(); // y about -6.9e9
    plot(s);
    // The second segment mirrors the first: it comes from y of about +6.9e9. Its times of 3 and 4
    // s put it between x = 120 and x = 160, clear of the first line near x = 40.
    s.previousPosition = std::numeric_limits<int32_t>::min();
    s.position = 50;
    s.previousTime = 3.0f;
    s.time = 4.0f;
    plot(s);
    // Nearly vertical lines leaving the graph at the top and coming in from the bottom.
    EXPECT_EQ(canvas_.at(40, 160), kLime);
    EXPECT_EQ(canvas_.at(40, 0), kLime);
    EXPECT_EQ(canvas_.at(160, 160), kLime);
    EXPECT_EQ(canvas_.at(160, 319), kLime);
}

TEST_F(PositionGraphTest, FirstPointOfAWindowDrawsNothingButShowsTheTime) {
    Segment s;
    // Equal times give a segment without width, the state at the start of a window when there is
    // no earlier sample to join to.
    s.previousTime = s.time = 4.56f;
    plot(s);
    EXPECT_EQ(traced(), 0);
    EXPECT_EQ(labels_.time, QStringLiteral("4.6"));
}

TEST_F(PositionGraphTest, EqualNonNegativePositionEndsCannotBeScaledSoNothingIsDrawn) {
    Segment s;
    s.positionMaximum = s.positionMinimum = 5; // trunc(5.1) = 5: still zero width
    s.position = s.previousPosition = 5;
    plot(s);
    // The velocity range is usable, but with both traces asked for, the bad position range stops
    // the red one as well. The time is written all the same.
    EXPECT_EQ(traced(), 0);
    EXPECT_EQ(labels_.time, QStringLiteral("2.0"));
}

TEST_F(PositionGraphTest, VelocityOnlyPlotDoesNotNeedThePositionScale) {
    plotType_ = 1;
    Segment s;
    // The same unusable range as in the test above; with type 1 it no longer stands in the way of
    // the velocity trace.
    s.positionMaximum = s.positionMinimum = 5;
    plot(s);
    EXPECT_GT(canvas_.count(kRed), 0);
}

TEST_F(PositionGraphTest, EqualNegativePositionEndsAreWidenedByOne) {
    plotType_ = 0;
    Segment s;
    // Truncation goes toward zero, so adding 0.1 gains a whole count for a negative end and
    // nothing for a positive one. The range becomes -5..-4.
    s.positionMaximum = s.positionMinimum = -5; // maximum becomes trunc(-4.9) = -4
    s.previousPosition = -5;                    // bottom edge: y = 320
    s.position = -4;                            // top edge: y = 0
    plot(s);
    EXPECT_EQ(canvas_.at(80, 0), kLime);
}

TEST_F(PositionGraphTest, EqualVelocityEndsAreWidenedByATenth) {
    plotType_ = 1;
    Segment s;
    s.velocityMaximum = s.velocityMinimum = 2.0f;
    s.previousVelocity = s.velocity = 2.05f; // half way
    plot(s);
    // Both ends have the same height, so the line is flat and 41 pixels long whichever row the
    // rounding picks.
    EXPECT_EQ(canvas_.count(kRed), 41);
}

TEST_F(PositionGraphTest, VelocityRangeThatAddingATenthCannotWidenDrawsNothing) {
    plotType_ = 2;
    Segment s;
    // Floats near 1e9 lie 64 apart, so adding 0.1 gives the same number again and the range keeps
    // its zero width. The position trace, whose range is fine, is not drawn either.
    s.velocityMaximum = s.velocityMinimum = 1.0e9f;
    plot(s);
    EXPECT_EQ(traced(), 0);
}

TEST_F(PositionGraphTest, WindowWithoutLengthOrTimesNotFiniteDrawNothing) {
    Segment zero;
    zero.windowLength = 0.0f;
    plot(zero);
    Segment negative;
    negative.windowLength = -10.0f;
    plot(negative);
    Segment nan;
    nan.time = std::numeric_limits<float>::quiet_NaN();
    plot(nan);
    Segment infinite;
    // An infinite velocity also keeps the finite position trace from being drawn.
    infinite.previousVelocity = std::numeric_limits<float>::infinity();
    plot(infinite);
    // One count covers all four calls, since nothing is cleared between them.
    EXPECT_EQ(traced(), 0);
}

class PositionRedrawTest : public PositionGraphTest {
protected:
    // Position minimum and time window are fixed at 0 and 0..10 s. The last argument passed on, k,
    // is the index of the last point to draw, as element 0 is skipped.
    void redraw(int k, float velocityMaximum = 100.0f, float velocityMinimum = -100.0f,
                int32_t positionMaximum = 100) {
        graph_.RedrawPositionTraces(positions_, velocities_, times_, 0.0f, 10.0f, positionMaximum, 0,
                                    velocityMaximum, velocityMinimum, k);
    }

    // Element 0 is not used. x = 100, 200, 300; position y = 240, 160, 80; velocity y = 80, 160, 240.
    std::vector<int32_t> positions_{0, 25, 50, 75};
    std::vector<float> velocities_{0.0f, 50.0f, 0.0f, -50.0f};
    std::vector<float> times_{0.0f, 2.5f, 5.0f, 7.5f};
};

TEST_F(PositionRedrawTest, TwoPolylinesOfFourPointsFromTheLeftEdge) {
    canvas_.snapshot();
    redraw(3);
    EXPECT_TRUE(canvas_.changesReported());
    // Point 0 on the left edge at the height of point 1, then points 1..3.
    for (const QPoint& p :
         {QPoint(0, 240), QPoint(50, 240), QPoint(100, 240), QPoint(150, 200), QPoint(300, 80)}) {
        // (150, 200) lies half way between points 1 and 2, which shows that the points are joined
        // and not just dotted.
        EXPECT_EQ(canvas_.at(p.x(), p.y()), kLime) << p.x() << "," << p.y();
    }
    // The two lines cross at (200, 160). The pixel is expected in red, so the velocity line has to
    // be painted after the position line; the lime list leaves it out.
    for (const QPoint& p :
         {QPoint(0, 80), QPoint(50, 80), QPoint(100, 80), QPoint(200, 160), QPoint(300, 240)}) {
        EXPECT_EQ(canvas_.at(p.x(), p.y()), kRed) << p.x() << "," << p.y();
    }
    for (const QPoint& p : canvas_.pixelsOf(kLime)) {
        // Nothing may follow point 3 at x = 300, such as a stray line to another point.
        ASSERT_LE(p.x(), 300);
    }
    for (const QPoint& p : canvas_.pixelsOf(kRed)) {
        ASSERT_LE(p.x(), 300);
    }
}

TEST_F(PositionRedrawTest, PlotTypeChoosesThePolylines) {
    plotType_ = 1;
    redraw(3);
    EXPECT_EQ(canvas_.count(kLime), 0);
    EXPECT_GT(canvas_.count(kRed), 0);
}

TEST_F(PositionRedrawTest, StopsAtAVelocityScaleThatCannotBeComputed) {
    // Position is scaled and drawn before the velocity range is looked at, so the lime line stays.
    // A single segment with the same velocity range draws neither trace.
    redraw(3, 1.0e9f, 1.0e9f);
    EXPECT_GT(canvas_.count(kLime), 0);
    EXPECT_EQ(canvas_.count(kRed), 0);
}

TEST_F(PositionRedrawTest, StopsBeforeAnythingAtAPositionScaleThatCannotBeComputed) {
    // trunc(7.1) is 7 again, so the width stays zero. The velocity range is good, but the redraw
    // ends before reaching it.
    graph_.RedrawPositionTraces(positions_, velocities_, times_, 0.0f, 10.0f, 7, 7, 100.0f, -100.0f, 3);
    EXPECT_EQ(traced(), 0);
}

TEST_F(PositionRedrawTest, CountIsLimitedToWhatTheSpansHold) {
    // The vectors hold four elements, so the count comes down to point 3, the last one.
    redraw(20000);
    EXPECT_EQ(canvas_.at(300, 80), kLime);
    // Kept before the clear, to show at the end that the zero counts below do not come from a
    // graph that never drew.
    const int drawn = traced();
    graph_.ClearGraph();
    redraw(0);
    graph_.RedrawPositionTraces({}, {}, {}, 0.0f, 10.0f, 100, 0, 1.0f, 0.0f, 5);
    EXPECT_EQ(traced(), 0);
    EXPECT_GT(drawn, 0);
}

TEST_F(PositionGraphTest, TimeScaleLabels) {
    graph_.ShowTimeScale(0.0f, 10.0f);
    const std::map<int, QString> expected{{5, QStringLiteral("0.0")},
                                          {4, QStringLiteral("2.5")},
                                          {3, QStringLiteral("5.0")},
                                          {2, QStringLiteral("7.5")},
                                          {1, QStringLiteral("10.0")}};
    // Comparing the whole map also fails when a label outside 1 to 5 is written. Label 5 takes the
    // window start and label 1 its end.
    EXPECT_EQ(labels_.x, expected);
}

TEST_F(PositionGraphTest, PositionAndVelocityScaleLabels) {
    // The minimum comes before the maximum here, the reverse of PlotPositionSegment and
    // RedrawPositionTraces. Labels 1 to 5 are the position and 6 to 10 the velocity, each from the
    // highest value down.
    graph_.ShowPositionVelocityScales(950, 1050, -100.0f, 100.0f);
    const std::map<int, QString> expected{{1, QStringLiteral("1.050")}, {2, QStringLiteral("1.025")},
                                          {3, QStringLiteral("1.000")}, {4, QStringLiteral("0.975")},
                                          {5, QStringLiteral("0.950")}, {6, QStringLiteral("0.10")},
                                          {7, QStringLiteral("0.05")},  {8, QStringLiteral("0.00")},
                                          {9, QStringLiteral("-0.05")}, {10, QStringLiteral("-0.10")}};
    EXPECT_EQ(labels_.y, expected);
}

} // namespace
} // namespace orvex
