#include "main/plot_grid.h"

#include "eval/plot/plot_frame.h"

namespace orvex {

namespace {

// The window draws the grids the plots are drawn in: one set of line positions for both.
PlotGrid gridOf(const PlotFrame& frame) {
    return {QSize(frame.width, frame.height), frame.columns, frame.rows};
}

} // namespace

PlotGrid encoderPlotGrid(LayoutSize size) {
    return gridOf(encoderPlotFrame(static_cast<int>(size)));
}

PlotGrid graphGrid(LayoutSize size) {
    return gridOf(graphFrame(static_cast<int>(size)));
}

} // namespace orvex
