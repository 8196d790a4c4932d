// A millisecond clock the test drives: it stands still unless told to advance on every reading, and
// a sleep advances it at once instead of blocking. Safe to use from the worker and the test thread.
#pragma once

#include "link/millisecond_clock.h"

#include <atomic>
#include <cstdint>

namespace orvex::test {

class FakeClock final : public orvex::link::MillisecondClock {
public:
    explicit FakeClock(int64_t advancePerReading = 0) : step_(advancePerReading) {}

    int64_t nowMs() override { return now_.fetch_add(step_) + step_; }
    void sleepMs(int64_t ms) override {
        if (ms > 0) {
            now_ += ms;
            slept_ += ms;
        }
    }

    void advance(int64_t ms) { now_ += ms; }
    int64_t sleptMs() const { return slept_.load(); }

private:
    std::atomic<int64_t> now_{1'000'000};
    std::atomic<int64_t> slept_{0};
    int64_t step_;
};

} // namespace orvex::test
