// Timed runs of the library's exchanges on one port, shared by the benchmarks that start the
// simulator themselves and those that find electronics already on a port.
#pragma once

#include "run_meter.hpp"

#include <cstdint>
#include <span>

namespace zecmds_bench {

enum class Exchange { Read, SyncThenRead, SyncOnly };

// Clears what waits and synchronises; true when the electronics answered.
bool resync(int32_t port);

// Register reads of the status register for `seconds`, each after a sync when asked, or syncs alone.
RunMeter measureExchanges(int32_t port, Exchange kind, double seconds);

struct StreamReads {
    long recordsRead = 0;   // in the measured window
    long drained = 0;       // read after the stop sequence
    long failedReads = 0;   // in the measured window
    double perSecond = 0.0; // records read per second between the first and the last read
    double cpuPerRecord = 0.0;
};

// Starts the stream of `list`, reads its records for `seconds` (the clock starts at the first
// record), writes the stop sequence and reads what was already on its way.
StreamReads readStream(int32_t port, std::span<const uint8_t> list, int32_t stopCount, double seconds);

void printRate(const char* what, const RunMeter& m, double limit);
// The time per exchange less the wire and the sync gap, with its verdict; a run that stopped at a
// failed exchange gets none.
void printAdded(const char* what, const RunMeter& m, double wire, double gap);

} // namespace zecmds_bench
