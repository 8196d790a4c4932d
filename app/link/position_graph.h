// Window side of the Encoder Position display (position and velocity against time), as the position
// thread sees it. Every call runs on the GUI thread while the thread waits.
#pragma once

#include <cstdint>
#include <span>

namespace orvex::link {

class PositionGraph {
public:
    virtual ~PositionGraph() = default;

    // Fill the graph with black and draw the grid.
    virtual void ClearGraph() = 0;

    // Rewrite the time axis labels for the window [start, end] (seconds).
    virtual void ShowTimeScale(float windowStart, float windowEnd) = 0;

    // Rewrite the position (counts) and velocity (counts per second) axis labels.
    virtual void ShowPositionVelocityScales(int32_t positionMinimum, int32_t positionMaximum,
                                            float velocityMinimum, float velocityMaximum) = 0;

    // Draw one segment from the previous sample to this one and show `time`. The first point of a
    // window comes with previous values equal to its own (no visible line).
    virtual void PlotPositionSegment(int32_t position, int32_t previousPosition, float previousVelocity,
                                     float velocity, float time, float windowStart, float windowLength,
                                     float previousTime, int32_t positionMaximum, int32_t positionMinimum,
                                     float velocityMaximum, float velocityMinimum, bool manualRange) = 0;

    // Redraw the window's points 1..k as polylines: positions[i], velocities[i], times[i] for i = 1..k
    // (element 0 is not used; the spans hold at least k + 1 entries).
    virtual void RedrawPositionTraces(std::span<const int32_t> positions, std::span<const float> velocities,
                                      std::span<const float> times, float windowStart, float windowLength,
                                      int32_t positionMaximum, int32_t positionMinimum, float velocityMaximum,
                                      float velocityMinimum, int k) = 0;
};

} // namespace orvex::link
