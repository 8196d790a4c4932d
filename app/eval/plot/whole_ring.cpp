/*
 * Draws everything a ring holds in one go, on ranges taken from its own samples. heldSlots lists
 * the slots oldest first, and the range, time and drawing code all walk that list, so they agree
 * on which samples count and in what order. Time starts at the oldest sample, so its own interval
 * is left out of every sum. Each drawing function clears its target before sending samples, since
 * a later clear would wipe them.
 */
#include "eval/plot/whole_ring.h"

#include <algorithm>
#include <limits>

namespace orvex::plot {

namespace {

// Adds in double and narrows once at the end, which keeps rounding from building up over many
// short intervals. Intervals of 5, 2 and 3 give 5 seconds, as the first is skipped; an empty ring
// or a single sample gives 0.
template <typename Ring>
float wholeTime(const Ring& ring, const std::vector<int>& held) {
    double seconds = 0.0;
    for (std::size_t i = 1; i < held.size(); ++i) {
        seconds += static_cast<double>(ring.interval[static_cast<std::size_t>(held[i])]);
    }
    return static_cast<float>(seconds);
}

// An empty ring gets -1 to 1, so there is still a range to label. Otherwise the limits start
// reversed, so that the first sample sets both, and a lone position of 40 becomes 39 to 41.
template <typename Ring>
void widenPositions(const Ring& ring, const std::vector<int>& held, WholeRanges& ranges) {
    if (held.empty()) {
        ranges.positionMin = -1;
        ranges.positionMax = 1;
        return;
    }
    ranges.positionMin = std::numeric_limits<int32_t>::max();
    ranges.positionMax = std::numeric_limits<int32_t>::min();
    for (const int slot : held) {
        const int32_t position = ring.position[static_cast<std::size_t>(slot)];
        ranges.positionMin = std::min(ranges.positionMin, position);
        ranges.positionMax = std::max(ranges.positionMax, position);
    }
    if (ranges.positionMin == ranges.positionMax) {
        ranges.positionMin -= 1;
        ranges.positionMax += 1;
    }
}

} // namespace

std::vector<int> heldSlots(const link::RingState& state, int slotCount) {
    const int count = state.ringFull ? slotCount : std::clamp(state.writeIndex, 0, slotCount);
    // In a full ring the write index marks the oldest sample, the next to be overwritten. With 5
    // slots and a write index of 2, a full ring gives 2, 3, 4, 0, 1 and one not yet full gives 0,
    // 1. The clamps keep an index outside the ring from producing a slot that does not exist.
    int slot = state.ringFull ? std::clamp(state.writeIndex, 0, slotCount - 1) : 0;
    std::vector<int> held;
    held.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        held.push_back(slot);
        slot = link::stepForward(slot, slotCount);
    }
    return held;
}

WholeRanges strengthRanges(const link::SignalStrengthRing& ring) {
    WholeRanges ranges;
    // Only the position fields are filled; the velocity limits stay at 0.
    widenPositions(ring, heldSlots(ring.state, link::SignalStrengthRing::N), ranges);
    return ranges;
}

WholeRanges positionRanges(const link::PositionVelocityRing& ring) {
    const std::vector<int> held = heldSlots(ring.state, link::PositionVelocityRing::N);
    WholeRanges ranges;
    widenPositions(ring, held, ranges);
    if (held.empty()) {
        ranges.velocityMin = -1.0f;
        ranges.velocityMax = 1.0f;
        return ranges;
    }
    // The iterators run over slot numbers, while the comparison looks up the velocities behind
    // them. low and high therefore point to slots, and the list must not be empty when they are
    // dereferenced.
    const auto [low, high] = std::minmax_element(held.begin(), held.end(), [&](int a, int b) {
        return ring.velocity[static_cast<std::size_t>(a)] < ring.velocity[static_cast<std::size_t>(b)];
    });
    ranges.velocityMin = ring.velocity[static_cast<std::size_t>(*low)];
    ranges.velocityMax = ring.velocity[static_cast<std::size_t>(*high)];
    if (!(ranges.velocityMax > ranges.velocityMin)) {
        ranges.velocityMin -= 1.0f;
        ranges.velocityMax += 1.0f;
    }
    return ranges;
}

