// The pixel geometry of a plot area: its size and the olive grid that divides it into 8 x 8 cells,
// for each of the three layout sizes (0 small, 1 medium, 2 large).
#pragma once

#include <array>

namespace orvex::plot {

struct PlotFrame {
    int width = 0;
    int height = 0;
    std::array<int, 7> columns{}; // x of the vertical grid lines, drawn from y = 0 to the bottom edge
    std::array<int, 7> rows{};    // y of the horizontal grid lines, drawn from x = 0 to the right edge

    friend bool operator==(const PlotFrame&, const PlotFrame&) = default;
};

// The square Lissajous plot of the Encoder Signal display: 320, 400 or 500 pixels a side.
// A layout size outside 0..2 is taken as medium.
PlotFrame encoderPlotFrame(int layoutSize);

// The signal strength and position graphs: 400 x 320, 500 x 400 or 640 x 500.
PlotFrame graphFrame(int layoutSize);

} // namespace orvex::plot
