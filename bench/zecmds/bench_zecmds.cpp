// The command library against the simulated electronics on a pseudo-terminal, paced at 38400 baud.
//
//   bench_zecmds [--seconds N]   (N: length of each measured run, 5 by default)
//
// Prints, each measured in this one run:
//   (a) register reads per second, alone and each after a sync, against the line's limit;
//   (b) streamed records per second for the program's three lists against the line's limit, and the
//       records lost (complete records the electronics put on the line against records read);
//   (c) the library's own time per exchange: the paced time less the time on the wire, the time with
//       pacing off, and the calling thread's CPU time per exchange.
#include "exchange_runs.hpp"
#include "line_budget.hpp"
#include "support/config_home.h"
#include "ze70_registers.hpp"
#include "ze70sim/simulator.hpp"
#include "zecmds.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace zecmds_bench;

constexpr int32_t kPort = 12;
constexpr int kBaud = 38400;
constexpr int32_t kTimeoutMs = 100; // the program's read time-out at 38400 baud
constexpr double kStreamRatioGoal = 0.9;

// The simulator's pause before it answers a lone 0x80, as it computes it for this line.
std::chrono::microseconds syncGap() {
    return std::chrono::duration_cast<std::chrono::microseconds>(ze70sim::syncGapAt({}, kBaud));
}

double seconds(std::chrono::microseconds d) {
    return std::chrono::duration<double>(d).count();
}

std::optional<double> parseSeconds(int argc, char** argv) {
    double value = 5.0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            const std::string_view text = argv[++i];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc{} || end != text.data() + text.size() || !(value > 0.0) ||
                value > 3600.0) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    return value;
}

struct StreamResult {
    StreamReads reads;
    uint64_t scheduled = 0; // the electronics' record counter (includes a record cut by the stop)
    uint64_t onTheLine = 0; // complete records that left the electronics
    uint64_t overrunBytes = 0;
};

