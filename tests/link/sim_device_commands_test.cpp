// The device commands of the link against the simulator: what reaches the electronics and what the
// link reads back.
#include "sim_link_fixture.h"

namespace orvex::test {
namespace {

using DeviceCommands = SimLink;

// Reduces each recorded write to a (register byte, data) pair in recorded order, so a test can
// compare it with one make_pair. The result is a copy, so it must be taken again after each
// command.
std::vector<std::pair<int, int>> writesOf(const ze70sim::Simulator& sim) {
    std::vector<std::pair<int, int>> writes;
    for (const ze70sim::RegisterWrite& w : sim.writes()) {
        writes.emplace_back(w.registerByte, w.data);
    }
    return writes;
}

TEST_F(DeviceCommands, InterpolationIsWrittenAndReadBack) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    ASSERT_TRUE(link->WriteInterpolationCode(1023));
    // The code sits four bits up in the data word: 1023 * 16 = 0x3FF0. The read-back below must
    // undo that shift to give 1023 again.
    EXPECT_EQ(writesOf(*sim).back(), std::make_pair(0x83, 1023 * 16));
    ASSERT_TRUE(link->ReadInterpolationAndFrequency());
    EXPECT_EQ(link->InterpolationCode(), 1023);
    EXPECT_EQ(window.interpolationShown.back().first, 1023);

    // The largest 12-bit code still fits the 16-bit word: 4095 * 16 = 65520 = 0xFFF0.
    ASSERT_TRUE(link->WriteInterpolationCode(4095)); // interpolation 4096
    EXPECT_EQ(writesOf(*sim).back(), std::make_pair(0x83, 0xFFF0));
}

TEST_F(DeviceCommands, FrequencyIsWrittenAndReadBack) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    ASSERT_TRUE(link->WriteFrequencyCode(3));
    EXPECT_EQ(writesOf(*sim).back(), std::make_pair(0x82, 3));
    ASSERT_TRUE(link->ReadInterpolationAndFrequency());
    // Only the low four bits are compared, so the other bits of the register may hold anything.
    EXPECT_EQ(link->FrequencyRegister() & 0x0F, 3);
}

TEST_F(DeviceCommands, ZeroingWritesTwoCommandsAndZeroesTheCounter) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    // The counter has to start away from zero, or the last check would pass even if the commands
    // did nothing.
    ASSERT_NE(sim->positionCounts(), 0);
    ASSERT_TRUE(link->ZeroPositionCounter());
    const auto writes = writesOf(*sim);
    ASSERT_GE(writes.size(), 2u);
    // Indexed from the end, so earlier writes do not matter; 0x0002 must come directly before
    // 0x0004.
    EXPECT_EQ(writes[writes.size() - 2], std::make_pair(0x80, 0x0002));
    EXPECT_EQ(writes.back(), std::make_pair(0x80, 0x0004));
    EXPECT_EQ(sim->positionCounts(), 0);
}

TEST_F(DeviceCommands, CommandsToSilentElectronicsFail) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    // Silenced only after identification, which needs replies. The count taken next is the
    // baseline showing that none of the failed commands got a register write through.
    sim->setSilent(true);
    const std::size_t writesBefore = sim->writes().size();
    EXPECT_FALSE(link->ZeroPositionCounter());
    EXPECT_FALSE(link->WriteInterpolationCode(15));
    EXPECT_FALSE(link->ReadInterpolationAndFrequency());
    EXPECT_FALSE(link->SyncLink());
    EXPECT_EQ(sim->writes().size(), writesBefore);
}

TEST_F(DeviceCommands, IndexCentringAndTheEngineeringWrite) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    ASSERT_TRUE(link->StartIndexCentring());
    EXPECT_EQ(writesOf(*sim).back(), std::make_pair(0x80, 0x0014));
    // The top byte of the 24-bit argument selects the register and the low 16 bits are the data:
    // 0x82000A becomes 0x82 and 0x000A.
    ASSERT_TRUE(link->WriteRegisterWord(0x82000A));
    EXPECT_EQ(writesOf(*sim).back(), std::make_pair(0x82, 0x000A));
}

TEST_F(DeviceCommands, InformationReads) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    int controller = 0;
    int version = 0;
    int hours = 0;
    int cycles = 0;
    ASSERT_TRUE(link->ReadInformation(controller, version, hours, cycles));
    EXPECT_EQ(controller, 0x0210);
    EXPECT_EQ(version, 0x0415);
    EXPECT_EQ(hours, 1234);
    EXPECT_EQ(cycles, 56);
}

// The offset is compared with a count fetched afterwards, so this relies on the simulated scale
// standing still.
TEST_F(DeviceCommands, ThePositionReferenceIsThePositionReadNow) {
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig()));
    link->ReadPositionReference();
    EXPECT_EQ(link->ZeroOffset(), sim->positionCounts());
    EXPECT_FALSE(link->ZeroRequested());
    EXPECT_TRUE(link->positionPlot().positionRedraw);

    sim->setSilent(true);
    link->ReadPositionReference();
    EXPECT_TRUE(link->ZeroRequested()); // the status thread takes its first position instead
}

TEST_F(DeviceCommands, SoftwareResetRestartsTheElectronics) {
    FakeClock clock; // the 2 s wait after the reset passes at once
    ASSERT_NO_FATAL_FAILURE(startIdentified(fastConfig(), &clock));
    // Taken before the reset, because the check below is relative: exactly one more power-on
    // cycle.
    const uint32_t cycles = sim->powerOnCycles();
    link->SoftwareReset();
    // Nothing is answered to a reset: wait until the electronics have taken it.
    EXPECT_TRUE(
        sim->waitFor([](const ze70sim::Counters& c) { return c.resets == 1; }, std::chrono::seconds(5)));
    EXPECT_EQ(sim->powerOnCycles(), cycles + 1);
    // The wait is proven by the milliseconds the fake clock was asked to sleep, not by real time
    // passing.
    EXPECT_GE(clock.sleptMs(), 2000);
}

} // namespace
} // namespace orvex::test
