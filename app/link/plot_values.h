// The plot lengths, ranges and requests of the signal-strength and position displays. They belong to
// the window thread: the link's setters and the drawers (link/drawing) that draw the streamed samples
// read and write them there. The stream threads touch only velocityRestart.
#pragma once

#include <atomic>
#include <cstdint>

namespace orvex::link {

struct SignalPlotValues {
    int signalPoints = 0; // points per sweep (core::kPlotSettingRanges)
    std::atomic<bool> signalRedraw{
        false}; // the axis labels must be rewritten (set and cleared by the thread)
    std::atomic<bool> signalRescale{true}; // a new sweep must start: clear the plot, reset the range
    bool signalManualRange = false;        // the range below is fixed by the user
    int32_t signalMinPosition = 0;         // counts
    int32_t signalMaxPosition = 0;
};

struct PositionPlotValues {
    float positionSeconds = 0.0f;            // window length, s (core::kPlotSettingRanges)
    std::atomic<bool> positionRedraw{false}; // the axes and traces must be redrawn
    std::atomic<bool> positionRescale{true}; // the ranges must be recomputed around the next sample
    // The next sample's velocity is 0 (a new sweep was asked for): taken by the position thread.
    std::atomic<bool> velocityRestart{true};
    bool positionManualRange = false; // the ranges below are fixed by the user
    int32_t positionMinPosition = 0;  // counts
    int32_t positionMaxPosition = 0;
    float velocityMin = 0.0f; // counts per second
    float velocityMax = 0.0f;
};

} // namespace orvex::link
