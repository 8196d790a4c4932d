// Coming back to the main window. From the program's own windows (the Alignment window, which works
// beside the displays, or any other) the figure stays as it is; the technician adjusts with one eye on
// each. Only coming back from outside the program (another application was in front) clears the
// plot area to its grid as before, on every plot display.
#include "dialogs/alignment_window.h"
#include "main/main_form.h"
#include "plot_display_fixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace orvex::test {
namespace {

class WindowActivationTest : public PlotDisplayTest, public ::testing::WithParamInterface<PlotCase> {
protected:
    // Makes `window` the active window, as a click into it does.
    static bool activate(QWidget& window) {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window, 5000);
    }
};

TEST_P(WindowActivationTest, TheFigureStaysWhenComingBackFromTheAlignmentWindowOnly) {
    const PlotCase& plot = GetParam();
    startMoving();
    ASSERT_NO_FATAL_FAILURE(switchTo(plot));
    ASSERT_NO_FATAL_FAILURE(choose("Alignment1"));
    dialogs::AlignmentWindow* alignment = program->alignment();
    ASSERT_NE(alignment, nullptr);
    ASSERT_TRUE(activate(*alignment));
    ASSERT_TRUE(runUntil([this] { return litPixels() > 20; })) << "no plot points drawn";
    ASSERT_NO_FATAL_FAILURE(stopAndServe());
    const int stopped = litPixels();
    ASSERT_GT(stopped, 20);

    // The Stop click itself brings the main window to the front.
    ASSERT_TRUE(activate(form()));
    runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(litPixels(), stopped) << "the figure was cleared coming back from the Alignment window";

    // Closing the Alignment window hands the activation back to the main window, too.
    ASSERT_TRUE(activate(*alignment));
    alignment->close();
    ASSERT_TRUE(activate(form()));
    EXPECT_EQ(litPixels(), stopped) << "the figure was cleared when the Alignment window closed";

    // Another window of the program, such as a message or a dialog, keeps the figure as well.
    QWidget other;
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(activate(other));
    ASSERT_TRUE(activate(form()));
    runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(litPixels(), stopped) << "the figure was cleared coming back from another program window";

    // Another application in front of that window (the window system reports the program
    // inactive): the main window clears the plot area when it is active again.
    ASSERT_TRUE(activate(other));
    QApplicationStateChangeEvent away(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &away);
    ASSERT_TRUE(activate(form()));
    EXPECT_TRUE(runUntil([this] { return litPixels() == 0; }, std::chrono::seconds(2)))
        << litPixels() << " trace pixels left";
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowActivationTest,
                         ::testing::Values(kEncoderSignal, kSignalStrength, kEncoderPosition),
                         [](const ::testing::TestParamInfo<PlotCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace orvex::test
