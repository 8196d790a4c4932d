#include "main/plot_grid.h"

#include "eval/plot/plot_frame.h"

namespace orvex::main {

namespace {

// The window draws the grids the plots are drawn in: one set of line positions for both.
PlotGrid gridOf(const plot::PlotFrame& frame) {
    return {QSize(frame.width, frame.height), frame.columns, frame.rows};
}

} // namespace

PlotGrid encoderPlotGrid(LayoutSize size) {
    return gridOf(plot::encoderPlotFrame(static_cast<int>(size)));
}

PlotGrid graphGrid(LayoutSize size) {
    return gridOf(plot::graphFrame(static_cast<int>(size)));
}

} // namespace orvex::main
