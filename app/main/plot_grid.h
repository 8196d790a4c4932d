// The olive grids of the plot areas: seven vertical and seven horizontal lines dividing the area
// into 8 x 8 cells, at fixed positions for each layout size.
#pragma once

#include "main/layout_size.h"

#include <QColor>
#include <QSize>
#include <array>

namespace orvex::main {

struct PlotGrid {
    QSize size;
    std::array<int, 7> columns{}; // x of the vertical lines, which run from y = 0 to y = height
    std::array<int, 7> rows{};    // y of the horizontal lines, which run from x = 0 to x = width
};

inline const QColor kGridColour{128, 128, 0};

// The square Lissajous plot of the Encoder Signal display.
PlotGrid encoderPlotGrid(LayoutSize size);

// The graphs of the Signal Strength and Encoder Position displays.
PlotGrid graphGrid(LayoutSize size);

} // namespace orvex::main
