// The plot area's image: black with olive grid lines exactly at the listed positions.
#include "main/graph_paint_box.h"
#include "main/main_form.h"
#include "main/plot_grid.h"
#include "qt_environment.h"

#include <QPainter>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace orvex::main;

namespace orvex {
namespace {

using Lines = std::array<int, 7>;

// Describes the picture expected for one layout size. The encoder flag picks between the two grid
// functions, area is the image size in pixels, and columns and rows hold the x and y positions of
// the lines. The numeric value of size also serves as an index into a list of screens further
// down.
struct GridCase {
    LayoutSize size;
    bool encoder;
    QSize area;
    Lines columns;
    Lines rows;
};

// The lines lie at eighths of the side, so 320 gives steps of 40. Where 500 / 8 = 62.5 leaves a
// half pixel, the cases differ: the first column is 62 for the Large encoder plot but 63 for the
// Medium graph. That is why the positions are written out and not computed here.
const GridCase kGrids[] = {
    {LayoutSize::Small,
     true,
     {320, 320},
     {40, 80, 120, 160, 200, 240, 280},
     {40, 80, 120, 160, 200, 240, 280}},
    {LayoutSize::Medium,
     true,
     {400, 400},
     {50, 100, 150, 200, 250, 300, 350},
     {50, 100, 150, 200, 250, 300, 350}},
    {LayoutSize::Large,
     true,
     {500, 500},
     {62, 125, 187, 250, 313, 375, 438},
     {62, 125, 187, 250, 313, 375, 438}},
    {LayoutSize::Small,
     false,
     {400, 320},
     {50, 100, 150, 200, 250, 300, 350},
     {40, 80, 120, 160, 200, 240, 280}},
    {LayoutSize::Medium,
     false,
     {500, 400},
     {63, 125, 188, 250, 313, 375, 438},
     {50, 100, 150, 200, 250, 300, 350}},
    {LayoutSize::Large,
     false,
     {640, 500},
     {80, 160, 240, 320, 400, 480, 560},
     {63, 125, 187, 250, 313, 375, 438}},
};

bool contains(const Lines& lines, int value) {
    return std::find(lines.begin(), lines.end(), value) != lines.end();
}

const QRgb kOlive = qRgb(128, 128, 0);
const QRgb kBlack = qRgb(0, 0, 0);

class GridTest : public testing::TestWithParam<GridCase> {};

TEST_P(GridTest, OliveExactlyOnTheGridLines) {
    const GridCase& expected = GetParam();
    const PlotGrid grid = expected.encoder ? encoderPlotGrid(expected.size) : graphGrid(expected.size);
    GraphPaintBox box(nullptr);
    box.setPlotSize(grid.size);
    // The pixel loop takes its bounds from the image itself, so a wrong size has to stop the test
    // before the loop runs.
    ASSERT_EQ(box.image().size(), expected.area);
    box.clearWithGrid(grid);
    const QImage& image = box.image();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A line spans the full image, so a pixel is olive when either its column or its row
            // is listed. In the Small encoder case (40, 7) and (7, 40) are both olive.
            const bool onLine = contains(expected.columns, x) || contains(expected.rows, y);
            // qRgb gives the two reference colours an alpha of 255. Forcing the same alpha here
            // makes the comparison depend on colour alone.
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            if (pixel != (onLine ? kOlive : kBlack)) {
                // FAIL returns from the test, so a misplaced grid reports its first wrong pixel
                // and not thousands of them.
                FAIL() << "pixel " << x << "," << y << (onLine ? " should be olive" : " should be black");
            }
        }
    }
}

TEST_P(GridTest, FormDrawsTheGridOfItsLayoutSize) {
    const GridCase& expected = GetParam();
    // The order must follow the numeric values of LayoutSize, which index this array.
    const QSize screens[] = {test::kSmallScreen, test::kMediumScreen, test::kLargeScreen};
    TMainForm form(test::screen(screens[static_cast<int>(expected.size)]));
    if (expected.encoder) {
        form.ShowEncoderSignalDisplay(2, false);
        form.clearEncoderPlot();
    } else {
        form.ShowSignalStrengthDisplay(QStringLiteral("mm"), false);
        form.clearGraph();
    }
    const QImage& image = form.graphBox().image();
    EXPECT_EQ(image.size(), expected.area);
    EXPECT_EQ(form.graphBox().size(), expected.area);
    // Row 1 lies above the first grid row, so only the column can colour this pixel; the next
    // check uses x = 1 in the same way for a row. The pixel to the right of the column must be
    // black again.
    EXPECT_EQ(image.pixel(expected.columns[3], 1) | 0xFF000000u, kOlive);
    EXPECT_EQ(image.pixel(1, expected.rows[6]) | 0xFF000000u, kOlive);
    EXPECT_EQ(image.pixel(expected.columns[3] + 1, 1) | 0xFF000000u, kBlack);
}

INSTANTIATE_TEST_SUITE_P(Grids, GridTest, testing::ValuesIn(kGrids));

TEST(GraphBox, DrawingSurvivesARepaintAndClearWipesIt) {
    TMainForm form(test::screen(test::kMediumScreen));
    form.ShowEncoderSignalDisplay(2, false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    GraphPaintBox& box = form.graphBox();
    {
        // The inner scope ends the painter before the widget is asked to paint from the same
        // image.
        QPainter painter(&box.image());
        painter.setPen(QPen(Qt::red, 2));
        painter.drawLine(10, 10, 11, 11);
    }
    // The rectangle covers pixels 9 to 12 in both directions, which leaves a margin around the
    // line from 10 to 11 drawn with a pen two pixels wide.
    box.markDirty(QRect(9, 9, 4, 4));
    // grab() makes the widget paint itself anew, so the red pixel must come from what the box
    // keeps.
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::red));
    box.clear();
    EXPECT_EQ(box.grab().toImage().pixelColor(10, 10), QColor(Qt::black));
}

} // namespace
} // namespace orvex
