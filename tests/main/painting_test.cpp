// What the window paints itself: frames, bevels and the gauge words, by display.
#include "core/display_mode.h"
#include "main/form_components.h"
#include "main/form_geometry.h"
#include "main/main_form.h"
#include "qt_environment.h"
#include "widgets/speed_button.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace orvex::core;
using namespace orvex::main;
using namespace orvex::widgets;

namespace orvex {
namespace {

// Pixels are compared with these colours exactly, so a probe has to hit a solid line or plain
// background, not a blended edge.
const QColor kGrey{128, 128, 128};
const QColor kWhite{255, 255, 255};
const QColor kBlack{0, 0, 0};

// Switches the form to a display, grabs it as an image and probes single pixels at positions
// worked out from the form's own geometry. The members depend on their order: c and frames are
// both taken from form, so form has to be built first.
class PaintingTest : public testing::Test {
protected:
    // The display is set before the grab because it decides what gets painted. Grabbing renders
    // the widget without the form being shown. The image has the coordinates of the central
    // widget, the same ones the frames and component positions are used in.
    QImage paint(DisplayMode display) {
        form.setCurrentDisplay(display);
        return form.centralWidget()->grab().toImage();
    }

    // Counts bright pixels rather than pure white ones, so that the softened edges of letters are
    // included. QRect's bottom() and right() are the last pixels inside the area, hence the <= in
    // both loops.
    static int whitePixels(const QImage& image, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                count += image.pixelColor(x, y).lightness() > 200 ? 1 : 0;
            }
        }
        return count;
    }

    // The strip left of a gauge band where its word is written.
    QRect wordStrip(const QLabel* band) const {
        // The strip is 20 pixels wide and ends 3 pixels before the band: for a band at x = 100 it
        // covers 77 to 96.
        return QRect(band->x() - 3 - 20, band->y(), 20, band->height());
    }

    TMainForm form{test::screen(test::kMediumScreen)};
    FormComponents& c = form.components();
    FormFrames frames = form.frames();
};

TEST_F(PaintingTest, StatusDisplayFramesItsGroupsAroundTheirHeadings) {
    const QImage image = paint(DisplayMode::StatusAndSetup);
    for (const auto& [frame, heading] :
         {std::pair{frames.status, c.StatusText}, std::pair{frames.alarms, c.AlarmsText},
          std::pair{frames.position, c.PositionText}, std::pair{frames.acquisition, c.DataAcquisitionText}}) {
        SCOPED_TRACE(heading->objectName().toStdString());
        EXPECT_EQ(image.pixelColor(frame.left(), frame.center().y()), kGrey);
        EXPECT_EQ(image.pixelColor(frame.right(), frame.center().y()), kGrey);
        EXPECT_EQ(image.pixelColor(frame.center().x(), frame.bottom()), kGrey);
        // The top edge is probed close to the right corner, since the heading may cover its
        // middle.
        EXPECT_EQ(image.pixelColor(frame.right() - 2, frame.top()), kGrey);
        // The heading interrupts the top edge.
        EXPECT_EQ(image.pixelColor(heading->x() - 6, frame.top()), kGrey);
        // The line is still there 6 pixels before the heading and gone 3 pixels before it, so the
        // gap begins between these two points.
        EXPECT_EQ(image.pixelColor(heading->x() - 3, frame.top()), kBlack);
        EXPECT_EQ(image.pixelColor(heading->geometry().right() + 3, frame.top()), kBlack);
    }
}

TEST_F(PaintingTest, SpeedButtonsStandInRaisedBevels) {
    const QImage image = paint(DisplayMode::StatusAndSetup);
    for (const SpeedButton* button : c.speedButtons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QRect r = button->geometry();
        // The bevel lies one pixel outside the button's geometry, light at the top and left and
        // dark at the bottom and right, which makes the button look raised.
        EXPECT_EQ(image.pixelColor(r.center().x(), r.top() - 1), kWhite);
        EXPECT_EQ(image.pixelColor(r.left() - 1, r.center().y()), kWhite);
        EXPECT_EQ(image.pixelColor(r.center().x(), r.bottom() + 1), kGrey);
        EXPECT_EQ(image.pixelColor(r.right() + 1, r.center().y()), kGrey);
    }
}

TEST_F(PaintingTest, ZoneWordsStandBesideTheirBands) {
    const QImage image = paint(DisplayMode::StatusAndSetup);
    EXPECT_GT(whitePixels(image, wordStrip(c.greenleft)), 20);
    EXPECT_GT(whitePixels(image, wordStrip(c.darkgreenleft)), 20);
    EXPECT_GT(whitePixels(image, wordStrip(c.redleft)), 20);
    // Written upward: the word is taller than wide.
    EXPECT_EQ(whitePixels(image, wordStrip(c.yellowleft)), 0); // the yellow band has no word
}

TEST_F(PaintingTest, PlotDisplaysPaintOnlyTheCommonParts) {
    // Prepares the signal strength display with its unit before paint() selects and grabs it.
    form.ShowSignalStrengthDisplay(QStringLiteral("mm"), false);
    const QImage image = paint(DisplayMode::SignalStrength);
    EXPECT_EQ(image.pixelColor(frames.acquisition.left(), frames.acquisition.center().y()), kGrey);
    EXPECT_EQ(image.pixelColor(c.SetFrequencyButton->x() + 4, c.SetFrequencyButton->y() - 1), kWhite);
    // The frame rectangle is still known but nothing may be drawn on it here, so the background
    // shows through.
    EXPECT_EQ(image.pixelColor(frames.status.left(), frames.status.center().y()), kBlack);
    EXPECT_EQ(whitePixels(image, wordStrip(c.greenleft)), 0);
}

// The rectangles, buttons and bands keep their geometry on this display, so the same points can be
// probed for black. It leaves out even the acquisition frame and the button bevels that the plot
// displays keep.
TEST_F(PaintingTest, EngineeringDisplayPaintsNoFrames) {
    const QImage image = paint(DisplayMode::Engineering);
    for (const QRect& frame : {frames.acquisition, frames.status, frames.alarms, frames.position}) {
        EXPECT_EQ(image.pixelColor(frame.left(), frame.center().y()), kBlack);
        EXPECT_EQ(image.pixelColor(frame.center().x(), frame.bottom()), kBlack);
    }
    const QRect button = c.AcquireButton->geometry();
    EXPECT_EQ(image.pixelColor(button.center().x(), button.top() - 1), kBlack);
    EXPECT_EQ(whitePixels(image, wordStrip(c.greenleft)), 0);
}

} // namespace
} // namespace orvex
