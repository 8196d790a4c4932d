// The start-up window: frame, placement, and a label text that is painted at once while the
// search keeps the window thread busy.
#include "main/startup/startup_form.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

using namespace orvex::main;

namespace orvex {
namespace {

// The window is constructed but not shown, so a test that needs it on screen calls showAndRepaint
// itself.
class StartupFormTest : public ::testing::Test {
protected:
    void TearDown() override { startup.hide(); }

    TStartup startup;
};

TEST_F(StartupFormTest, IsASmallTopMostWindowWithoutTitleBarButtons) {
    EXPECT_EQ(startup.objectName(), QStringLiteral("Startup"));
    const Qt::WindowFlags flags = startup.windowFlags();
    // The window type is a value held in several bits, not a single flag, so it is masked out and
    // compared whole.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // With this hint the window drops Qt's default title bar features and gets only the ones
    // named, which is why the buttons are checked one by one below.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(startup.isVisible());
}

TEST_F(StartupFormTest, HasOneLabelNamedLabel1) {
    const QList<QLabel*> labels = startup.findChildren<QLabel*>();
    // An assertion and not an expectation, because front() on an empty list is undefined.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(&startup.label(), labels.front());
}

TEST_F(StartupFormTest, CaptionIsSetAtRunTime) {
    startup.setCaption(QStringLiteral("Searching for Orvex Electronics..."));
    EXPECT_EQ(startup.windowTitle(), QStringLiteral("Searching for Orvex Electronics..."));
    EXPECT_EQ(startup.caption(), QStringLiteral("Searching for Orvex Electronics..."));
}

TEST_F(StartupFormTest, LabelTextIsKeptWhileHiddenAndNotShownByIt) {
    startup.setLabelText(QStringLiteral("Shutting Down Program..."));
    EXPECT_EQ(startup.labelText(), QStringLiteral("Shutting Down Program..."));
    EXPECT_EQ(startup.label().text(), QStringLiteral("Shutting Down Program..."));
    EXPECT_FALSE(startup.isVisible());
}

TEST_F(StartupFormTest, ShowsCentredOnTheScreenAndExposed) {
    startup.showAndRepaint();
    ASSERT_TRUE(startup.isVisible());
    // A widget has no window handle until its native window exists, and the next line dereferences
    // it.
    ASSERT_NE(startup.windowHandle(), nullptr);
    // No event loop runs between showing and this check, so showAndRepaint must itself see to it
    // that the window is exposed.
    EXPECT_TRUE(startup.windowHandle()->isExposed());
    const QRect available = startup.screen()->availableGeometry();
    const QPoint offset = startup.frameGeometry().center() - available.center();
    // Centres are whole pixels, so an even and an odd size may differ by one. The limit of 2
    // allows one pixel in each direction.
    EXPECT_LE(offset.manhattanLength(), 2);
}

// What the window system holds for the window right now, without a return to the event loop.
QImage onScreen(TStartup& window) {
    // Reads the pixels back from the screen and does not ask the widget to paint. The fixed format
    // keeps alpha and depth from making equal pictures differ.
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage rendered(TStartup& window) {
    // Paints the widget afresh into a pixmap, which gives the picture that the screen ought to
    // show for the current text.
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Each port polled changes the text while the search keeps the window thread busy: what the
// window system holds must already show the new text.
TEST_F(StartupFormTest, EveryLabelTextIsOnScreenAtOnceWithoutTheEventLoop) {
    startup.setCaption(QStringLiteral("Searching for Orvex Electronics..."));
    startup.showAndRepaint();
    QImage previous = onScreen(startup);
    for (int port = 1; port <= 3; ++port) {
        const QString text = QStringLiteral("Polling Com%1...").arg(port);
        startup.setLabelText(text);
        EXPECT_EQ(startup.labelText(), text);
        const QImage now = onScreen(startup);
        // Differing from the last picture shows that the screen changed, and matching the fresh
        // rendering shows that it changed completely. Either check alone would miss a stale or a
        // half-painted label.
        EXPECT_NE(now, previous) << "COM" << port;
        EXPECT_EQ(now, rendered(startup)) << "COM" << port;
        // The next text is compared with this one, so Com2 must differ from Com1 and Com3 from
        // Com2.
        previous = now;
    }
    const QString found = QStringLiteral("ZE70c electronics found on COM3");
    startup.setLabelText(found);
    EXPECT_EQ(onScreen(startup), rendered(startup));
    // A label that cuts its text off would look the same on screen and in the rendering, so its
    // width is checked against the text as well.
    EXPECT_GE(startup.label().width(), startup.label().fontMetrics().horizontalAdvance(found));
}

TEST_F(StartupFormTest, CloseRequestsAreRefusedButTheProgramHidesIt) {
    startup.showAndRepaint();
    EXPECT_FALSE(startup.windowHandle()->close()); // as the window system asks it to close
    // QWidget::close is a second way to ask, beside the native window above, and must be refused
    // too.
    EXPECT_FALSE(startup.close());
    EXPECT_TRUE(startup.isVisible());
    // hide() sends no close request, so the refusal does not stop the program from removing the
    // window.
    startup.hide();
    EXPECT_FALSE(startup.isVisible());
}

} // namespace
} // namespace orvex
