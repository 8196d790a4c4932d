/*
 * Measures wall time and the calling thread's CPU time from construction to the first stop();
 * later stops change nothing. Build and stop a meter on the same thread.
 */
#include "run_meter.hpp"

#include <ctime>

namespace zecmds_bench {

RunMeter::RunMeter() : wallStart_(std::chrono::steady_clock::now()), cpuStart_(threadCpuNow()) {}

void RunMeter::stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    wall_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    cpu_ = threadCpuNow() - cpuStart_;
}

double RunMeter::threadCpuNow() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace zecmds_bench
