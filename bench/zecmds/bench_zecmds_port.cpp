// The command library against electronics already on a COM port (a simulator started apart, or real
// electronics), for where the simulator cannot run in the benchmark's process: zecmds.dll under
// Wine, with the simulator's pseudo-terminal as Wine's COM port (bench_under_wine.sh runs it there
// and natively against the same simulator, side by side).
//
//   bench_zecmds_port --port N [--seconds S] [--unpaced]
//
// The line runs at 38400 baud. Prints, each measured in this one run:
//   (a) register reads per second, alone and each after a sync, and syncs alone, against the line's
//       limit (the electronics' pause before answering a sync is part of the sync exchanges);
//   (b) streamed records per second for the program's three lists against the line's limit, and the
//       reads that failed;
//   (c) the time per exchange less the time on the wire, or all of it with --unpaced (electronics
//       that answer at once), and the calling thread's CPU time per exchange.
#include "exchange_runs.hpp"
#include "line_budget.hpp"
#include "ze70_registers.hpp"
#include "zecmds.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>
#include <thread>

namespace {

using namespace zecmds_bench;

constexpr int kBaud = 38400;
constexpr int32_t kTimeoutMs = 100; // the program's read time-out at 38400 baud
constexpr double kStreamRatioGoal = 0.9;

struct Options {
    int32_t port = 0;
    double seconds = 5.0;
    bool unpaced = false;
};

template <typename Number>
bool parse(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            if (!parse(argv[++i], o.port) || o.port < 1 || o.port > 256) {
                return std::nullopt;
            }
        } else if (arg == "--seconds" && i + 1 < argc) {
            if (!parse(argv[++i], o.seconds) || !(o.seconds > 0.0) || o.seconds > 3600.0) {
                return std::nullopt;
            }
        } else if (arg == "--unpaced") {
            o.unpaced = true;
        } else {
            return std::nullopt;
        }
    }
    return o.port != 0 ? std::optional{o} : std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: bench_zecmds_port --port N [--seconds S] [--unpaced]   (S > 0, default 5)\n");
        return 2;
    }
    const int32_t port = options->port;
    if (OpenPort(port) != 0 || ConfigPort(port, kTimeoutMs, kBaud) != 0 || !resync(port)) {
        std::fprintf(stderr, "the electronics do not answer on COM%d\n", port);
        return 1;
    }
    const double readWire = wireSeconds(kReadBytes, kBaud);
    const double syncReadWire = wireSeconds(kReadBytes + kSyncBytes, kBaud);
    std::printf(
        "COM%d, %s line: %d baud, 11 bits a byte; register read %d bytes (%.3f ms), with a sync %d bytes "
        "(%.3f ms); %.0f s a run\n",
        port, options->unpaced ? "unpaced" : "paced", kBaud, kReadBytes, readWire * 1e3,
        kReadBytes + kSyncBytes, syncReadWire * 1e3, options->seconds);

    std::printf("\n(a) register reads\n");
    const RunMeter reads = measureExchanges(port, Exchange::Read, options->seconds);
    printRate("register reads", reads, lineLimit(kReadBytes, kBaud));
    const RunMeter syncReads = measureExchanges(port, Exchange::SyncThenRead, options->seconds);
    printRate("sync + register reads", syncReads, lineLimit(kReadBytes + kSyncBytes, kBaud));
    const RunMeter syncs = measureExchanges(port, Exchange::SyncOnly, options->seconds);
    printRate("syncs alone", syncs, lineLimit(kSyncBytes, kBaud));

    std::printf("\n(b) streamed records\n");
    struct Stream {
        const char* name;
        std::span<const uint8_t> list;
        int32_t stopCount;
    };
    const Stream streams[] = {{"encoder signal", ze70::kEncoderSignalStream, 4},
                              {"signal strength", ze70::kSignalStrengthStream, 8},
                              {"position", ze70::kPositionStream, 6}};
    for (const Stream& s : streams) {
        resync(port);
        const StreamReads r = readStream(port, s.list, s.stopCount, options->seconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        resync(port);
        const int n = static_cast<int>(s.list.size());
        const double limit = lineLimit(recordBytes(n), kBaud);
        const double ratio = r.perSecond / limit;
        std::printf(
            "%s stream (n = %d, %d bytes a record): %.1f records/s, line limit %.1f/s, ratio %.3f; "
            "read %ld (%ld after the stop), failed reads %ld; CPU %.1f us a record (goal: ratio >= %.1f, "
            "no failed reads: %s)\n",
            s.name, n, recordBytes(n), r.perSecond, limit, ratio, r.recordsRead + r.drained, r.drained,
            r.failedReads, r.cpuPerRecord * 1e6, kStreamRatioGoal,
            r.failedReads == 0 && ratio >= kStreamRatioGoal ? "met" : "missed");
    }

    // On an unpaced line the whole time per exchange is software: the wire counts for nothing.
    const auto wire = [&](int bytes) { return options->unpaced ? 0.0 : wireSeconds(bytes, kBaud); };
    std::printf("\n(c) time per exchange\n");
    printAdded("register read", reads, wire(kReadBytes), 0.0);
    // The electronics' pause before they answer a sync is not known here: it stays in these figures.
    const auto printWithPause = [](const char* what, double perExchange, double onTheWire) {
        std::printf("  %s: %.3f ms per exchange - %.3f ms on the wire = %.3f ms with the sync pause\n", what,
                    perExchange * 1e3, onTheWire * 1e3, (perExchange - onTheWire) * 1e3);
    };
    printWithPause("sync + register read", syncReads.wallPerExchange(), wire(kReadBytes + kSyncBytes));
    printWithPause("sync", syncs.wallPerExchange(), wire(kSyncBytes));
    std::printf(
        "  calling thread CPU per exchange (us): register read %.1f, sync + register read %.1f, sync %.1f\n",
        reads.cpuPerExchange() * 1e6, syncReads.cpuPerExchange() * 1e6, syncs.cpuPerExchange() * 1e6);

    ClosePort(port);
    return 0;
}
