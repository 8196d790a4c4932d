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
    std::vector<Read> reads; // all read before the thread gets to parse any of them
    uint64_t syncs;
    uint64_t frames;
};

class LateReader : public ::testing::TestWithParam<SyncCase> {};

// A program sends a sync, waits for the answer and sends the next only after its time-out. However
// late the simulator's thread reads them, each is answered: it measures the quiet after a start byte
// on the line's clock, not on its own.
TEST_P(LateReader, AnswersEverySyncThatTheLineCarried) {
    const SyncCase& c = GetParam();
    const Time t0 = LineEngine::Clock::now();
    Config config;
    LineEngine engine(config, [t0](Time t) { return std::chrono::duration<double>(t - t0).count(); });
    for (const Read& read : c.reads) {
        engine.receive(read.bytes, 38400, t0 + read.at);
    }
    const Time late = t0 + c.reads.back().at + std::chrono::milliseconds(40);
    engine.advance(late);
    const std::vector<uint8_t> answered = engine.takeDue(late + std::chrono::milliseconds(40));
    EXPECT_EQ(engine.counters().syncs, c.syncs);
    EXPECT_EQ(engine.counters().framesReceived, c.frames);
    // One answer each: an acknowledge for a sync, a reply (starting 0x90 too) for a frame.
    EXPECT_EQ(static_cast<uint64_t>(std::count(answered.begin(), answered.end(), 0x90)), c.syncs + c.frames);
}

constexpr microseconds ms(int n) {
    return microseconds(n * 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Line, LateReader,
    ::testing::Values(
        SyncCase{"RepeatedSyncReadSeparately", {{ms(5), {0x80}}, {ms(30), {0x80}}}, 2, 0},
        SyncCase{"RepeatedSyncInOneRead", {{ms(30), {0x80, 0x80}}}, 2, 0},
        SyncCase{"ThreeRepeatsInOneRead", {{ms(80), {0x80, 0x80, 0x80}}}, 3, 0},
        SyncCase{"SyncThenFrameInOneRead",
                 {{ms(30),
                   [] {
                       Bytes b{0x80};
                       const Bytes f = frame(0x51, word(0x20));
                       b.insert(b.end(), f.begin(), f.end());
                       return b;
                   }()}},
                 1,
                 1},
        // The older family's controller-version request starts with two start bytes.
        SyncCase{"FrameOfCommand80InOneRead", {{ms(30), frame(0x80, addressRequest(0, 2))}}, 0, 1},
        // Two start bytes that really came back to back are a frame header, abandoned.
        SyncCase{"BackToBackStartBytes", {{ms(5), {0x80}}, {ms(5) + microseconds(200), {0x80}}}, 1, 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

} // namespace
} // namespace ze70sim::testing
