// Records kept against records sent, and line-to-pixel latency on the position graph, against the
// simulated electronics on a pseudo-terminal paced at 38400 baud.
//
//   stream_bench [--seconds S]
//       S: length of each case, 20 by default (90 fills the 20000-slot signal-strength ring).
//
// The scale creeps one count a record, so each record's position (for the encoder signal, its angle
// word) names it: records kept are judged against records sent without trusting any timing.
//   1. records kept / records sent on a clean line, each stream, with fixed ranges and autoscaling, on
//      a quiet machine, with every core kept busy, and with a window that takes 3 ms per drawing
//      (goal 1.000 everywhere);
//   2. line-to-pixel latency on the position graph: from the moment the simulator sends a record to
//      the moment its segment is painted into the graph's image (goal median <= 5 ms, 99th percentile
//      <= 20 ms on a quiet machine). The simulator makes each record up to 2 ms before it sends it, so
//      the time from making it is an upper bound, and that time less 2 ms a lower one.
#include "link/electronics_link.h"
#include "ze70sim/simulator.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace orvex::link;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPort = 11;
// The simulator prepares each record up to this long before the line is free for it (its stream lead).
constexpr double kSimulatorLeadMs = 2.0;
constexpr int kBaud = 38400;

double recordSeconds(DataSet d) {
    return (d == DataSet::SignalStrength ? 14.0 : 10.0) * 11.0 / kBaud;
}

const char* nameOf(DataSet d) {
    switch (d) {
    case DataSet::EncoderSignal:
        return "encoder signal";
    case DataSet::SignalStrength:
        return "signal strength";
    default:
        return "position";
    }
}

void runEvents(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000.0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The simulator's model clock: one record time a reading, each reading's wall time kept.
class MadeTimes {
public:
    MadeTimes(double step, std::size_t capacity) : step_(step), times_(capacity) {}
    std::function<double()> modelClock() {
        return [this] {
            const long k = made_.fetch_add(1);
            if (k >= 0 && static_cast<std::size_t>(k) < times_.size()) {
                times_[static_cast<std::size_t>(k)] = Clock::now();
            }
            return static_cast<double>(k) * step_;
        };
    }
    // When the record with model time k was made; none beyond the capacity.
    std::optional<Clock::time_point> at(long k) const {
        if (k < 0 || k >= made_.load() || static_cast<std::size_t>(k) >= times_.size()) {
            return std::nullopt;
        }
        return times_[static_cast<std::size_t>(k)];
    }

private:
    double step_;
    std::vector<Clock::time_point> times_;
    std::atomic<long> made_{0};
};

// A window side that paints each sample into an image, as the program's graphs do, optionally slowly,
// and notes how late each position segment is painted.
class PaintingSink final : public EncoderPlot, public StrengthGraph, public PositionGraph {
public:
    PaintingSink(const MadeTimes& made, int slowMs)
        : made_(made), slowMs_(slowMs), image_(800, 400, QImage::Format_RGB32) {}

    void ClearEncoderPlot() override { image_.fill(Qt::black); }
    void PlotEncoderSample(bool, uint16_t, uint16_t, uint16_t, uint16_t, float) override {}
    void PlotEncoderBatch(bool, const EncoderBatch& draw, const EncoderBatch&, float) override {
        QPainter painter(&image_);
        for (const EncoderReading& s : draw) {
            painter.drawPoint((s.xAD >> 6) % 800, (s.yAD >> 7) % 400);
        }
        drawn += static_cast<long>(draw.size());
        slow();
    }

    void ClearGraph() override { image_.fill(Qt::black); }
    void ShowPositionScale(float, float) override {}
    void PlotStrengthSample(int32_t position, uint32_t, uint32_t yAD, float, int32_t maximum, int32_t minimum,
                            int32_t& height) override {
        height = static_cast<int32_t>((yAD >> 4) % 400);
        QPainter painter(&image_);
        painter.drawPoint(scaled(position, minimum, maximum), height);
        ++drawn;
        slow();
    }
    void RedrawStrengthTrace(std::span<const int32_t>, int32_t, int32_t, int n,
                             std::span<const int32_t>) override {
        redrawnPoints += n;
    }

    void ShowTimeScale(float, float) override {}
    void ShowPositionVelocityScales(int32_t, int32_t, float, float) override {}
    void PlotPositionSegment(int32_t position, int32_t previous, float, float, float, float, float, float,
                             int32_t maximum, int32_t minimum, float, float, bool) override {
        {
            QPainter painter(&image_);
            const int x = static_cast<int>(drawn % 800);
            painter.drawLine(x, scaledY(previous, minimum, maximum), x + 1,
                             scaledY(position, minimum, maximum));
        }
        if (const auto madeAt = made_.at(position)) {
            latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - *madeAt).count());
        }
        ++drawn;
        slow();
    }
    void RedrawPositionTraces(std::span<const int32_t>, std::span<const float>, std::span<const float>, float,
                              float, int32_t, int32_t, float, float, int k) override {
        redrawnPoints += k;
    }

    long drawn = 0;
    long redrawnPoints = 0;
    std::vector<double> latenciesMs;

