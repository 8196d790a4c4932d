/*
 * Sleeps towards a fixed steady-clock deadline and rechecks after each wake-up, so an early return
 * only causes another sleep.
 */
#include "busy_wait.hpp"

#include <chrono>
#include <thread>

namespace zecmds {

void BusyWait(int32_t ms) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds{ms};
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        std::this_thread::sleep_for(end - now);
    }
}

} // namespace zecmds
