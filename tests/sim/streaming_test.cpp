// Streaming and the older point mode over the pseudo-terminal.
#include "sim_fixture.hpp"
#include "ze70_registers.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace ze70sim::testing {
namespace {

using std::chrono::milliseconds;

// Splits a byte run into records of `values` words that start with FF FF, from the first FF FF on.
std::vector<std::vector<uint16_t>> records(const Bytes& bytes, std::size_t values) {
    std::vector<std::vector<uint16_t>> out;
    std::size_t i = 0;
    // Without any FF FF this stops at the last byte, and the loop below then finds no room for a
    // record.
    while (i + 1 < bytes.size() && !(bytes[i] == 0xFF && bytes[i + 1] == 0xFF)) {
        ++i;
    }
    // The marker and the words: four values make 2 + 2 * 4 = 10 bytes.
    const std::size_t size = 2 + 2 * values;
    // A tail shorter than a record is dropped without a failure, since a read may end in the
    // middle of one.
    for (; i + size <= bytes.size(); i += size) {
        // After the first marker the records must follow without a gap, so a lost or extra byte
        // shows up here as a failure.
        if (bytes[i] != 0xFF || bytes[i + 1] != 0xFF) {
            ADD_FAILURE() << "record without FF FF at byte " << i;
            break;
        }
        std::vector<uint16_t> r;
        for (std::size_t k = 0; k < values; ++k) {
            // Words come low byte first: 00 20 gives 0x2000.
            r.push_back(static_cast<uint16_t>(bytes[i + 2 + 2 * k] | (bytes[i + 3 + 2 * k] << 8)));
        }
        out.push_back(r);
    }
    return out;
}

class Streaming : public SimulatorTest {
protected:
    // Still at 0.125 periods (45°), so every channel is non-zero.
    static Config still() {
        Config c = unpaced();
        c.motion.start = 0.125;
        return c;
    }
    // Sends the stop bytes, gives the simulator time to take them, then discards the records that
    // arrived meanwhile, so that later checks see only what comes after the stop.
    void stopStream() {
        client_->write(Bytes(25, 0xA5));
        std::this_thread::sleep_for(milliseconds(20));
        client_->clearInput();
    }
};

TEST_F(Streaming, EncoderSignalListGivesAcknowledgeThenWellFormedRecords) {
    start(still());
    const Bytes list{0x65, 0x64, 0x67, 0x26};
    client_->write(streamStart(0x65, list));
    // The acknowledge byte and 20 records of 10 bytes, each with the marker and four words.
    const Bytes bytes = client_->read(1 + 10 * 20, milliseconds(1000));
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], 0x90);
    const auto got = records(Bytes(bytes.begin() + 1, bytes.end()), list.size());
    ASSERT_EQ(got.size(), 20u);
    for (const auto& r : got) {
        // The scale stands still, so the register read now has the value it had when the record
        // was made. The words come in the order of the list.
        EXPECT_EQ(r[0], sim_->registerValue(0x65));
        EXPECT_EQ(r[1], sim_->registerValue(0x64));
        EXPECT_EQ(r[2], 0x2000); // angle: 512 of 4096 counts, in bits 4..15
        EXPECT_EQ(r[3], sim_->registerValue(0x26));
    }
    EXPECT_TRUE(sim_->streamActive());
    stopStream();
    EXPECT_FALSE(sim_->streamActive());
    // The input was cleared in stopStream(), so any byte here would come from a stream that still
    // runs.
    EXPECT_TRUE(client_->collect(milliseconds(40)).empty());
    EXPECT_TRUE(sync());
    const Counters c = sim_->counters();
    EXPECT_EQ(c.streamsStarted, 1u);
    EXPECT_EQ(c.streamsStopped, 1u);
}

TEST_F(Streaming, PositionListRecordsPassTheProgramsCorruptionChecks) {
    Config config = still();
    config.motion.kind = MotionKind::Constant;
    // Three periods below zero is a count of about -3 * 4096 = -12288 at the start, from where the
    // position rises.
    config.motion.start = -3.0;
    config.motion.velocity = 40.0;
    start(config);
    const Bytes list(ze70::kPositionStream.begin(), ze70::kPositionStream.end());
    client_->write(streamStart(0x65, list));
    const Bytes bytes = client_->read(1 + 10 * 30, milliseconds(1000));
    ASSERT_FALSE(bytes.empty());
    const auto got = records(Bytes(bytes.begin() + 1, bytes.end()), list.size());
    ASSERT_EQ(got.size(), 30u);
    // The lowest value there is, so that the first record passes whatever its position.
    int32_t previous = INT32_MIN;
    for (const auto& r : got) {
        EXPECT_LE(r[1], ze70::kMaxStreamedHighPosition);
        EXPECT_LE(r[3], ze70::kMaxStreamedControlWord);
        // The indices follow the order of the words in kPositionStream, with the high position in
        // r[1]. Equal neighbours are allowed below, because two records can fall within the same
        // count.
        const int32_t position = ze70::assemblePosition(r[1], r[2], r[0]);
        EXPECT_GE(position, previous); // moving forwards
        previous = position;
    }
    stopStream();
}

