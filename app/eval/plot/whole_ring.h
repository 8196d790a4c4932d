// A ring drawn whole at once, as a stopped display shows what it holds: every sample, oldest first,
// on ranges that fit them all. Used after a data file is loaded (so the file is seen without a
// replay) and by the installation report, which paints the same plots onto its pages.
#pragma once

#include "link/data_set.h"
#include "link/encoder_plot.h"
#include "link/position_graph.h"
#include "link/strength_graph.h"

#include <cstdint>
#include <vector>

namespace orvex::plot {

// The slots a ring holds, oldest first (all N once it has wrapped, else those below its write index).
std::vector<int> heldSlots(const link::RingState& state, int slotCount);

// The ranges that hold every sample: positions in counts, velocities in counts per second. A range of
// zero width is widened by one count (one count per second) each way, so that it can be scaled.
struct WholeRanges {
    int32_t positionMin = 0;
    int32_t positionMax = 0;
    float velocityMin = 0.0f;
    float velocityMax = 0.0f;
};
WholeRanges strengthRanges(const link::SignalStrengthRing& ring);
WholeRanges positionRanges(const link::PositionVelocityRing& ring);

// Each clears its plot first and shows the ring's whole time as the elapsed time.
void drawWholeRing(const link::EncoderSignalRing& ring, link::EncoderPlot& plot);
void drawWholeRing(const link::SignalStrengthRing& ring, link::StrengthGraph& graph);
void drawWholeRing(const link::PositionVelocityRing& ring, link::PositionGraph& graph);

} // namespace orvex::plot
