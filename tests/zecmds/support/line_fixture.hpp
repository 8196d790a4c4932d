// A test with COM kPort published in a temporary port map, backed by a pseudo-terminal whose other
// end the test plays, opened and configured at 38400 baud.
#pragma once

#include "support/bytes.hpp"
#include "support/pty_peer.hpp"
#include "support/scoped_config_home.hpp"
#include "zecmds.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace zecmds_test {

class LineFixture : public ::testing::Test {
public:
    static constexpr int32_t kPort = 7;

protected:
    // Answers come at once; only a silent peer lets a time-out run out.
    static constexpr int32_t kAnswerTimeoutMs = 1000;
    static constexpr int32_t kSilenceTimeoutMs = 50;
    static constexpr int32_t kBaud = 38400;

    void SetUp() override {
        home_.publish(kPort, peer_.slavePath());
        ASSERT_EQ(OpenPort(kPort), 0);
        ASSERT_EQ(ConfigPort(kPort, kAnswerTimeoutMs, kBaud), 0);
    }
    void TearDown() override { ClosePort(kPort); }

    // For tests where the peer stays silent at some point.
    void useShortTimeout() { ASSERT_EQ(ConfigPort(kPort, kSilenceTimeoutMs, kBaud), 0); }

    // Plays the script while `call` runs; returns what the library sent.
    Bytes exchange(std::vector<Exchange> script, const std::function<void()>& call) {
        peer_.play(std::move(script));
        call();
        return peer_.finish();
    }

    ScopedConfigHome home_;
    PtyPeer peer_;
};

// A request frame: 80, command, N, N, payload, checksum.
inline Bytes frame(uint8_t command, const Bytes& payload) {
    const auto n = static_cast<uint8_t>(payload.size());
    Bytes out;
    out.reserve(payload.size() + 6);
    for (const uint8_t b : {uint8_t{0x80}, command, n, n}) {
        out.push_back(b);
    }
    out.insert(out.end(), payload.begin(), payload.end());
    unsigned sum = 0;
    for (const uint8_t b : out) {
        sum += b;
    }
    out.push_back(static_cast<uint8_t>(sum & 0xFF));
    out.push_back(static_cast<uint8_t>((sum >> 8) & 0xFF));
    return out;
}

// A register read: ZE70 word request, or older address request with count 2.
inline Bytes wordRead(uint8_t registerByte) {
    return frame(0x51, Bytes{0x00, 0x00, registerByte, 0x00});
}
inline Bytes addressRead(uint16_t address) {
    return frame(0x51,
                 Bytes{static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8), 0x02, 0x00});
}
inline Bytes reply16(uint16_t value) {
    return dataReply(words({value}));
}

inline const Bytes kSync{0x80};
inline const Bytes kAck{0x90};

} // namespace zecmds_test
