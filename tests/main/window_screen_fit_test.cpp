// No window is larger than the screen's available area or stands off it: the main window as it is
// first shown, and every secondary window each time it is shown, also after the user left it
// partly off the screen. Runs on an 800 x 600 screen, and at scale 2 on a 1280 x 800 one.
#include "main/main_form.h"
#include "secondary_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace orvex::main;

namespace orvex {
namespace {

QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

std::string text(const QRect& r) {
    return QStringLiteral("%1 x %2 at %3, %4")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y())
        .toStdString();
}

void expectOnScreen(const QWidget& window) {
    EXPECT_TRUE(available().contains(window.frameGeometry()))
        << window.objectName().toStdString() << ": " << text(window.frameGeometry()) << " on a screen of "
        << text(available());
}

TEST(WindowScreenFit, TheTestScreenIsTheOneAsked) {
    // 800 x 600 at scale 1; 2560 x 1600 at scale 2, which the windows see as 1280 x 800.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_TRUE(screen == QSize(800, 600) || screen == QSize(1280, 800)) << text(available());
}

TEST(WindowScreenFit, MainWindowFitsTheScreen) {
    TMainForm form;
    form.showForLayout();
    test::settle();
    expectOnScreen(form);
}

TEST(WindowScreenFit, EverySecondaryWindowFitsTheScreen) {
    test::SecondaryWindows windows;
    for (const test::WindowState& state : windows.states()) {
        SCOPED_TRACE(state.name.toStdString());
        expectOnScreen(state.open());
    }
}

TEST(WindowScreenFit, AWindowLeftOffTheScreenComesBackWhenShownAgain) {
    test::SecondaryWindows windows;
    for (const test::WindowState& state : windows.states()) {
        SCOPED_TRACE(state.name.toStdString());
        QWidget& window = state.open();
        // Dragged so that most of it lies beyond the bottom right corner, then closed.
        window.move(available().bottomRight() - QPoint(40, 40));
        test::settle();
        window.hide();
        expectOnScreen(state.open());
    }
}

} // namespace
} // namespace orvex
