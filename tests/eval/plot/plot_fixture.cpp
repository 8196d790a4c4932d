/*
 * Gives the plot tests an image to paint on, finds pixels by colour, and checks that painting was
 * reported. A test calls snapshot, lets a plot draw through the canvas, then calls
 * changesReported, which compares the image with the saved copy and the rectangles collected
 * since. Without a snapshot first there is no saved image to compare with.
 */
#include "plot_fixture.h"

#include <gtest/gtest.h>

using namespace orvex::plot;

namespace orvex::test {

TestCanvas::TestCanvas(const PlotFrame& frame) : image_(frame.width, frame.height, QImage::Format_RGB32) {
    // Not black, so that a test notices a plot that forgets to clear.
    image_.fill(qRgb(10, 20, 30));
}

int TestCanvas::count(QRgb colour) const {
    return static_cast<int>(pixelsOf(colour).size());
}

// Goes row by row from the top and left to right within a row; tests compare whole lists and use
// front and back in this order.
std::vector<QPoint> TestCanvas::pixelsOf(QRgb colour) const {
    std::vector<QPoint> found;
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x) {
            if (at(x, y) == colour) {
                found.emplace_back(x, y);
            }
        }
    }
    return found;
}

void TestCanvas::snapshot() {
    before_ = image_.copy();
    changed_.clear();
}

::testing::AssertionResult TestCanvas::changesReported() const {
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x) {
            if (image_.pixel(x, y) == before_.pixel(x, y)) {
                continue;
            }
            bool reported = false;
            for (const QRect& rect : changed_) {
                reported = reported || rect.contains(x, y);
            }
            if (!reported) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " changed unreported";
            }
        }
    }
    // Covering the changed pixels is not enough: one oversized rectangle fails the check too.
    for (const QRect& rect : changed_) {
        if (!image_.rect().contains(rect)) {
            return ::testing::AssertionFailure() << "a reported rectangle reaches outside the image";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace orvex::test
