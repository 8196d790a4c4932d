// The three streaming threads live against the simulator: batches and tails, sweeps, windows and
// velocities, ring wraps, frame checks, stream failures and the end of the stream.
#include "link/threads/range_rules.h"
#include "sim_link_fixture.h"
#include "ze70_registers.hpp"
#include "zecmds.h"

#include <algorithm>
#include <atomic>
#include <memory>

using namespace orvex::link;

namespace orvex::test {
namespace {

class StreamThreads : public SimLink {
protected:
    static constexpr int32_t kIdentifiedTimeoutMs = 100; // found at 38400 baud
    // The electronics sample each record as it leaves, one record time (at most 12 bytes at 38400
    // baud) after the one before; the model clock counts records, so that a simulator running late on
    // a busy machine does not make a bunch of records at one instant and jump to the next.
    static ze70sim::Config moving() {
        ze70sim::Config config = fastConfig();
        config.motion.kind = ze70sim::MotionKind::Constant;
        config.motion.velocity = 2.0; // periods per second
        config.modelClock = [made = std::make_shared<std::atomic<long>>(0)] {
            constexpr double kRecordSeconds = 12 * 11.0 / 38400.0;
            return static_cast<double>(made->fetch_add(1)) * kRecordSeconds;
        };
        return config;
    }
    // The stream was stopped and the electronics answer ordinary requests again.
    void expectStreamEnded() {
        // The threads' re-synchronisations gave the port its own time-out back: device commands
        // after the stream do not run at the threads' short one.
        int32_t timeout = 0;
        int32_t baud = 0;
        EXPECT_EQ(GetPortConfig(link->PortNumber(), &timeout, &baud), 0);
        EXPECT_EQ(timeout, kIdentifiedTimeoutMs);
        EXPECT_FALSE(sim->streamActive());
        const ze70sim::Counters c = sim->counters();
        EXPECT_EQ(c.streamsStopped, c.streamsStarted);
        EXPECT_TRUE(link->SyncLink());
        EXPECT_EQ(window.communicationErrors, 0);
    }
};

bool goodEncoderValue(uint16_t v) {
    return (v & 0x000F) == 0;
}

TEST_F(StreamThreads, EncoderSamplesArriveInBatchesOfFiveWithTheirTails) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    ASSERT_NO_FATAL_FAILURE(
        runLive(DataSet::EncoderSignal, [&] { return window.encoderBatches.size() >= 30; }));

    const RingState& state = link->ringState(DataSet::EncoderSignal);
    const EncoderSignalRing& ring = link->encoderSignalRing();
    const int batches = static_cast<int>(window.encoderBatches.size());
    ASSERT_GE(batches, 30);
    EXPECT_GE(state.writeIndex - 5 * batches, 0); // samples after the last batch are stored, not drawn
    EXPECT_LE(state.writeIndex - 5 * batches, 4);
    EXPECT_EQ(state.replayIndex, state.writeIndex - 1);
    EXPECT_EQ(window.encoderClears, 1);
    for (int b = 0; b < batches; ++b) {
        const auto& batch = window.encoderBatches[static_cast<std::size_t>(b)];
        EXPECT_EQ(batch.erase, b >= 20) << b; // the plot length is 100 samples
        for (int i = 0; i < 5; ++i) {
            const int slot = b * 5 + i;
            const auto& drawn = batch.draw[static_cast<std::size_t>(i)];
            EXPECT_EQ(drawn.xAD, ring.xAD[static_cast<std::size_t>(slot)]);
            EXPECT_EQ(drawn.angle, ring.angle[static_cast<std::size_t>(slot)]);
            EXPECT_EQ(drawn.magnitude, ring.mag[static_cast<std::size_t>(slot)]);
            if (b >= 20) {
                const auto& erased = batch.eraseSamples[static_cast<std::size_t>(i)];
                EXPECT_EQ(erased.yAD, ring.yAD[static_cast<std::size_t>(slot - 100)]);
            }
        }
    }
    expectStreamEnded();
}

TEST_F(StreamThreads, TheEncoderRingWrapsAndTheTailFollowsAcrossTheWrap) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    RingState& state = link->ringState(DataSet::EncoderSignal);
    state.writeIndex = EncoderSignalRing::N - 12;
    ASSERT_NO_FATAL_FAILURE(
        runLive(DataSet::EncoderSignal, [&] { return window.encoderBatches.size() >= 6; }));
    const int n = static_cast<int>(window.encoderBatches.size()) * 5;
    EXPECT_TRUE(state.ringFull);
    EXPECT_GE(state.writeIndex, n - 12);
    // The first batch already erases: the samples 100 slots older than the write index.
    ASSERT_FALSE(window.encoderBatches.empty());
    EXPECT_TRUE(window.encoderBatches[0].erase);
    const auto& batch = window.encoderBatches[5]; // samples 25..29: slots 13..17 after the wrap
    for (int i = 0; i < 5; ++i) {
        const int slot = 13 + i;
        EXPECT_EQ(batch.draw[static_cast<std::size_t>(i)].xAD,
                  link->encoderSignalRing().xAD[static_cast<std::size_t>(slot)]);
    }
    expectStreamEnded();
}

