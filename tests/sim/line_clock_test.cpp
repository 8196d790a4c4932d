// Syncs as the line carried them when the simulator's own thread reads late (a busy machine): the
// line engine alone, on a clock the test sets, so that the lateness is exact.
#include "line_engine.hpp"
#include "pty_client.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace ze70sim::testing {
namespace {

using std::chrono::microseconds;
using Time = LineEngine::Time;

struct Read {
    microseconds at; // when the simulator's thread read the bytes
    Bytes bytes;
};

struct SyncCase {
    const char* name;
    std::vector<Read> reads;
    bool parsedOnTime; // the thread parses each read a millisecond after it (else only after all)
    uint64_t syncs;
    uint64_t frames;
    uint64_t answers; // a sync the program had stopped waiting for is not answered
    uint64_t garbage = 0;
};

class LateReader : public ::testing::TestWithParam<SyncCase> {};

// A program sends a sync, waits for the answer and sends the next only after its time-out. However
// late the simulator's thread reads them, each is a sync: it measures the quiet after a start byte on
// the line's clock, not on its own. Only the newest is answered when the thread ran late: the
// program waits for no other, and a stray answer would stand in front of its next reply.
TEST_P(LateReader, RecognisesEverySyncThatTheLineCarried) {
    const SyncCase& c = GetParam();
    const Time t0 = LineEngine::Clock::now();
    Config config;
    LineEngine engine(config, [t0](Time t) { return std::chrono::duration<double>(t - t0).count(); });
    std::vector<uint8_t> answered;
    const auto runAt = [&](Time t) {
        engine.advance(t);
        const auto due = engine.takeDue(t);
        answered.insert(answered.end(), due.begin(), due.end());
    };
    for (const Read& read : c.reads) {
        engine.receive(read.bytes, 38400, t0 + read.at);
        if (c.parsedOnTime) {
            runAt(t0 + read.at + std::chrono::milliseconds(1));
        }
    }
    const Time late = t0 + c.reads.back().at + std::chrono::milliseconds(40);
    runAt(late);
    runAt(late + std::chrono::milliseconds(40));
    EXPECT_EQ(engine.counters().syncs, c.syncs);
    EXPECT_EQ(engine.counters().framesReceived, c.frames);
    EXPECT_EQ(engine.counters().garbageBytes, c.garbage);
    // An acknowledge for a sync, a reply (starting 0x90 too) for a frame.
    EXPECT_EQ(static_cast<uint64_t>(std::count(answered.begin(), answered.end(), 0x90)), c.answers);
    EXPECT_EQ(engine.counters().staleSyncs, c.syncs + c.frames - c.answers);
}

constexpr microseconds ms(int n) {
    return microseconds(n * 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Line, LateReader,
    ::testing::Values(
        SyncCase{"RepeatedSyncParsedOnTime", {{ms(5), {0x80}}, {ms(30), {0x80}}}, true, 2, 0, 2},
        SyncCase{"RepeatedSyncReadSeparately", {{ms(5), {0x80}}, {ms(30), {0x80}}}, false, 2, 0, 1},
        SyncCase{"RepeatedSyncInOneRead", {{ms(30), {0x80, 0x80}}}, false, 2, 0, 1},
        SyncCase{"ThreeRepeatsInOneRead", {{ms(80), {0x80, 0x80, 0x80}}}, false, 3, 0, 1},
        SyncCase{"SyncThenFrameInOneRead",
                 {{ms(30),
                   [] {
                       Bytes b{0x80};
                       const Bytes f = frame(0x51, word(0x20));
                       b.insert(b.end(), f.begin(), f.end());
                       return b;
                   }()}},
                 false,
                 1,
                 1,
                 1},
        // The older family's controller-version request starts with two start bytes.
        SyncCase{"FrameOfCommand80InOneRead", {{ms(30), frame(0x80, addressRequest(0, 2))}}, false, 0, 1, 1},
        // Two start bytes that really came back to back are a frame header, abandoned: one sync.
        SyncCase{"BackToBackStartBytes",
                 {{ms(5), {0x80}}, {ms(5) + microseconds(200), {0x80}}},
                 false,
                 1,
                 0,
                 1,
                 1}),
    [](const auto& tp) { return std::string(tp.param.name); });

} // namespace
} // namespace ze70sim::testing
