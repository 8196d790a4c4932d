// Acquisition speed against the simulated electronics on a pseudo-terminal, paced at 38400 baud.
//
//   link_bench [--seconds S] [--integrity-only]
//       S: length of the streaming run, 30 by default; the status run and each integrity case take
//       the smaller of S and 10 seconds. --integrity-only runs the integrity cases (4 to 6) alone.
//
// Prints, each measured in this one run:
//   1. status samples per second against the line-limited maximum of the four polled exchanges;
//   2. streamed encoder records captured against records sent, and the time the window-side sink (a
//      QImage plot) takes against the record interval;
//   3. the CPU time of the live status thread per wall second;
//   4. the largest velocity over a clean back-and-forth against its 99th percentile;
//   5. records drawn against records sent with the scale held at -1 count and crossing zero;
//   6. samples off the true path and records kept with 1 % of the line's bytes corrupted.
#include "encoder_image_sink.h"
#include "link/electronics_link.h"
#include "stream_integrity.h"
#include "thread_cpu.h"
#include "ze70sim/simulator.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

using namespace orvex::link;

namespace {

using Clock = std::chrono::steady_clock;
using orvex::link::DataSet;
using orvex::link::ElectronicsLink;
using orvex::link::ViewState;

constexpr int kPort = 9;
constexpr int kBaud = 38400;
constexpr double kBitsPerByte = 11.0; // start, 8 data, even parity, stop

// Bytes on the wire of one status sample: status, xAD and yAD are each a sync (1 + 1 bytes), a
// 10-byte request and an 8-byte reply; the position is a sync, three such reads and two resyncs.
constexpr int kSyncBytes = 2;
constexpr int kReadBytes = 10 + 8;
constexpr int kStatusSampleBytes =
    3 * (kSyncBytes + kReadBytes) + (kSyncBytes + 3 * kReadBytes + 2 * kSyncBytes);
// One streamed encoder record: FF FF and four 16-bit values.
constexpr int kEncoderRecordBytes = 2 + 4 * 2;
// The simulator tells a sync from the start of a frame by the quiet after it: every sync is answered
// this much later than the line alone would allow (one status sample holds six syncs). The answer's
// 0x90 is on the wire within that gap, so against the gap each sync adds one byte, not two.
const std::chrono::nanoseconds kSyncGap = ze70sim::syncGapAt({}, kBaud);
constexpr int kSyncsPerStatusSample = 6;
constexpr int kStatusSampleBytesBesideGaps = kStatusSampleBytes - kSyncsPerStatusSample;

double wireSeconds(int bytes) {
    return bytes * kBitsPerByte / kBaud;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void runEvents(double duration) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(duration * 1000.0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runUntil(const std::function<bool()>& done, double timeout) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeout);
    while (!done() && Clock::now() < deadline) {
        runEvents(0.01);
    }
    return done();
}

ze70sim::Config pacedConfig() {
    ze70sim::Config config;
    config.port = kPort;
    config.baud = kBaud;
    config.pacing = true;
    config.motion.kind = ze70sim::MotionKind::Sine;
    config.motion.amplitude = 3.0;
    config.motion.cycleSeconds = 2.0;
    return config;
}

bool identify(ElectronicsLink& link) {
    QString found;
    auto type = ze70::ElectronicsType::ZE70c;
    if (!link.FindElectronics(found, type)) {
        std::fprintf(stderr, "the simulated electronics were not found on COM%d\n", kPort);
        return false;
    }
    return true;
}

class CountingStatus final : public orvex::link::StatusDisplay {
public:
    void EvaluateStatus(int32_t, float, uint16_t, float, bool, bool) override { ++samples; }
    long samples = 0;
};

bool statusRun(double duration) {
    ze70sim::Simulator sim(pacedConfig());
    sim.start();
    CountingStatus status;
    orvex::link::WindowSide side;
    side.status = &status;
    ElectronicsLink link(kPort, side);
    if (!identify(link)) {
        return false;
    }
    link.ControlAcquisition(DataSet::SetupStatus, ViewState::Live);
    // Measure from the first sample on, so the thread's start-up is not counted.
    if (!runUntil([&] { return status.samples > 0; }, 5.0)) {
        std::fprintf(stderr, "no status sample arrived\n");
        return false;
    }
    const std::optional<int> thread = orvex::bench::findThread("MainThread");
    const long samples0 = status.samples;
    const auto wall0 = Clock::now();
    const double cpu0 = thread ? orvex::bench::threadCpuSeconds(*thread).value_or(0.0) : 0.0;
    runEvents(duration);
    const long samples1 = status.samples;
    const auto wall1 = Clock::now();
    const double cpu1 = thread ? orvex::bench::threadCpuSeconds(*thread).value_or(0.0) : 0.0;
    link.RequestStop();
    runUntil([&] { return !link.IsAcquiring(); }, 5.0);

    const double wall = seconds(wall1 - wall0);
    const double rate = static_cast<double>(samples1 - samples0) / wall;
    const double limit = 1.0 / wireSeconds(kStatusSampleBytes);
    std::printf("status samples: %.1f per second; the line limit of the four exchanges (%d bytes, %.1f ms "
                "on the wire) is %.1f per second\n",
                rate, kStatusSampleBytes, 1000.0 * wireSeconds(kStatusSampleBytes), limit);
    std::printf("  ratio to the line limit: %.2f (goal >= 0.9)\n", rate / limit);
    const double gaps = kSyncsPerStatusSample * std::chrono::duration<double>(kSyncGap).count();
    const double reachable =
        wireSeconds(kStatusSampleBytes) / (wireSeconds(kStatusSampleBytesBesideGaps) + gaps);
    std::printf(
        "  the simulator answers each of the %d syncs of a sample %.1f ms late to tell it from a frame: "
        "%.2f of the line limit is the most reachable against it (measured: %.2f of that)\n",
        kSyncsPerStatusSample, gaps * 1000.0 / kSyncsPerStatusSample, reachable, rate / limit / reachable);
    if (thread) {
        const double share = (cpu1 - cpu0) / wall;
        std::printf("status thread CPU: %.2f s in %.1f s of wall time = %.3f of a core (goal < 0.1)\n",
                    cpu1 - cpu0, wall, share);
    } else {
        std::printf("status thread CPU: the thread was not found\n");
    }
    return true;
}

bool streamRun(double duration) {
    ze70sim::Simulator sim(pacedConfig());
    sim.start();
    orvex::bench::EncoderImageSink sink;
    orvex::link::WindowSide side;
    side.encoderPlot = &sink;
    ElectronicsLink link(kPort, side);
    if (!identify(link)) {
        return false;
    }
    link.SetPlotLengths(100, 100, 10.0f);

    // At every batch the thread has just stored its fifth sample: compare with what was sent so far.
    uint64_t sentAtFirst = 0;
    uint64_t sentAtLast = 0;
    long capturedSinceFirst = 0;
    long batchesSeen = 0;
    // Records still in transit at a batch differ from those at the first batch by this much; a loss
    // would make the difference grow without bound.
    int64_t lowestGap = 0;
    int64_t highestGap = 0;
    sink.afterBatch = [&] {
        const uint64_t sent = sim.counters().records;
        if (batchesSeen++ == 0) {
            sentAtFirst = sent;
            return;
        }
        capturedSinceFirst += orvex::link::kEncoderBatchSize;
        sentAtLast = sent;
        const int64_t gap = static_cast<int64_t>(sent - sentAtFirst) - capturedSinceFirst;
        lowestGap = std::min(lowestGap, gap);
        highestGap = std::max(highestGap, gap);
    };
    link.ControlAcquisition(DataSet::EncoderSignal, ViewState::Live);
    runEvents(duration);
    link.RequestStop();
    runUntil([&] { return !link.IsAcquiring(); }, 5.0);

    const uint64_t sent = sentAtLast - sentAtFirst;
    const double recordInterval = wireSeconds(kEncoderRecordBytes);
    std::printf(
        "streamed records: %ld captured of %llu sent in %.0f s (ratio %.4f, goal 1: none lost; sent minus "
        "captured stayed within %lld..%lld, the records in transit)\n",
        capturedSinceFirst, static_cast<unsigned long long>(sent), duration,
        sent ? static_cast<double>(capturedSinceFirst) / static_cast<double>(sent) : 0.0,
        static_cast<long long>(lowestGap), static_cast<long long>(highestGap));
    if (sink.batches() > 0) {
        const double perRecord = seconds(sink.timeInBatches()) / static_cast<double>(sink.batches()) /
                                 orvex::link::kEncoderBatchSize;
        const double longestPerRecord = seconds(sink.longestBatch()) / orvex::link::kEncoderBatchSize;
        std::printf(
            "  window-side sink: %.1f us per record, %.3f of the %.2f ms record interval (goal < 0.1); "
            "longest batch %.3f of five intervals\n",
            perRecord * 1e6, perRecord / recordInterval, recordInterval * 1000.0,
            longestPerRecord / recordInterval);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    double streamSeconds = 30.0;
    bool integrityOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            streamSeconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--integrity-only") == 0) {
            integrityOnly = true;
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--integrity-only]\n", argv[0]);
            return 2;
        }
    }
    if (!(streamSeconds > 0.0)) {
        std::fprintf(stderr, "--seconds needs a positive number\n");
        return 2;
    }
    // The simulator publishes its port in a port map of its own; no real device is touched.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary directory\n");
        return 1;
    }
    ::setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);

    const double shortRun = std::min(streamSeconds, 10.0);
    const bool statusOk = integrityOnly || statusRun(shortRun);
    const bool streamOk = integrityOnly || streamRun(streamSeconds);
    const bool integrityOk = orvex::bench::streamIntegrityRuns(shortRun);
    return statusOk && streamOk && integrityOk ? 0 : 1;
}
