// Resets: the software resets make the electronics reboot (silent for a while, then answering with one
// more power-on cycle and power-on settings); the hardware reset's line changes on a device without
// modem lines.
#include "sim_link_fixture.hpp"
#include "ze70_registers.hpp"

#include <thread>

namespace zecmds_sim_test {
namespace {

struct ResetCase {
    const char* name;
    int32_t (*reset)(int32_t port);
};

class SoftwareResetTest : public SimLinkTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(SoftwareResetTest, ElectronicsRebootAndCountOneMorePowerOnCycle) {
    auto config = unpacedConfig();
    config.powerOnCycles = 41;
    config.resetSeconds = 0.5;
    ASSERT_NO_FATAL_FAILURE(startAndOpen(config, kBaud, 50));
    ASSERT_TRUE(writeRegister(0x83, ze70::interpolationRegisterData(99)));
    ASSERT_TRUE(resync());
    ASSERT_EQ(ReadPowerOnCycles(kPort), 41);

    ASSERT_TRUE(resync());
    EXPECT_EQ(GetParam().reset(kPort), 0);
    EXPECT_TRUE(sim_->waitFor([](const ze70sim::Counters& c) { return c.resets == 1; }, kHangBound));
    // Rebooting: no answer.
    EXPECT_EQ(SendSync(kPort), -1);
    EXPECT_TRUE(sim_->rebooting());

    // The electronics answer again within a few re-synchronisations.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    bool answered = false;
    while (!answered && Clock::now() < deadline) {
        answered = resync();
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(ReadPowerOnCycles(kPort), 42);
    EXPECT_EQ(sim_->powerOnCycles(), 42u);
    // Power-on settings again: interpolation 4096.
    EXPECT_EQ(readRegister(ze70::reg::InterpDepth), 0xFFF0);
}

INSTANTIATE_TEST_SUITE_P(BothForms, SoftwareResetTest,
                         ::testing::Values(ResetCase{"SoftwareSystemReset", &SoftwareSystemReset},
                                           ResetCase{"SoftwareReset_M", &SoftwareReset_M}),
                         [](const ::testing::TestParamInfo<ResetCase>& param) {
                             return std::string(param.param.name);
                         });

class HardwareResetTest : public SimLinkTest {};

TEST_F(HardwareResetTest, DtrPulseLeavesThePortUsable) {
    ASSERT_NO_FATAL_FAILURE(startAndOpen(unpacedConfig()));
    // A pseudo-terminal has no modem lines; the line changes count as done.
    EXPECT_EQ(SystemReset(kPort), 0);
    EXPECT_EQ(portConfig(), std::make_pair(kTimeoutMs, kBaud));
    EXPECT_TRUE(readRegister(ze70::reg::Version).has_value());
}

} // namespace
} // namespace zecmds_sim_test
