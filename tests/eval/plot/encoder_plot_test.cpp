// The Lissajous figure on its image: dots, colours by plot type, erasing, grid repair, batches, time
// text and the reported changes.
#include "eval/plot/encoder_signal_plot.h"
#include "plot_fixture.h"
#include "ze70_registers.hpp"

#include <gtest/gtest.h>

using namespace orvex::link;
using namespace orvex::plot;

namespace orvex {
namespace {

using test::kBlack;
using test::kLime;
using test::kOlive;
using test::kRed;

// Must equal the side of the image that encoderPlotFrame(1) describes, since the tests use it to
// work out where dots belong.
constexpr int kSide = 400;

// A sample whose processed point is the centre (no magnitude).
EncoderReading rawOnly(uint16_t xAD, uint16_t yAD) {
    // With the raw readings at zero too, both dots fall on the same pixels, so tests that count
    // red for such a sample choose plot type 0.
    return EncoderReading{xAD, yAD, 0, 0};
}

class EncoderPlotTest : public testing::Test {
protected:
    // Clearing first gives each test an empty plot with its grid intact.
    EncoderPlotTest() : frame_(encoderPlotFrame(1)), canvas_(frame_) { plot_.ClearEncoderPlot(); }

    void plotSample(bool erase, const EncoderReading& s, float elapsed = 0.0f) {
        plot_.PlotEncoderSample(erase, s.xAD, s.yAD, s.magnitude, s.angle, elapsed);
    }

    // The four pixels of a dot with top-left (x, y).
    void expectDot(int x, int y, QRgb colour) {
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                EXPECT_EQ(canvas_.at(x + dx, y + dy), colour) << "pixel " << x + dx << "," << y + dy;
            }
        }
    }

    // Members are built in this order, and plot_ is handed the canvas, the frame and the labels,
    // so it has to stay last.
    PlotFrame frame_;
    test::TestCanvas canvas_;
    test::RecordingLabels labels_;
    // The plot reads this through the lambda whenever it asks for the type, so a test can change
    // it between two calls.
    int plotType_ = 2;
    EncoderSignalPlot plot_{canvas_.canvas(), frame_, labels_, [this] { return plotType_; }};
};

TEST_F(EncoderPlotTest, ZeroReadingsDrawARedDotOfFourPixelsAtTheCentre) {
    plotType_ = 0;
    plotSample(false, rawOnly(0, 0));
    EXPECT_EQ(canvas_.count(kRed), 4);
    expectDot(200, 200, kRed);
    EXPECT_EQ(canvas_.count(kLime), 0);
}

TEST_F(EncoderPlotTest, MostNegativeReadingsAreClippedAndDrawNothing) {
    plotType_ = 0;
    canvas_.snapshot();
    plotSample(false, rawOnly(0x8000, 0x8000));
    EXPECT_EQ(canvas_.count(kRed), 0);
    EXPECT_TRUE(canvas_.changesReported());
}

TEST_F(EncoderPlotTest, ProcessedQuarterTurnIsALimeDotBelowTheCentre) {
    plotType_ = 1;
    // 0x4000 is a quarter of a 16-bit turn, and image rows grow downward, so x stays at 200 while
    // y moves to 269.
    plotSample(false, EncoderReading{0x8000, 0x8000, 0x4000, 0x4000});
    EXPECT_EQ(canvas_.count(kRed), 0);
    EXPECT_EQ(canvas_.count(kLime), 4);
    expectDot(200, 269, kLime);
}

// The expected counts are pixels, four for each dot drawn.
struct TypeCase {
    int plotType;
    int red;
    int lime;
};

// The base is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EncoderPlotTypeTest : public EncoderPlotTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(EncoderPlotTypeTest, PlotTypeChoosesThePoints) {
    plotType_ = GetParam().plotType;
    // Raw point at the centre, processed a quarter turn below: the dots do not overlap.
    plotSample(false, EncoderReading{0, 0, 0x4000, 0x4000});
    EXPECT_EQ(canvas_.count(kRed), GetParam().red);
    EXPECT_EQ(canvas_.count(kLime), GetParam().lime);
}

