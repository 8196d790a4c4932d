// Low latency on USB serial adapters: set on open where the driver offers it, given back on close,
// and never a reason for the port to fail. A pseudo-terminal has no such setting, so the driver's
// side of the two calls is played through the system-call table.
#include "support/line_fixture.hpp"
#include "support/system_call_override.hpp"

#include <cerrno>
#include <linux/serial.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <vector>

namespace {

using namespace zecmds_test;

constexpr int32_t kPort = LineFixture::kPort;

// One call the port made on its device, in order.
struct Call {
    std::string what; // "get", "set" or "close"
    int fd = -1;
    int flags = 0; // the serial flags passed to "set"
    bool operator==(const Call&) const = default;
};

// The driver as the injected calls play it: its serial settings, and how it answers.
struct Driver {
    serial_struct serial{};
    int getError = 0; // errno of TIOCGSERIAL, 0: answers
    int setError = 0; // errno of TIOCSSERIAL, 0: takes it
    std::vector<Call> calls;
};
Driver gDriver;

int serialIoctl(int fd, unsigned long request, void* argument) {
    if (request == TIOCGSERIAL) {
        gDriver.calls.push_back({"get", fd, 0});
        if (gDriver.getError != 0) {
            errno = gDriver.getError;
            return -1;
        }
        *static_cast<serial_struct*>(argument) = gDriver.serial;
        return 0;
    }
    if (request == TIOCSSERIAL) {
        const auto& wanted = *static_cast<const serial_struct*>(argument);
        gDriver.calls.push_back({"set", fd, wanted.flags});
        if (gDriver.setError != 0) {
            errno = gDriver.setError;
            return -1;
        }
        gDriver.serial = wanted;
        return 0;
    }
    return SystemCallOverride::real().ioctl(fd, request, argument);
}

int loggedClose(int fd) {
    gDriver.calls.push_back({"close", fd, 0});
    return SystemCallOverride::real().close(fd);
}

// Serial settings of an adapter: flags that are not the port's business beside the latency flag.
constexpr int kLowLatency = static_cast<int>(ASYNC_LOW_LATENCY);
constexpr int kOtherFlags = static_cast<int>(ASYNC_SPD_CUST | ASYNC_SKIP_TEST);
serial_struct adapterSettings(int flags) {
    serial_struct s{};
    s.type = 4;
    s.line = 2;
    s.baud_base = 3000000;
    s.custom_divisor = 78;
    s.flags = flags;
    return s;
}

class LowLatencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        gDriver = Driver{};
        seam_.calls().ioctl = serialIoctl;
        seam_.calls().close = loggedClose;
        home_.publish(kPort, peer_.slavePath());
    }
    void TearDown() override { ClosePort(kPort); }

    // Opens the port, proves it talks, closes it; the device's calls in order.
    std::vector<Call> openTalkClose() {
        EXPECT_EQ(OpenPort(kPort), 0);
        EXPECT_EQ(ConfigPort(kPort, 1000, 38400), 0);
        uint16_t value = 0;
        int32_t result = 9;
        peer_.play({{frame(0x51, hex("00 00 20 00")), dataReply(hex("21 04"))}});
        result = ReadRegisterZE70(kPort, 0x200000, &value);
        peer_.finish();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(value, 0x0421);
        EXPECT_EQ(ClosePort(kPort), 0);
        return gDriver.calls;
    }

    // The descriptor the port closed (every call must have been on it).
    static int closedFd(const std::vector<Call>& calls) { return calls.empty() ? -1 : calls.back().fd; }

    SystemCallOverride seam_;
    ScopedConfigHome home_;
    PtyPeer peer_;
};

TEST_F(LowLatencyTest, SetOnOpenAndSwitchedOffAgainOnClose) {
    gDriver.serial = adapterSettings(kOtherFlags);
    const auto calls = openTalkClose();
    const int fd = closedFd(calls);
    const std::vector<Call> expected{
        {"get", fd, 0},   {"set", fd, kOtherFlags | kLowLatency}, {"get", fd, 0}, {"set", fd, kOtherFlags},
        {"close", fd, 0},
    };
    EXPECT_EQ(calls, expected);
    // Only the flag changed: everything else went back as the driver gave it.
    const serial_struct original = adapterSettings(kOtherFlags);
    EXPECT_EQ(gDriver.serial.flags, kOtherFlags);
    EXPECT_EQ(gDriver.serial.baud_base, original.baud_base);
    EXPECT_EQ(gDriver.serial.custom_divisor, original.custom_divisor);
    EXPECT_EQ(gDriver.serial.type, original.type);
    EXPECT_EQ(gDriver.serial.line, original.line);
}

TEST_F(LowLatencyTest, AnAdapterAlreadyAtLowLatencyIsLeftSo) {
    gDriver.serial = adapterSettings(kOtherFlags | kLowLatency);
    const auto calls = openTalkClose();
    const int fd = closedFd(calls);
    EXPECT_EQ(calls, (std::vector<Call>{{"get", fd, 0}, {"close", fd, 0}}));
    EXPECT_EQ(gDriver.serial.flags, kOtherFlags | kLowLatency);
}

// Without the settings there is nothing to set and nothing to give back; the port works all the same.
TEST_F(LowLatencyTest, ADeviceWithoutSerialSettingsIsOnlyAsked) {
    for (const int error : {ENOTTY, EINVAL, EPERM, EIO}) {
        gDriver = Driver{};
        gDriver.getError = error;
        const auto calls = openTalkClose();
        const int fd = closedFd(calls);
        EXPECT_EQ(calls, (std::vector<Call>{{"get", fd, 0}, {"close", fd, 0}})) << "errno " << error;
    }
}

// A driver that refuses the flag leaves the setting as it was: nothing to switch off on close.
TEST_F(LowLatencyTest, ARefusedSettingIsNoFailureAndNotUndone) {
    for (const int error : {EPERM, EINVAL, ENOTTY, EIO}) {
        gDriver = Driver{};
        gDriver.serial = adapterSettings(kOtherFlags);
        gDriver.setError = error;
        const auto calls = openTalkClose();
        const int fd = closedFd(calls);
        const std::vector<Call> expected{
            {"get", fd, 0},
            {"set", fd, kOtherFlags | kLowLatency},
            {"close", fd, 0},
        };
        EXPECT_EQ(calls, expected) << "errno " << error;
        EXPECT_EQ(gDriver.serial.flags, kOtherFlags) << "errno " << error;
    }
}

// A real pseudo-terminal, with the real calls: the port opens, talks and closes as before.
TEST_F(LowLatencyTest, APseudoTerminalOpensAsBefore) {
    seam_.calls().ioctl = SystemCallOverride::real().ioctl;
    openTalkClose();
}

} // namespace
