// A millisecond clock the test drives: it stands still unless told to advance on every reading, and
// a sleep advances it at once instead of blocking. Held, it stands still through sleeps too (each
// passes a millisecond of real time): a wait on it ends only when something else ends it. Safe to
// use from the worker and the test thread.
#pragma once

#include "link/millisecond_clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace orvex::test {

class FakeClock final : public orvex::link::MillisecondClock {
public:
    explicit FakeClock(int64_t advancePerReading = 0) : step_(advancePerReading) {}

    int64_t nowMs() override { return now_.fetch_add(step_) + step_; }
    void sleepMs(int64_t ms) override {
        if (held_) {
            ++heldSleeps_;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        if (ms > 0) {
            now_ += ms;
            slept_ += ms;
        }
    }

    void advance(int64_t ms) { now_ += ms; }
    void hold(bool held) { held_ = held; }
    int64_t heldSleeps() const { return heldSleeps_.load(); }
    int64_t sleptMs() const { return slept_.load(); }

private:
    std::atomic<int64_t> now_{1'000'000};
    std::atomic<int64_t> slept_{0};
    std::atomic<bool> held_{false};
    std::atomic<int64_t> heldSleeps_{0};
    int64_t step_;
};

} // namespace orvex::test
