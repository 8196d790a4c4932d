// Each plot display live against the moving scale, then Stop, Back and View as the technician uses
// them, and a display switch while a replay runs.
#include "main/form_components.h"
#include "main/main_form.h"
#include "plot_display_fixture.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace orvex::core;
using namespace orvex::link;

namespace orvex::test {
namespace {

class PlotViewTest : public PlotDisplayTest, public ::testing::WithParamInterface<PlotCase> {
protected:
    // Every caption the main window shows, in order, so short-lived ones are not missed.
    void recordTitles() {
        QObject::connect(&form(), &QWidget::windowTitleChanged, &form(),
                         [this](const QString& text) { titles << text; });
    }
    // Live data for a while, then Stop: a buffer of about a second to step back over and replay.
    void acquireThenStop(const PlotCase& plot) {
        ASSERT_TRUE(runUntil([this, &plot] { return ringSeconds(plot.data) > 1.0; }));
        ASSERT_NO_FATAL_FAILURE(stopAndServe());
    }
    QStringList titles;
};

TEST_P(PlotViewTest, LiveThenStopBackAndViewUntilTheReplayEndsAsAStop) {
    const PlotCase& plot = GetParam();
    startMoving();
    const QStringList placeholders = axisLabels();
    ASSERT_NO_FATAL_FAILURE(switchTo(plot));
    recordTitles();
    EXPECT_EQ(title(), kLiveTitle);

    // Live: the plot gets points and the time text runs.
    ASSERT_TRUE(runUntil([this] { return litPixels() > 20; })) << "no plot points drawn";
    const double firstTime = shownTime();
    ASSERT_TRUE(runUntil([this, firstTime] { return shownTime() > firstTime + 0.2; }))
        << timeText().toStdString();
    if (plot.labelsFollowData) {
        ASSERT_TRUE(runUntil([this, &placeholders] { return axisLabels() != placeholders; }))
            << "the axis labels never followed the data";
    }

    // Stop: the title says so and the time text is frozen.
    ASSERT_NO_FATAL_FAILURE(acquireThenStop(plot));
    EXPECT_EQ(title(), kStoppedTitle);
    EXPECT_EQ(state().views.of(plot.display), ViewState::Stopped);
    const QString stoppedTime = timeText();
    const QStringList stoppedLabels = axisLabels();
    runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(timeText(), stoppedTime);
    EXPECT_EQ(axisLabels(), stoppedLabels);
    EXPECT_FALSE(threadOf(plot.data));

    // Back: the time steps back over the buffer.
    ASSERT_NO_FATAL_FAILURE(click("ReviewButton"));
    ASSERT_TRUE(runUntilServed());
    EXPECT_EQ(title(), kStoppedTitle);
    EXPECT_EQ(state().views.of(plot.display), ViewState::Stopped);
    EXPECT_GT(link()->ringState(plot.data).backCount, 0);
    const double backTime = shownTime();
    EXPECT_LT(backTime, stoppedTime.toDouble()) << timeText().toStdString();
    EXPECT_FALSE(acquiring());

    // View: the buffer is replayed, the time text runs up again, and the end of the data is a Stop.
    titles.clear();
    ASSERT_NO_FATAL_FAILURE(click("FastButton"));
    EXPECT_EQ(state().views.of(plot.display), ViewState::Buffered);
    ASSERT_TRUE(runUntil([this] { return titles.contains(kBufferedTitle); }));
    ASSERT_TRUE(
        runUntil([this] { return title() == kStoppedTitle && !acquiring(); }, std::chrono::seconds(30)));
    EXPECT_EQ(titles.last(), kStoppedTitle);
    EXPECT_EQ(state().views.of(plot.display), ViewState::Stopped);
    EXPECT_GT(shownTime(), backTime) << "the replay did not run the time forward";
    EXPECT_GT(litPixels(), 0) << "the replay left no plot points";
    EXPECT_EQ(link()->ringState(plot.data).backCount, 0) << "the replay ran to the end";

    // Acquire brings live data back.
    ASSERT_NO_FATAL_FAILURE(click("AcquireButton"));
    EXPECT_EQ(title(), kLiveTitle);
    ASSERT_TRUE(runUntil([this, &plot] { return threadOf(plot.data); }));
}

TEST_P(PlotViewTest, ADisplayLeftWhileReplayingComesBackStopped) {
    const PlotCase& plot = GetParam();
    const PlotCase& other = plot.display == DisplayMode::EncoderSignal ? kEncoderPosition : kEncoderSignal;
    startMoving();
    ASSERT_NO_FATAL_FAILURE(switchTo(plot, true));
    ASSERT_NO_FATAL_FAILURE(acquireThenStop(plot));
    ASSERT_NO_FATAL_FAILURE(click("ReviewButton"));
    ASSERT_TRUE(runUntilServed());
    ASSERT_NO_FATAL_FAILURE(click("FastButton"));
    ASSERT_TRUE(runUntilServed());
    ASSERT_EQ(title(), kBufferedTitle);
    ASSERT_TRUE(acquiring()) << "the replay should still run";

    // Another plot display from the View menu while the replay runs.
    ASSERT_NO_FATAL_FAILURE(choose(other.menuItem));
    EXPECT_EQ(state().views.of(plot.display), ViewState::Stopped);
    ASSERT_TRUE(runUntilServed());
    EXPECT_EQ(state().currentDisplay, other.display);
    EXPECT_EQ(title(), kLiveTitle) << "the other display is still live";
    ASSERT_TRUE(runUntil([this, &other] { return threadOf(other.data); }));
    ASSERT_TRUE(runUntil([this] { return litPixels() > 0; }));

    // And back: the display left while replaying is stopped, nothing replays or acquires it.
    ASSERT_TRUE(runUntil([this, &plot] { return menuEnabled(plot.menuItem); }, std::chrono::seconds(2)));
    ASSERT_NO_FATAL_FAILURE(choose(plot.menuItem));
    ASSERT_TRUE(runUntilServed());
    ASSERT_TRUE(runUntil([this] { return !acquiring(); }));
    EXPECT_EQ(state().currentDisplay, plot.display);
    EXPECT_EQ(state().views.of(plot.display), ViewState::Stopped);
    EXPECT_EQ(title(), kStoppedTitle);
    const QString frozen = timeText();
    runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(timeText(), frozen);
    EXPECT_FALSE(threadOf(plot.data));
}

INSTANTIATE_TEST_SUITE_P(Displays, PlotViewTest,
                         ::testing::Values(kEncoderSignal, kSignalStrength, kEncoderPosition),
                         [](const ::testing::TestParamInfo<PlotCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace orvex::test
