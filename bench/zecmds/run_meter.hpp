// Wall time and the calling thread's CPU time over one measured run of exchanges.
#pragma once

#include <chrono>

namespace zecmds_bench {

class RunMeter {
public:
    // Starts the clocks.
    RunMeter();

    void count(bool ok) { ok ? ++good_ : ++failed_; }
    // Stops the clocks; counting afterwards changes nothing measured.
    void stop();

    long good() const { return good_; }
    long failed() const { return failed_; }
    long exchanges() const { return good_ + failed_; }
    double wallSeconds() const { return wall_; }
    double cpuSeconds() const { return cpu_; }
    double perSecond() const { return wall_ > 0.0 ? static_cast<double>(good_) / wall_ : 0.0; }
    double wallPerExchange() const {
        return exchanges() > 0 ? wall_ / static_cast<double>(exchanges()) : 0.0;
    }
    double cpuPerExchange() const { return exchanges() > 0 ? cpu_ / static_cast<double>(exchanges()) : 0.0; }

    // CPU seconds the calling thread has used so far.
    static double threadCpuNow();

private:
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_ = 0.0;
    double wall_ = 0.0;
    double cpu_ = 0.0;
    long good_ = 0;
    long failed_ = 0;
    bool running_ = true;
};

} // namespace zecmds_bench
