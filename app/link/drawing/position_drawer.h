// The window side of the position and velocity display: the time windows, the ranges (autoscaling
// unless fixed) and the drawing of each sample into the graph, with a full redraw of the window when a
// range changes or a window begins. It runs on the window thread only and owns everything it touches
// there (the window's points, the ranges in the plot values), so the stream thread that reads the
// samples never waits for it.
#pragma once

#include "link/plot_values.h"
#include "link/position_graph.h"

#include <array>
#include <cstdint>
#include <memory>

namespace orvex::link {

// One sample as the graph draws it.
struct PositionItem {
    int32_t position = 0;  // counts, relative to the zero offset
    float velocity = 0.0f; // counts per second
    float interval = 0.0f; // seconds from the sample before
    float time = 0.0f;     // elapsed seconds, this sample's interval included
};

class PositionDrawer {
public:
    // A window holds at most this many points (indexed 1..kMaxWindowPoints - 1); a window that would
    // collect more ends early and the next one begins.
    static constexpr int kMaxWindowPoints = 20000;

    // Writes the time and range axes and asks for a new sweep. `replay`: the drawer keeps ranges of its
    // own, starting from `first` (the replayed slot's sample) unless the ranges are fixed; a replayed
    // window ends only when it is strictly longer than the plot length. `elapsed`: where the first
    // window begins.
    PositionDrawer(PositionGraph* graph, PositionPlotValues& plot, bool replay, float elapsed,
                   const PositionItem& first);

    // Steps 6 to 11 of a sample: window, ranges, the sample's segment and, when flagged, the redraw.
    void draw(const PositionItem& item);

private:
    struct Ranges {
        int32_t positionMin = 0;
        int32_t positionMax = 0;
        float velocityMin = 0.0f;
        float velocityMax = 0.0f;
    };
    struct Window {
        std::array<int32_t, kMaxWindowPoints> position{};
        std::array<float, kMaxWindowPoints> velocity{};
        std::array<float, kMaxWindowPoints> time{};
    };

    Ranges rangesInUse() const;
    void storeRanges(const Ranges& ranges);
    void advanceWindow(float interval, float sampleTime);
    void applyRanges(int32_t position, float velocity);
    void sampleOperation(const PositionItem& item);
    void rescaleOperation();

    PositionGraph* graph_;
    PositionPlotValues& plot_;
    const bool replay_;
    float windowLength_;
    float windowStart_ = 0.0f;
    float windowEnd_ = 0.0f;
    float inWindow_ = 0.0f;
    int k_ = 0;
    int32_t previousDrawnPosition_ = 0;
    float previousDrawnVelocity_ = 0.0f;
    Ranges own_;                     // replay: the drawer's own ranges
    std::unique_ptr<Window> window_; // about 240 kB: kept off the stack
};

} // namespace orvex::link
