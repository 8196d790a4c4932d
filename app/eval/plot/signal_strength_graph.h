// The Signal Strength display's graph: signal level in percent (bottom edge 0 %, top edge 100 %)
// against encoder position, one lime dot per sample, drawn into the plot area's image, and the
// position axis labels under it.
//
// Each dot is 2 x 2 pixels: the two-pixel line from (X, H - h) to (X + 1, H - h - 1) with a pen
// 2 pixels wide, so its top-left pixel is (X, H - h - 1). A dot at 0 % shows only its upper row (on
// the bottom row of the image), one at 100 % only its lower row (the top row).
#pragma once

#include "eval/plot/plot_canvas.h"
#include "eval/plot/plot_frame.h"
#include "eval/plot/plot_labels.h"
#include "eval/plot/unit_scale.h"
#include "link/strength_graph.h"

namespace orvex::plot {

class PlotPainter;

class SignalStrengthGraph final : public link::StrengthGraph {
public:
    // frame: graphFrame(layout size). labels receives XValue1..5 and the elapsed time. units gives the
    // unit conversion in force for the position labels.
    SignalStrengthGraph(PlotCanvas canvas, PlotFrame frame, PlotLabels& labels, UnitScaleSource units);

    void ClearGraph() override;
    void ShowPositionScale(float minimum, float maximum) override;
    // With a range of zero width the height is still computed and returned, but no dot is drawn.
    void PlotStrengthSample(int32_t position, uint32_t xAD, uint32_t yAD, float elapsed, int32_t maximum,
                            int32_t minimum, int32_t& height) override;
    // n is limited to what both spans hold; a range of zero width draws nothing.
    void RedrawStrengthTrace(std::span<const int32_t> positions, int32_t maximum, int32_t minimum, int n,
                             std::span<const int32_t> heights) override;

    // The grid alone, e.g. when the plot area is shown again.
    void DrawGraphGrid();

    const PlotFrame& frame() const { return frame_; }

private:
    void drawDot(PlotPainter& painter, int32_t position, int32_t height, int32_t maximum,
                 int32_t minimum) const;

    PlotCanvas canvas_;
    PlotFrame frame_;
    PlotLabels* labels_;
    UnitScaleSource units_;
};

} // namespace orvex::plot