// A stream run with the simulator's own counts of what it put on the line.
StreamResult measureStream(ze70sim::Simulator& sim, std::span<const uint8_t> list, int32_t stopCount,
                           double duration) {
    StreamResult r;
    resync(kPort);
    const ze70sim::Counters before = sim.counters();
    r.reads = readStream(kPort, list, stopCount, duration);
    if (r.reads.recordsRead == 0) {
        return r; // the stream never started
    }
    sim.waitFor([](const ze70sim::Counters& c) { return c.streamsStopped > 0; }, std::chrono::seconds(1));
    const ze70sim::Counters after = sim.counters();
    r.scheduled = after.records - before.records;
    const uint64_t streamBytes = after.bytesSent - before.bytesSent - 1; // less the acknowledge
    r.onTheLine =
        streamBytes / static_cast<uint64_t>(zecmds_bench::recordBytes(static_cast<int>(list.size())));
    r.overrunBytes = after.overrunBytes - before.overrunBytes;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    resync(kPort);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    const auto duration = parseSeconds(argc, argv);
    if (!duration) {
        std::fprintf(stderr, "usage: bench_zecmds [--seconds N]   (N > 0, default 5)\n");
        return 2;
    }
    const orvex::test::ConfigHome home; // the simulator's port map entry touches no real settings

    ze70sim::Config config;
    config.port = kPort;
    config.baud = kBaud;
    config.pacing = true;
    config.syncGap = syncGap();
    config.motion.kind = ze70sim::MotionKind::Sine;
    config.motion.amplitude = 3.0;
    config.motion.cycleSeconds = 2.0;
    config.signal.noise = 5.0;
    ze70sim::Simulator sim(config);
    sim.start();
    if (OpenPort(kPort) != 0 || ConfigPort(kPort, kTimeoutMs, kBaud) != 0 || !resync(kPort)) {
        std::fprintf(stderr, "the simulated electronics do not answer on COM%d\n", kPort);
        return 1;
    }

    const double gap = seconds(config.syncGap);
    const double readWire = wireSeconds(kReadBytes, kBaud);
    const double syncReadWire = wireSeconds(kReadBytes + kSyncBytes, kBaud);
    // Against the simulator's sync gap the sync's answer travels inside the gap (line_budget.hpp).
    const double syncReadBesideGap = wireSeconds(kReadBytes + kSyncBytesBesideGap, kBaud);
    const double syncBesideGap = wireSeconds(kSyncBytesBesideGap, kBaud);
    std::printf(
        "line: %d baud, 11 bits a byte (%.1f us); register read %d bytes (%.3f ms), with a sync %d bytes "
        "(%.3f ms); simulator sync gap %.3f ms, the sync's 0x90 on the wire within it; %.0f s a run\n",
        kBaud, wireSeconds(1, kBaud) * 1e6, kReadBytes, readWire * 1e3, kReadBytes + kSyncBytes,
        syncReadWire * 1e3, gap * 1e3, *duration);

    // (a) Register reads at the line rate.
    std::printf("\n(a) register reads, paced\n");
    const RunMeter pacedReads = measureExchanges(kPort, Exchange::Read, *duration);
    printRate("register reads", pacedReads, lineLimit(kReadBytes, kBaud));
    const RunMeter pacedSyncReads = measureExchanges(kPort, Exchange::SyncThenRead, *duration);
    printRate("sync + register reads", pacedSyncReads, lineLimit(kReadBytes + kSyncBytes, kBaud));
    printRate("  the same against the limit with the sync gap", pacedSyncReads,
              lineLimit(kReadBytes + kSyncBytesBesideGap, kBaud, gap));
    const RunMeter pacedSyncs = measureExchanges(kPort, Exchange::SyncOnly, *duration);
    printRate("syncs alone (with the sync gap)", pacedSyncs, lineLimit(kSyncBytesBesideGap, kBaud, gap));

    // (b) Streams.
    std::printf("\n(b) streamed records, paced\n");
    struct Stream {
        const char* name;
        std::span<const uint8_t> list;
        int32_t stopCount;
    };
    const Stream streams[] = {{"encoder signal", ze70::kEncoderSignalStream, 4},
                              {"signal strength", ze70::kSignalStrengthStream, 8},
                              {"position", ze70::kPositionStream, 6}};
    for (const Stream& s : streams) {
        const StreamResult r = measureStream(sim, s.list, s.stopCount, *duration);
        const int n = static_cast<int>(s.list.size());
        const double limit = lineLimit(recordBytes(n), kBaud);
        const long read = r.reads.recordsRead + r.reads.drained;
        const long lost = static_cast<long>(r.onTheLine) - read;
        const double ratio = r.reads.perSecond / limit;
        std::printf("%s stream (n = %d, %d bytes a record): %.1f records/s, line limit %.1f/s, ratio %.3f; "
                    "records on the line %llu, read %ld (%ld after the stop), lost %ld, overrun bytes %llu, "
                    "failed reads %ld; CPU %.1f us a record (goal: none lost, ratio >= %.1f: %s)\n",
                    s.name, n, recordBytes(n), r.reads.perSecond, limit, ratio,
                    static_cast<unsigned long long>(r.onTheLine), read, r.reads.drained, lost,
                    static_cast<unsigned long long>(r.overrunBytes), r.reads.failedReads,
                    r.reads.cpuPerRecord * 1e6, kStreamRatioGoal,
                    lost <= 0 && ratio >= kStreamRatioGoal ? "met" : "missed");
    }

    // (c) The library's own time per exchange: the paced time less the wire, then the same exchanges
    // with the line unpaced, where only the software on both ends takes time.
    std::printf("\n(c) time per exchange\n");
    printAdded("paced register read", pacedReads, readWire, 0.0);
    printAdded("paced sync + register read", pacedSyncReads, syncReadBesideGap, gap);
    printAdded("paced sync", pacedSyncs, syncBesideGap, gap);
    sim.setPacing(false);
    const RunMeter fastReads = measureExchanges(kPort, Exchange::Read, *duration);
    const RunMeter fastSyncReads = measureExchanges(kPort, Exchange::SyncThenRead, *duration);
    const RunMeter fastSyncs = measureExchanges(kPort, Exchange::SyncOnly, *duration);
    printAdded("unpaced register read", fastReads, 0.0, 0.0);
    printAdded("unpaced sync + register read", fastSyncReads, 0.0, gap);
    printAdded("unpaced sync", fastSyncs, 0.0, gap);
    std::printf(
        "  calling thread CPU per exchange (us), paced / unpaced: register read %.1f / %.1f, sync + register "
        "read %.1f / %.1f, sync %.1f / %.1f\n",
        pacedReads.cpuPerExchange() * 1e6, fastReads.cpuPerExchange() * 1e6,
        pacedSyncReads.cpuPerExchange() * 1e6, fastSyncReads.cpuPerExchange() * 1e6,
        pacedSyncs.cpuPerExchange() * 1e6, fastSyncs.cpuPerExchange() * 1e6);
    std::printf("  unpaced rates: register reads %.1f/s, sync + register reads %.1f/s, syncs %.1f/s\n",
                fastReads.perSecond(), fastSyncReads.perSecond(), fastSyncs.perSecond());

    ClosePort(kPort);
    sim.stop();
    return 0;
}
