// The library on COM kPort, talking to the simulated electronics in this process over their
// pseudo-terminal, under a temporary XDG_CONFIG_HOME.
#pragma once

#include "support/config_home.h"
#include "ze70sim/simulator.hpp"
#include "zecmds.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace zecmds_sim_test {

using Clock = std::chrono::steady_clock;

// Model time the test steps by hand, so positions do not depend on how fast the test runs.
class ManualModelClock {
public:
    void set(double seconds) { now_->store(seconds); }
    std::function<double()> function() const {
        return [now = now_] { return now->load(); };
    }

private:
    std::shared_ptr<std::atomic<double>> now_ = std::make_shared<std::atomic<double>>(0.0);
};

// How long `call` took.
Clock::duration elapsedOf(const std::function<void()>& call);

// Generous bound that only catches a hang: every call here ends within its time-outs.
inline constexpr auto kHangBound = std::chrono::seconds(3);

class SimLinkTest : public ::testing::Test {
public:
    static constexpr int32_t kPort = 11;
    static constexpr int32_t kBaud = 38400;
    // The read time-out the program uses at 38400 baud.
    static constexpr int32_t kTimeoutMs = 100;

protected:
    void TearDown() override;

    // Answers at once (streams still run at the line rate).
    static ze70sim::Config unpacedConfig();

    // Starts the electronics; the port is not opened.
    void startSimulator(ze70sim::Config config);
    // Starts the electronics, opens the port and configures it.
    void startAndOpen(ze70sim::Config config, int32_t baud = kBaud, int32_t timeoutMs = kTimeoutMs);

    // Clears the receive queue and re-synchronises.
    static bool resync();
    // Re-synchronises, then one ZE70 register exchange.
    static std::optional<uint16_t> readRegister(uint8_t registerByte);
    static bool writeRegister(uint8_t registerByte, uint16_t data);

    // The port's read time-out and baud rate.
    static std::pair<int32_t, int32_t> portConfig();

    orvex::test::ConfigHome home_;
    std::unique_ptr<ze70sim::Simulator> sim_;
};

} // namespace zecmds_sim_test
