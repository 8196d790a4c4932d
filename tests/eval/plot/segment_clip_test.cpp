// Cutting segments to a box before they become pixel coordinates.
#include "eval/plot/segment_clip.h"

#include <gtest/gtest.h>
#include <limits>

using namespace orvex::plot;

namespace orvex {
namespace {

// Wider than high, so that a mix-up of the two directions shows.
const QRectF kBox(0.0, 0.0, 100.0, 50.0);

struct ClipCase {
    const char* name;
    QPointF from;
    QPointF to;
    bool visible;
    QPointF clippedFrom;
    QPointF clippedTo;
};

// Far beyond 32-bit integers but finite, so it has to be clipped and not rejected as infinity is.
constexpr double kHuge = 1.0e15;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The two corner cases differ only in where the line runs. Along x + y = 20 it cuts the box at (0,
// 20) and (20, 0); along x + y = -5 it stays outside, although the ranges of x and y both overlap
// the box.
const ClipCase kClips[] = {
    {"inside", {10, 10}, {90, 40}, true, {10, 10}, {90, 40}},
    {"on the edges", {0, 0}, {100, 50}, true, {0, 0}, {100, 50}},
    {"leaves at the top", {50, 25}, {50, -1000}, true, {50, 25}, {50, 0}},
    {"enters from the left", {-100, 10}, {50, 10}, true, {0, 10}, {50, 10}},
    {"crosses the whole box", {-50, 25}, {150, 25}, true, {0, 25}, {100, 25}},
    {"far beyond the integers", {50, 25}, {50, -kHuge}, true, {50, 25}, {50, 0}},
    {"outside", {-10, -10}, {-1, 60}, false, {}, {}},
    {"passes a corner", {-10, 30}, {30, -10}, true, {0, 20}, {20, 0}},
    {"misses a corner", {-10, 5}, {5, -10}, false, {}, {}},
    {"a point inside", {5, 5}, {5, 5}, true, {5, 5}, {5, 5}},
    {"not a number", {kNaN, 5}, {5, 5}, false, {}, {}},
    {"infinite", {5, 5}, {5, kInf}, false, {}, {}},
};

class ClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, Clip) {
    const ClipCase& c = GetParam();
    // Working copies, because clipSegment moves the end points in place.
    QPointF from = c.from;
    QPointF to = c.to;
    ASSERT_EQ(clipSegment(from, to, kBox), c.visible) << c.name;
    // For a rejected segment the end points are not checked, so callers should not count on their
    // values.
    if (c.visible) {
        EXPECT_NEAR(from.x(), c.clippedFrom.x(), 1e-9) << c.name;
        EXPECT_NEAR(from.y(), c.clippedFrom.y(), 1e-9) << c.name;
        EXPECT_NEAR(to.x(), c.clippedTo.x(), 1e-9) << c.name;
        EXPECT_NEAR(to.y(), c.clippedTo.y(), 1e-9) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Segments, ClipTest, testing::ValuesIn(kClips));

} // namespace
} // namespace orvex