INSTANTIATE_TEST_SUITE_P(Types, EncoderPlotTypeTest,
                         testing::Values(TypeCase{0, 4, 0}, TypeCase{1, 0, 4}, TypeCase{2, 4, 4},
                                         TypeCase{9, 4, 4})); // out of range: both

TEST_F(EncoderPlotTest, ErasingPaintsBlackAndTheNextGridRedrawRestoresTheCrossedLines) {
    plotType_ = 0;
    // The centre dot covers (200..201, 200..201), where the grid lines x = 200 and y = 200 cross.
    plotSample(false, rawOnly(0, 0));
    expectDot(200, 200, kRed);

    canvas_.snapshot();
    plotSample(true, rawOnly(0, 0));
    // Erasing does not bring the grid back: the pixels of both lines under the dot turn black too.
    expectDot(200, 200, kBlack);
    EXPECT_TRUE(canvas_.changesReported());

    // Drawing another sample redraws the grid first: the cut lines are whole again.
    plotSample(false, rawOnly(0x1000, 0x1000));
    // Three of the dot's four pixels lie on a line, x = 200 or y = 200. The fourth, (201, 201), is
    // on neither and stays black.
    EXPECT_EQ(canvas_.at(200, 200), kOlive);
    EXPECT_EQ(canvas_.at(200, 201), kOlive);
    EXPECT_EQ(canvas_.at(201, 200), kOlive);
    EXPECT_EQ(canvas_.at(201, 201), kBlack);
}

TEST_F(EncoderPlotTest, RedrawingTheGridReportsOnlyThePixelsItRepairs) {
    canvas_.snapshot();
    plot_.DrawEncoderGrid();
    EXPECT_TRUE(canvas_.reported().empty()); // an intact grid changes nothing

    plotType_ = 0;
    plotSample(false, rawOnly(0, 0)); // a dot across the crossing of x = 200 and y = 200
    canvas_.snapshot();
    plot_.DrawEncoderGrid();
    EXPECT_TRUE(canvas_.changesReported());
    int area = 0;
    for (const QRect& rect : canvas_.reported()) {
        area += rect.width() * rect.height();
    }
    // The repair touches three pixels, whose bounding square has four, so reporting them singly or
    // as one rectangle both fit. Redrawing whole lines would report far more.
    EXPECT_LE(area, 4);
    EXPECT_GT(area, 0);
}

TEST_F(EncoderPlotTest, ErasingNeitherRedrawsTheGridNorWritesTheTime) {
    plotSample(false, rawOnly(0, 0), 1.0f);
    ASSERT_EQ(labels_.timeWrites, 1);
    plotSample(true, rawOnly(0, 0), 2.0f);
    // The count stays at the one write of the draw before.
    EXPECT_EQ(labels_.timeWrites, 1);
    EXPECT_EQ(canvas_.at(200, 200), kBlack); // the grid crossing stays cut until the next draw
}

TEST_F(EncoderPlotTest, PlotTypeProcessedStillErasesBothPoints) {
    plotType_ = 2;
    const EncoderReading sample{0, 0, 0x4000, 0x4000};
    plotSample(false, sample);
    ASSERT_EQ(canvas_.count(kRed), 4);
    // Changing the type between drawing and erasing must not strand a red dot that the new type
    // would no longer draw, so erasing covers both points whatever the type.
    plotType_ = 1;
    plotSample(true, sample);
    EXPECT_EQ(canvas_.count(kRed), 0);
    EXPECT_EQ(canvas_.count(kLime), 0);
}

TEST_F(EncoderPlotTest, DrawingShowsTheElapsedTimeWithOneDecimal) {
    plotSample(false, rawOnly(0, 0), 12.34f);
    EXPECT_EQ(labels_.time, QStringLiteral("12.3"));
}

TEST_F(EncoderPlotTest, DrawEncoderPointsTakesPixelsDirectly) {
    plotType_ = 2;
    // The points are the top-left pixels of the dots and bypass the conversion from readings; the
    // plot type still decides which are drawn.
    plot_.DrawEncoderPoints(false, QPoint(10, 20), QPoint(30, 40));
    expectDot(10, 20, kRed);
    expectDot(30, 40, kLime);
    plot_.DrawEncoderPoints(true, QPoint(10, 20), QPoint(30, 40));
    EXPECT_EQ(canvas_.count(kRed) + canvas_.count(kLime), 0);
}

