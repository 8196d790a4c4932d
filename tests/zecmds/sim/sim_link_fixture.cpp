/*
 * Runs the library's calls against a simulator in the same process. A test starts the simulator,
 * opens and configures the port, then makes exchanges that each re-synchronise first, so leftover
 * bytes of one do not reach the next. TearDown closes the port before it stops the simulator.
 */
#include "sim_link_fixture.hpp"

#include "ze70_registers.hpp"

namespace zecmds_sim_test {

Clock::duration elapsedOf(const std::function<void()>& call) {
    const auto start = Clock::now();
    call();
    return Clock::now() - start;
}

void SimLinkTest::TearDown() {
    ClosePort(kPort);
    if (sim_) {
        sim_->stop();
    }
}

ze70sim::Config SimLinkTest::unpacedConfig() {
    ze70sim::Config config;
    config.port = kPort;
    config.pacing = false;
    return config;
}

void SimLinkTest::startSimulator(ze70sim::Config config) {
    sim_ = std::make_unique<ze70sim::Simulator>(std::move(config));
    sim_->start();
}

// A failed ASSERT only leaves this method, so callers that must stop wrap it in
// ASSERT_NO_FATAL_FAILURE.
void SimLinkTest::startAndOpen(ze70sim::Config config, int32_t baud, int32_t timeoutMs) {
    startSimulator(std::move(config));
    ASSERT_EQ(OpenPort(kPort), 0);
    ASSERT_EQ(ConfigPort(kPort, timeoutMs, baud), 0);
}

bool SimLinkTest::resync() {
    return ClearRxBuffer(kPort) == 0 && DoSynchronize(kPort) == 1;
}

std::optional<uint16_t> SimLinkTest::readRegister(uint8_t registerByte) {
    uint16_t value = 0;
    if (!resync() || ReadRegisterZE70(kPort, ze70::registerWord(registerByte), &value) != 0) {
        // A failed re-synchronisation and a failed read both give nullopt, which keeps them apart
        // from a register that holds 0.
        return std::nullopt;
    }
    return value;
}

bool SimLinkTest::writeRegister(uint8_t registerByte, uint16_t data) {
    return resync() && WriteRegisterZE70(kPort, ze70::registerWord(registerByte, data)) == 0;
}

std::pair<int32_t, int32_t> SimLinkTest::portConfig() {
    int32_t timeout = -1;
    int32_t baud = -1;
    EXPECT_EQ(GetPortConfig(kPort, &timeout, &baud), 0);
    return {timeout, baud};
}

} // namespace zecmds_sim_test
