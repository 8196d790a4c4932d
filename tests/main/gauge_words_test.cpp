// The zone words painted beside the gauge each stand inside their own band ("Optimal" by the green
// band, "Good" by the dark green band, "Poor" by the red band), whatever the screen's width: found
// in the painted window, as three separate runs of white beside the bar.
#include "main/form_components.h"
#include "main/form_geometry.h"
#include "main/layout_constants.h"
#include "main/main_form.h"
#include "secondary_windows.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

using namespace orvex::main;

namespace orvex {
namespace {

struct Span {
    int top = 0;    // first row
    int bottom = 0; // last row
};

// Rows (in the image's pixels) of the strip left of the bands that hold white, grouped into runs
// that lie more than `gap` rows apart: one run per word.
std::vector<Span> wordRuns(const QImage& image, const QRect& strip, int gap) {
    std::vector<Span> runs;
    std::optional<int> lastLit;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        bool lit = false;
        for (int x = strip.left(); x <= strip.right() && !lit; ++x) {
            lit = image.pixelColor(x, y).lightness() > 128;
        }
        if (!lit) {
            continue;
        }
        if (!lastLit || y - *lastLit > gap) {
            runs.push_back({y, y});
        }
        runs.back().bottom = y;
        lastLit = y;
    }
    return runs;
}

void expectWordsInsideTheirBands(TMainForm& form) {
    form.ShowStatusAndSetupDisplay(false);
    form.show();
    test::settle();
    const FormComponents& c = form.components();
    const QPixmap picture = form.centralWidget()->grab();
    const QImage image = picture.toImage();
    const double ratio = picture.devicePixelRatio();
    const auto device = [ratio](int logical) { return static_cast<int>(std::lround(logical * ratio)); };

    // Between the alarm frame and the left band halves, over the height of the bar.
    const QRect bar = c.SignalBar->geometry();
    const QRect strip(QPoint(device(form.frames().alarms.right() + 2), device(bar.top())),
                      QPoint(device(c.greenleft->x()) - 1, device(bar.bottom() + 1) - 1));
    // Letters of one word stand a few pixels apart at most; the words much further.
    const std::vector<Span> runs = wordRuns(image, strip, device(6));
    ASSERT_EQ(runs.size(), 3U) << "expected the three words apart from each other";

    const QLabel* bands[] = {c.greenleft, c.darkgreenleft, c.redleft};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(kGaugeZoneWords[i].word);
        const QRect band = bands[i]->geometry();
        EXPECT_GE(runs[i].top, device(band.top())) << "rises into the band above";
        EXPECT_LE(runs[i].bottom, device(band.bottom() + 1) - 1) << "reaches into the band below";
        // Beside the middle of its band.
        EXPECT_NEAR((runs[i].top + runs[i].bottom) / 2.0, device(band.center().y()), device(3));
    }
}

struct ScreenCase {
    QSize screen;
    double dpi;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.screen.width() << " x " << c.screen.height() << " at " << c.dpi << " dpi";
}

class GaugeWordsTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(GaugeWordsTest, EachWordStaysInsideItsBand) {
    TMainForm form(ScreenInfo{GetParam().screen, GetParam().dpi});
    ASSERT_NO_FATAL_FAILURE(expectWordsInsideTheirBands(form));
}

INSTANTIATE_TEST_SUITE_P(Screens, GaugeWordsTest,
                         testing::Values(ScreenCase{{800, 600}, 96}, ScreenCase{{1024, 600}, 96},
                                         ScreenCase{{1024, 768}, 96}, ScreenCase{{1280, 800}, 96},
                                         ScreenCase{{1366, 768}, 96}, ScreenCase{{1280, 1024}, 96},
                                         ScreenCase{{1920, 1080}, 96}, ScreenCase{{1280, 800}, 120},
                                         ScreenCase{{1920, 1200}, 120}));

// The layout this test program's screen chooses: 1280 x 800 at scale 2.
TEST(GaugeWordsOnThisScreen, EachWordStaysInsideItsBand) {
    TMainForm form;
    ASSERT_NO_FATAL_FAILURE(expectWordsInsideTheirBands(form));
}

} // namespace
} // namespace orvex
