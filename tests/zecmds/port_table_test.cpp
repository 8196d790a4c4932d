// Opening and closing ports: the port map, the table's edge cases and exclusive use.
#include "port_map.hpp"
#include "port_table.hpp"
#include "support/pty_peer.hpp"
#include "support/scoped_config_home.hpp"
#include "zecmds.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace zecmds_test;

// Checks how a port number turns into a device path and what opening and closing do at the edges.
// The first three tests ask the lookup directly under a temporary config home. The fixture tests
// go through the exported calls: they publish a pseudo-terminal under a port number, then open it.
// Open ports are reached by number alone and would outlast a test, so the fixture closes numbers 1
// to 3 after each one. The last test builds its own table, whose entries no earlier open has
// touched.
TEST(PortMap, DefaultNamesWithoutTheDirectory) {
    ScopedConfigHome home(false);
    // Three blocks of 32 numbers, counted from zero within each block: 64 is 64 - 33 = 31, hence
    // ttyUSB31. Number 97 is within the range but past the last block, so it gets the same empty
    // result as 257.
    const std::vector<std::pair<int32_t, std::optional<std::string>>> cases{
        {1, "/dev/ttyS0"},    {32, "/dev/ttyS31"},   {33, "/dev/ttyUSB0"}, {64, "/dev/ttyUSB31"},
        {65, "/dev/ttyACM0"}, {96, "/dev/ttyACM31"}, {97, std::nullopt},   {256, std::nullopt},
        {0, std::nullopt},    {257, std::nullopt},   {-1, std::nullopt},
    };
    for (const auto& [port, path] : cases) {
        EXPECT_EQ(zecmds::devicePathForPort(port), path) << "COM" << port;
    }
}

TEST(PortMap, TheDirectoryAloneDefinesThePorts) {
    ScopedConfigHome home;
    // The test publishes neither entry and still gets a path: the lookup builds the name, and a
    // missing device shows up only when the port is opened.
    EXPECT_EQ(zecmds::devicePathForPort(1), (home.portMap() / "com1").string());
    EXPECT_EQ(zecmds::devicePathForPort(200), (home.portMap() / "com200").string());
    EXPECT_EQ(zecmds::devicePathForPort(257), std::nullopt);
}

TEST(PortMap, FallsBackToHomeWhenTheConfigVariableIsUnsetOrRelative) {
    ScopedConfigHome home(false);
    // Copied into a string because the pointer from getenv may no longer hold the old value once
    // setenv has replaced it.
    const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("HOME", home.path().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(zecmds::portMapDirectory(), (home.path() / ".config" / "orvex" / "ports").string());
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1);
    EXPECT_EQ(zecmds::portMapDirectory(), (home.path() / ".config" / "orvex" / "ports").string());
    ::setenv("HOME", savedHome.c_str(), 1);
}

class PortTableTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const int32_t port : {1, 2, 3}) {
            ClosePort(port);
        }
    }
    ScopedConfigHome home_;
    PtyPeer peer_;
};

TEST_F(PortTableTest, OutOfRangeNumbersAreRefused) {
    home_.publish(1, peer_.slavePath());
    for (const int32_t port : {0, 257, -1, 100000}) {
        EXPECT_EQ(OpenPort(port), -1) << port;
        EXPECT_EQ(ClosePort(port), 0) << port;
    }
}

TEST_F(PortTableTest, OpeningTwiceKeepsTheOpenPortAndItsSettings) {
    home_.publish(1, peer_.slavePath());
    ASSERT_EQ(OpenPort(1), 0);
    ASSERT_EQ(ConfigPort(1, 123, 19200), 0);
    EXPECT_EQ(OpenPort(1), 0);
    int32_t timeout = 0;
    int32_t baud = 0;
    ASSERT_EQ(GetPortConfig(1, &timeout, &baud), 0);
    EXPECT_EQ(timeout, 123);
    EXPECT_EQ(baud, 19200);
}

TEST_F(PortTableTest, AMissingDeviceFailsAndCanBeTriedAgain) {
    // A failed open must leave the entry free, or the last open of port 1 could not succeed.
    EXPECT_EQ(OpenPort(1), -1); // no entry com1
    home_.publish(2, (home_.path() / "no-such-device").string());
    EXPECT_EQ(OpenPort(2), -1); // an entry pointing nowhere
    home_.publish(1, peer_.slavePath());
    EXPECT_EQ(OpenPort(1), 0);
}

TEST_F(PortTableTest, AFileThatIsNoTerminalIsRefused) {
    const auto file = home_.path() / "plain-file";
    std::ofstream(file) << "not a serial port";
    home_.publish(1, file.string());
    EXPECT_EQ(OpenPort(1), -1);
}

TEST_F(PortTableTest, APortInUseCannotBeOpenedAgain) {
    home_.publish(1, peer_.slavePath());
    home_.publish(2, peer_.slavePath()); // the same device under a second number
    ASSERT_EQ(OpenPort(1), 0);
    EXPECT_EQ(OpenPort(2), -1);
    EXPECT_EQ(ClosePort(1), 0);
    EXPECT_EQ(OpenPort(2), 0);
}

TEST_F(PortTableTest, APortLockedByAnotherOpenerIsRefused) {
    home_.publish(1, peer_.slavePath());
    const int other = ::open(peer_.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // The lock belongs to this one open of the device, so it conflicts with the port's own open
    // even inside the same process. Closing the descriptor releases it, which lets the final open
    // succeed.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(OpenPort(1), -1);
    ::close(other);
    EXPECT_EQ(OpenPort(1), 0);
}

TEST_F(PortTableTest, ClosingAPortThatIsNotOpenSucceeds) {
    home_.publish(1, peer_.slavePath());
    EXPECT_EQ(ClosePort(3), 0);
    ASSERT_EQ(OpenPort(1), 0);
    EXPECT_EQ(ClosePort(1), 0);
    EXPECT_EQ(ClosePort(1), 0);
    // A closed port fails like any port without a handle.
    EXPECT_EQ(SendSync(1), -2);
}

TEST(PortTableBeforeFirstOpen, EntriesHoldNoHandleUntilTheFirstOpen) {
    zecmds::PortTable table;
    EXPECT_EQ(table.close(3), -1); // no handle yet: the close fails
    EXPECT_EQ(table.close(3), 0);  // emptied by that close
    EXPECT_EQ(table.close(0), 0);  // out of range
    EXPECT_EQ(table.open(0), -1);  // the first open marks every entry empty
    EXPECT_EQ(table.close(4), 0);
    EXPECT_EQ(table.find(4), nullptr);
}

} // namespace
