/*
 * Writes samples straight into a ring, with no acquisition thread or port involved. The file-load
 * form first runs the live-run form, then overrides the replay fields, so that order matters.
 */
#include "ring_fill.h"

using namespace orvex::link;

namespace orvex::test {

namespace {

template <typename Ring>
void fillIntervals(Ring& ring, int count, float interval) {
    float total = 0.0f;
    for (int i = 0; i < count; ++i) {
        // Slots are filled from 0 without wrapping, so count must fit in the ring.
        ring.interval[static_cast<std::size_t>(i)] = interval;
        total += interval;
    }
    ring.state.writeIndex = count;
    ring.state.ringFull = false;
    ring.state.totalTime = total;
    ring.state.backCount = 0;
    ring.state.replayIndex = count - 1;
    ring.state.replayTime = 0.0f;
}

} // namespace

void fillRing(ElectronicsLink& link, DataSet d, int count, float interval) {
    withRing(link, d, [&](auto& ring) { fillIntervals(ring, count, interval); });
}

void loadRing(ElectronicsLink& link, DataSet d, int count, float interval) {
    fillRing(link, d, count, interval);
    RingState& state = link.ringState(d);
    state.loadedFromFile = true;
    // For 40 samples, replayIndex goes from 39 back to 0 and backCount from 0 to 40.
    state.backLimit = count;
    state.backCount = count;
    state.replayIndex = 0;
}

} // namespace orvex::test
