// The four kinds of acquired data and their rings. The rings live inside the ElectronicsLink, are
// allocated once with it and never resized; the acquisition threads write them, the window side
// reads them inside the threads' blocking hand-over calls or after a thread has ended.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace orvex {

enum class DataSet : int { SetupStatus = 0, EncoderSignal = 1, SignalStrength = 2, PositionVelocity = 3 };
constexpr int kDataSetCount = 4;

// Bookkeeping of one ring: what counts as a sample, and where stop, step-back and replay stand.
struct RingState {
    int writeIndex = 0;       // slot of the next live sample; while not wrapped, the number of samples
    bool ringFull = false;    // wrapped at least once: all slots hold samples
    float totalTime = 0.0f;   // seconds, sum of the intervals since the last clear or load
    int backCount = 0;        // newest samples stepped back over; in a replay, samples still to show
    int backLimit = 0;        // most samples a step back may cover
    int replayIndex = 0;      // slot a replay starts from (-1 after a live run that ended at a wrap)
    float replayTime = 0.0f;  // elapsed seconds shown at the replay position
    bool loadedFromFile = false;
    std::atomic<bool> threadActive{false}; // a thread of this data set has started and not yet ended
};

template <int Slots>
struct RingBase {
    static constexpr int N = Slots;
    RingState state;
    std::array<float, Slots> interval{}; // seconds from the previous sample
};

struct SetupStatusRing : RingBase<2000> {
    std::array<int32_t, N> position{}; // counts, relative to the link's zero offset
    std::array<uint32_t, N> xAD{};     // raw register 0x65
    std::array<uint32_t, N> yAD{};     // raw register 0x64
    std::array<uint32_t, N> status{};  // raw register 0x21
};

struct EncoderSignalRing : RingBase<20000> {
    std::array<uint16_t, N> xAD{};
    std::array<uint16_t, N> yAD{};
    std::array<uint16_t, N> mag{};   // raw register 0x26
    std::array<uint16_t, N> angle{}; // raw register 0x67
};

struct SignalStrengthRing : RingBase<20000> {
    std::array<int32_t, N> position{};
    std::array<uint32_t, N> xAD{};
    std::array<uint32_t, N> yAD{};
};

struct PositionVelocityRing : RingBase<20000> {
    std::array<int32_t, N> position{};
    std::array<float, N> velocity{}; // counts per second
};

// Steps a slot index back by one, wrapping below 0 to N - 1.
constexpr int stepBack(int slot, int slots) { return slot - 1 < 0 ? slots - 1 : slot - 1; }
// Steps a slot index forward by one, wrapping at N to 0.
constexpr int stepForward(int slot, int slots) { return slot + 1 >= slots ? 0 : slot + 1; }

} // namespace orvex
