// The electronics' faults as the library meets them: silence, corrupted and dropped bytes, and a
// line that disappears. Every call ends within its time-outs and reports the failure in its result.
#include "sim_link_fixture.hpp"
#include "ze70_registers.hpp"

#include <array>
#include <thread>

namespace zecmds_sim_test {
namespace {

// Faults are switched on in the running simulator, after the port has been opened without them, so
// that a failure belongs to the call under test and not to the setup. Calls that might hang are
// timed against kHangBound.
class FaultTest : public SimLinkTest {};

TEST_F(FaultTest, SilentElectronicsFailTheSyncAndRestoreThePort) {
    ASSERT_NO_FATAL_FAILURE(startAndOpen(unpacedConfig(), kBaud, 200));
    sim_->setSilent(true);

    // Both results start at a value that differs from the expected failure: 0 where -1 is expected
    // here, and 1 where 0 is expected below.
    int32_t sync = 0;
    const auto syncTook = elapsedOf([&] { sync = SendSync(kPort); });
    EXPECT_EQ(sync, -1);
    EXPECT_LT(syncTook, kHangBound);

    int32_t synchronized = 1;
    const auto resyncTook = elapsedOf([&] { synchronized = DoSynchronize(kPort); });
    EXPECT_EQ(synchronized, 0);
    EXPECT_LT(resyncTook, kHangBound);
    // The 200 ms given to startAndOpen must be back after the thirteen attempts, although
    // DoSynchronize changes the time-out while it works.
    EXPECT_EQ(portConfig(), std::make_pair(200, kBaud));
    // Thirteen attempts (and the first sync above) reached the electronics unanswered.
    EXPECT_TRUE(sim_->waitFor([](const ze70sim::Counters& c) { return c.unanswered >= 14; }, kHangBound));

    uint16_t value = 0x1111;
    EXPECT_EQ(ReadRegisterZE70(kPort, ze70::registerWord(ze70::reg::Version), &value), -1);
    // A failed read leaves the caller's variable as it was. SyncAndRead below gets the same
    // variable but reports its failure as 0, not -1.
    EXPECT_EQ(value, 0x1111);
    EXPECT_EQ(WriteRegisterZE70(kPort, ze70::registerWord(0x83, 0x0030)), -1);
    EXPECT_EQ(SyncAndRead(kPort, 1, ze70::registerWord(ze70::reg::Version), &value), 0);
    EXPECT_EQ(BeginAsyncZE70(kPort, 4, ze70::kEncoderSignalStream.data()), -1);

    // Answering again: the same port works at once.
    sim_->setSilent(false);
    EXPECT_EQ(readRegister(ze70::reg::Version), 0x0415);
}

TEST_F(FaultTest, CorruptedRepliesFailSometimesAndNeverPassAsGoodOnes) {
    auto config = unpacedConfig();
    // The seed is fixed, yet the limits at the end stay loose, because they count outcomes and not
    // particular faults.
    config.seed = 7;
    ASSERT_NO_FATAL_FAILURE(startAndOpen(config));
    ASSERT_TRUE(resync());
    sim_->setCorruptProbability(0.02);

    int good = 0;
    int failed = 0;
    int wrong = 0;
    for (int i = 0; i < 300; ++i) {
        // Every round starts from an empty buffer and a new sync, so the remains of a damaged
        // reply cannot spoil the next read. The result of the sync is ignored: if it fails, the
        // read still runs and is counted.
        ClearRxBuffer(kPort);
        DoSynchronize(kPort);
        uint16_t value = 0;
        const int32_t result = ReadRegisterZE70(kPort, ze70::registerWord(ze70::reg::Version), &value);
        ASSERT_TRUE(result == 0 || result == -1) << result;
        if (result == 0) {
            ++good;
            // Counts replies that were accepted with a wrong value. These are the dangerous ones,
            // since a caller cannot tell them from good data.
            wrong += value != 0x0415 ? 1 : 0;
        } else {
            ++failed;
        }
    }
    EXPECT_GT(failed, 0);
    // With 300 rounds, this allows fewer than 100 failures.
    EXPECT_GT(good, 200);
    // One bit flipped in a reply always breaks its checksum; two flips that cancel are rare.
    EXPECT_LE(wrong, 1) << good << " good, " << failed << " failed";
    EXPECT_GT(sim_->counters().corruptedBytes, 0u);
}

TEST_F(FaultTest, DamagedStreamNeverBreaksTheReaderAndTheLineRecovers) {
    auto config = unpacedConfig();
    config.seed = 11;
    config.motion.kind = ze70sim::MotionKind::Constant;
    config.motion.velocity = -2.0;
    ASSERT_NO_FATAL_FAILURE(startAndOpen(config));
    const auto& list = ze70::kSignalStrengthStream;
    const auto n = static_cast<int32_t>(list.size());
    ASSERT_TRUE(resync());
    ASSERT_EQ(BeginAsyncZE70(kPort, n, list.data()), 0);
    // The faults begin only once the stream is running, because a damaged start command would end
    // the test before its subject.
    sim_->setCorruptProbability(0.02);
    sim_->setDropProbability(0.02);

    // ReadAsyncZE70 gets a bare pointer and the count n, so the array must hold n elements. Its
    // length comes from the same list that started the stream.
    std::array<int16_t, list.size()> values{};
    int ok = 0;
    for (int i = 0; i < 300; ++i) {
        // There is no sync or buffer clearing in this loop. After a lost or damaged byte, the
        // reader has to find the start of a record by itself.
        const int32_t result = ReadAsyncZE70(kPort, n, values.data());
        ASSERT_TRUE(result == 0 || result == -1) << result;
        ok += result == 0 ? 1 : 0;
    }
    EXPECT_GT(ok, 0);

    // The line is made clean before the stop, so what follows tests recovery from earlier damage
    // and not a stop command that was itself damaged.
    sim_->setCorruptProbability(0.0);
    sim_->setDropProbability(0.0);
    EXPECT_EQ(EndAsync(kPort, 8), 21);
    // Gives stream bytes that are still under way time to arrive before the sync.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(resync());
    EXPECT_GE(ReadStatus(kPort), 0);
    EXPECT_FALSE(sim_->streamActive());
}

TEST_F(FaultTest, DroppedBytesGiveShortRepliesThatFail) {
    auto config = unpacedConfig();
    config.seed = 3;
    // A reply that lacks a byte is waited for until the time-out, so 50 ms keeps the hundred
    // rounds short.
    ASSERT_NO_FATAL_FAILURE(startAndOpen(config, kBaud, 50));
    sim_->setDropProbability(0.05);
    int failed = 0;
    for (int i = 0; i < 100; ++i) {
        ClearRxBuffer(kPort);
        DoSynchronize(kPort);
        int32_t result = 0;
        const auto took = elapsedOf([&] { result = ReadMSPVersion(kPort); });
        ASSERT_LT(took, kHangBound);
        // A shortened reply must give -1 and never some other version. The initial 0 is neither,
        // so it cannot pass.
        ASSERT_TRUE(result == 0x0210 || result == -1) << result;
        failed += result == -1 ? 1 : 0;
    }
    EXPECT_GT(failed, 0);
}

struct DisconnectedCall {
    const char* name;
    // Has to return a negative number for failure. Calls that report 1 and 0 are wrapped with - 1,
    // so success becomes 0 and fails the check below, while failure becomes -1.
    std::function<int32_t()> call;
};

TEST_F(FaultTest, DisconnectedLineFailsEveryCallWithoutHanging) {
    ASSERT_NO_FATAL_FAILURE(startAndOpen(unpacedConfig()));
    ASSERT_TRUE(resync());
    sim_->disconnect();
    ASSERT_FALSE(sim_->connected());

    uint16_t value = 0x2222;
    int32_t position = 333;
    std::array<int16_t, 4> values{};
    // Some lambdas hold references to value, position and values, so the list must not outlive
    // this test.
    const std::vector<DisconnectedCall> calls{
        {"SendSync", [] { return SendSync(kPort); }},
        {"ReadRegisterZE70",
         [&] { return ReadRegisterZE70(kPort, ze70::registerWord(ze70::reg::Version), &value); }},
        {"WriteRegisterZE70", [] { return WriteRegisterZE70(kPort, ze70::registerWord(0x83, 0x0030)); }},
        {"ReadMSPVersion", [] { return ReadMSPVersion(kPort); }},
        {"ReadShiftedPositionZE70", [&] { return ReadShiftedPositionZE70(kPort, &position); }},
        {"BeginAsyncZE70", [] { return BeginAsyncZE70(kPort, 4, ze70::kEncoderSignalStream.data()); }},
        {"ReadAsyncZE70", [&] { return ReadAsyncZE70(kPort, 4, values.data()); }},
        {"EndAsync", [] { return EndAsync(kPort, 10); }},
        // The combined calls report failure as 0.
        {"DoSynchronize", [] { return DoSynchronize(kPort) - 1; }},
        {"SyncAndRead", [&] { return SyncAndRead(kPort, 1, ze70::registerWord(0x03), &value) - 1; }},
    };
    for (const auto& c : calls) {
        int32_t result = 0;
        const auto took = elapsedOf([&] { result = c.call(); });
        // Any negative result will do, since the calls need not agree on one code for a lost line.
        EXPECT_LT(result, 0) << c.name;
        EXPECT_LT(took, kHangBound) << c.name;
    }
    EXPECT_EQ(value, 0x2222);
    EXPECT_EQ(position, 333);
}

TEST_F(FaultTest, PortReopensAfterTheElectronicsComeBack) {
    ASSERT_NO_FATAL_FAILURE(startAndOpen(unpacedConfig()));
    sim_->disconnect();
    EXPECT_LT(SendSync(kPort), 0);
    // The port must be closed first: its handle belongs to the device that has gone, and OpenPort
    // is to look for the device anew.
    ClosePort(kPort);
    // The device behind the port map entry is gone while the line is down.
    EXPECT_EQ(OpenPort(kPort), -1);

    sim_->reconnect();
    ASSERT_EQ(OpenPort(kPort), 0);
    // The new opening does not count on settings from before the break, so time-out and baud are
    // set again before the first read.
    ASSERT_EQ(ConfigPort(kPort, kTimeoutMs, kBaud), 0);
    EXPECT_EQ(readRegister(ze70::reg::Version), 0x0415);
}

} // namespace
} // namespace zecmds_sim_test
