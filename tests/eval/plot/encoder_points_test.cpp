// Where a sample lands on the Lissajous plot: exact pixels for readings and angles on every plot size.
#include "eval/plot/encoder_points.h"

#include <gtest/gtest.h>

using namespace orvex::link;
using namespace orvex::plot;

namespace orvex {
namespace {

struct RawCase {
    uint16_t reading;
    int side;
    int pixel;
};

// floor(side x float(s / 4096 x 1.15)) + side div 2.
const RawCase kRawCases[] = {
    {0x8000, 400, -30}, // the most negative reading: outside the square (clipped when drawn)
    {0x8000, 320, -24}, {0x8000, 500, -38}, {0x0000, 400, 200}, // zero: the centre
    {0x0000, 320, 160}, {0x0000, 500, 250}, {0x7FF0, 400, 429}, // +2047: beyond the far edge
    {0x0010, 400, 200},                                         // +1 stays on the centre pixel
    {0xFFF0, 400, 199}, // -1 moves one pixel up or left (floor, not truncation)
};

class RawPixelTest : public testing::TestWithParam<RawCase> {};

TEST_P(RawPixelTest, ReadingToPixel) {
    EXPECT_EQ(rawPixel(GetParam().reading, GetParam().side), GetParam().pixel);
}

INSTANTIATE_TEST_SUITE_P(Readings, RawPixelTest, testing::ValuesIn(kRawCases));

struct ProcessedCase {
    uint16_t magnitude;
    uint16_t angle;
    int side;
    QPoint processed;
};

const ProcessedCase kProcessedCases[] = {
    {0x4000, 0x4000, 400, {200, 269}}, // a quarter turn: straight below the centre
    {0x4000, 0x4000, 320, {160, 215}}, {0x4000, 0x4000, 500, {250, 337}},
    {0x4000, 0x0000, 400, {269, 200}}, // no turn: right of the centre
    {0x4000, 0x8000, 400, {130, 200}}, // half a turn: left
    {0x4000, 0xC000, 400, {199, 130}}, // three quarters: above; cos is a hair below zero, floor gives 199
    {0xFFF0, 0x2000, 400, {397, 397}}, // full magnitude at 45 degrees
    {0x0000, 0x1230, 400, {200, 200}}, // no magnitude: the centre whatever the angle
};

class ProcessedPointTest : public testing::TestWithParam<ProcessedCase> {};

TEST_P(ProcessedPointTest, MagnitudeAndAngleToPixel) {
    const ProcessedCase& c = GetParam();
    const EncoderPoints points = encoderPoints(EncoderReading{0, 0, c.magnitude, c.angle}, c.side);
    EXPECT_EQ(points.processed, c.processed);
    EXPECT_EQ(points.raw, QPoint(c.side / 2, c.side / 2));
}

INSTANTIATE_TEST_SUITE_P(Angles, ProcessedPointTest, testing::ValuesIn(kProcessedCases));

TEST(EncoderPointsTest, XReadingIsAcrossAndYReadingIsDown) {
    const EncoderPoints points = encoderPoints(EncoderReading{0x8000, 0x0000, 0, 0}, 400);
    EXPECT_EQ(points.raw, QPoint(-30, 200));
}

TEST(EncoderPointsTest, LowFourBitsOfTheRegistersAreIgnored) {
    EXPECT_EQ(encoderPoints(EncoderReading{0x000F, 0x800F, 0x400F, 0x400F}, 400),
              encoderPoints(EncoderReading{0x0000, 0x8000, 0x4000, 0x4000}, 400));
}

} // namespace
} // namespace orvex