void drawWholeRing(const link::EncoderSignalRing& ring, link::EncoderPlot& plot) {
    const std::vector<int> held = heldSlots(ring.state, link::EncoderSignalRing::N);
    const float elapsed = wholeTime(ring, held);
    plot.ClearEncoderPlot();
    // Whole batches; the last one repeats its final sample where the ring runs out.
    link::EncoderBatch batch{};
    std::size_t filled = 0;
    // Needs at least one filled element, because padding copies batch[filled - 1]. If a batch had
    // 8 elements and 3 were filled, elements 3 to 7 would repeat element 2.
    const auto flush = [&] {
        for (std::size_t i = filled; i < batch.size(); ++i) {
            batch[i] = batch[filled - 1];
        }
        // Every batch carries the time of the whole ring, not the time reached so far.
        plot.PlotEncoderBatch(false, batch, batch, elapsed);
        filled = 0;
    };
    for (const int slot : held) {
        const auto s = static_cast<std::size_t>(slot);
        batch[filled++] = link::EncoderReading{ring.xAD[s], ring.yAD[s], ring.mag[s], ring.angle[s]};
        if (filled == batch.size()) {
            flush();
        }
    }
    // Skipped when the ring is empty or the last batch was exactly full; filled - 1 would
    // otherwise wrap round in flush.
    if (filled > 0) {
        flush();
    }
}

void drawWholeRing(const link::SignalStrengthRing& ring, link::StrengthGraph& graph) {
    const std::vector<int> held = heldSlots(ring.state, link::SignalStrengthRing::N);
    const WholeRanges ranges = strengthRanges(ring);
    graph.ClearGraph();
    graph.ShowPositionScale(static_cast<float>(ranges.positionMin), static_cast<float>(ranges.positionMax));
    double elapsed = 0.0;
    for (std::size_t i = 0; i < held.size(); ++i) {
        const auto s = static_cast<std::size_t>(held[i]);
        if (i > 0) {
            elapsed += static_cast<double>(ring.interval[s]);
        }
        // PlotStrengthSample has to return a height, but nothing here needs it afterwards.
        int32_t height = 0;
        graph.PlotStrengthSample(ring.position[s], ring.xAD[s], ring.yAD[s], static_cast<float>(elapsed),
                                 ranges.positionMax, ranges.positionMin, height);
    }
}

void drawWholeRing(const link::PositionVelocityRing& ring, link::PositionGraph& graph) {
    const std::vector<int> held = heldSlots(ring.state, link::PositionVelocityRing::N);
    const WholeRanges ranges = positionRanges(ring);
    // A single sample, or intervals that are all zero, would give a window of zero length, on
    // which no time can be scaled.
    const float length = std::max(wholeTime(ring, held), 1e-3f);
    graph.ClearGraph();
    graph.ShowTimeScale(0.0f, length);
    graph.ShowPositionVelocityScales(ranges.positionMin, ranges.positionMax, ranges.velocityMin,
                                     ranges.velocityMax);
    // Element 0 of each span is not drawn: the traces start at the first sample.
    std::vector<int32_t> positions(held.size() + 1);
    std::vector<float> velocities(held.size() + 1);
    std::vector<float> times(held.size() + 1);
    double elapsed = 0.0;
    for (std::size_t i = 0; i < held.size(); ++i) {
        const auto s = static_cast<std::size_t>(held[i]);
        if (i > 0) {
            elapsed += static_cast<double>(ring.interval[s]);
        }
        // Shifted by one because the redraw reads from index 1: three samples fill elements 1 to 3
        // of four, and k is 3.
        positions[i + 1] = ring.position[s];
        velocities[i + 1] = ring.velocity[s];
        times[i + 1] = static_cast<float>(elapsed);
    }
    // With an empty ring the cleared graph and its default scales remain, without traces.
    if (!held.empty()) {
        graph.RedrawPositionTraces(positions, velocities, times, 0.0f, length, ranges.positionMax,
                                   ranges.positionMin, ranges.velocityMax, ranges.velocityMin,
                                   static_cast<int>(held.size()));
    }
}

} // namespace orvex::plot