TEST_F(Streaming, ZqbStreamingStartWorksTheSameWay) {
    start(still());
    client_->write(streamStart(0xA8, {0x20}));
    // One value makes a record of 4 bytes, so the acknowledge and five records are 21 bytes.
    const Bytes bytes = client_->read(1 + 4 * 5, milliseconds(1000));
    ASSERT_EQ(bytes.size(), 21u);
    EXPECT_EQ(bytes[0], 0x90);
    for (const auto& r : records(Bytes(bytes.begin() + 1, bytes.end()), 1)) {
        EXPECT_EQ(r[0], 0x0415);
    }
    stopStream();
    EXPECT_TRUE(sync());
}

TEST_F(Streaming, OlderPointModeSendsFourValuePointsUntilStopped) {
    start(still());
    // Takes just the acknowledge byte; the points that follow it stay in the input for the read
    // below.
    EXPECT_EQ(client_->exchange(frame(0x65, addressRequest(0, 0)), 1), Bytes{0x90});
    const Bytes bytes = client_->read(10 * 5, milliseconds(1000));
    const auto points = records(bytes, 4);
    ASSERT_EQ(points.size(), 5u);
    // No list is sent in this mode: 0x64 comes before 0x65 in the point, the reverse of the order
    // the list test asks for.
    EXPECT_EQ(points[0][0], sim_->registerValue(0x64));
    EXPECT_EQ(points[0][1], sim_->registerValue(0x65));
    client_->write(Bytes(13, 0xA5));
    std::this_thread::sleep_for(milliseconds(20));
    client_->clearInput();
    EXPECT_TRUE(client_->collect(milliseconds(40)).empty());
    EXPECT_TRUE(sync());
}

TEST_F(Streaming, OtherBytesDoNotInterruptAStream) {
    start(still());
    client_->write(streamStart(0x65, {0x21}));
    ASSERT_EQ(client_->read(1, milliseconds(200)), Bytes{0x90});
    // Without a stream this byte is answered with 0x90, as sync() relies on, and the frame after
    // it with a register reply. The count of replies below shows that neither was answered.
    client_->write({0x80});
    client_->write(frame(0x51, word(0x20)));
    std::this_thread::sleep_for(milliseconds(30));
    EXPECT_TRUE(sim_->streamActive());
    EXPECT_EQ(sim_->counters().replies, 0u);
    stopStream();
}

// Judged by the simulator's own record of the line, not by a wall-clock window: records go out back
// to back, one record's line time apart (10 bytes of 11 bits at 38400 baud), never faster, and the
// client receives every byte of them.
TEST_F(Streaming, RecordsFollowAtTheLineRate) {
    Config config = still();
    // The other tests run unpaced; the spacing of records is only meaningful with pacing on.
    config.pacing = true;
    start(config);
    client_->write(streamStart(0x65, {0x65, 0x64, 0x67, 0x26}));
    ASSERT_EQ(client_->read(1, milliseconds(1000)), Bytes{0x90});
    Bytes received = client_->collect(milliseconds(300));
    client_->write({0xA5});
    ASSERT_TRUE(eventually([&] { return !sim_->streamActive(); }, milliseconds(5000)));
    // The stream is over, but bytes may still be on their way. Waiting for the line to fall quiet
    // lets the last collect get them, or the comparison at the end would miss the tail.
    ASSERT_TRUE(lineQuiet(*sim_, milliseconds(30), milliseconds(5000)));
    const Bytes rest = client_->collect(milliseconds(20));
    received.insert(received.end(), rest.begin(), rest.end());

    const std::vector<SentItem> sent = sim_->sent();
    ASSERT_GT(sent.size(), 3u);
    ASSERT_EQ(sent[0].kind, SentItem::Kind::Acknowledge);
    // 110 bits at 38400 baud take about 2.865 ms, so some 100 records fit into the 300 ms of
    // collecting.
    constexpr double kRecordSeconds = 10 * 11.0 / 38400.0;
    Bytes records;
    for (std::size_t i = 1; i < sent.size(); ++i) {
        ASSERT_EQ(sent[i].kind, SentItem::Kind::Record);
        // The item before the first record is the acknowledge, which is shorter than a record, so
        // that gap is not compared.
        if (i > 1) {
            EXPECT_NEAR(sent[i].seconds - sent[i - 1].seconds, kRecordSeconds, 1e-6) << i;
        }
        // Only the bytes that went out on the line are compared, so a record cut off by the stop
        // counts just as far as it was sent.
        records.insert(records.end(), sent[i].bytes.begin(),
                       sent[i].bytes.begin() + static_cast<std::ptrdiff_t>(sent[i].bytesOnLine));
    }
    EXPECT_EQ(received, records);
}

} // namespace
} // namespace ze70sim::testing
