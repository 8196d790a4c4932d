/*
 * Runs exchanges or a stream through the command library for a set time and prints the rates and
 * the time added to the wire. The port must be open and configured first. A RunMeter starts its
 * clocks when it is built, so each run builds it just before its loop and stops it before any
 * other work; the print functions then read the finished meter.
 */
#include "exchange_runs.hpp"

#include "ze70_registers.hpp"
#include "zecmds.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace zecmds_bench {
namespace {

using Clock = std::chrono::steady_clock;

// In seconds; the text printed by printAdded() names 1 ms itself, so change both together.
constexpr double kAddedGoalSeconds = 0.001;
constexpr const char* kStoppedEarly = " (the run stopped at a failed exchange)";

} // namespace

bool resync(int32_t port) {
    return ClearRxBuffer(port) == 0 && DoSynchronize(port) == 1;
}

RunMeter measureExchanges(int32_t port, Exchange kind, double seconds) {
    resync(port);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    RunMeter meter;
    const int32_t word = ze70::registerWord(ze70::reg::Status);
    // The time is checked only between exchanges, so the last one may end after the deadline; the
    // meter takes the real time.
    while (Clock::now() < end) {
        bool ok = true;
        if (kind != Exchange::Read) {
            ok = SendSync(port) == 0;
        }
        if (kind != Exchange::SyncOnly) {
            uint16_t value = 0;
            // The read comes before "&& ok", so it is sent even after a failed sync, and that
            // failure still counts.
            ok = ReadRegisterZE70(port, word, &value) == 0 && ok;
        }
        meter.count(ok);
        if (!ok) {
            meter.stop();
            std::fprintf(stderr, "  an exchange failed; the run ends here\n");
            return meter;
        }
    }
    meter.stop();
    return meter;
}

StreamReads readStream(int32_t port, std::span<const uint8_t> list, int32_t stopCount, double seconds) {
    StreamReads r;
    const auto n = static_cast<int32_t>(list.size());
    if (BeginAsyncZE70(port, n, list.data()) != 0) {
        std::fprintf(stderr, "  the stream start was not acknowledged\n");
        return r;
    }
    std::vector<int16_t> values(list.size());
    // The first record starts the clock: the rate then counts whole record intervals.
    if (ReadAsyncZE70(port, n, values.data()) != 0) {
        std::fprintf(stderr, "  no first record\n");
        // The start was acknowledged, so the stream is stopped even though no record came.
        EndAsync(port, stopCount);
        return r;
    }
    // This record is left out of the meter: with 500 more in the window, recordsRead is 501 but
    // the rate rests on 500 intervals.
    ++r.recordsRead;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    RunMeter meter;
    while (Clock::now() < end) {
        const bool ok = ReadAsyncZE70(port, n, values.data()) == 0;
        meter.count(ok);
        // Unlike in measureExchanges(), a failure does not end the run.
        if (!ok) {
            ++r.failedReads;
        }
    }
    // Stopped here so that the stop sequence and the draining stay out of the rate.
    meter.stop();
    r.recordsRead += meter.good();
    r.perSecond = meter.perSecond();
    r.cpuPerRecord = meter.cpuPerExchange();

    EndAsync(port, stopCount);
    // What was already on its way is still read: only records that never arrive are lost.
    while (ReadAsyncZE70(port, n, values.data()) == 0) {
        ++r.drained;
    }
    return r;
}

void printRate(const char* what, const RunMeter& m, double limit) {
    std::printf("%s: %.1f/s, line limit %.1f/s, ratio %.3f (%ld exchanges, %ld failed)%s\n", what,
                m.perSecond(), limit, m.perSecond() / limit, m.exchanges(), m.failed(),
                m.failed() > 0 ? kStoppedEarly : "");
}

void printAdded(const char* what, const RunMeter& m, double wire, double gap) {
    // A run cut short at a failed exchange measured a time-out, not the library: no verdict on it.
    if (m.failed() > 0) {
        std::printf("  %s: not measured%s\n", what, kStoppedEarly);
        return;
    }
    const double perExchange = m.wallPerExchange();
    // All in seconds: a read of 18 bytes at 38400 baud takes 5.156 ms on the wire, so 5.900 ms per
    // exchange leaves 0.744 ms, which meets the goal.
    const double added = perExchange - wire - gap;
    std::printf("  %s: %.3f ms per exchange - %.3f ms on the wire%s = %.3f ms added (goal < 1 ms: %s)\n",
                what, perExchange * 1e3, wire * 1e3, gap > 0.0 ? " - sync gap" : "", added * 1e3,
                added < kAddedGoalSeconds ? "met" : "missed");
}

} // namespace zecmds_bench
