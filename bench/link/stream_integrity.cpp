#include "stream_integrity.h"

#include "link/electronics_link.h"
#include "stream_sink.h"
#include "true_path.h"
#include "ze70_registers.hpp"
#include "ze70sim/simulator.hpp"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace orvex::link;

namespace orvex::bench {

namespace {

constexpr int kPort = 9;
constexpr int kBaud = 38400;
constexpr double kBitsPerByte = 11.0;
constexpr double kAmplitude = 1140.0; // A/D steps: the simulator's optimal level
// A sample farther than this from the true path is one a spoilt byte changed: only flips the counter
// could not have counted to are refused, so such samples are kept and counted here.
constexpr int32_t kPositionTolerance = 8; // counts
// An angle word off its A/D point by more than this was changed on the line (a real head's raw pair
// and corrected angle may differ too).
constexpr double kAngleTolerance = 16.0;            // counts
constexpr double kAmplitudeTolerance = 1140.0 / 32; // A/D steps
// Records drawn of records sent where the line loses nothing.
constexpr double kDrawnGoal = 0.99;

int recordBytes(DataSet d) {
    switch (d) {
    case DataSet::EncoderSignal:
        return 2 + 2 * static_cast<int>(ze70::kEncoderSignalStream.size());
    case DataSet::SignalStrength:
        return 2 + 2 * static_cast<int>(ze70::kSignalStrengthStream.size());
    default:
        return 2 + 2 * static_cast<int>(ze70::kPositionStream.size());
    }
}

const char* displayName(DataSet d) {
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

ze70sim::MotionConfig heldAt(double periods) {
    ze70sim::MotionConfig motion;
    motion.kind = ze70sim::MotionKind::Still;
    motion.start = periods;
    return motion;
}

ze70sim::MotionConfig backAndForth(double amplitude, double cycleSeconds) {
    ze70sim::MotionConfig motion;
    motion.kind = ze70sim::MotionKind::Sine;
    motion.amplitude = amplitude;
    motion.cycleSeconds = cycleSeconds;
    return motion;
}

struct Faults {
    double drop = 0.0;
    double corrupt = 0.0;
    // Fixed plot ranges: no full redraw of the plot (the redraws are the window side's own business).
    bool fixedRanges = false;
};

struct Run {
    std::vector<DrawnSample> samples; // drawn after the warm-up
    long sent = 0;                    // records made from the first to the last of them
    long sentInRun = 0;               // records made from the first sample drawn on
    long drawnInRun = 0;
    uint64_t droppedBytes = 0;
    int droppedRecords = 0; // as the link counted them
    int redraws = 0;
};

std::optional<Run> acquire(DataSet d, const ze70sim::MotionConfig& motion, Faults faults, double seconds,
                           double warmUpSeconds, const RecordClock& clockIn) {
    RecordClock clock = clockIn;
    ze70sim::Config config;
    config.port = kPort;
    config.baud = kBaud;
    config.pacing = true;
    config.motion = motion;
    config.faults.dropProbability = faults.drop;
    config.faults.corruptProbability = faults.corrupt;
    config.modelClock = clock.modelClock();
    ze70sim::Simulator sim(config);
    sim.start();
    StreamSink sink([&clock] { return clock.made(); });
    WindowSide side;
    side.encoderPlot = &sink;
    side.strengthGraph = &sink;
    side.positionGraph = &sink;
    ElectronicsLink link(kPort, side);
    QString found;
    auto type = ze70::ElectronicsType::ZE70c;
    if (!link.FindElectronics(found, type)) {
        std::fprintf(stderr, "the simulated electronics were not found on COM%d\n", kPort);
        return std::nullopt;
    }
    link.SetPlotLengths(100, 100, 10.0f);
    if (faults.fixedRanges) {
        constexpr int32_t kRange = 4 * 4096 * 4;
        link.SetSignalStrengthRange(-kRange, kRange);
        link.SetPositionRanges(-kRange, kRange, -1e6f, 1e6f);
    }
    link.ControlAcquisition(d, ViewState::Live);
    runEvents(seconds);
    sink.keeping = false;
    link.RequestStop();
    while (link.IsAcquiring()) {
        runEvents(0.01);
    }
    Run run;
    if (sink.samples.size() < 2) {
        return run;
    }
    run.sentInRun = sink.samples.back().made - sink.samples.front().made;
    run.drawnInRun = static_cast<long>(sink.samples.size()) - 1;
    const long warmUpRecords = static_cast<long>(warmUpSeconds / clock.secondsPerRecord());
    const long from = sink.samples.front().made + warmUpRecords;
    for (const DrawnSample& s : sink.samples) {
        if (s.made >= from) {
            run.samples.push_back(s);
        }
    }
    if (run.samples.size() >= 2) {
        run.sent = run.samples.back().made - run.samples.front().made;
    }
    run.droppedBytes = sim.counters().droppedBytes;
    run.droppedRecords = link.DroppedRecords(d);
    run.redraws = sink.redraws;
    return run;
}

double secondsPerRecord(DataSet d) {
    return recordBytes(d) * kBitsPerByte / kBaud;
}

double ratio(long part, long whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// Records found where they start: the scale held at -1 count (every record carries FF FF in its middle
// position word) and moving back and forth across zero, without and with lost bytes.
bool recordStarts(double seconds) {
    // Judged over the whole run: a record lost while the first autoscaling redraws is lost all the same.
    std::printf(
        "records drawn of records sent from the first record drawn on (goal >= 0.99 of the records sent "
        "whole; a lost byte costs the record it falls in), and after the first autoscaling:\n");
    struct Case {
        const char* what;
        DataSet d;
        ze70sim::MotionConfig motion;
        Faults faults;
        double warmUp;
    };
    const Case cases[] = {
        {"position, held at -1 count", DataSet::PositionVelocity, heldAt(-1.0 / 4096), {}, 0.5},
        {"position, across zero", DataSet::PositionVelocity, backAndForth(0.5, 2.0), {}, 2.5},
        {"position, held at -1 count, 0.1 % of bytes lost",
         DataSet::PositionVelocity,
         heldAt(-1.0 / 4096),
         {0.001, 0.0},
         0.5},
        {"position, across zero, 0.1 % of bytes lost",
         DataSet::PositionVelocity,
         backAndForth(0.5, 2.0),
         {0.001, 0.0},
         2.5},
        {"signal strength, held at -1 count, 0.1 % of bytes lost",
         DataSet::SignalStrength,
         heldAt(-1.0 / 4096),
         {0.001, 0.0},
         0.5},
    };
    for (const Case& c : cases) {
        const RecordClock clock(secondsPerRecord(c.d));
        const auto run = acquire(c.d, c.motion, c.faults, seconds, c.warmUp, clock);
        if (!run) {
            return false;
        }
        const long drawn = static_cast<long>(run->samples.size()) - 1;
        const PathCheck path = checkPositions(run->samples, c.motion, clock, kPositionTolerance);
        const double whole = ratio(run->drawnInRun, run->sentInRun);
        // With bytes lost on the line, of the records that arrive whole.
        const double goal = kDrawnGoal * std::pow(1.0 - c.faults.drop, recordBytes(c.d));
        std::printf("  %-55s %ld of %ld = %.4f (goal >= %.4f: %s); after it %ld of %ld = %.4f", c.what,
                    run->drawnInRun, run->sentInRun, whole, goal, whole >= goal ? "met" : "missed", drawn,
                    run->sent, ratio(drawn, run->sent));
        if (run->droppedBytes > 0) {
            const long lost = run->sentInRun - run->drawnInRun;
            std::printf(" (records sent whole: %.4f); %ld records lost in the whole run for %llu bytes lost "
                        "(%.2f each)",
                        std::pow(1.0 - c.faults.drop, recordBytes(c.d)), lost,
                        static_cast<unsigned long long>(run->droppedBytes),
                        ratio(lost, static_cast<long>(run->droppedBytes)));
        }
        std::printf("; %d off the path\n", path.off);
    }
    return true;
}

// Corrupted records: 1 % of the line's bytes with a bit flipped, the scale moving back and forth over
// three signal periods, on each of the three stream displays.
bool corruptedRecords(double seconds) {
    constexpr double kCorrupt = 0.01;
    std::printf(
        "with 1 %% of the bytes corrupted, fixed plot ranges (goals: >= 0.9 of the records sent "
        "whole are drawn; samples off the true path at most one per spoilt byte, which cannot be told "
        "from real ones):\n");
    const ze70sim::MotionConfig motion = backAndForth(3.0, 2.0);
    for (const DataSet d : {DataSet::EncoderSignal, DataSet::SignalStrength, DataSet::PositionVelocity}) {
        const RecordClock clock(secondsPerRecord(d));
        const auto run = acquire(d, motion, {0.0, kCorrupt, true}, seconds, 0.5, clock);
        if (!run) {
            return false;
        }
        const long drawn = static_cast<long>(run->samples.size()) - 1;
        int off = 0;
        double farthest = 0.0;
        int offAngle = 0;
        double farthestAngle = 0.0;
        const auto checkAmplitude = [&](double length) {
            const double distance = std::abs(length - kAmplitude);
            farthest = std::max(farthest, distance);
            off += distance > kAmplitudeTolerance ? 1 : 0;
        };
        if (d != DataSet::PositionVelocity) {
            for (const DrawnSample& s : run->samples) {
                checkAmplitude(std::hypot(ze70::decodeAD(s.signal.xAD), ze70::decodeAD(s.signal.yAD)));
                if (d == DataSet::EncoderSignal) {
                    checkAmplitude(ze70::vectorLengthOfMagnitude(s.signal.magnitude));
                    const double direction =
                        std::atan2(ze70::decodeAD(s.signal.yAD), ze70::decodeAD(s.signal.xAD)) /
                        (2.0 * M_PI) * 4096.0;
                    const double apart =
                        std::remainder(direction - ze70::twelveBitValue(s.signal.angle), 4096.0);
                    farthestAngle = std::max(farthestAngle, std::abs(apart));
                    offAngle += std::abs(apart) > kAngleTolerance ? 1 : 0;
                }
            }
        }
        PathCheck path;
        if (d != DataSet::EncoderSignal) {
            path = checkPositions(run->samples, motion, clock, kPositionTolerance);
        }
        const double whole = static_cast<double>(run->sent) * std::pow(1.0 - kCorrupt, recordBytes(d));
        // Drawn records include those whose flipped bit changed them by less than can be told.
        std::printf(
            "  %-16s %ld drawn of %ld sent (%.0f sent whole: drawn %.3f of that); %d records dropped; "
            "off the path: %d by amplitude (farthest %.0f A/D steps, limit %.0f), %d by angle (farthest %.1f "
            "counts, limit %.0f), %d by position (farthest %d counts, limit %d)\n",
            displayName(d), drawn, run->sent, whole, static_cast<double>(drawn) / whole, run->droppedRecords,
            off, farthest, kAmplitudeTolerance, offAngle, farthestAngle, kAngleTolerance, path.off,
            path.farthest, kPositionTolerance);
    }
    return true;
}

// Velocity spikes: a clean back-and-forth of five periods a second (a true peak of 1.29E5 counts/s).
bool velocitySpikes(double seconds) {
    const ze70sim::MotionConfig motion = backAndForth(5.0, 1.0);
    const RecordClock clock(secondsPerRecord(DataSet::PositionVelocity));
    const auto run = acquire(DataSet::PositionVelocity, motion, {}, seconds, 0.5, clock);
    if (!run) {
        return false;
    }
    std::vector<double> speeds;
    for (const DrawnSample& s : run->samples) {
        speeds.push_back(std::abs(static_cast<double>(s.velocity)));
    }
    if (speeds.empty()) {
        return true;
    }
    std::sort(speeds.begin(), speeds.end());
    const double p99 = speeds[speeds.size() * 99 / 100];
    const double truePeak = motion.amplitude * 2.0 * M_PI / motion.cycleSeconds * 4096.0;
    std::printf(
        "velocity over a clean back-and-forth: largest |v| %.4g counts/s, 99th percentile %.4g, ratio "
        "%.2f (goal < 2); true peak %.4g; %zu samples, %d full redraws\n",
        speeds.back(), p99, speeds.back() / p99, truePeak, speeds.size(), run->redraws);
    return true;
}

} // namespace

bool streamIntegrityRuns(double seconds) {
    return velocitySpikes(seconds) && recordStarts(seconds) && corruptedRecords(seconds);
}

} // namespace orvex::bench
