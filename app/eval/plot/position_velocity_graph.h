// The Encoder Position display's graph: position (lime) and velocity (red) against time within a
// time window, one line segment per sample, drawn into the plot area's image, and its axis labels.
//
// Lines are 1 pixel wide and include both end pixels; a segment of zero length (the first point of
// a window) draws nothing. Points far outside the graph (a position outside a fixed range) are
// allowed: the visible part of the line is drawn.
#pragma once

#include "eval/plot/plot_canvas.h"
#include "eval/plot/plot_frame.h"
#include "eval/plot/plot_labels.h"
#include "eval/plot/plot_type.h"
#include "eval/plot/unit_scale.h"
#include "link/position_graph.h"

#include <QPointF>
#include <optional>
#include <vector>

namespace orvex::plot {

class PositionVelocityGraph final : public link::PositionGraph {
public:
    // frame: graphFrame(layout size). labels receives XValue1..5, YValue1..10 and the elapsed time.
    // units gives the unit conversion in force, plotType the position plot type in force (0 position,
    // 1 velocity, 2 both).
    PositionVelocityGraph(PlotCanvas canvas, PlotFrame frame, PlotLabels& labels, UnitScaleSource units,
                          PlotTypeSource plotType);

    void ClearGraph() override;
    void ShowTimeScale(float windowStart, float windowEnd) override;
    void ShowPositionVelocityScales(int32_t positionMinimum, int32_t positionMaximum, float velocityMinimum,
                                    float velocityMaximum) override;

    // A range of zero width is first widened (position: trunc(maximum + 0.1); velocity: maximum + 0.1).
    // When a scale the plot type needs still cannot be computed (zero width, window length not above
    // zero, values not finite) nothing is drawn. With a manual range, a trace whose new value lies
    // outside its range gets no segment for this sample.
    void PlotPositionSegment(int32_t position, int32_t previousPosition, float previousVelocity,
                             float velocity, float time, float windowStart, float windowLength,
                             float previousTime, int32_t positionMaximum, int32_t positionMinimum,
                             float velocityMaximum, float velocityMinimum, bool manualRange) override;

    // Polylines from x = 0 (at the height of point 1) through points 1..k; k is limited to what the
    // spans hold. Ranges are widened as for a segment; the position trace is drawn first and the
    // redraw stops at the first scale that cannot be computed.
    void RedrawPositionTraces(std::span<const int32_t> positions, std::span<const float> velocities,
                              std::span<const float> times, float windowStart, float windowLength,
                              int32_t positionMaximum, int32_t positionMinimum, float velocityMaximum,
                              float velocityMinimum, int k) override;

    // The grid alone, e.g. when the plot area is shown again.
    void DrawGraphGrid();

    const PlotFrame& frame() const { return frame_; }

private:
    int plotType() const;

    PlotCanvas canvas_;
    PlotFrame frame_;
    PlotLabels* labels_;
    UnitScaleSource units_;
    PlotTypeSource plotType_;
};

} // namespace orvex::plot