TEST_F(EncoderPlotTest, DotsAtTheEdgeAreCut) {
    plotType_ = 0;
    // A dot starting at the last column and row has one of its four pixels inside the image. The
    // point at (-5, -5) would lie wholly outside.
    plot_.DrawEncoderPoints(false, QPoint(399, 399), QPoint(-5, -5));
    EXPECT_EQ(canvas_.count(kRed), 1);
    EXPECT_EQ(canvas_.at(399, 399), kRed);
}

// Five samples along the diagonal, about 9 pixels apart: readings (first + i) x 80 for i = 0..4.
EncoderBatch diagonal(int first) {
    EncoderBatch batch{};
    for (int i = 0; i < kEncoderBatchSize; ++i) {
        const auto reading = ze70::encodeAD((first + i) * 80);
        batch[static_cast<std::size_t>(i)] = rawOnly(reading, reading);
    }
    return batch;
}

TEST_F(EncoderPlotTest, BatchErasesTheTailRepairsTheGridAndDrawsTheNewSamples) {
    plotType_ = 0;
    // Starting at -10 gives readings -800 to -480, and starting at 1 gives 80 to 400. The two
    // batches share no pixels, so each adds exactly 20 red ones.
    const EncoderBatch first = diagonal(-10);
    plot_.PlotEncoderBatch(false, first, EncoderBatch{}, 0.5f);
    EXPECT_EQ(canvas_.count(kRed), 5 * 4);
    EXPECT_EQ(labels_.time, QStringLiteral("0.5"));

    canvas_.snapshot();
    const EncoderBatch second = diagonal(1);
    // The old samples have to be erased before the grid is repaired, or their black squares would
    // stay cut into the lines. The new dots come last so that the grid does not run over them.
    plot_.PlotEncoderBatch(true, second, first, 1.0f);
    EXPECT_TRUE(canvas_.changesReported());
    EXPECT_EQ(canvas_.count(kRed), 5 * 4);
    for (const EncoderReading& gone : first) {
        const EncoderPoints points = encoderPoints(gone, kSide);
        // One pixel inside each old dot is checked here; the scan further down covers the others.
        EXPECT_NE(canvas_.at(points.raw.x() + 1, points.raw.y() + 1), kRed);
    }
    for (const EncoderReading& drawn : second) {
        const EncoderPoints points = encoderPoints(drawn, kSide);
        expectDot(points.raw.x(), points.raw.y(), kRed);
    }
    // Apart from the new dots, the image is the empty plot again.
    for (int y = 0; y < kSide; ++y) {
        // Grid lines lie at every multiple of 50 except 0. The scan accepts red anywhere, but the
        // count of 20 and the five dots checked above already fix where it is.
        for (int x = 0; x < kSide; ++x) {
            const QRgb pixel = canvas_.at(x, y);
            // Stops at the first wrong pixel instead of reporting up to 160000 of them.
            ASSERT_TRUE(pixel == kRed ||
                        pixel == ((x > 0 && x % 50 == 0) || (y > 0 && y % 50 == 0) ? kOlive : kBlack))
                << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(labels_.time, QStringLiteral("1.0"));
}

TEST_F(EncoderPlotTest, BatchWithoutEraseLeavesOlderDots) {
    plotType_ = 0;
    plot_.PlotEncoderBatch(false, diagonal(-10), diagonal(1), 0.0f);
    // The earlier batch is passed as the old one, but without the erase flag it is left alone, so
    // both batches remain: 40 red pixels.
    plot_.PlotEncoderBatch(false, diagonal(1), diagonal(-10), 0.0f);
    EXPECT_EQ(canvas_.count(kRed), 10 * 4);
}

TEST_F(EncoderPlotTest, ClearingRemovesTheFigure) {
    // The plot type is still 2 here, so both a red and a lime dot have to vanish.
    plotSample(false, EncoderReading{0x1000, 0x1000, 0x4000, 0x4000});
    plot_.ClearEncoderPlot();
    EXPECT_EQ(canvas_.count(kRed) + canvas_.count(kLime), 0);
}

} // namespace
} // namespace orvex
