// Every sample the stream threads draw and store is a record the electronics really sent, live against
// the simulator: no velocity spikes from records read together, records found where they start when
// their data holds the start bytes, and no corrupted record on any display.
//
// The simulator samples its model when it makes a record; on a busy machine it can make records in
// bunches. A model clock that advances one record's line time per record keeps each sample where the
// electronics would take it and lets the test know the true position of every record.
#include "sim_link_fixture.h"
#include "ze70_registers.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>

using namespace orvex::link;

namespace orvex::test {
namespace {

constexpr double kBitsPerByte = 11.0;
constexpr int kBaud = 38400;
constexpr double kAmplitude = 1140.0; // A/D steps: the simulator's optimal level, without noise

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

double recordSeconds(DataSet d) {
    return recordBytes(d) * kBitsPerByte / kBaud;
}

ze70sim::MotionConfig backAndForth(double periods, double cycleSeconds) {
    ze70sim::MotionConfig motion;
    motion.kind = ze70sim::MotionKind::Sine;
    motion.amplitude = periods;
    motion.cycleSeconds = cycleSeconds;
    return motion;
}

// The electronics' counter (interpolation 4096) for the scale at model time `seconds`.
int32_t trueCounts(const ze70sim::MotionConfig& motion, double seconds) {
    double periods = motion.start;
    if (motion.kind == ze70sim::MotionKind::Sine) {
        periods += motion.amplitude * std::sin(2.0 * std::numbers::pi * seconds / motion.cycleSeconds);
    }
    if (motion.kind == ze70sim::MotionKind::Constant) {
        periods += motion.velocity * seconds;
    }
    const double whole = std::floor(periods);
    return static_cast<int32_t>(whole) * 4096 +
           static_cast<int32_t>(std::min(std::floor((periods - whole) * 4096.0), 4095.0));
}

class StreamIntegrity : public SimLink {
protected:
    // A simulator whose model clock counts records (and answered requests), one record time each.
    ze70sim::Config configFor(DataSet d, const ze70sim::MotionConfig& motion) {
        ze70sim::Config config = fastConfig();
        config.motion = motion;
        step_ = recordSeconds(d);
        config.modelClock = [made = made_, step = step_] {
            return static_cast<double>(made->fetch_add(1)) * step;
        };
        return config;
    }
    long made() const { return made_->load(); }
    double step() const { return step_; }

    // Records made when each sample (or encoder batch) was drawn, and the line's fault counters from
    // the first drawing on. `firstSample` runs once, at the first drawing.
    void followSamples(const std::function<void()>& firstSample = {}) {
        window.onSample = [this, firstSample] {
            if (madeAt.empty()) {
                if (firstSample) {
                    firstSample();
                }
                sentAtFirst = sim->counters().records;
            }
            madeAt.push_back(made());
            sentAtLast = sim->counters().records;
        };
    }

