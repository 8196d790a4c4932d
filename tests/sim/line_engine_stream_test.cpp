// The stream as the line carries it when the simulator's own thread is held up (a busy machine): the
// line engine alone, on a clock the test sets, so that the hold-up is exact.
#include "line_engine.hpp"
#include "pty_client.hpp"
#include "ze70_registers.hpp"

#include <gtest/gtest.h>

namespace ze70sim::testing {
namespace {

using std::chrono::milliseconds;
using Time = LineEngine::Time;

constexpr double kVelocity = 50.0; // periods per second
constexpr int kCountsPerPeriod = 4096;
constexpr std::size_t kRecordBytes = 2 + 2 * ze70::kPositionStream.size();
constexpr double kRecordSeconds = kRecordBytes * 11.0 / 38400.0;

Config movingScale() {
    Config c;
    c.motion.kind = MotionKind::Constant;
    c.motion.velocity = kVelocity;
    return c;
}

// The positions of the whole position records in `bytes` (after the acknowledge).
std::vector<int32_t> positions(const Bytes& bytes) {
    std::vector<int32_t> out;
    for (std::size_t i = 1; i + kRecordBytes <= bytes.size(); i += kRecordBytes) {
        EXPECT_EQ(bytes[i], 0xFF);
        EXPECT_EQ(bytes[i + 1], 0xFF);
        const auto word = [&](std::size_t k) {
            return static_cast<uint16_t>(bytes[i + 2 + 2 * k] | (bytes[i + 3 + 2 * k] << 8));
        };
        out.push_back(ze70::assemblePosition(word(1), word(2), word(0)));
    }
    return out;
}

class HeldUpLine : public ::testing::Test {
protected:
    Time t0_ = LineEngine::Clock::now();
    LineEngine engine_{movingScale(),
                       [this](Time t) { return std::chrono::duration<double>(t - t0_).count(); }};
    Bytes sent_;

    void startPositionStream() {
        const Bytes list(ze70::kPositionStream.begin(), ze70::kPositionStream.end());
        engine_.receive(streamStart(0x65, list), 38400, t0_);
    }
    // The line engine's thread gets to run at `at`: it handles what is due and writes it out.
    void runAt(Time at) {
        engine_.advance(at);
        const auto due = engine_.takeDue(at);
        sent_.insert(sent_.end(), due.begin(), due.end());
    }
};

// Neighbouring records on the line are one record's line time apart in their values too, whether
// the simulator ran steadily or was held up for a while: the electronics never pause their stream,
// so a program that trusts the line time between two records finds the scale's true speed.
TEST_F(HeldUpLine, RecordsOwedAfterAHoldUpFollowOnWithoutAJump) {
    startPositionStream();
    for (int ms = 1; ms <= 30; ++ms) {
        runAt(t0_ + milliseconds(ms));
    }
    runAt(t0_ + milliseconds(230)); // held up for 200 ms
    for (int ms = 231; ms <= 260; ++ms) {
        runAt(t0_ + milliseconds(ms));
    }
    ASSERT_FALSE(sent_.empty());
    EXPECT_EQ(sent_[0], 0x90);
    const std::vector<int32_t> p = positions(sent_);
    // About 90 records in 260 ms at 2.86 ms each, not the 20 a line restarted after the hold-up sends.
    EXPECT_GE(p.size(), 80u);
    const double step = kVelocity * kCountsPerPeriod * kRecordSeconds; // about 586 counts
    for (std::size_t i = 1; i < p.size(); ++i) {
        EXPECT_NEAR(p[i] - p[i - 1], step, step * 0.05) << "between records " << i - 1 << " and " << i;
    }
}

// A hold-up of several seconds (a stopped process) owes at most a second of records.
TEST_F(HeldUpLine, ALongHoldUpOwesAtMostASecondOfRecords) {
    startPositionStream();
    runAt(t0_ + milliseconds(1));
    const std::size_t before = sent_.size();
    runAt(t0_ + milliseconds(5000));
    const double records = static_cast<double>(sent_.size() - before) / kRecordBytes;
    EXPECT_LE(records, 1.0 / kRecordSeconds + 2);
    EXPECT_GE(records, 1.0 / kRecordSeconds - 2);
}

} // namespace
} // namespace ze70sim::testing
