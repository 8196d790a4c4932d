/*
 * Draws position and velocity against time, either one segment per new sample or whole polylines
 * from stored samples. Both paths turn times into columns and values into rows through shared
 * scale helpers, and a trace is drawn only once all its coordinates have been computed. The plot
 * type is asked for on each draw and the unit conversion each time the value labels are written,
 * so a change shows only in what is drawn afterwards. No sample is kept here: the caller passes
 * the previous one along with the new one, or the full spans for a redraw.
 */
#include "eval/plot/position_velocity_graph.h"

#include "eval/plot/graph_scales.h"
#include "eval/plot/plot_colours.h"
#include "eval/plot/plot_painter.h"
#include "eval/plot/scale_texts.h"

#include <algorithm>
#include <utility>

namespace orvex::plot {

namespace {

// The vertical scale of one trace, its range widened when it has zero width.
struct TraceRange {
    double minimum;
    double maximum;

    // Empty when valueRow can give no height for this range, so callers must test the result
    // before using it.
    std::optional<double> row(double value, int height) const {
        return valueRow(value, minimum, maximum, height);
    }
    // Both ends count as inside. NaN fails the comparisons and so counts as outside.
    bool contains(double value) const { return value >= minimum && value <= maximum; }
};

// The maximum comes first here but the minimum is stored first; both arguments have the same type,
// so a swapped pair would still compile.
TraceRange positionRange(int32_t maximum, int32_t minimum) {
    return {static_cast<double>(minimum), static_cast<double>(widenedPositionMaximum(maximum, minimum))};
}

TraceRange velocityRange(float maximum, float minimum) {
    return {static_cast<double>(minimum), static_cast<double>(widenedVelocityMaximum(maximum, minimum))};
}

// Points 0..last of a redrawn trace: point 0 at x = 0 with the height of point 1. Nothing when a
// height cannot be computed.
template <typename Value>
std::optional<std::vector<QPointF>> tracePoints(const std::vector<double>& columns,
                                                std::span<const Value> values, const TraceRange& range,
                                                int height) {
    std::vector<QPointF> points;
    points.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Index 0 borrows the value of index 1, so values[0] is never read and the first segment
        // runs level: values {?, 7, 9} give heights for 7, 7, 9. The span must be at least as long
        // as columns and hold two elements or more.
        const std::optional<double> row =
            range.row(static_cast<double>(values[std::max<std::size_t>(i, 1)]), height);
        // One failed height gives up the whole trace, so a polyline is never drawn with a gap.
        if (!row) {
            return std::nullopt;
        }
        points.emplace_back(columns[i], *row);
    }
    return points;
}

void drawPolyline(PlotPainter& painter, const std::vector<QPointF>& points, const QColor& colour) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        painter.drawSegment(points[i - 1], points[i], colour);
    }
}

} // namespace

// labels is kept as a pointer and must outlive this graph. Either source may be empty; the methods
// that use them then fall back to defaults.
PositionVelocityGraph::PositionVelocityGraph(PlotCanvas canvas, PlotFrame frame, PlotLabels& labels,
                                             UnitScaleSource units, PlotTypeSource plotType)
    : canvas_(std::move(canvas)), frame_(frame), labels_(&labels), units_(std::move(units)),
      plotType_(std::move(plotType)) {}

// Without a source the answer is 2, which shows both traces.
int PositionVelocityGraph::plotType() const {
    return plotType_ ? plotTypeOrBoth(plotType_()) : 2;
}

void PositionVelocityGraph::ClearGraph() {
    PlotPainter painter(canvas_);
    painter.clearWithGrid(frame_);
}

void PositionVelocityGraph::DrawGraphGrid() {
    PlotPainter painter(canvas_);
    painter.drawGrid(frame_);
}

void PositionVelocityGraph::ShowTimeScale(float windowStart, float windowEnd) {
    const ScaleTexts texts = timeScaleTexts(windowStart, windowEnd);
    for (int i = 0; i < 5; ++i) {
        // Text 0 belongs to the maximum end, so label 1 shows windowEnd and label 5 windowStart.
        labels_->setXValue(i + 1, texts[static_cast<std::size_t>(i)]);
    }
}

void PositionVelocityGraph::ShowPositionVelocityScales(int32_t positionMinimum, int32_t positionMaximum,
                                                       float velocityMinimum, float velocityMaximum) {
    // Asked once for both axes, so positions and velocities are labelled with the same conversion.
    const UnitScale units = units_ ? units_() : UnitScale{};
    const ScaleTexts positions = positionAxisTexts(positionMinimum, positionMaximum, units);
    const ScaleTexts velocities = velocityAxisTexts(velocityMinimum, velocityMaximum, units);
    for (int i = 0; i < 5; ++i) {
        labels_->setYValue(i + 1, positions[static_cast<std::size_t>(i)]);
        labels_->setYValue(i + 6, velocities[static_cast<std::size_t>(i)]);
    }
}

