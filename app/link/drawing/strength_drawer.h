// The window side of the signal strength display: the sweeps, the position range (autoscaling unless
// fixed) and the drawing of each sample, with a full redraw of the sweep so far when autoscaling
// widens the range. It runs on the window thread only and owns what it touches there (the sweep's
// points and heights, the range in the plot values), so the stream thread never waits for it.
#pragma once

#include "core/plot_setting_ranges.h"
#include "link/plot_values.h"
#include "link/strength_graph.h"

#include <array>
#include <cstdint>

namespace orvex::link {

// One sample as the graph draws it.
struct StrengthItem {
    int32_t position = 0; // counts, relative to the zero offset
    uint32_t xAD = 0;     // raw register values
    uint32_t yAD = 0;
    float elapsed = 0.0f; // seconds, this sample's interval included
};

class StrengthDrawer {
public:
    // The longest sweep the plot settings allow.
    static constexpr int kMaxSweepPoints = core::kPlotSettingRanges.signalStrengthPoints.maximum;

    // Clears the graph, writes the position axis (live, or a fixed range) and asks for a new sweep.
    // `replay`: the drawer keeps a range of its own (the fixed range, else 0 to 0 until the first
    // sample resets it).
    StrengthDrawer(StrengthGraph* graph, SignalPlotValues& plot, bool replay);

    // Steps 4 to 7 and 9 of a sample: sweep count, autoscale, new sweep, rescale, the sample's dot.
    void draw(const StrengthItem& item);

private:
    void sweepAndRange(int32_t position);
    void rescale();
    int32_t& rangeMax();
    int32_t& rangeMin();

    StrengthGraph* graph_;
    SignalPlotValues& plot_;
    const bool replay_;
    int plotLength_;
    int k_ = 0; // points in the current sweep
    bool fullRedraw_ = false;
    int32_t ownMin_ = 0; // replay: the drawer's own range
    int32_t ownMax_ = 0;
    std::array<int32_t, kMaxSweepPoints + 1> sweepPositions_{}; // indexed 1..k
    std::array<int32_t, kMaxSweepPoints + 1> sweepHeights_{};
};

} // namespace orvex::link
