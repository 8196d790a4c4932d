#include "link/millisecond_clock.h"

#include <chrono>
#include <thread>

namespace orvex::link {

namespace {

class SteadyClock final : public MillisecondClock {
public:
    int64_t nowMs() override {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    }

    void sleepMs(int64_t ms) override {
        if (ms <= 0) {
            return;
        }
        // sleep_for may wake early on some systems; sleep until the deadline has surely passed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_until(deadline);
        }
    }
};

} // namespace

MillisecondClock& MillisecondClock::steady() {
    static SteadyClock clock;
    return clock;
}

} // namespace orvex::link
