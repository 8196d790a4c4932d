// The four kinds of acquired data and their rings. The rings live inside the ElectronicsLink, are
// allocated once with it and never resized; the acquisition threads write them, the window side
// reads them inside the threads' blocking hand-over calls or after a thread has ended.
#pragma once

#include "core/display_mode.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace orvex::link {

enum class DataSet : int { SetupStatus = 0, EncoderSignal = 1, SignalStrength = 2, PositionVelocity = 3 };
constexpr int kDataSetCount = 4;

// Each data set has its display, with the same value.
constexpr core::DisplayMode displayOf(DataSet set) {
    return static_cast<core::DisplayMode>(static_cast<int>(set));
}
// The data set one of the four data displays shows (not for the engineering display).
constexpr DataSet dataSetShownBy(core::DisplayMode display) {
    return static_cast<DataSet>(static_cast<int>(display));
}

// Bookkeeping of one ring: what counts as a sample, and where stop, step-back and replay stand.
struct RingState {
    int writeIndex = 0;      // slot of the next live sample; while not wrapped, the number of samples
    bool ringFull = false;   // wrapped at least once: all slots hold samples
    float totalTime = 0.0f;  // seconds, sum of the intervals since the last clear or load
    int backCount = 0;       // newest samples stepped back over; in a replay, samples still to show
    int backLimit = 0;       // most samples a step back may cover
    int replayIndex = 0;     // slot a replay starts from (-1 after a live run that ended at a wrap)
    float replayTime = 0.0f; // elapsed seconds shown at the replay position
    bool loadedFromFile = false;
    std::atomic<bool> threadActive{false}; // a thread of this data set has started and not yet ended
    // Records the last live stream of this data set refused because the electronics could not have
    // sent them, and records it received in all, kept or refused (written by its thread, read by the
    // window side at any time; zeroed when a live stream starts).
    std::atomic<int> droppedRecords{0};
    std::atomic<int> receivedRecords{0};
};

template <int Slots>
struct RingBase {
    static constexpr int N = Slots;
    static constexpr std::size_t kSize = static_cast<std::size_t>(Slots); // N as an array extent
    RingState state;
    std::array<float, kSize> interval{}; // seconds from the previous sample
};

struct SetupStatusRing : RingBase<2000> {
    std::array<int32_t, kSize> position{}; // counts, relative to the link's zero offset
    std::array<uint32_t, kSize> xAD{};     // raw register 0x65
    std::array<uint32_t, kSize> yAD{};     // raw register 0x64
    std::array<uint32_t, kSize> status{};  // raw register 0x21
};

struct EncoderSignalRing : RingBase<20000> {
    std::array<uint16_t, kSize> xAD{};
    std::array<uint16_t, kSize> yAD{};
    std::array<uint16_t, kSize> mag{};   // raw register 0x26
    std::array<uint16_t, kSize> angle{}; // raw register 0x67
};

struct SignalStrengthRing : RingBase<20000> {
    std::array<int32_t, kSize> position{};
    std::array<uint32_t, kSize> xAD{};
    std::array<uint32_t, kSize> yAD{};
};

struct PositionVelocityRing : RingBase<20000> {
    std::array<int32_t, kSize> position{};
    std::array<float, kSize> velocity{}; // counts per second
};

// Steps a slot index back by one, wrapping below 0 to N - 1.
constexpr int stepBack(int slot, int slotCount) {
    return slot - 1 < 0 ? slotCount - 1 : slot - 1;
}
// Steps a slot index forward by one, wrapping at N to 0.
constexpr int stepForward(int slot, int slotCount) {
    return slot + 1 >= slotCount ? 0 : slot + 1;
}

} // namespace orvex::link
