// A simulator on a pseudo-terminal under a temporary XDG_CONFIG_HOME, and a client on its port.
#pragma once

#include "pty_client.hpp"
#include "support/config_home.h"
#include "ze70sim/simulator.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace ze70sim::testing {

// A fresh configuration folder without a port map: the simulator makes it when it publishes its port.
class TemporaryConfigHome : public orvex::test::ConfigHome {
public:
    TemporaryConfigHome() : ConfigHome(false) {}
};

// Polls `condition` until it holds or the time-out passes.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Waits until the simulator has sent nothing for `quiet` (bytes already on their way when it fell
// silent have gone out); false after `timeout`.
bool lineQuiet(const Simulator& sim, std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);

class SimulatorTest : public ::testing::Test {
protected:
    // Starts the simulator with `config` (unpaced unless the test says otherwise) and opens the port.
    void start(Config config, int clientBaud = 38400);
    void TearDown() override;

    // A register read with a word request; the whole reply.
    Bytes readWord(uint8_t registerByte, std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));
    // Where no (whole) answer is expected: the wait for it.
    static constexpr std::chrono::milliseconds kNoAnswer{200};
    // The 16-bit value of a valid reply, checking its frame.
    static uint16_t valueOf(const Bytes& reply);
    bool sync();

    static Config unpaced() {
        Config c;
        c.pacing = false;
        c.port = 5;
        return c;
    }

    TemporaryConfigHome home_;
    std::unique_ptr<Simulator> sim_;
    std::unique_ptr<PtyClient> client_;
};

} // namespace ze70sim::testing