TEST_F(StreamThreads, CorruptEncoderSamplesAreDroppedNotStored) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    sim->setCorruptProbability(0.02);
    ASSERT_NO_FATAL_FAILURE(runLive(
        DataSet::EncoderSignal, [&] { return link->ringState(DataSet::EncoderSignal).writeIndex >= 400; }));
    sim->setCorruptProbability(0.0);
    EXPECT_GT(sim->counters().corruptedBytes, 0u);
    const EncoderSignalRing& ring = link->encoderSignalRing();
    const int n = link->ringState(DataSet::EncoderSignal).writeIndex;
    int bad = 0;
    for (int i = 0; i < n; ++i) {
        const auto s = static_cast<std::size_t>(i);
        bad += !(goodEncoderValue(ring.xAD[s]) && goodEncoderValue(ring.yAD[s]) &&
                 goodEncoderValue(ring.mag[s]) && goodEncoderValue(ring.angle[s]));
    }
    EXPECT_EQ(bad, 0);
}

TEST_F(StreamThreads, ThreeFailedStreamReadsEndTheThreadWithOneErrorReport) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    window.onSample = [&] {
        if (window.encoderBatches.size() == 3) {
            sim->setDropProbability(1.0); // the line falls silent
        }
    };
    link->ControlAcquisition(DataSet::EncoderSignal, ViewState::Live);
    ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    EXPECT_EQ(window.communicationErrors, 1);
    EXPECT_FALSE(link->ringState(DataSet::EncoderSignal).threadActive);
    // The stream is left to the error handling, which ends it first.
    EXPECT_TRUE(sim->streamActive());
    sim->setDropProbability(0.0);
    link->EndStreaming();
    EXPECT_TRUE(sim->waitFor([](const ze70sim::Counters& c) { return c.streamsStopped == 1; },
                             std::chrono::seconds(5)));
    EXPECT_TRUE(link->SyncLink());
}

TEST_F(StreamThreads, AStreamThatCannotStartEndsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    sim->setSilent(true);
    link->ControlAcquisition(DataSet::PositionVelocity, ViewState::Live);
    ASSERT_TRUE(runUntil([&] { return !link->IsAcquiring(); }));
    EXPECT_EQ(window.communicationErrors, 1);
    EXPECT_TRUE(window.segments.empty());
    EXPECT_EQ(sim->counters().streamsStarted, 0u);
}

