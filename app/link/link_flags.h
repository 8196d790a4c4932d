// Flags shared between the GUI thread and the one worker thread. Each has one writer side and one
// polling side; no lock is taken.
#pragma once

#include <atomic>
#include <cstdint>

namespace orvex::link {

struct LinkFlags {
    std::atomic<bool> stopRequested{false}; // the running thread ends at its next check
    std::atomic<bool> threadRunning{false}; // a thread was started and its end handling has not run yet
};

// The position reference: the status thread takes its next position as the new zero offset when
// zeroRequested is set; every stored position is relative to zeroOffset.
struct PositionZero {
    std::atomic<bool> zeroRequested{false};
    std::atomic<int32_t> zeroOffset{0};
};

} // namespace orvex::link
