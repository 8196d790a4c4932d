#include "main/layout_size.h"

#include <algorithm>

namespace orvex::main {

namespace {

WindowPlacement placement(LayoutSize size, QSize screen, int widerThan, int normalWidth) {
    if (screen.width() > widerThan) {
        // The medium layout asks for 1280 on any screen wider than 1024; a screen between the two
        // would cut the window off, so it gets the screen's width instead.
        return {size, false, std::min(normalWidth, screen.width())};
    }
    return {size, true, 0};
}

} // namespace

WindowPlacement chooseScreenLayout(QSize screen) {
    if (screen.height() < 768) {
        return placement(LayoutSize::Small, screen, 800, 800);
    }
    if (screen.height() < 1024) {
        return placement(LayoutSize::Medium, screen, 1024, 1280);
    }
    return placement(LayoutSize::Large, screen, 1280, 1280);
}

} // namespace orvex::main