TEST_F(StreamThreads, AStartWhoseAcknowledgeIsLostIsMadeOnceMore) {
    // The electronics stream although their acknowledge never came: the thread ends that stream and
    // starts again, and acquires without a communication error.
    for (const DataSet d : {DataSet::EncoderSignal, DataSet::SignalStrength, DataSet::PositionVelocity}) {
        SCOPED_TRACE(static_cast<int>(d));
        ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
        sim->dropNextStreamAcknowledge();
        ASSERT_NO_FATAL_FAILURE(runLive(d, [&] { return link->ringState(d).writeIndex >= 20; }));
        EXPECT_GE(link->ringState(d).writeIndex, 20);
        EXPECT_EQ(sim->counters().droppedBytes, 1u);
        EXPECT_EQ(sim->counters().streamsStarted, 2u);
        expectStreamEnded();
        TearDown();
    }
}

TEST_F(StreamThreads, StrengthSamplesSweepAndAutoscale) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(moving()));
    link->ReadPositionReference();
    ASSERT_NO_FATAL_FAILURE(
        runLive(DataSet::SignalStrength, [&] { return window.strengthSamples.size() >= 150; }));

    const SignalStrengthRing& ring = link->signalStrengthRing();
    const int n = link->ringState(DataSet::SignalStrength).writeIndex;
    ASSERT_EQ(window.strengthSamples.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto s = static_cast<std::size_t>(i);
        EXPECT_EQ(window.strengthSamples[s].position, ring.position[s]);
        EXPECT_EQ(window.strengthSamples[s].xAD, ring.xAD[s]);
        if (i > 0) {
            EXPECT_GE(ring.position[s], ring.position[s - 1]); // moving forward, relative to the reference
        }
    }
    // Sample 101 starts a new sweep with a range around its own position.
    int32_t minimum = 0;
    int32_t maximum = 0;
    resetRangeAround(ring.position[100], minimum, maximum);
    EXPECT_EQ(window.strengthSamples[100].minimum, minimum);
    EXPECT_EQ(window.strengthSamples[100].maximum, maximum);
    // Within a sweep a position above the range widened it and redrew the sweep so far.
    EXPECT_FALSE(window.strengthRedraws.empty());
    EXPECT_FALSE(window.heightsMissing);
    for (const auto& s : window.strengthSamples) {
        EXPECT_LE(s.minimum, s.position);
        EXPECT_GE(s.maximum, s.position);
    }
    expectStreamEnded();
}

TEST_F(StreamThreads, AManualStrengthRangeNeverChanges) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(moving()));
    link->SetSignalStrengthRange(-10, 10);
    ASSERT_NO_FATAL_FAILURE(
        runLive(DataSet::SignalStrength, [&] { return window.strengthSamples.size() >= 50; }));
    for (const auto& s : window.strengthSamples) {
        EXPECT_EQ(s.minimum, -10);
        EXPECT_EQ(s.maximum, 10);
    }
    EXPECT_TRUE(window.strengthRedraws.empty());
    int32_t minimum = 0;
    int32_t maximum = 0;
    link->GetSignalStrengthRange(minimum, maximum);
    EXPECT_EQ(minimum, -10);
    EXPECT_EQ(maximum, 10);
}

