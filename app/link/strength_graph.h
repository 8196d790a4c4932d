// Window side of the Signal Strength display (signal level against position), as the signal strength
// thread sees it. Every call runs on the GUI thread while the thread waits.
#pragma once

#include <cstdint>
#include <span>

namespace orvex::link {

class StrengthGraph {
public:
    virtual ~StrengthGraph() = default;

    // Fill the graph with black and draw the grid.
    virtual void ClearGraph() = 0;

    // Rewrite the position axis labels from the range (counts).
    virtual void ShowPositionScale(float minimum, float maximum) = 0;

    // Draw one sample as a dot; show elapsed; return in `height` the pixel height it was drawn at
    // (the thread keeps it for redraws). A range of zero width cannot be scaled: draw nothing then.
    virtual void PlotStrengthSample(int32_t position, uint32_t xAD, uint32_t yAD, float elapsed,
                                    int32_t maximum, int32_t minimum, int32_t& height) = 0;

    // Redraw the points 1..n of the current sweep with a new range: positions[i] and heights[i] for
    // i = 1..n (element 0 is not used; both spans hold at least n + 1 entries).
    virtual void RedrawStrengthTrace(std::span<const int32_t> positions, int32_t maximum, int32_t minimum,
                                     int n, std::span<const int32_t> heights) = 0;
};

} // namespace orvex::link
