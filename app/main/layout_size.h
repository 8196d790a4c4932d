// The three layout sizes of the main window, chosen once from the screen size, and how the window is
// first shown on that screen.
#pragma once

#include <QSize>

namespace orvex::main {

enum class LayoutSize : int { Small = 0, Medium = 1, Large = 2 };

struct WindowPlacement {
    LayoutSize size = LayoutSize::Medium;
    bool maximised = true; // otherwise a normal window `normalWidth` pixels wide
    int normalWidth = 0;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// Screen heights below 768 get the small layout (a window 800 wide on wider screens), heights below
// 1024 the medium one (1280 wide on screens wider than 1024), taller screens the large one (1280 wide
// on wider screens). A normal window is never made wider than the screen.
WindowPlacement chooseScreenLayout(QSize screen);

} // namespace orvex::main
