// Faults on request: silence, lost and corrupted bytes, wrong identity, disconnection.
#include "sim_fixture.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace ze70sim::testing {
namespace {

using std::chrono::milliseconds;
namespace fs = std::filesystem;

class Faults : public SimulatorTest {};

// The count covers frames alone: the sync before them uses up none of the two. Once silent, the
// simulator leaves syncs unanswered too, so the third read and the last sync make the two
// unanswered requests.
TEST_F(Faults, SilentAfterNFramesAnswersExactlyN) {
    Config config = unpaced();
    config.faults.silentAfterFrames = 2;
    start(config);
    EXPECT_TRUE(sync()); // syncs are not frames
    EXPECT_EQ(valueOf(readWord(0x20)), 0x0415);
    EXPECT_EQ(valueOf(readWord(0x20)), 0x0415);
    EXPECT_TRUE(readWord(0x20, kNoAnswer).empty());
    EXPECT_FALSE(sync());
    EXPECT_TRUE(sim_->silent());
    EXPECT_EQ(sim_->counters().unanswered, 2u);
}

TEST_F(Faults, RuntimeSilenceAndAnsweringAgain) {
    start(unpaced());
    EXPECT_TRUE(sync());
    sim_->setSilent(true);
    EXPECT_FALSE(sync());
    EXPECT_TRUE(readWord(0x20, kNoAnswer).empty());
    sim_->setSilent(false);
    EXPECT_TRUE(sync());
    // The limit counts from this call, not from the start: one more frame is answered, then
    // silence falls again.
    sim_->setSilentAfterFrames(1);
    EXPECT_EQ(readWord(0x21).size(), 8u);
    EXPECT_FALSE(sync());
}

// Silence covers more than the missing answer: the write is not carried out either, so no last
// write is recorded.
TEST_F(Faults, SilentElectronicsIgnoreWrites) {
    start(unpaced());
    sim_->setSilent(true);
    client_->write(frame(0x50, word(0x83, 0x0030)));
    EXPECT_TRUE(client_->collect(milliseconds(40)).empty());
    EXPECT_FALSE(sim_->lastWrite().has_value());
}

TEST_F(Faults, EveryByteDroppedMeansNoAnswer) {
    Config config = unpaced();
    config.faults.dropProbability = 1.0;
    start(config);
    EXPECT_TRUE(readWord(0x20, kNoAnswer).empty());
    // The reply is still produced and its bytes are counted as they are dropped, which may go on
    // after the client has given up. The wait lets all 8 be counted; the exact check after it
    // shows there were no more.
    EXPECT_TRUE(sim_->waitFor([](const Counters& c) { return c.droppedBytes >= 8; }, milliseconds(5000)));
    EXPECT_EQ(sim_->counters().droppedBytes, 8u);
    sim_->setDropProbability(0.0);
    EXPECT_EQ(valueOf(readWord(0x20)), 0x0415);
}

// Corruption changes bytes but does not lose any, so the reply keeps its length. XOR with the good
// reply leaves the changed bits, and exactly one must be set in each byte.
TEST_F(Faults, CorruptedBytesSpoilEveryReplyByte) {
    Config config = unpaced();
    config.faults.corruptProbability = 1.0;
    start(config);
    const Bytes reply = readWord(0x20);
    // The reply for version 0x0415, low byte first as 15 04. The last two bytes hold the sum of
    // the six before them, 0x00FE.
    const Bytes good{0x90, 0x51, 0x02, 0x02, 0x15, 0x04, 0xFE, 0x00};
    ASSERT_EQ(reply.size(), good.size());
    for (std::size_t i = 0; i < good.size(); ++i) {
        EXPECT_EQ(__builtin_popcount(static_cast<unsigned>(reply[i] ^ good[i])), 1) << "byte " << i;
    }
    EXPECT_EQ(sim_->counters().corruptedBytes, 8u);
}

TEST_F(Faults, PartialDropsAreReproducibleWithTheSeed) {
    // Returns how many bytes of each of 20 replies arrive. The sizes stand for the pattern of
    // drops, and a new simulator for each call starts the random sequence afresh from the seed.
    const auto lostPattern = [](uint64_t seed) {
        TemporaryConfigHome home;
        Config config = unpaced();
        config.seed = seed;
        config.faults.dropProbability = 0.3;
        Simulator sim(config);
        sim.start();
        PtyClient client(sim.portPath(), 38400);
        std::vector<std::size_t> sizes;
        for (uint64_t reply = 1; reply <= 20; ++reply) {
            // Taken before the request goes out, so the difference below belongs to this reply
            // alone. If 6 of its 8 bytes are sent and 2 dropped, the client reads exactly 6 and
            // leaves nothing for the next round.
            const uint64_t sentBefore = sim.counters().bytesSent;
            client.write(frame(0x51, word(0x20)));
            // Once all 8 reply bytes are out or dropped, what arrives is known, however busy the machine.
            const bool out =
                sim.waitFor([reply](const Counters& c) { return c.bytesSent + c.droppedBytes >= 8 * reply; },
                            milliseconds(5000));
            EXPECT_TRUE(out) << "reply " << reply;
            const auto sent = static_cast<std::size_t>(sim.counters().bytesSent - sentBefore);
            sizes.push_back(client.read(sent, milliseconds(5000)).size());
        }
        return sizes;
    };
    const auto first = lostPattern(42);
    EXPECT_EQ(first, lostPattern(42));
    EXPECT_NE(first, lostPattern(43));
}

// The two versions are read by different frames, and both can be set in the configuration or while
// the simulator runs; a change at run time shows in the next answer.
TEST_F(Faults, WrongFamilyAndControllerVersionAreAnsweredAsSet) {
    Config config = unpaced();
    config.versionRegister = 0x0521;
    config.controllerVersion = 0x01FF;
    start(config);
    EXPECT_EQ(valueOf(readWord(0x20)), 0x0521);
    EXPECT_EQ(valueOf(client_->exchange(frame(0x60, addressRequest(0, 2)), 8)), 0x01FF);
    sim_->setVersionRegister(0x0415);
    sim_->setControllerVersion(0x0210);
    EXPECT_EQ(valueOf(readWord(0x20)), 0x0415);
    EXPECT_EQ(valueOf(client_->exchange(frame(0x60, addressRequest(0, 2)), 8)), 0x0210);
}

// No version is set here, so the type alone must turn the usual 0x0415 into 0x0421.
TEST_F(Faults, ZE70xDefaultVersion) {
    Config config = unpaced();
    config.type = ze70::ElectronicsType::ZE70x;
    start(config);
    EXPECT_EQ(valueOf(readWord(0x20)), 0x0421);
}

TEST_F(Faults, DisconnectHangsUpAndLeavesTheEntryDanglingReconnectPublishesAgain) {
    start(unpaced());
    const auto link = sim_->portPath();
    // canonical() follows the link to its end, so this proves that the entry leads to the
    // simulator's current device.
    ASSERT_EQ(fs::canonical(link).string(), sim_->devicePath());
    sim_->disconnect();
    EXPECT_FALSE(sim_->connected());
    EXPECT_EQ(sim_->devicePath(), "");
    // As the entry of an unplugged adapter: still there, leading nowhere.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(link));
    // The program's open port now reads a hang-up, not an answer.
    EXPECT_TRUE(client_->read(1, milliseconds(60)).empty());

    sim_->reconnect();
    EXPECT_TRUE(sim_->connected());
    ASSERT_TRUE(fs::exists(link));
    EXPECT_EQ(fs::canonical(link).string(), sim_->devicePath());
    // The old client still holds the line that was hung up. Reconnecting does not revive it, so
    // the port must be opened again through the link.
    client_ = std::make_unique<PtyClient>(link, 38400);
    EXPECT_TRUE(sync());
}

// An entry that kept the old device's path would come alive again once another line got the same
// number, and a program opening com5 would talk to the wrong simulator. The second one uses port 6
// so that it does not replace the entry under test.
TEST_F(Faults, ADanglingEntryNeverLeadsToALineOpenedLater) {
    start(unpaced());
    sim_->disconnect();
    client_.reset(); // the program closes its port: the pseudo-terminal's number is free
    // The kernel hands the freed number to the next pseudo-terminal opened.
    Config other = unpaced();
    other.port = 6;
    Simulator next(other);
    next.start();
    EXPECT_TRUE(fs::is_symlink(sim_->portPath()));
    EXPECT_FALSE(fs::exists(sim_->portPath())) << "com5 leads to " << next.devicePath();
}

// A stop after a disconnect has no open line to close but must still remove the entry. Counting
// the directory's contents also catches leftovers under other names.
TEST_F(Faults, StopRemovesADanglingEntry) {
    start(unpaced());
    const auto link = sim_->portPath();
    sim_->disconnect();
    sim_->stop();
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_EQ(std::distance(fs::directory_iterator(home_.portMap()), fs::directory_iterator()), 0)
        << "nothing of the simulator is left in the port map";
}

TEST_F(Faults, DisconnectDuringAStreamEndsIt) {
    start(unpaced());
    client_->write(streamStart(0x65, {0x65, 0x64}));
    // The answer shows that the stream was accepted before the line is cut; without it, the
    // disconnect could come first and leave no stream to end.
    ASSERT_EQ(client_->read(1, milliseconds(200)), Bytes{0x90});
    sim_->disconnect();
    EXPECT_FALSE(sim_->streamActive());
    sim_->reconnect();
    client_ = std::make_unique<PtyClient>(sim_->portPath(), 38400);
    // The sync expects its own answer, so records from a stream that survived the reconnect would
    // spoil it.
    EXPECT_TRUE(sync());
}

TEST_F(Faults, SilenceStopsARunningStreamAndRecordsFollowAgainWhenItEnds) {
    start(unpaced());
    client_->write(streamStart(0x65, {0x65, 0x64}));
    ASSERT_EQ(client_->read(1, milliseconds(2000)), Bytes{0x90});
    // Twenty records show the stream is really running, so the silence below has something to
    // stop.
    ASSERT_TRUE(sim_->waitFor([](const Counters& c) { return c.records >= 20; }, milliseconds(5000)));

    sim_->setSilent(true);
    const uint64_t silentFrom = sim_->counters().records; // no record is made from here on
    // Bytes sent before the silence may still be on their way. The input is cleared only once the
    // line is quiet; otherwise that tail would look like records sent during the silence.
    ASSERT_TRUE(lineQuiet(*sim_, milliseconds(100), milliseconds(5000)));
    client_->clearInput();
    EXPECT_TRUE(client_->collect(milliseconds(300)).empty());
    EXPECT_EQ(sim_->counters().records, silentFrom);
    EXPECT_TRUE(sim_->streamActive()) << "silent, not stopped: a stop byte still ends it";

    // Speaking again, records follow at the line rate from then on, not a burst for the silent time.
    const auto resumed = std::chrono::steady_clock::now();
    sim_->setSilent(false);
    ASSERT_TRUE(sim_->waitFor([&](const Counters& c) { return c.records > silentFrom; }, milliseconds(2000)));
    std::this_thread::sleep_for(milliseconds(50));
    const uint64_t sent = sim_->counters().records - silentFrom;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - resumed).count();
    // At 11 bits a byte, 38400 baud carries about 3491 bytes, or 582 records, a second. In 50 ms
    // that is 29, and 34 with the margin of 5, while making up for 300 ms of silence would add
    // about 175.
    const double recordsPerSecond = 38400.0 / 11.0 / 6.0; // FF FF and two words
    EXPECT_LE(static_cast<double>(sent), seconds * recordsPerSecond + 5.0);
}

// The start frame is the one frame allowed, so silence begins right after its answer. At the line
// rate, 200 ms would hold over 100 records, so an empty line is no accident of timing.
TEST_F(Faults, SilenceAfterTheFrameThatStartsAStreamSendsNoRecord) {
    Config config = unpaced();
    config.faults.silentAfterFrames = 1;
    start(config);
    client_->write(streamStart(0x65, {0x65, 0x64}));
    EXPECT_EQ(client_->read(1, milliseconds(2000)), Bytes{0x90}) << "the frame itself is answered";
    EXPECT_TRUE(client_->collect(milliseconds(200)).empty());
    EXPECT_EQ(sim_->counters().records, 0u);
}

// A client closing the port is not a disconnect: the simulator keeps its line and its entry, and
// the same path serves the next client. The pause gives it time to see the port closed before it
// is opened again.
TEST_F(Faults, ClientCanCloseAndReopenThePort) {
    start(unpaced());
    EXPECT_TRUE(sync());
    client_.reset();
    std::this_thread::sleep_for(milliseconds(20));
    client_ = std::make_unique<PtyClient>(sim_->portPath(), 38400);
    EXPECT_TRUE(sync());
}

} // namespace
} // namespace ze70sim::testing
