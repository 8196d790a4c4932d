/*
 * Drives the running program through its own buttons and menus and reads back what a plot display
 * shows. Switching, stopping and loading each wait until the request has been served, so a test
 * can look at the screen or the rings straight afterwards. The readers take pixels, texts and ring
 * state as they are at that moment and wait for nothing. The driving steps use fatal assertions,
 * which leave only the function they stand in, so callers wrap them in ASSERT_NO_FATAL_FAILURE to
 * stop as well.
 */
#include "plot_display_fixture.h"

#include "eval/plot/plot_colours.h"
#include "main/form_components.h"
#include "main/graph_paint_box.h"
#include "main/main_form.h"
#include "widgets/value_box.h"

#include <QFile>
#include <QImage>
#include <QLabel>

using namespace orvex::link;
using namespace orvex::plot;

namespace orvex::test {

ze70sim::Config PlotDisplayTest::movingConfig() {
    ze70sim::Config config = simConfig();
    // The line paced as the electronics pace it: a second of data stays well inside every buffer.
    config.pacing = true;
    config.motion.kind = ze70sim::MotionKind::Sine;
    config.motion.start = 0.0;
    config.motion.amplitude = 3.0;
    config.motion.cycleSeconds = 0.5;
    return config;
}

void PlotDisplayTest::switchTo(const PlotCase& plot, bool byMenu) {
    if (byMenu) {
        ASSERT_NO_FATAL_FAILURE(choose(plot.menuItem));
    } else {
        ASSERT_NO_FATAL_FAILURE(click(plot.button));
    }
    ASSERT_EQ(state().currentDisplay, plot.display);
    ASSERT_TRUE(runUntilServed());
    // A display that comes back stopped has no running thread, so waiting for one here would time
    // out.
    if (state().views.of(plot.display) == ViewState::Live) {
        ASSERT_TRUE(runUntil([this, &plot] { return threadOf(plot.data); }));
    }
    ASSERT_TRUE(runUntil([this] { return buttonEnabled("AcquireButton"); }, std::chrono::seconds(2)));
}

void PlotDisplayTest::stopAndServe() {
    ASSERT_NO_FATAL_FAILURE(click("StopButton"));
    ASSERT_TRUE(runUntilServed());
    ASSERT_TRUE(runUntil([this] { return !acquiring(); }));
}

int PlotDisplayTest::litPixels() {
    const QImage image = form().components().GraphBox->image().convertToFormat(QImage::Format_RGB32);
    const QRgb red = plotcolour::kRed.rgb();
    const QRgb lime = plotcolour::kLime.rgb();
    int lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The top byte is forced to opaque, so that red, green and blue alone decide whether
            // the pixel equals a trace colour.
            const QRgb pixel = line[x] | 0xff000000u;
            lit += (pixel == red || pixel == lime) ? 1 : 0;
        }
    }
    return lit;
}

QString PlotDisplayTest::timeText() {
    return form().components().TimeText2->text();
}

QStringList PlotDisplayTest::axisLabels() {
    QStringList labels;
    for (QLabel* label : form().components().XValue) {
        labels << label->text();
    }
    for (QLabel* label : form().components().YValue) {
        labels << label->text();
    }
    return labels;
}

bool PlotDisplayTest::threadOf(DataSet d) {
    return link()->ringState(d).threadActive.load();
}

double PlotDisplayTest::ringSeconds(DataSet d) {
    return static_cast<double>(link()->ringState(d).totalTime);
}

void PlotDisplayTest::load(const QString& name, const QByteArray& contents) {
    ASSERT_TRUE(files.isValid());
    openPath = files.filePath(name);
    QFile file(openPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(contents), contents.size());
    file.close();
    // Counted before the menu command, since the message box may already be answered when choose
    // returns.
    const auto before = answers.seen().size();
    answers.answer(QStringLiteral("OK"));
    ASSERT_NO_FATAL_FAILURE(choose("Loaddata1"));
    ASSERT_TRUE(runUntil([&] { return answers.seen().size() > before; }));
    ASSERT_TRUE(runUntilServed());
}

} // namespace orvex::test
