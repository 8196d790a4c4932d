/*
 * Checks the tables and rules that turn a screen size into a window layout. The screen first gives
 * a layout size and a placement. That size, with a flag for dense screens, then selects the fonts,
 * the plot sizes and the gauge dimensions. The tests call free functions and build no window, so a
 * failure here points at a table or a formula rather than at painting. Expected values are written
 * out as numbers, so a deliberate change to a layout has to be repeated here.
 */
#include "main/form_fonts.h"
#include "main/layout_constants.h"
#include "main/layout_size.h"
#include "main/plot_grid.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace orvex::main;

namespace orvex {
namespace {

// The expected placement holds the layout size, whether the window is maximised, and a window
// width that is 0 when it is.
struct ScreenCase {
    QSize screen;
    WindowPlacement expected;
};

// Height alone picks the size: below 768 small, from 768 to 1023 medium, from 1024 large. Width
// then decides the placement. A screen no wider than the layout's own screen (800, 1024 or 1280)
// is filled, and a wider one gets a window of fixed width. For example, 1366 x 768 is medium by
// height and wider than 1024, so the window is 1280 wide.
TEST(ScreenLayout, ChosenFromScreenHeightWithWidthRule) {
    const ScreenCase cases[] = {
        {{640, 480}, {LayoutSize::Small, true, 0}},
        {{800, 600}, {LayoutSize::Small, true, 0}},
        {{1024, 600}, {LayoutSize::Small, false, 800}},
        {{1024, 767}, {LayoutSize::Small, false, 800}},
        {{1024, 768}, {LayoutSize::Medium, true, 0}},
        {{1366, 768}, {LayoutSize::Medium, false, 1280}},
        {{1024, 1023}, {LayoutSize::Medium, true, 0}},
        {{1280, 1023}, {LayoutSize::Medium, false, 1280}},
        {{1280, 1024}, {LayoutSize::Large, true, 0}},
        {{1920, 1080}, {LayoutSize::Large, false, 1280}},
        {{2560, 1600}, {LayoutSize::Large, false, 1280}},
        // Between 1024 and 1280 wide the medium window would be cut off: it gets the screen's width.
        {{1152, 864}, {LayoutSize::Medium, false, 1152}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << " x " << c.screen.height());
        EXPECT_EQ(chooseScreenLayout(c.screen), c.expected);
    }
}

TEST(ScreenLayout, GaugeWordsAreSizedFromTheGauge) {
    // Beside the 300-pixel bar 13 pixels, on a screen of any width.
    for (const LayoutSize size : {LayoutSize::Small, LayoutSize::Medium}) {
        EXPECT_EQ(formFonts(size, false).gaugeWord.pixelSize(), 13);
        EXPECT_EQ(formFonts(size, true).gaugeWord.pixelSize(), 13);
    }
    // The bar height by itself gives the same 13 pixels as the two layouts that have a 300-pixel
    // bar.
    EXPECT_EQ(gaugeWordFont(300.0).pixelSize(), 13);
    // Beside the 450-pixel bar larger, up to 25 pixels, as far as "Good" fits its 67-pixel band.
    const QFont large = formFonts(LayoutSize::Large, false).gaugeWord;
    EXPECT_GE(large.pixelSize(), 20);
    EXPECT_LE(large.pixelSize(), 25);
    // The band takes 76 of the 512 levels: 450 * 76 / 512 = 66.8, so 67 pixels. The word must
    // leave 2 of them free.
    EXPECT_LE(QFontMetrics(large).horizontalAdvance(QStringLiteral("Good")) + 2, 67);
    EXPECT_EQ(large.weight(), QFont::DemiBold);
    EXPECT_EQ(large.family(), QStringLiteral("Arial"));
}

TEST(ScreenLayout, ConstantsPerLayoutSize) {
    struct Case {
        LayoutSize size;
        QSize bar;
        double gaugeHeight;
        int encoderSide;
        QSize graph;
    };
    const Case cases[] = {
        {LayoutSize::Small, {38, 300}, 300.0, 320, {400, 320}},
        {LayoutSize::Medium, {38, 300}, 300.0, 400, {500, 400}},
        {LayoutSize::Large, {57, 450}, 450.0, 500, {640, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.size));
        const LayoutConstants constants = layoutConstants(c.size);
        EXPECT_EQ(constants.bar, c.bar);
        EXPECT_EQ(constants.gaugeHeight, c.gaugeHeight);
        EXPECT_EQ(constants.encoderPlotSide, c.encoderSide);
        EXPECT_EQ(constants.graph, c.graph);
        // The grids are built by other functions than the constants, so both are held to the same
        // numbers. The encoder plot is square, the graph is not.
        EXPECT_EQ(encoderPlotGrid(c.size).size, QSize(c.encoderSide, c.encoderSide));
        EXPECT_EQ(graphGrid(c.size).size, c.graph);
    }
    EXPECT_EQ(gaugeOffsetForBarTop(200), 181);
}

// A QFont keeps either a pixel size or a point size and reports -1 for the other, so each check
// also fixes the unit. The buttons use pixels in the small and medium layouts and points in the
// large one, while the base font is in pixels only in the medium layout.
TEST(ScreenLayout, ButtonFontsPerLayoutSize) {
    for (const LayoutSize size : {LayoutSize::Small, LayoutSize::Medium}) {
        const FormFonts fonts = formFonts(size, false);
        EXPECT_EQ(fonts.buttonNormal.pixelSize(), 12);
        EXPECT_FALSE(fonts.buttonNormal.bold());
        EXPECT_EQ(fonts.buttonHighlight.pixelSize(), 15);
        EXPECT_TRUE(fonts.buttonHighlight.bold());
    }
    const FormFonts large = formFonts(LayoutSize::Large, false);
    EXPECT_EQ(large.buttonNormal.pointSizeF(), 13.0);
    EXPECT_EQ(large.buttonHighlight.pointSizeF(), 15.0);
    EXPECT_EQ(formFonts(LayoutSize::Medium, false).base.pixelSize(), 12);
    EXPECT_TRUE(formFonts(LayoutSize::Medium, false).base.bold());
    EXPECT_EQ(formFonts(LayoutSize::Small, false).base.pointSizeF(), 7.0);
    EXPECT_EQ(large.base.pointSizeF(), 14.0);
}

TEST(ScreenLayout, DenseScreensGetSmallerFontsWhereTextsAreTight) {
    EXPECT_EQ(formFonts(LayoutSize::Small, true).dataPlotsHeading.pointSizeF(), 12.0);
    EXPECT_EQ(formFonts(LayoutSize::Small, false).dataPlotsHeading.pointSizeF(), 14.0);
    EXPECT_EQ(formFonts(LayoutSize::Small, true).positionHeading.pointSizeF(), 15.0);
    EXPECT_EQ(formFonts(LayoutSize::Small, true).axisValueX.pointSizeF(), 6.0);
    EXPECT_EQ(formFonts(LayoutSize::Medium, true).axisValueX.pointSizeF(), 8.0);
    EXPECT_EQ(formFonts(LayoutSize::Large, true).statusValue.pointSizeF(), 11.0);
    EXPECT_EQ(formFonts(LayoutSize::Large, true).positionHeading.pointSizeF(), 22.0);
}

TEST(ScreenLayout, ArialResolvesToAnInstalledFace) {
    // QFontInfo names the face that is really used, whereas QFont::family() returns the name that
    // was asked for, even if no such font is installed.
    const QFontInfo info(arialPixels(12, false));
    EXPECT_TRUE(info.family() == QStringLiteral("Arial") ||
                info.family() == QStringLiteral("Liberation Sans"))
        << info.family().toStdString();
}

TEST(ScreenLayout, GaugeZonesFollowTheLevels) {
    // 300 pixels: red 0..123 is 72, yellow 18, dark green 45, green 165, stacked from the bottom at 400.
    EXPECT_EQ(gaugeZoneSpan(100, 300.0, 0, 123), QRect(0, 328, 0, 72));
    EXPECT_EQ(gaugeZoneSpan(100, 300.0, 123, 154), QRect(0, 310, 0, 18));
    EXPECT_EQ(gaugeZoneSpan(100, 300.0, 154, 230), QRect(0, 265, 0, 45));
    EXPECT_EQ(gaugeZoneSpan(100, 300.0, 230, 512), QRect(0, 100, 0, 165));
    // 450 * 282 / 512 = 247.85 must round up to 248; cutting off the fraction would give 247.
    EXPECT_EQ(gaugeZoneSpan(0, 450.0, 230, 512).height(), 248);
}

} // namespace
} // namespace orvex
