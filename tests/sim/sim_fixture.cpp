/*
 * Polling helpers and the start, request and teardown steps shared by the tests on the
 * pseudo-terminal. start() has to come before readWord() or sync(), because both go through the
 * client it creates. A test passes what readWord() returned to valueOf(), which turns a reply of
 * the wrong length into a failed expectation and the value 0.
 */
#include "sim_fixture.hpp"

#include <thread>

namespace ze70sim::testing {

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool lineQuiet(const Simulator& sim, std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    uint64_t sent = sim.counters().bytesSent;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(quiet);
        const uint64_t now = sim.counters().bytesSent;
        // Only a whole sleep without a new byte counts as quiet; otherwise the next sleep is
        // measured from the new count.
        if (now == sent) {
            return true;
        }
        sent = now;
    }
    return false;
}

void SimulatorTest::start(Config config, int clientBaud) {
    sim_ = std::make_unique<Simulator>(std::move(config));
    sim_->start();
    client_ = std::make_unique<PtyClient>(sim_->portPath(), clientBaud);
}

void SimulatorTest::TearDown() {
    client_.reset();
    // Null when a test never called start().
    if (sim_) {
        sim_->stop();
    }
}

Bytes SimulatorTest::readWord(uint8_t registerByte, std::chrono::milliseconds timeout) {
    return client_->exchange(frame(0x51, word(registerByte)), 8, timeout);
}

uint16_t SimulatorTest::valueOf(const Bytes& reply) {
    EXPECT_EQ(reply.size(), 8u) << hex(reply);
    if (reply.size() != 8) {
        return 0;
    }
    EXPECT_EQ(reply[0], 0x90);
    // The last two bytes hold the sum of the first six, low byte first: 90 51 02 02 15 04 adds up
    // to 0x00FE, sent as FE 00.
    EXPECT_EQ(sum16(Bytes(reply.begin(), reply.begin() + 6)), reply[6] | (reply[7] << 8)) << hex(reply);
    return static_cast<uint16_t>(reply[4] | (reply[5] << 8));
}

bool SimulatorTest::sync() {
    // The answer ends the wait at once; the long bound only matters on a busy machine, or when no
    // answer is expected.
    return client_->exchange({0x80}, 1, std::chrono::milliseconds(1000)) == Bytes{0x90};
}

} // namespace ze70sim::testing