    std::vector<long> madeAt;
    uint64_t sentAtFirst = 0;
    uint64_t sentAtLast = 0;

private:
    std::shared_ptr<std::atomic<long>> made_ = std::make_shared<std::atomic<long>>(0);
    double step_ = 0.0;
};

// The positions drawn, followed along the true path in order: the number farther than `tolerance`
// counts from every record made between shortly before the previous sample and the drawing.
int offThePath(const std::vector<int32_t>& positions, const std::vector<long>& madeAt,
               const ze70sim::MotionConfig& motion, double step, int32_t tolerance) {
    const auto truth = [&](long k) {
        return trueCounts(motion, static_cast<double>(std::max(k, 0L)) * step);
    };
    constexpr long kInTransit = 400;
    long matched = -1;
    int off = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const long made = madeAt[i];
        bool found = false;
        for (long k = std::max(matched + 1, made - kInTransit); k <= made && !found; ++k) {
            found = std::abs(truth(k) - positions[i]) <= tolerance;
            matched = found ? k : matched;
        }
        bool near = found;
        for (long k = std::max(matched - 20, made - kInTransit); k <= made && !near; ++k) {
            near = std::abs(truth(k) - positions[i]) <= tolerance;
        }
        off += near ? 0 : 1;
    }
    return off;
}

TEST_F(StreamIntegrity, AVelocityIsNeverTakenOverLessThanARecordsLineTime) {
    // Five periods a second: a true peak of 1.29E5 counts per second.
    const ze70sim::MotionConfig motion = backAndForth(5.0, 1.0);
    ASSERT_NO_FATAL_FAILURE(startIdentified(configFor(DataSet::PositionVelocity, motion)));
    // Now and then the window is slow to draw: the records that come meanwhile are read together,
    // within one millisecond.
    int drawn = 0;
    window.onSample = [&] {
        if (++drawn % 40 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    };
    ASSERT_NO_FATAL_FAILURE(
        runLive(DataSet::PositionVelocity, [&] { return window.segments.size() >= 1200; }));

    std::vector<double> speeds;
    for (std::size_t i = 1; i < window.segments.size(); ++i) {
        speeds.push_back(std::abs(static_cast<double>(window.segments[i].velocity)));
    }
    ASSERT_GE(speeds.size(), 1000u);
    std::sort(speeds.begin(), speeds.end());
    const double p99 = speeds[speeds.size() * 99 / 100];
    const double truePeak = motion.amplitude * 2.0 * std::numbers::pi / motion.cycleSeconds * 4096.0;
    EXPECT_LT(speeds.back(), 2.0 * p99);
    EXPECT_LT(speeds.back(), 1.5 * truePeak);
    EXPECT_GT(p99, 0.5 * truePeak);
}

class RecordStarts : public StreamIntegrity, public ::testing::WithParamInterface<DataSet> {};

TEST_P(RecordStarts, ALostByteCostsOnlyTheRecordItFallsIn) {
    // The scale creeps one count a record through the period just below zero: every record carries
    // FF FF in its middle position word (0xFFFF), and its position tells which record it was.
    const DataSet d = GetParam();
    ze70sim::MotionConfig creeping;
    creeping.kind = ze70sim::MotionKind::Constant;
    creeping.start = (-4000.0 + 0.5) / 4096.0;
    creeping.velocity = 1.0 / 4096.0 / recordSeconds(d);
    ASSERT_NO_FATAL_FAILURE(startIdentified(configFor(d, creeping)));
    followSamples([&] { sim->setDropProbability(0.002); });
    ASSERT_NO_FATAL_FAILURE(runLive(d, [&] { return madeAt.size() >= 1500; }));
    const uint64_t droppedBytes = sim->counters().droppedBytes; // bytes are lost from the first sample on
    sim->setDropProbability(0.0);

    std::vector<int32_t> positions;
    if (d == DataSet::SignalStrength) {
        for (const auto& s : window.strengthSamples) {
            positions.push_back(s.position);
        }
    } else {
        for (const auto& s : window.segments) {
            positions.push_back(s.position);
        }
    }
    ASSERT_GE(positions.size(), 1500u);
    ASSERT_LT(positions.back(), 0); // still below zero
    ASSERT_GT(droppedBytes, 10u);
    // Every sample is a record that was sent, in order; a gap is a record lost.
    long lost = 0;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const int32_t step = positions[i] - positions[i - 1];
        ASSERT_GE(step, 1) << i << ": " << positions[i - 1] << " then " << positions[i];
        lost += step - 1;
    }
    // A lost byte costs the record it falls in, the record before it when it was the next record's
    // start (that record cannot be confirmed whole), and here the record after it: the search for
    // the next start meets the FF FF of a middle word first.
    const auto sent = static_cast<long>(positions.back() - positions.front() + 1);
    EXPECT_LE(lost, 3 * static_cast<long>(droppedBytes) + 5) << droppedBytes << " bytes lost";
    EXPECT_GE(static_cast<double>(positions.size()) / static_cast<double>(sent),
              1.0 - (3.0 * static_cast<double>(droppedBytes) + 5.0) / static_cast<double>(sent));
    EXPECT_GT(link->DroppedRecords(d), 0);
}

INSTANTIATE_TEST_SUITE_P(BothPositionStreams, RecordStarts,
                         ::testing::Values(DataSet::SignalStrength, DataSet::PositionVelocity),
                         [](const auto& param) {
                             return param.param == DataSet::SignalStrength ? "SignalStrength" : "Position";
                         });

TEST_F(StreamIntegrity, ACounterThatJumpsFartherThanItCanCountIsFollowedAfterOneRecord) {
    // Held still, then at once 10000 periods on: no scale moves that far within a record's time.
    ze70sim::MotionConfig still;
    still.start = 0.5;
    ASSERT_NO_FATAL_FAILURE(startIdentified(configFor(DataSet::PositionVelocity, still)));
    const int32_t before = trueCounts(still, 0.0);
    ze70sim::MotionConfig jumped = still;
    jumped.start = 10000.5;
    const int32_t after = trueCounts(jumped, 0.0);
    std::size_t drawnBeforeJump = 0;
    window.onSample = [&] {
        if (window.segments.size() == 300) {
            drawnBeforeJump = window.segments.size();
            sim->setMotion(jumped);
        }
    };
    ASSERT_NO_FATAL_FAILURE(
        runLive(DataSet::PositionVelocity, [&] { return window.segments.size() >= 600; }));
    ASSERT_GE(window.segments.size(), 600u);
    std::size_t firstAfter = 0;
    for (std::size_t i = 0; i < window.segments.size(); ++i) {
        const int32_t p = window.segments[i].position;
        ASSERT_TRUE(p == before || p == after) << i << ": " << p;
        if (p == after && firstAfter == 0) {
            firstAfter = i;
        }
        if (firstAfter != 0) {
            EXPECT_EQ(p, after) << i; // once followed, never back
        }
    }
    // Records made before the jump and still on their way come first (how many depends on how far
    // the reader lags behind on a busy machine); then the new place.
    EXPECT_GT(firstAfter, drawnBeforeJump);
    EXPECT_LT(firstAfter, 600u);
    // The first record at the new place was refused: it could not follow the one before.
    EXPECT_EQ(link->DroppedRecords(DataSet::PositionVelocity), 1);
}

class CorruptedRecords : public StreamIntegrity, public ::testing::WithParamInterface<DataSet> {};

// A record spoilt on the line is refused when it cannot be real: a bit the electronics never set, a
// length that is wrong, a position farther than the counter can count. A spoilt value that a real
// record could hold cannot be told from one, and is kept: at most one kept record per spoilt byte
// is off the true path. Every refusal is counted.
TEST_P(CorruptedRecords, AreRefusedWhenTheyCannotBeRealAndCounted) {
    constexpr double kCorrupt = 0.01;
    constexpr int32_t kPositionTolerance = 64;                // counts: 1/64 of a signal period
    constexpr double kAmplitudeTolerance = kAmplitude / 32.0; // A/D steps
    const DataSet d = GetParam();
    const ze70sim::MotionConfig motion = backAndForth(3.0, 2.0);
    ASSERT_NO_FATAL_FAILURE(startIdentified(configFor(d, motion)));
    // Fixed ranges: no full redraw empties the receive queue, so every record lost is one dropped.
    link->SetSignalStrengthRange(-65536, 65536);
    link->SetPositionRanges(-65536, 65536, -1e6f, 1e6f);
    followSamples([&] { sim->setCorruptProbability(kCorrupt); });
    const auto drawnCount = [&] {
        return d == DataSet::EncoderSignal    ? window.encoderBatches.size() * kEncoderBatchSize
               : d == DataSet::SignalStrength ? window.strengthSamples.size()
                                              : window.segments.size();
    };
    ASSERT_NO_FATAL_FAILURE(runLive(d, [&] { return drawnCount() >= 1500; }));
    sim->setCorruptProbability(0.0);
    ASSERT_GT(sim->counters().corruptedBytes, 50u);

    int off = 0;
    const auto checkAmplitude = [&](double length) {
        off += std::abs(length - kAmplitude) > kAmplitudeTolerance ? 1 : 0;
    };
    std::vector<int32_t> positions;
    std::vector<long> madeAtSample;
    switch (d) {
    case DataSet::EncoderSignal:
        for (const auto& batch : window.encoderBatches) {
            for (const EncoderReading& s : batch.draw) {
                // The raw pair or the processed point: one record either way.
                const double raw = std::hypot(ze70::decodeAD(s.xAD), ze70::decodeAD(s.yAD));
                const double processed = ze70::vectorLengthOfMagnitude(s.magnitude);
                checkAmplitude(std::abs(raw - kAmplitude) > std::abs(processed - kAmplitude) ? raw
                                                                                             : processed);
            }
        }
        break;
    case DataSet::SignalStrength:
        for (std::size_t i = 0; i < window.strengthSamples.size(); ++i) {
            const auto& s = window.strengthSamples[i];
            checkAmplitude(std::hypot(ze70::decodeAD(static_cast<uint16_t>(s.xAD)),
                                      ze70::decodeAD(static_cast<uint16_t>(s.yAD))));
            positions.push_back(s.position);
            madeAtSample.push_back(madeAt[i]);
        }
        break;
    default:
        for (std::size_t i = 0; i < window.segments.size(); ++i) {
            positions.push_back(window.segments[i].position);
            madeAtSample.push_back(madeAt[i]);
        }
        break;
    }
    off += offThePath(positions, madeAtSample, motion, step(), kPositionTolerance);
    const auto spoilt = static_cast<int>(sim->counters().corruptedBytes);
    EXPECT_LE(off, spoilt);

    // What was drawn is what was stored: the ring holds no sample the displays did not show.
    const int n = link->ringState(d).writeIndex;
    if (d == DataSet::SignalStrength) {
        ASSERT_EQ(static_cast<std::size_t>(n), window.strengthSamples.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(link->signalStrengthRing().position[static_cast<std::size_t>(i)],
                      window.strengthSamples[static_cast<std::size_t>(i)].position);
        }
    } else if (d == DataSet::PositionVelocity) {
        ASSERT_EQ(static_cast<std::size_t>(n), window.segments.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(link->positionVelocityRing().position[static_cast<std::size_t>(i)],
                      window.segments[static_cast<std::size_t>(i)].position);
        }
    } else {
        ASSERT_LE(window.encoderBatches.size() * kEncoderBatchSize, static_cast<std::size_t>(n));
        for (std::size_t b = 0; b < window.encoderBatches.size(); ++b) {
            for (std::size_t i = 0; i < kEncoderBatchSize; ++i) {
                EXPECT_EQ(link->encoderSignalRing().mag[b * kEncoderBatchSize + i],
                          window.encoderBatches[b].draw[i].magnitude);
            }
        }
    }

    // At least nine in ten of the records that came whole are kept.
    const double sent = static_cast<double>(sentAtLast - sentAtFirst);
    const double whole = sent * std::pow(1.0 - kCorrupt, recordBytes(d));
    EXPECT_GE(static_cast<double>(drawnCount()), 0.9 * whole);
    // Each refusal is a spoilt byte's doing, and the line's finding counts it among those received.
    const RecordCounts counts = link->LineRecordCounts(d);
    EXPECT_GT(counts.refused, 0);
    EXPECT_LE(counts.refused, spoilt);
    EXPECT_EQ(counts.refused, link->DroppedRecords(d));
    EXPECT_EQ(counts.received, n + counts.refused);
    EXPECT_EQ(book.current(d)->refusedRecords.load(), counts.refused);
    EXPECT_EQ(lineFindingText(counts),
              QStringLiteral("the line corrupted %1 of %2 records \u2014 check the cable")
                  .arg(counts.refused)
                  .arg(counts.received));
}

INSTANTIATE_TEST_SUITE_P(EachStream, CorruptedRecords,
                         ::testing::Values(DataSet::EncoderSignal, DataSet::SignalStrength,
                                           DataSet::PositionVelocity),
                         [](const auto& param) {
                             switch (param.param) {
                             case DataSet::EncoderSignal:
                                 return "EncoderSignal";
                             case DataSet::SignalStrength:
                                 return "SignalStrength";
                             default:
                                 return "Position";
                             }
                         });

} // namespace
} // namespace orvex::test