private:
    static int scaled(int32_t v, int32_t minimum, int32_t maximum) {
        const double span = std::max(1.0, static_cast<double>(maximum) - minimum);
        return std::clamp(static_cast<int>((v - minimum) / span * 799.0), 0, 799);
    }
    static int scaledY(int32_t v, int32_t minimum, int32_t maximum) {
        return scaled(v, minimum, maximum) / 2;
    }
    void slow() const {
        if (slowMs_ > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(slowMs_));
        }
    }

    const MadeTimes& made_;
    int slowMs_;
    QImage image_;
};

// Keeps every core busy while it lives.
class BusyMachine {
public:
    explicit BusyMachine(bool on) {
        const unsigned cores = on ? std::max(1u, std::thread::hardware_concurrency()) : 0u;
        for (unsigned i = 0; i < cores; ++i) {
            threads_.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!stop_.load(std::memory_order_relaxed)) {
                    spin = spin + 1;
                }
            });
        }
    }
    ~BusyMachine() {
        stop_ = true;
        for (auto& t : threads_) {
            t.join();
        }
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

struct Case {
    DataSet d;
    bool autoscale;
    bool busy;
    int slowMs;
};

// The records kept in the ring, oldest first, as the count of the record each one is (its position,
// or its angle word for the encoder signal, modulo 4096).
std::vector<long> keptRecords(ElectronicsLink& link, DataSet d) {
    const RingState& state = link.ringState(d);
    const int slotCount = link.ringSize(d);
    const int count = state.ringFull ? slotCount : state.writeIndex;
    const int first = state.ringFull ? state.writeIndex : 0;
    std::vector<long> kept;
    for (int i = 0; i < count; ++i) {
        const auto s = static_cast<std::size_t>((first + i) % slotCount);
        switch (d) {
        case DataSet::EncoderSignal:
            kept.push_back((link.encoderSignalRing().angle[s] >> 4) & 0xFFF);
            break;
        case DataSet::SignalStrength:
            kept.push_back(link.signalStrengthRing().position[s]);
            break;
        default:
            kept.push_back(link.positionVelocityRing().position[s]);
            break;
        }
    }
    return kept;
}

struct Result {
    long kept = 0;
    long sent = 0;
    long drawn = 0;
    long redrawnPoints = 0;
    std::vector<double> latenciesMs;
};

std::optional<Result> run(const Case& c, double seconds) {
    const double step = recordSeconds(c.d);
    MadeTimes made(step, static_cast<std::size_t>(seconds / step * 2.0) + 10000);
    ze70sim::Config config;
    config.port = kPort;
    config.baud = kBaud;
    config.pacing = true;
    config.motion.kind = ze70sim::MotionKind::Constant;
    config.motion.start = 0.5 / 4096.0; // the middle of a count: record k is at count k
    config.motion.velocity = 1.0 / 4096.0 / step;
    config.modelClock = made.modelClock();
    ze70sim::Simulator sim(config);
    sim.start();
    PaintingSink sink(made, c.slowMs);
    WindowSide side;
    side.encoderPlot = &sink;
    side.strengthGraph = &sink;
    side.positionGraph = &sink;
    ElectronicsLink link(kPort, side);
    QString found;
    ze70::ElectronicsType type = ze70::ElectronicsType::ZE70c;
    if (!link.FindElectronics(found, type)) {
        std::fprintf(stderr, "the simulated electronics were not found on COM%d\n", kPort);
        return std::nullopt;
    }
    link.SetPlotLengths(100, 10000, 10.0f);
    if (!c.autoscale) {
        link.SetSignalStrengthRange(-1, 1 << 20);
        link.SetPositionRanges(-1, 1 << 20, -1e6f, 1e6f);
    }
    {
        const BusyMachine busy(c.busy);
        link.ControlAcquisition(c.d, ViewState::Live);
        runEvents(seconds);
        link.RequestStop();
        while (link.IsAcquiring()) {
            runEvents(0.01);
        }
    }
    Result result;
    const std::vector<long> kept = keptRecords(link, c.d);
    result.kept = static_cast<long>(kept.size());
    for (std::size_t i = 1; i < kept.size(); ++i) {
        long apart = kept[i] - kept[i - 1];
        if (c.d == DataSet::EncoderSignal) {
            apart = (apart + 4096) % 4096;
        }
        result.sent += std::max(apart, 1L);
    }
    result.sent += kept.empty() ? 0 : 1;
    result.drawn = sink.drawn;
    result.redrawnPoints = sink.redrawnPoints;
    result.latenciesMs = std::move(sink.latenciesMs);
    return result;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[at];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    double seconds = 20.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S]\n", argv[0]);
            return 2;
        }
    }
    if (!(seconds > 0.0)) {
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

    std::printf("records kept / records sent, clean line, %.0f s a case (goal 1.000):\n", seconds);
    std::vector<Case> cases;
    for (const DataSet d : {DataSet::EncoderSignal, DataSet::SignalStrength, DataSet::PositionVelocity}) {
        for (const bool autoscale : {false, true}) {
            if (d == DataSet::EncoderSignal && autoscale) {
                continue; // the figure has no ranges
            }
            cases.push_back({d, autoscale, false, 0});
            cases.push_back({d, autoscale, true, 0});
            cases.push_back({d, autoscale, false, 3});
        }
    }
    bool ok = true;
    std::vector<double> quietLatencies;
    for (const Case& c : cases) {
        const auto result = run(c, seconds);
        if (!result) {
            return 1;
        }
        const double ratio =
            result->sent > 0 ? static_cast<double>(result->kept) / static_cast<double>(result->sent) : 0.0;
        std::printf("  %-16s %-10s %-28s %7ld of %7ld = %.4f; drawn %ld, %ld points redrawn\n", nameOf(c.d),
                    c.autoscale ? "autoscale" : "fixed",
                    c.busy         ? "every core busy"
                    : c.slowMs > 0 ? "window 3 ms a drawing"
                                   : "quiet machine",
                    result->kept, result->sent, ratio, result->drawn, result->redrawnPoints);
        ok = ok && result->sent > 0;
        if (c.d == DataSet::PositionVelocity && !result->latenciesMs.empty()) {
            const double median = percentile(result->latenciesMs, 0.5);
            const double p99 = percentile(result->latenciesMs, 0.99);
            std::printf("  %-16s %-10s %-28s line-to-pixel latency, median %.2f..%.2f ms, 99th "
                        "percentile %.2f..%.2f ms (goal <= 5 / <= 20 ms quiet)\n",
                        "", "", "", median - kSimulatorLeadMs, median, p99 - kSimulatorLeadMs, p99);
        }
    }
    return ok ? 0 : 1;
}
