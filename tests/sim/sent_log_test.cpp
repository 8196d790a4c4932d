// The simulator's record of what it sent, judged against the bytes that reached the line: the line
// engine alone on a clock the test sets, and the whole simulator over a pseudo-terminal.
#include "line_engine.hpp"
#include "pty_client.hpp"
#include "sent_log_csv.hpp"
#include "sim_fixture.hpp"
#include "wire_format.hpp"
#include "ze70_registers.hpp"

#include <gtest/gtest.h>

namespace ze70sim::testing {
namespace {

using std::chrono::milliseconds;
using Time = LineEngine::Time;

constexpr double kByteSeconds = 11.0 / 38400.0;

// The bytes an item put on the line: its bytes as meant, with the faults applied, cut where it was cut.
Bytes onTheLine(const SentItem& item) {
    Bytes out;
    for (std::size_t i = 0; i < item.bytesOnLine; ++i) {
        const auto fault = std::find_if(item.faults.begin(), item.faults.end(),
                                        [i](const SentFault& f) { return f.offset == i; });
        if (fault == item.faults.end()) {
            out.push_back(item.bytes[i]);
        } else if (!fault->dropped) {
            out.push_back(fault->sent);
        }
    }
    return out;
}

Bytes onTheLine(const std::vector<SentItem>& items) {
    Bytes out;
    for (const SentItem& item : items) {
        const Bytes b = onTheLine(item);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// The line carried the logged items, and after them at most the start of one item still on its way.
::testing::AssertionResult loggedLine(const std::vector<SentItem>& sent, const Bytes& line) {
    const Bytes logged = onTheLine(sent);
    if (logged.size() > line.size() || !std::equal(logged.begin(), logged.end(), line.begin())) {
        return ::testing::AssertionFailure()
               << "the log differs from the line: " << hex(logged) << " against " << hex(line);
    }
    if (line.size() - logged.size() >= 16) {
        return ::testing::AssertionFailure()
               << line.size() - logged.size() << " bytes on the line are not in the log";
    }
    return ::testing::AssertionSuccess();
}

class SentOnAClock : public ::testing::Test {
protected:
    Time t0_ = LineEngine::Clock::now();
    std::unique_ptr<LineEngine> engine_;
    Bytes line_;

    void make(Config config) {
        engine_ = std::make_unique<LineEngine>(
            config, [this](Time t) { return std::chrono::duration<double>(t - t0_).count(); });
    }
    void receive(const Bytes& bytes, milliseconds at) { engine_->receive(bytes, 38400, t0_ + at); }
    // The simulator's thread runs every millisecond from `from` to `to`.
    void run(milliseconds from, milliseconds to) {
        for (auto ms = from; ms <= to; ms += milliseconds(1)) {
            engine_->advance(t0_ + ms);
            const auto due = engine_->takeDue(t0_ + ms);
            line_.insert(line_.end(), due.begin(), due.end());
        }
    }
    static Config moving() {
        Config c;
        c.motion.kind = MotionKind::Constant;
        c.motion.velocity = 40.0;
        c.signal.noise = 5.0;
        return c;
    }
};

// Every byte on the line is in the log, records back to back one record's line time apart, each with
// the values its bytes carry and the truth of the moment they were taken.
TEST_F(SentOnAClock, RecordsAreWhatTheLineCarriedWithTheTruth) {
    make(moving());
    const Bytes list(ze70::kSignalStrengthStream.begin(), ze70::kSignalStrengthStream.end());
    receive(streamStart(0x65, list), milliseconds(0));
    run(milliseconds(1), milliseconds(200));
    const std::vector<SentItem> sent = engine_->sent(0);
    ASSERT_GT(sent.size(), 40u);
    EXPECT_TRUE(loggedLine(sent, line_));
    EXPECT_EQ(sent[0].kind, SentItem::Kind::Acknowledge);
    const double recordSeconds = 14 * kByteSeconds;
    for (std::size_t i = 1; i < sent.size(); ++i) {
        const SentItem& r = sent[i];
        ASSERT_EQ(r.kind, SentItem::Kind::Record);
        EXPECT_EQ(r.sequence, i);
        EXPECT_EQ(r.registers, list);
        EXPECT_EQ(r.command, 0x65);
        EXPECT_EQ(r.bytes, wire::record(r.values));
        EXPECT_EQ(r.sampledSeconds, r.seconds);
        EXPECT_NEAR(r.endSeconds - r.seconds, recordSeconds, 1e-6);
        if (i > 1) {
            EXPECT_NEAR(r.seconds - sent[i - 1].seconds, recordSeconds, 1e-6) << i;
        }
        EXPECT_NEAR(r.positionPeriods, 40.0 * r.sampledSeconds, 1e-9);
        EXPECT_NEAR(r.velocity, 40.0, 1e-6);
        EXPECT_EQ(r.levelX, 1140.0);
        EXPECT_EQ(r.levelY, 1140.0);
        EXPECT_EQ(ze70::assemblePosition(r.values[2], r.values[3], r.values[4]), r.counts);
        EXPECT_NEAR(r.counts, r.positionPeriods * 4096.0, 1.0);
    }
}

// What the line faults did is in the log byte by byte: applying it to the items gives exactly the
// bytes that arrived.
TEST_F(SentOnAClock, InjectedFaultsAreLoggedByteByByte) {
    Config config = moving();
    config.faults.dropProbability = 0.03;
    config.faults.corruptProbability = 0.03;
    make(config);
    const Bytes list(ze70::kEncoderSignalStream.begin(), ze70::kEncoderSignalStream.end());
    receive(streamStart(0x65, list), milliseconds(0));
    run(milliseconds(1), milliseconds(300));
    receive({0xA5}, milliseconds(300)); // everything sent is in the log once the stream stops
    run(milliseconds(301), milliseconds(305));
    const std::vector<SentItem> sent = engine_->sent(0);
    uint64_t dropped = 0;
    uint64_t corrupted = 0;
    for (const SentItem& item : sent) {
        for (const SentFault& f : item.faults) {
            (f.dropped ? dropped : corrupted) += 1;
            EXPECT_EQ(f.original, item.bytes[f.offset]);
            if (!f.dropped) {
                EXPECT_NE(f.sent, f.original);
            }
        }
    }
    EXPECT_EQ(dropped, engine_->counters().droppedBytes);
    EXPECT_EQ(corrupted, engine_->counters().corruptedBytes);
    EXPECT_GT(dropped, 0u);
    EXPECT_GT(corrupted, 0u);
    EXPECT_EQ(onTheLine(sent), line_);
}

// A stop cuts the record on the line part way: it is kept with the bytes that went out, and records
// made ahead that never started are not in the log.
TEST_F(SentOnAClock, AStopKeepsOnlyWhatWentOut) {
    make(moving());
    const Bytes list(ze70::kPositionStream.begin(), ze70::kPositionStream.end());
    receive(streamStart(0x65, list), milliseconds(0));
    // Stop between byte boundaries of a record: a record is 10 bytes of 0.286 ms.
    const auto stopAt = t0_ + std::chrono::microseconds(50'000 + 1'430);
    for (auto ms = milliseconds(1); ms <= milliseconds(50); ms += milliseconds(1)) {
        engine_->advance(t0_ + ms);
        const auto due = engine_->takeDue(t0_ + ms);
        line_.insert(line_.end(), due.begin(), due.end());
    }
    engine_->advance(stopAt);
    const auto due = engine_->takeDue(stopAt);
    line_.insert(line_.end(), due.begin(), due.end());
    engine_->receive(Bytes{0xA5}, 38400, stopAt);
    run(milliseconds(52), milliseconds(60));
    const std::vector<SentItem> sent = engine_->sent(0);
    EXPECT_EQ(onTheLine(sent), line_);
    ASSERT_FALSE(sent.empty());
    EXPECT_LT(sent.back().bytesOnLine, sent.back().bytes.size()) << "the stop fell inside a record";
    EXPECT_GT(sent.back().bytesOnLine, 0u);
    EXPECT_LE(sent.back().seconds, 0.0515);
}

// Replies and acknowledges are logged with the request they answer and the data they carry.
TEST_F(SentOnAClock, RepliesAndAcknowledgesCarryTheirRequest) {
    Config config;
    config.interpolation = 1024;
    make(config);
    receive({0x80}, milliseconds(0));
    run(milliseconds(1), milliseconds(5));
    receive(frame(0x51, word(0x03)), milliseconds(6));
    run(milliseconds(6), milliseconds(12));
    const std::vector<SentItem> sent = engine_->sent(0);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, SentItem::Kind::Acknowledge);
    EXPECT_TRUE(sent[0].request.empty());
    EXPECT_EQ(sent[1].kind, SentItem::Kind::Reply);
    EXPECT_EQ(sent[1].command, 0x51);
    EXPECT_EQ(sent[1].request, word(0x03));
    EXPECT_EQ(sent[1].values, (std::vector<uint16_t>{1023 << 4}));
    EXPECT_GT(sent[1].seconds, 0.006);
    // Answered from the moment the request was on the line: its values are no younger than the reply.
    EXPECT_LE(sent[1].sampledSeconds, sent[1].seconds);
    EXPECT_NEAR(sent[1].endSeconds - sent[1].seconds, 8 * kByteSeconds, 1e-6);
    EXPECT_EQ(onTheLine(sent), line_);
}

// The log keeps the newest items up to its limit, their sequence numbers going on; reading from a
// sequence gives what came after it.
TEST_F(SentOnAClock, KeepsTheNewestUpToItsLimit) {
    Config config = moving();
    config.sentLogLimit = 5;
    make(config);
    receive(streamStart(0x65, Bytes{0x21}), milliseconds(0));
    run(milliseconds(1), milliseconds(20));
    const std::vector<SentItem> sent = engine_->sent(0);
    ASSERT_EQ(sent.size(), 5u);
    const uint64_t last = sent.back().sequence;
    EXPECT_GT(last, 10u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].sequence, last - 4 + i);
    }
    EXPECT_EQ(engine_->sent(last).size(), 1u);
    EXPECT_TRUE(engine_->sent(last + 1).empty());
    config.sentLogLimit = 0;
    make(config);
    receive({0x80}, milliseconds(0));
    run(milliseconds(1), milliseconds(5));
    EXPECT_TRUE(engine_->sent(0).empty());
}

TEST(SentLogCsv, OneLinePerItemWithItsFaults) {
    SentItem item;
    item.sequence = 7;
    item.kind = SentItem::Kind::Record;
    item.seconds = 1.5;
    item.endSeconds = 1.5028646;
    item.sampledSeconds = 1.5;
    item.command = 0x65;
    item.registers = {0x65, 0x64};
    item.values = {0x1230, 0xFFF0};
    item.bytes = wire::record(item.values);
    item.bytesOnLine = 6;
    item.positionPeriods = 12.25;
    item.velocity = -3.5;
    item.levelX = 1140.0;
    item.levelY = 600.0;
    item.counts = 50176;
    item.faults = {{2, true, 0x30, 0}, {4, false, 0xF0, 0xF4}};
    EXPECT_EQ(
        sentLogCsvHeader(),
        "sequence,kind,seconds,end_seconds,sampled_seconds,command,registers,request,values,bytes_on_line,"
        "position_periods,velocity,level_x,level_y,counts,dropped,corrupted");
    EXPECT_EQ(sentLogCsvLine(item),
              "7,record,1.5000000,1.5028646,1.5000000,65,65 64,,1230 FFF0,6/6,12.250000,"
              "-3.5000,1140.00,600.00,50176,2,4:F4");
}

class SentOverThePort : public SimulatorTest {};

// Read while the line runs, the log holds every byte the client received, in order.
TEST_F(SentOverThePort, TheLogReadWhileStreamingIsWhatTheClientReceived) {
    Config config;
    config.port = 5;
    config.signal.noise = 3.0;
    start(config);
    client_->write(streamStart(0x65, {0x65, 0x64, 0x67, 0x26}));
    Bytes received;
    std::vector<SentItem> sent;
    for (int i = 0; i < 10; ++i) {
        const Bytes part = client_->collect(milliseconds(20));
        received.insert(received.end(), part.begin(), part.end());
        const std::vector<SentItem> more = sim_->sent(sent.empty() ? 0 : sent.back().sequence + 1);
        sent.insert(sent.end(), more.begin(), more.end());
    }
    client_->write({0xA5});
    ASSERT_TRUE(eventually([&] { return !sim_->streamActive(); }, milliseconds(5000)));
    ASSERT_TRUE(lineQuiet(*sim_, milliseconds(50), milliseconds(5000)));
    const Bytes rest = client_->collect(milliseconds(20));
    received.insert(received.end(), rest.begin(), rest.end());
    const std::vector<SentItem> more = sim_->sent(sent.empty() ? 0 : sent.back().sequence + 1);
    sent.insert(sent.end(), more.begin(), more.end());
    ASSERT_GT(sent.size(), 10u);
    EXPECT_EQ(onTheLine(sent), received);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].sequence, i);
    }
}

} // namespace
} // namespace ze70sim::testing
