/*
 * Turns part of a wrapping ring into a plain vector in time order. One template works out the slot
 * numbers, and both readers copy their own fields from those slots, so the wrap is handled in a
 * single place.
 */
#include "eval/alignment/ring_records.h"

#include <algorithm>
#include <cstddef>

namespace orvex::alignment {

int encoderRecordsJudged(const link::EncoderSignalRing& ring) {
    // For a file that fills only part of the ring N is merely an upper bound, as slotsBefore cuts
    // the count to what is held.
    return ring.state.loadedFromFile ? link::EncoderSignalRing::N : kLiveEncoderRecords;
}

namespace {

// The slots to read, oldest first: up to `count` before `endSlot` among those the ring holds.
template <typename Ring>
std::vector<std::size_t> slotsBefore(const Ring& ring, int endSlot, int count) {
    const int held = ring.state.ringFull ? Ring::N : std::clamp(ring.state.writeIndex, 0, Ring::N);
    endSlot = std::clamp(endSlot, 0, Ring::N);
    // Before the wrap only the slots below the write index hold samples.
    const int available = ring.state.ringFull ? held : std::min(endSlot, held);
    // A negative count yields an empty result.
    const int taken = std::clamp(count, 0, available);
    std::vector<std::size_t> slots;
    slots.reserve(static_cast<std::size_t>(taken));
    for (int i = taken; i > 0; --i) {
        // Adding N keeps the dividend from going negative: with N = 8, endSlot 2 and 4 taken, the
        // slots are 6, 7, 0, 1.
        slots.push_back(static_cast<std::size_t>((endSlot - i + Ring::N) % Ring::N));
    }
    return slots;
}

} // namespace

std::vector<EncoderRecord> encoderRecordsBefore(const link::EncoderSignalRing& ring, int endSlot, int count) {
    std::vector<EncoderRecord> records;
    for (const std::size_t s : slotsBefore(ring, endSlot, count)) {
        records.push_back({ring.xAD[s], ring.yAD[s], ring.angle[s], ring.mag[s]});
    }
    return records;
}

std::vector<StrengthRecord> strengthRecordsBefore(const link::SignalStrengthRing& ring, int endSlot,
                                                  int count) {
    std::vector<StrengthRecord> records;
    for (const std::size_t s : slotsBefore(ring, endSlot, count)) {
        records.push_back({ring.position[s], ring.xAD[s], ring.yAD[s]});
    }
    return records;
}

} // namespace orvex::alignment
