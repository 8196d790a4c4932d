// Every plot starts black with olive grid lines exactly at the positions of its layout size.
#include "eval/plot/encoder_signal_plot.h"
#include "eval/plot/position_velocity_graph.h"
#include "eval/plot/signal_strength_graph.h"
#include "plot_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace orvex::plot;

namespace orvex {
namespace {

using test::kBlack;
using test::kOlive;
using Lines = std::array<int, 7>;

enum class Plot { Encoder, Strength, Position };

struct GridCase {
    Plot plot;
    int layoutSize;
    int width;
    int height;
    Lines columns;
    Lines rows;
};

// Seven lines divide a side into eight equal parts, so neither edge has a line of its own: 320 / 8
// = 40 gives 40 to 280.
constexpr Lines k40{40, 80, 120, 160, 200, 240, 280};
constexpr Lines k50{50, 100, 150, 200, 250, 300, 350};
constexpr Lines k80{80, 160, 240, 320, 400, 480, 560};
// A side of 500 gives steps of 62.5, so the first, third, fifth and seventh lines fall on half
// pixels. The three tables differ in which way those halves go: 62 and 187 here, 63 and 188 for
// the medium columns, 63 and 187 for the large rows. They are not interchangeable.
constexpr Lines kLargeSquare{62, 125, 187, 250, 313, 375, 438};
constexpr Lines kMediumColumns{63, 125, 188, 250, 313, 375, 438};
constexpr Lines kLargeRows{63, 125, 187, 250, 313, 375, 438};

const GridCase kGrids[] = {
    {Plot::Encoder, 0, 320, 320, k40, k40},
    {Plot::Encoder, 1, 400, 400, k50, k50},
    {Plot::Encoder, 2, 500, 500, kLargeSquare, kLargeSquare},
    {Plot::Strength, 0, 400, 320, k50, k40},
    {Plot::Strength, 1, 500, 400, kMediumColumns, k50},
    {Plot::Strength, 2, 640, 500, k80, kLargeRows},
    {Plot::Position, 0, 400, 320, k50, k40},
    {Plot::Position, 1, 500, 400, kMediumColumns, k50},
    {Plot::Position, 2, 640, 500, k80, kLargeRows},
};

bool contains(const Lines& lines, int value) {
    return std::find(lines.begin(), lines.end(), value) != lines.end();
}

class GridTest : public testing::TestWithParam<GridCase> {};

TEST_P(GridTest, ClearingLeavesBlackWithOliveExactlyOnTheGridLines) {
    const GridCase& expected = GetParam();
    const PlotFrame frame = expected.plot == Plot::Encoder ? encoderPlotFrame(expected.layoutSize)
                                                           : graphFrame(expected.layoutSize);
    ASSERT_EQ(frame.width, expected.width);
    ASSERT_EQ(frame.height, expected.height);

    test::TestCanvas canvas(frame);
    test::RecordingLabels labels;
    // Taken before the plot paints, so that changesReported at the end compares the fill colour
    // with the cleared image.
    canvas.snapshot();
    switch (expected.plot) {
    case Plot::Encoder:
        // The plot is a temporary that ends with this statement; the canvas and labels it works
        // with live on in the test.
        EncoderSignalPlot(canvas.canvas(), frame, labels, [] { return 2; }).ClearEncoderPlot();
        break;
    case Plot::Strength:
        SignalStrengthGraph(canvas.canvas(), frame, labels, {}).ClearGraph();
        break;
    case Plot::Position:
        PositionVelocityGraph(canvas.canvas(), frame, labels, {}, {}).ClearGraph();
        break;
    }

    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // A crossing belongs to both a column and a row and is still plain olive.
            const bool onLine = contains(expected.columns, x) || contains(expected.rows, y);
            // ASSERT stops at the first wrong pixel; the large graph alone has 640 x 500 = 320000
            // of them.
            ASSERT_EQ(canvas.at(x, y), onLine ? kOlive : kBlack) << "pixel " << x << "," << y;
        }
    }
    EXPECT_TRUE(canvas.changesReported());
}

INSTANTIATE_TEST_SUITE_P(EachPlotAndLayout, GridTest, testing::ValuesIn(kGrids));

TEST(PlotFrameTest, UnknownLayoutSizeIsMedium) {
    // Sizes above and below the known 0 to 2 both fall back to 1.
    EXPECT_EQ(encoderPlotFrame(7), encoderPlotFrame(1));
    EXPECT_EQ(graphFrame(-1), graphFrame(1));
}

TEST(PlotFrameTest, NullImageTakesNoPaintingAndReportsNothing) {
    QImage empty;
    int reports = 0;
    test::RecordingLabels labels;
    EncoderSignalPlot plot(PlotCanvas(empty, [&reports](const QRect&) { ++reports; }), encoderPlotFrame(1),
                           labels, {});
    plot.ClearEncoderPlot();
    plot.PlotEncoderSample(false, 0, 0, 0, 0, 1.0f);
    // The sample call goes on to write its time label although there is no image to paint.
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(labels.time, QStringLiteral("1.0"));
}

TEST(PlotFrameTest, ImageReassignedByItsOwnerIsPaintedAtItsNewSize) {
    // The plot area gives its image a new size when the display changes; the plots keep drawing into it.
    QImage image(10, 10, QImage::Format_RGB32);
    test::RecordingLabels labels;
    SignalStrengthGraph graph(PlotCanvas(image), graphFrame(0), labels, {});
    image = QImage(400, 320, QImage::Format_RGB32);
    // The new image starts with undefined pixels, so the clear has to come before the probes.
    // Column 50 is a grid line and row 10 is not; the last pixel lies on neither.
    graph.ClearGraph();
    EXPECT_EQ(image.pixel(50, 10) | 0xFF000000u, kOlive);
    EXPECT_EQ(image.pixel(399, 319) | 0xFF000000u, kBlack);
}

} // namespace
} // namespace orvex
