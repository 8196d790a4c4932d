// Status samples per second through a USB serial adapter's latency timer, against the simulated
// electronics on a pseudo-terminal paced at 38400 baud.
//
//   latency_bench [--seconds S]
//       S: length of each run, 5 by default.
//
// An adapter holds received bytes until its latency timer runs out, so every answer of a status
// sample (a sync and a register read for status, xAD and yAD; a sync, three reads and two resyncs
// for the position) starts that much late. Prints, each measured in this one run, the status
// samples per second of the live status thread with answers held 16 ms (common adapters' default),
// 1 ms (an adapter at low latency) and not at all, beside the line limit of a sample's bytes, and
// the ratio of the 1 ms rate to the 16 ms rate.
#include "link/electronics_link.h"
#include "ze70sim/simulator.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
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

// One status sample: six syncs (a request byte and an answer byte each) and six register reads (a
// 10-byte request and an 8-byte reply each); every one of the twelve answers waits for the timer.
constexpr int kSyncs = 6;
constexpr int kReads = 6;
constexpr int kAnswersPerSample = kSyncs + kReads;
constexpr int kStatusSampleBytes = kSyncs * 2 + kReads * (10 + 8);

// The simulator tells a sync from the start of a frame by the quiet after it, so it answers each
// sync this much later than the line alone would allow.
const double kSyncGapSeconds = std::chrono::duration<double>(ze70sim::syncGapAt({}, kBaud)).count();

double wireSeconds(int bytes) {
    return bytes * kBitsPerByte / kBaud;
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

class CountingStatus final : public orvex::link::StatusDisplay {
public:
    void EvaluateStatus(int32_t, float, uint16_t, float, bool, bool) override { ++samples; }
    long samples = 0;
};

// Status samples per second with every answer held `latency`; nothing when the run failed.
std::optional<double> samplesPerSecond(std::chrono::milliseconds latency, double duration) {
    ze70sim::Config config;
    config.port = kPort;
    config.baud = kBaud;
    config.pacing = true;
    config.answerLatency = latency;
    ze70sim::Simulator sim(config);
    sim.start();
    CountingStatus status;
    orvex::link::WindowSide side;
    side.status = &status;
    ElectronicsLink link(kPort, side);
    QString found;
    auto type = ze70::ElectronicsType::ZE70c;
    if (!link.FindElectronics(found, type)) {
        std::fprintf(stderr, "the simulated electronics were not found on COM%d\n", kPort);
        return std::nullopt;
    }
    link.ControlAcquisition(DataSet::SetupStatus, ViewState::Live);
    // Measure from the first sample on, so the thread's start-up is not counted.
    if (!runUntil([&] { return status.samples > 0; }, 5.0)) {
        std::fprintf(stderr, "no status sample arrived\n");
        return std::nullopt;
    }
    const long samples0 = status.samples;
    const auto wall0 = Clock::now();
    runEvents(duration);
    const long samples1 = status.samples;
    const auto wall1 = Clock::now();
    link.RequestStop();
    runUntil([&] { return !link.IsAcquiring(); }, 5.0);
    return static_cast<double>(samples1 - samples0) / std::chrono::duration<double>(wall1 - wall0).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    double duration = 5.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            duration = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S]\n", argv[0]);
            return 2;
        }
    }
    QTemporaryDir home;
    if (!home.isValid()) {
        return 1;
    }
    ::setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);

    const double limit = 1.0 / wireSeconds(kStatusSampleBytes);
    std::printf(
        "status sample: %d answers, %d bytes = %.1f ms on the wire at %d baud; line limit %.1f samples "
        "per second\n",
        kAnswersPerSample, kStatusSampleBytes, 1000.0 * wireSeconds(kStatusSampleBytes), kBaud, limit);
    double rates[3] = {};
    const int latencies[3] = {16, 1, 0};
    for (int i = 0; i < 3; ++i) {
        const auto rate = samplesPerSecond(std::chrono::milliseconds(latencies[i]), duration);
        if (!rate) {
            return 1;
        }
        rates[i] = *rate;
        // What the line, the sync gaps and the holds allow together.
        const double model = 1.0 / (wireSeconds(kStatusSampleBytes) + kSyncs * kSyncGapSeconds +
                                    kAnswersPerSample * latencies[i] / 1000.0);
        std::printf("  answers held %2d ms: %5.1f samples per second = %.2f of the line limit (the line, the "
                    "sync gaps and %d holds allow %.1f)\n",
                    latencies[i], rates[i], rates[i] / limit, kAnswersPerSample, model);
    }
    std::printf("low latency (1 ms) against the default timer (16 ms): %.2f times the samples per second\n",
                rates[1] / rates[0]);
    return 0;
}
