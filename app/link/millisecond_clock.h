// The monotonic millisecond clock the link and its threads measure intervals with and wait on.
// Injected so tests can drive time; waits sleep, never spin.
#pragma once

#include <cstdint>

namespace orvex::link {

class MillisecondClock {
public:
    virtual ~MillisecondClock() = default;

    // Milliseconds since an arbitrary fixed point; never goes backwards.
    virtual int64_t nowMs() = 0;

    // Blocks the calling thread for at least `ms` milliseconds (nothing for ms <= 0).
    virtual void sleepMs(int64_t ms) = 0;

    // The process-wide steady clock.
    static MillisecondClock& steady();
};

} // namespace orvex::link
