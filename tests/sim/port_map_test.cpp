// Publishing the pseudo-terminal as comN in the port map.
#include "port_map_link.hpp"
#include "sim_fixture.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace ze70sim::testing {
namespace {

namespace fs = std::filesystem;

TEST(PortMap, LinkIsCreatedUnderXdgConfigHomeAndRemovedOnStop) {
    TemporaryConfigHome home;
    Config config;
    config.port = 12;
    Simulator sim(config);
    sim.start();
    const fs::path link = home.portMap() / "com12";
    EXPECT_EQ(sim.portPath(), link);
    ASSERT_TRUE(fs::is_symlink(link));
    // canonical follows the link, so this proves that it leads to the simulator's own terminal.
    EXPECT_EQ(fs::canonical(link).string(), sim.devicePath());
    EXPECT_TRUE(sim.devicePath().starts_with("/dev/pts/"));
    sim.stop();
    // symlink_status looks at the link itself. A plain exists would follow it and report false for
    // a link left dangling after its terminal closed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_directory(home.portMap())); // the directory stays
}

TEST(PortMap, DefaultsToDotConfigUnderHome) {
    TemporaryConfigHome home;
    ::unsetenv("XDG_CONFIG_HOME");
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("HOME", home.path().c_str(), 1);
    {
        // The inner block destroys the simulator while HOME still points at the temporary
        // directory.
        Config config;
        config.port = 2;
        Simulator sim(config);
        sim.start();
        EXPECT_TRUE(fs::is_symlink(home.path() / ".config" / "orvex" / "ports" / "com2"));
    }
    ::setenv("HOME", oldHome.c_str(), 1);
}

// A relative XDG_CONFIG_HOME is invalid: the simulator publishes where the library looks.
TEST(PortMap, ARelativeConfigVariableIsIgnoredAsTheLibraryIgnoresIt) {
    TemporaryConfigHome home;
    const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    // With the relative value passed over, the path falls back to .config under HOME. No simulator
    // is needed to see it.
    EXPECT_EQ(PortMapLink::defaultDirectory(), home.path() / ".config" / "orvex" / "ports");
    ::setenv("HOME", oldHome.c_str(), 1);
}

TEST(PortMap, StaleEntryIsReplaced) {
    TemporaryConfigHome home;
    fs::create_directories(home.portMap());
    // Two kinds of leftover: com4 is a link to nothing, which a check that follows links would
    // miss, and com5 is an ordinary file. Creating a link fails on an existing name, so both have
    // to go first.
    fs::create_symlink("/dev/pts/does-not-exist", home.portMap() / "com4");
    std::ofstream(home.portMap() / "com5") << "a plain file";
    for (const int port : {4, 5}) {
        Config config;
        config.port = port;
        Simulator sim(config);
        sim.start();
        EXPECT_EQ(fs::canonical(sim.portPath()).string(), sim.devicePath()) << "com" << port;
        PtyClient client(sim.portPath(), 38400);
        // Beyond the link's target, an answer of 0x90 to 0x80 shows that the simulator is serving
        // the port.
        EXPECT_EQ(client.exchange({0x80}, 1), Bytes{0x90});
    }
}

TEST(PortMap, AnEntryTakenOverBySomeoneElseIsLeftAlone) {
    TemporaryConfigHome home;
    Config config;
    config.port = 9;
    Simulator first(config);
    first.start();
    Simulator second(config);
    second.start(); // now com9 points at the second simulator
    // Stopping may remove the entry only while it still leads to the stopping simulator's
    // terminal. Otherwise this call would cut off the second one.
    first.stop();
    ASSERT_TRUE(fs::is_symlink(second.portPath()));
    EXPECT_EQ(fs::canonical(second.portPath()).string(), second.devicePath());
    second.stop();
    // The second simulator does own the entry, so its stop removes it. portPath is still used here
    // to name it after the stop.
    EXPECT_FALSE(fs::exists(fs::symlink_status(second.portPath())));
}

TEST(PortMap, ExplicitDirectory) {
    TemporaryConfigHome home;
    Config config;
    config.port = 3;
    config.portMapDir = home.path() / "elsewhere";
    Simulator sim(config);
    sim.start();
    EXPECT_TRUE(fs::is_symlink(home.path() / "elsewhere" / "com3"));
    // An explicit directory replaces the default one, which must not even be created.
    EXPECT_FALSE(fs::exists(home.portMap()));
}

TEST(PortMap, UnwritableDirectoryFailsToStart) {
    TemporaryConfigHome home;
    // No directory can be created below a plain file, so publishing the link fails even for a user
    // with full rights.
    std::ofstream(home.path() / "orvex") << "a file where the directory should be";
    Simulator sim(Config{});
    EXPECT_THROW(sim.start(), std::exception);
    // A start that throws must leave the simulator stopped, not half running.
    EXPECT_FALSE(sim.running());
}

TEST(PortMap, StartAndStopAreIdempotent) {
    TemporaryConfigHome home;
    Simulator sim(Config{});
    // A stop before any start must do nothing, and doubled calls must change nothing.
    sim.stop();
    sim.start();
    sim.start();
    EXPECT_TRUE(sim.running());
    sim.stop();
    sim.stop();
    EXPECT_FALSE(sim.running());
    sim.start(); // and it starts again
    PtyClient client(sim.portPath(), 38400);
    // The flag alone would not prove the restart; a reply over the new terminal does.
    EXPECT_EQ(client.exchange({0x80}, 1), Bytes{0x90});
}

} // namespace
} // namespace ze70sim::testing