void PositionVelocityGraph::PlotPositionSegment(int32_t position, int32_t previousPosition,
                                                float previousVelocity, float velocity, float time,
                                                float windowStart, float windowLength, float previousTime,
                                                int32_t positionMaximum, int32_t positionMinimum,
                                                float velocityMaximum, float velocityMinimum,
                                                bool manualRange) {
    // Written before the checks below, so the elapsed time advances even when the sample gets no
    // segment.
    labels_->setTimeText(elapsedTimeText(time));

    const int type = plotType();
    const TraceRange positions = positionRange(positionMaximum, positionMinimum);
    const TraceRange velocities = velocityRange(velocityMaximum, velocityMinimum);
    const int width = frame_.width;
    const int height = frame_.height;
    const auto x1 = timeColumn(static_cast<double>(previousTime), static_cast<double>(windowStart),
                               static_cast<double>(windowLength), width);
    const auto x2 = timeColumn(static_cast<double>(time), static_cast<double>(windowStart),
                               static_cast<double>(windowLength), width);
    const auto p1 = positions.row(previousPosition, height);
    const auto p2 = positions.row(position, height);
    const auto v1 = velocities.row(static_cast<double>(previousVelocity), height);
    const auto v2 = velocities.row(static_cast<double>(velocity), height);
    const bool positionScaled = p1 && p2;
    const bool velocityScaled = v1 && v2;
    // A failed scale counts only for a trace that the plot type shows, so a velocity scale that
    // fails does not stop a position-only plot. This test also guards the dereferences below: a
    // trace that is drawn has both its rows and both columns.
    if (!x1 || !x2 || (drawsFirstTrace(type) && !positionScaled) ||
        (drawsSecondTrace(type) && !velocityScaled)) {
        return;
    }

    PlotPainter painter(canvas_);
    // Only the new value is tested, not the previous one. On a manual range of 0 to 100, going
    // from 80 to 120 draws nothing, while coming back from 120 to 80 draws a segment that starts
    // outside the range.
    if (drawsFirstTrace(type) && (!manualRange || positions.contains(position))) {
        painter.drawSegment(QPointF(*x1, *p1), QPointF(*x2, *p2), plotcolour::kLime);
    }
    if (drawsSecondTrace(type) && (!manualRange || velocities.contains(static_cast<double>(velocity)))) {
        painter.drawSegment(QPointF(*x1, *v1), QPointF(*x2, *v2), plotcolour::kRed);
    }
}

void PositionVelocityGraph::RedrawPositionTraces(std::span<const int32_t> positions,
                                                 std::span<const float> velocities,
                                                 std::span<const float> times, float windowStart,
                                                 float windowLength, int32_t positionMaximum,
                                                 int32_t positionMinimum, float velocityMaximum,
                                                 float velocityMinimum, int k) {
    const std::size_t held = std::min({positions.size(), velocities.size(), times.size()});
    // k is tested while still signed, since a negative value cast to size_t would become huge. Two
    // held elements are the least that leave a point 1, and they keep held - 1 above zero.
    if (k < 1 || held < 2) {
        return;
    }
    // The index of the last point, not a count: k = 10 with 6 elements held gives 5.
    const std::size_t last = std::min(static_cast<std::size_t>(k), held - 1);

    // Column 0 is fixed at the left edge, so times[0] is never read, just as tracePoints never
    // reads values[0].
    std::vector<double> columns{0.0};
    columns.reserve(last + 1);
    for (std::size_t i = 1; i <= last; ++i) {
        const auto x = timeColumn(static_cast<double>(times[i]), static_cast<double>(windowStart),
                                  static_cast<double>(windowLength), frame_.width);
        // The columns serve both traces, so one time that cannot be placed ends the redraw before
        // anything is painted.
        if (!x) {
            return;
        }
        columns.push_back(*x);
    }

    const int type = plotType();
    PlotPainter painter(canvas_);
    if (drawsFirstTrace(type)) {
        const auto points =
            tracePoints(columns, positions, positionRange(positionMaximum, positionMinimum), frame_.height);
        if (!points) {
            return;
        }
        drawPolyline(painter, *points, plotcolour::kLime);
    }
    if (drawsSecondTrace(type)) {
        const auto points =
            tracePoints(columns, velocities, velocityRange(velocityMaximum, velocityMinimum), frame_.height);
        // The position trace may already be on the canvas here and stays there.
        if (!points) {
            return;
        }
        drawPolyline(painter, *points, plotcolour::kRed);
    }
}

} // namespace orvex::plot