TEST_F(StreamThreads, PositionWindowsAndVelocities) {
    // Every reading of the clock is 0.5 s after the one before: the program reads as if each record
    // had waited in the receive queue. The electronics still sent them back to back, and no redraw
    // empties the queue: every sample is a record's line time after the one before.
    FakeClock clock(500);
    ASSERT_NO_FATAL_FAILURE(startIdentified(moving(), &clock));
    constexpr float kWindowSeconds = 1.0f;
    link->SetPlotLengths(100, 100, kWindowSeconds);
    ASSERT_NO_FATAL_FAILURE(runLive(DataSet::PositionVelocity, [&] {
        return window.timeScales.size() >= 4 || window.segments.size() >= 3000;
    }));

    const PositionVelocityRing& ring = link->positionVelocityRing();
    const int n = link->ringState(DataSet::PositionVelocity).writeIndex;
    ASSERT_EQ(window.segments.size(), static_cast<std::size_t>(n));
    EXPECT_FLOAT_EQ(ring.velocity[0], 0.0f); // the first sample of a run: a new sweep is pending
    // Records adjacent on the line: a record's line time apart (10 bytes of 11 bits at 38400 baud),
    // however late they were read, and each velocity the distance over that time.
    constexpr float kRecordSeconds = 10.0f * 11.0f / 38400.0f;
    for (int i = 1; i < n; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const float distance =
            static_cast<float>(ring.position[s]) - static_cast<float>(ring.position[s - 1]);
        EXPECT_FLOAT_EQ(ring.interval[s], kRecordSeconds) << i;
        EXPECT_FLOAT_EQ(ring.velocity[s], distance / kRecordSeconds) << i;
        EXPECT_FLOAT_EQ(window.segments[s].velocity, ring.velocity[s]);
    }
    // Live windows end when their length is reached: each begins at the time of the sample that
    // reached it, and that sample starts the new trace.
    ASSERT_GE(window.timeScales.size(), 2u);
    EXPECT_FLOAT_EQ(window.timeScales[0].first, 0.0f);
    float time = 0.0f;
    float inWindow = 0.0f;
    std::size_t windows = 1;
    for (int i = 0; i < n; ++i) {
        const auto s = static_cast<std::size_t>(i);
        time += ring.interval[s];
        inWindow += ring.interval[s];
        if (inWindow >= kWindowSeconds) {
            inWindow = 0.0f;
            ASSERT_LT(windows, window.timeScales.size());
            EXPECT_FLOAT_EQ(window.timeScales[windows].first, time);
            EXPECT_FLOAT_EQ(window.timeScales[windows].second, time + kWindowSeconds);
            EXPECT_FLOAT_EQ(window.segments[s].windowStart, time);
            EXPECT_EQ(window.segments[s].previousPosition, window.segments[s].position);
            ++windows;
        }
    }
    EXPECT_EQ(windows, window.timeScales.size());
    expectStreamEnded();
}

TEST_F(StreamThreads, TheVelocityAfterTheWrapUsesTheLastSlot) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(moving()));
    RingState& state = link->ringState(DataSet::PositionVelocity);
    state.writeIndex = PositionVelocityRing::N - 3;
    ASSERT_NO_FATAL_FAILURE(runLive(DataSet::PositionVelocity, [&] { return window.segments.size() >= 6; }));
    const PositionVelocityRing& ring = link->positionVelocityRing();
    EXPECT_TRUE(state.ringFull);
    // Never over less than the line time of one record (10 bytes of 11 bits at 38400 baud).
    const float expected = (static_cast<float>(ring.position[0]) -
                            static_cast<float>(ring.position[PositionVelocityRing::N - 1])) /
                           std::max(ring.interval[0], 10.0f * 11.0f / 38400.0f);
    EXPECT_FLOAT_EQ(ring.velocity[0], expected);
    expectStreamEnded();
}

TEST_F(StreamThreads, CorruptPositionRecordsAreDropped) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(moving()));
    sim->setCorruptProbability(0.03);
    ASSERT_NO_FATAL_FAILURE(runLive(DataSet::PositionVelocity, [&] {
        return link->ringState(DataSet::PositionVelocity).writeIndex >= 300;
    }));
    sim->setCorruptProbability(0.0);
    // A dropped record leaves no trace; a stored one decodes within the 30-bit range.
    const PositionVelocityRing& ring = link->positionVelocityRing();
    const int n = link->ringState(DataSet::PositionVelocity).writeIndex;
    for (int i = 0; i < n; ++i) {
        const int32_t p = ring.position[static_cast<std::size_t>(i)];
        EXPECT_GE(p, -(1 << 29));
        EXPECT_LT(p, 1 << 29);
    }
    EXPECT_GT(sim->counters().corruptedBytes, 0u);
}

} // namespace
} // namespace orvex::test
