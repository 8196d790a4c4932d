/*
 * Plots signal level against encoder position as separate dots, each placed from its own sample
 * alone. A live sample has its height computed from the two readings and handed back to the
 * caller; a redraw takes heights instead of readings, so the caller has to keep them beside the
 * positions. Both paths end in drawDot, which skips a dot whose column cannot be computed.
 */
#include "eval/plot/signal_strength_graph.h"

#include "eval/plot/graph_scales.h"
#include "eval/plot/plot_colours.h"
#include "eval/plot/plot_painter.h"
#include "eval/plot/scale_texts.h"
#include "eval/plot/strength_level.h"

#include <algorithm>
#include <utility>

namespace orvex::plot {

SignalStrengthGraph::SignalStrengthGraph(PlotCanvas canvas, PlotFrame frame, PlotLabels& labels,
                                         UnitScaleSource units)
    : canvas_(std::move(canvas)), frame_(frame), labels_(&labels), units_(std::move(units)) {}

void SignalStrengthGraph::ClearGraph() {
    PlotPainter painter(canvas_);
    painter.clearWithGrid(frame_);
}

void SignalStrengthGraph::DrawGraphGrid() {
    PlotPainter painter(canvas_);
    painter.drawGrid(frame_);
}

void SignalStrengthGraph::ShowPositionScale(float minimum, float maximum) {
    const ScaleTexts texts = positionScaleTexts(minimum, maximum, units_ ? units_() : UnitScale{});
    for (int i = 0; i < 5; ++i) {
        labels_->setXValue(i + 1, texts[static_cast<std::size_t>(i)]);
    }
}

void SignalStrengthGraph::drawDot(PlotPainter& painter, int32_t position, int32_t height, int32_t maximum,
                                  int32_t minimum) const {
    // strengthColumn takes the minimum first, the reverse of this method's own parameter order.
    const std::optional<double> column = strengthColumn(position, minimum, maximum, frame_.width);
    if (!column) {
        return;
    }
    // The heights of a redraw come back from the caller: keep every step in range of an int.
    const double top = static_cast<double>(frame_.height) - static_cast<double>(height) - 1.0;
    // In a frame 200 high, a height of 50 puts top at 149, a height of 0 at 199 and a height of
    // 200 at -1, one row above the image.
    painter.drawDot(clampedPixel(*column, frame_.width), clampedPixel(top, frame_.height), plotcolour::kLime);
}

void SignalStrengthGraph::PlotStrengthSample(int32_t position, uint32_t xAD, uint32_t yAD, float elapsed,
                                             int32_t maximum, int32_t minimum, int32_t& height) {
    // The incoming value of height is ignored; it is set here before drawDot reads it.
    height = strengthHeight(frame_.height, strengthPercent(xAD, yAD));
    labels_->setTimeText(elapsedTimeText(elapsed));
    PlotPainter painter(canvas_);
    drawDot(painter, position, height, maximum, minimum);
}

void SignalStrengthGraph::RedrawStrengthTrace(std::span<const int32_t> positions, int32_t maximum,
                                              int32_t minimum, int n, std::span<const int32_t> heights) {
    const std::size_t held = std::min(positions.size(), heights.size());
    // n is tested before the cast to size_t, where a negative value would become huge, and held -
    // 1 below needs at least one element.
    if (n < 1 || held < 2 || maximum == minimum) {
        return;
    }
    const std::size_t last = std::min(static_cast<std::size_t>(n), held - 1);
    PlotPainter painter(canvas_);
    // Element 0 of both spans is never drawn: n = 8 with 5 elements held draws 1 to 4.
    for (std::size_t i = 1; i <= last; ++i) {
        drawDot(painter, positions[i], heights[i], maximum, minimum);
    }
}

} // namespace orvex::plot
