// The stream as the line carries it: when the simulator's own thread is held up (a busy machine), at
// speed and through level dips. The line engine alone, on a clock the test sets, so that time is exact.
#include "command_line.hpp"
#include "line_engine.hpp"
#include "pty_client.hpp"
#include "ze70_registers.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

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

// A test may give a model clock that counts its readings (one record's time each): the line reads it
// once per record and once per answer, never more, or such a clock would skip records' time.
TEST(ModelClock, IsReadOncePerRecord) {
    int readings = 0;
    const Time t0 = LineEngine::Clock::now();
    LineEngine engine(movingScale(), [&readings](Time) { return static_cast<double>(readings++); });
    const Bytes list(ze70::kPositionStream.begin(), ze70::kPositionStream.end());
    engine.receive(streamStart(0x65, list), 38400, t0);
    for (int ms = 1; ms <= 50; ++ms) {
        engine.advance(t0 + milliseconds(ms));
        engine.takeDue(t0 + milliseconds(ms));
    }
    const std::vector<SentItem> sent = engine.sent(0);
    ASSERT_GT(sent.size(), 10u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].sampledSeconds, static_cast<double>(i)) << i;
    }
}

struct SpeedCase {
    const char* name;
    double velocity; // periods per second
    int frequencyCode;
    int interpolation;
};

class CounterAtSpeed : public ::testing::TestWithParam<SpeedCase> {};

// The counter follows the sin/cos at any speed: the output frequency limits only the quadrature
// output, never what the position registers count. Each streamed position is where the scale was
// when the record went out, in steps of 4096 / N counts.
TEST_P(CounterAtSpeed, EveryStreamedPositionIsWhereTheScaleWas) {
    const SpeedCase& c = GetParam();
    Config config = movingScale();
    config.motion.velocity = c.velocity;
    config.frequencyRegister = static_cast<uint16_t>(c.frequencyCode);
    config.interpolation = c.interpolation;
    const Time t0 = LineEngine::Clock::now();
    LineEngine engine(config, [t0](Time t) { return std::chrono::duration<double>(t - t0).count(); });
    const Bytes list(ze70::kPositionStream.begin(), ze70::kPositionStream.end());
    engine.receive(streamStart(0x65, list), 38400, t0);
    for (int ms = 1; ms <= 300; ++ms) {
        engine.advance(t0 + milliseconds(ms));
        engine.takeDue(t0 + milliseconds(ms));
    }
    const std::vector<SentItem> sent = engine.sent(0);
    ASSERT_GT(sent.size(), 100u);
    const double step = 4096.0 / c.interpolation;
    for (const SentItem& r : sent) {
        if (r.kind != SentItem::Kind::Record) {
            continue;
        }
        const int32_t counted = ze70::assemblePosition(r.values[1], r.values[2], r.values[0]);
        // The fraction counts whole steps of 4096 / N, each rounded down to a count.
        const double scale = r.positionPeriods * 4096.0;
        EXPECT_LE(counted, scale + 1e-6) << r.sampledSeconds;
        EXPECT_GT(counted, scale - step - 1.0) << r.sampledSeconds;
        EXPECT_NEAR(r.positionPeriods, c.velocity * r.sampledSeconds, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Line, CounterAtSpeed,
                         ::testing::Values(SpeedCase{"FastAtTheFastestOutput", 5000.0, 1, 4096},
                                           SpeedCase{"BeyondTheSlowestOutput", 200.0, 6, 4096},
                                           SpeedCase{"FastAtTheSlowestOutput", 5000.0, 6, 4096},
                                           SpeedCase{"Coarse", 5000.0, 6, 16},
                                           SpeedCase{"Backwards", -3000.0, 6, 1000}),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct DipCase {
    const char* name;
    const char* level; // the level of the dip, as a level script writes it
    double startSeconds;
    double milliseconds;
};

class LevelDips : public ::testing::TestWithParam<DipCase> {};

// A level script with two points at each edge makes a dip of exactly its length: every record taken
// inside it carries the dip's level, every record outside the full level, and the records show it.
TEST_P(LevelDips, AreExactInTime) {
    const DipCase& c = GetParam();
    const auto file = std::filesystem::temp_directory_path() /
                      ("ze70sim-dip-" + std::string(c.name) + "-" + std::to_string(::getpid()));
    const double end = c.startSeconds + c.milliseconds / 1000.0;
    std::ofstream(file) << "0 optimal\n"
                        << c.startSeconds << " optimal\n"
                        << c.startSeconds << " " << c.level << "\n"
                        << end << " " << c.level << "\n"
                        << end << " optimal\n";
    const CommandLine line = parseCommandLine({"--port", "1", "--level-script", file.string()});
    std::filesystem::remove(file);
    ASSERT_EQ(line.error, "");
    const double dipLevel = line.config.signal.amplitudeScript[2].value;

    const Time t0 = LineEngine::Clock::now();
    LineEngine engine(line.config, [t0](Time t) { return std::chrono::duration<double>(t - t0).count(); });
    const Bytes list(ze70::kEncoderSignalStream.begin(), ze70::kEncoderSignalStream.end());
    engine.receive(streamStart(0x65, list), 38400, t0);
    for (int ms = 1; ms <= 200; ++ms) {
        engine.advance(t0 + milliseconds(ms));
        engine.takeDue(t0 + milliseconds(ms));
    }
    std::size_t inside = 0;
    for (const SentItem& r : engine.sent(0)) {
        if (r.kind != SentItem::Kind::Record) {
            continue;
        }
        const bool inDip = r.sampledSeconds >= c.startSeconds && r.sampledSeconds < end;
        inside += inDip ? 1 : 0;
        const double level = inDip ? dipLevel : levelAmplitude(LevelName::Optimal);
        EXPECT_EQ(r.levelX, level) << r.sampledSeconds;
        EXPECT_NEAR(r.values[3] >> 4, level * 1.646, 1.5) << r.sampledSeconds; // Mag
    }
    // A record goes out every 2.86 ms: a dip of d ms holds floor or ceil of d / 2.86 of them.
    const double perRecord = 10 * 11.0 / 38.4;
    EXPECT_GE(static_cast<double>(inside), std::floor(c.milliseconds / perRecord));
    EXPECT_LE(static_cast<double>(inside), std::ceil(c.milliseconds / perRecord));
}

INSTANTIATE_TEST_SUITE_P(Line, LevelDips,
                         ::testing::Values(DipCase{"PoorFor3ms", "poor", 0.1, 3.0},
                                           DipCase{"PoorFor8ms", "poor", 0.05, 8.0},
                                           DipCase{"PoorFor15ms", "poor", 0.1, 15.0},
                                           DipCase{"ZeroFor3ms", "0", 0.1, 3.0},
                                           DipCase{"ZeroFor15ms", "0", 0.0731, 15.0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

} // namespace
} // namespace ze70sim::testing
