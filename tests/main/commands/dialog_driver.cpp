/*
 * Runs scripted steps against the program's windows from a 20 ms timer, which keeps ticking inside
 * a modal dialog's own event loop. Steps run strictly in order: a later one waits until the first
 * has met its window.
 */
#include "dialog_driver.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace orvex::test {

DialogDriver::DialogDriver() {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &DialogDriver::poll);
    timer_.start();
}

void DialogDriver::clickButton(QWidget& window, const char* objectName) {
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(objectName));
    ASSERT_NE(button, nullptr) << objectName;
    button->click();
}

void DialogDriver::poll() {
    if (steps_.isEmpty()) {
        return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && steps_.first()(widget)) {
            steps_.removeFirst();
            return; // one window per tick
        }
    }
}

} // namespace orvex::test
